/*
 * Decides which folder each kind of file goes to, in one of two layouts built by inOne and
 * desktop. The layouts differ in whether configFolder is set and toPictures is on, and
 * openSettings and screenshots branch on those two.
 */
#include "RunFolders.h"

#include "WindowMemory.h"
#include "engine/DesktopFolders.h"
#include "engine/i18n/Language.h"
#include "game/frontend/PlayerSettings.h"

#include <cstdio>

namespace {

// The current log comes first: desktop() looks for that one alone to decide whether to move both.
constexpr const char* logFileNames[] = {"longdraw.log", "longdraw.log.1"};

} // namespace

RunFolders RunFolders::inOne(const std::filesystem::path& folder) {
    RunFolders folders;
    folders.dataFolder = folder;
    folders.logFolder = folder;
    return folders;
}

RunFolders RunFolders::desktop(const engine::AppName& app) {
    const engine::DesktopFolders desktop = engine::DesktopFolders::of(app);
    RunFolders folders;
    folders.dataFolder = desktop.data;
    folders.configFolder = desktop.config;
    folders.logFolder = desktop.state;
    folders.toPictures = true;
    std::error_code error;
    // The folder must exist before the renames, which do not create it. The error_code overload
    // keeps a failure here from throwing.
    std::filesystem::create_directories(desktop.state, error);
    // Rename results are ignored, so a log that was never in the data folder is no error.
    if (!std::filesystem::exists(desktop.state / logFileNames[0], error))
        for (const char* name : logFileNames)
            std::rename((desktop.data / name).c_str(), (desktop.state / name).c_str());
    return folders;
}

// A key left out of this set is not handed to the store as a preference, so a new one meant for
// the config folder must be added here.
engine::SettingsStore::Keys RunFolders::preferenceKeys() {
    engine::SettingsStore::Keys keys{musicVolumeKey, effectsVolumeKey, soundMutedKey, fullscreenKey,
                                     engine::i18n::languageKey};
    keys.insert(std::begin(windowPlaceKeys), std::end(windowPlaceKeys));
    return keys;
}

std::unique_ptr<engine::SettingsStore> RunFolders::openSettings() const {
    if (configFolder.empty())
        return std::make_unique<engine::SettingsStore>(dataFolder);
    return std::make_unique<engine::SettingsStore>(dataFolder, configFolder, preferenceKeys());
}

std::filesystem::path RunFolders::screenshots() const {
    // An empty answer means no Pictures folder is known, and falls through to the data folder.
    if (toPictures)
        if (std::filesystem::path pictures = engine::picturesFolder(); !pictures.empty())
            return pictures;
    return dataFolder;
}
