#include "engine/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogSink& sink() {
    static LogSink current;
    return current;
}
} // namespace

namespace {
void write(std::string_view line, std::FILE* stream) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}
} // namespace

void log(std::string_view line) { write(line, stdout); }

void logError(std::string_view line) { write(line, stderr); }

void setLogSink(LogSink newSink) { sink() = std::move(newSink); }

LogCapture::LogCapture() {
    setLogSink([this](std::string_view line) {
        captured.append(line);
        captured.push_back('\n');
    });
}

LogCapture::~LogCapture() { setLogSink({}); }

} // namespace engine
