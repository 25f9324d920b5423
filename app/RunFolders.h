#pragma once

#include "engine/AppName.h"
#include "engine/SettingsStore.h"

#include <filesystem>
#include <memory>

// Where one run keeps its files. A run given a folder (--prefs, or a headless run's own) keeps everything
// in it: the settings, replays/, the log and the screenshots. The desktop game keeps them where the
// desktop expects (engine::DesktopFolders): the preferences (volumes, mute, fullscreen, the window's
// place) in the config folder, coins, scores and replays/ in the data folder, the log in the state folder,
// screenshots in the Pictures folder, else the data folder.
class RunFolders {
public:
    static RunFolders inOne(const std::filesystem::path& folder);
    // Moves the log files an older layout kept in the data folder to the state folder, unless it has some.
    static RunFolders desktop(const engine::AppName& app);

    // The keys the desktop keeps in its config folder.
    static engine::SettingsStore::Keys preferenceKeys();

    // The store over the data folder, and the config folder for the preferences when the run has one.
    std::unique_ptr<engine::SettingsStore> openSettings() const;

    const std::filesystem::path& data() const { return dataFolder; }
    const std::filesystem::path& log() const { return logFolder; }
    // Asked at each screenshot: the Pictures folder may be set or made while the game runs.
    std::filesystem::path screenshots() const;

private:
    std::filesystem::path dataFolder;
    std::filesystem::path configFolder; // empty: the preferences stay in the data folder
    std::filesystem::path logFolder;
    bool toPictures = false;
};
