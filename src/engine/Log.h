#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The game's own debug lines: one plain text line per call, to the log file when one is open and to
// standard output while echoing (the default, until setLogEcho turns it off).
void log(std::string_view line);
// A line about something that went wrong: to standard error always, and to the log file.
void logError(std::string_view line);

// Whether debug lines also reach standard output. The game turns it off unless asked to be verbose.
void setLogEcho(bool toStandardOutput);

// Keeps every line of this process in `file` from now on, first moving the last run's file to
// `file` + ".1" (the one before that is dropped), so the folder holds the last two runs. A run's file stops
// growing at `maxBytes`, with one line saying so. False, with nothing changed, when the file cannot be made.
bool openLogFile(const std::filesystem::path& file, std::uintmax_t maxBytes = 1 << 20);
// Closes the log file; lines go only to the streams again.
void closeLogFile();

// Replaces where log lines go; an empty function restores the streams and the file.
// Tests install a sink to read what the game said.
using LogSink = std::function<void(std::string_view)>;
void setLogSink(LogSink sink);

// Captures every line logged during its lifetime.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& text() const { return captured; }
    bool contains(std::string_view fragment) const { return captured.find(fragment) != std::string::npos; }

private:
    std::string captured;
};

} // namespace engine
