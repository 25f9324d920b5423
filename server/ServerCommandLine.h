#pragma once

#include "Server.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the command line asks of the server.
struct ServerCommand {
    ServerOptions options; // its referees left for the caller
    std::string database;  // "" for the SQLite file in the data folder
    std::filesystem::path dataFolder;
    std::filesystem::path assets; // the game's assets folder, when given
    bool help = false;
    bool version = false;
};

// Reads the arguments after the program's name. Throws UsageError with a one-line message.
ServerCommand parseServerCommandLine(const std::vector<std::string>& arguments);
std::string serverHelp();

// "127.0.0.1:8765" or "[::1]:8765" into the address and the port. Throws UsageError.
std::pair<std::string, unsigned short> parseListenAddress(const std::string& text);

} // namespace server
