#include "engine/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogSink& sink() {
    static LogSink current;
    return current;
}
} // namespace

void log(std::string_view line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void setLogSink(LogSink newSink) { sink() = std::move(newSink); }

LogCapture::LogCapture() {
    setLogSink([this](std::string_view line) {
        captured.append(line);
        captured.push_back('\n');
    });
}

LogCapture::~LogCapture() { setLogSink({}); }

} // namespace engine
