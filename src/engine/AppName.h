#pragma once

#include <string>
#include <string_view>

namespace engine {

// The name the game runs under, which the engine never spells itself: it names the player's data folder
// ($XDG_DATA_HOME/NAME), the install folder (share/NAME/assets) and the environment variables
// (NAME_ASSETS, NAME_FONT, in capitals). A plain lower-case word.
struct AppName {
    std::string name;

    // The environment variable NAME_SUFFIX in capitals: {"mygame"}.variable("ASSETS") is "MYGAME_ASSETS".
    std::string variable(std::string_view suffix) const {
        std::string text;
        for (const char letter : name)
            text += (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
        return text + "_" + std::string{suffix};
    }
};

} // namespace engine
