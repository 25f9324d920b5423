#include "engine/Log.h"

#include <cstdio>
#include <memory>

namespace engine {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Where lines go in this process. Logging is process-wide by nature: stdout, stderr and one file.
struct LogOutput {
    LogSink sink;
    bool echo = true;
    std::unique_ptr<std::FILE, FileCloser> file;
    std::uintmax_t written = 0;
    std::uintmax_t maxBytes = 0;
    bool full = false;
};

LogOutput& output() {
    static LogOutput current;
    return current;
}

void writeLine(std::FILE* stream, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

void toFile(std::string_view line) {
    LogOutput& out = output();
    if (!out.file || out.full)
        return;
    if (out.written + line.size() + 1 > out.maxBytes) {
        writeLine(out.file.get(), "(the log file is full: later lines of this run are not kept)");
        out.full = true;
        return;
    }
    writeLine(out.file.get(), line);
    out.written += line.size() + 1;
}

} // namespace

void log(std::string_view line) {
    LogOutput& out = output();
    if (out.sink) {
        out.sink(line);
        return;
    }
    toFile(line);
    if (out.echo)
        writeLine(stdout, line);
}

void logError(std::string_view line) {
    LogOutput& out = output();
    if (out.sink) {
        out.sink(line);
        return;
    }
    toFile(line);
    writeLine(stderr, line);
}

void setLogEcho(bool toStandardOutput) { output().echo = toStandardOutput; }

bool openLogFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::filesystem::path previous = file;
    previous += ".1";
    if (std::filesystem::exists(file, ignored))
        std::filesystem::rename(file, previous, ignored);
    std::FILE* opened = std::fopen(file.c_str(), "w");
    if (!opened)
        return false;
    LogOutput& out = output();
    out.file.reset(opened);
    out.written = 0;
    out.maxBytes = maxBytes;
    out.full = false;
    return true;
}

void closeLogFile() { output().file.reset(); }

void setLogSink(LogSink newSink) { output().sink = std::move(newSink); }

LogCapture::LogCapture() {
    setLogSink([this](std::string_view line) {
        captured.append(line);
        captured.push_back('\n');
    });
}

LogCapture::~LogCapture() { setLogSink({}); }

} // namespace engine
