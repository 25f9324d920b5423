#pragma once

#include "engine/AppName.h"

#include <filesystem>

namespace engine {

// Where a desktop app keeps its files, NAME being the app's: its preferences in $XDG_CONFIG_HOME/NAME (else
// ~/.config/NAME), what the player won and recorded in $XDG_DATA_HOME/NAME (else ~/.local/share/NAME), its
// log in $XDG_STATE_HOME/NAME (else ~/.local/state/NAME). A variable that is unset, empty or a relative
// path is ignored, as the XDG base-directory rules ask. The home folder is $HOME, else the
// user's entry in the password database.
struct DesktopFolders {
    std::filesystem::path config;
    std::filesystem::path data;
    std::filesystem::path state;

    static DesktopFolders of(const AppName& app);
};

// The player's Pictures folder as `xdg-user-dir PICTURES` answers, created if missing; empty when the tool
// is missing or fails, or answers a relative path or the home folder itself (what it says when no
// Pictures folder is set).
std::filesystem::path picturesFolder();

} // namespace engine
