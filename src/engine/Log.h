#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// One plain text line per call, to standard output unless a sink captures it.
void log(std::string_view line);
// A line about something that went wrong, to standard error unless a sink captures it.
void logError(std::string_view line);

// Replaces where log lines go; an empty function restores standard output.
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
