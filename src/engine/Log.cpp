#include "engine/Log.h"

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
    // Runtimes on several threads log at once; a line goes out whole, and the count stays true.
    std::mutex writing;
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

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t utf8Length(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

// One line, whatever it holds: text from outside (a remote field, a stored value, a file name) may carry
// a newline that would forge a line of its own, a terminal escape or bytes that are not UTF-8.
std::string escaped(std::string_view line) {
    std::string text;
    text.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
            ++i;
            continue;
        }
        if (c >= 0x80) {
            const std::size_t length = utf8Length(line.substr(i));
            // U+0080 to U+009F are control characters too, which some terminals obey.
            if (length == 2 && c == 0xC2 && static_cast<unsigned char>(line[i + 1]) < 0xA0) {
                static constexpr char hex[] = "0123456789abcdef";
                const unsigned char code = static_cast<unsigned char>(line[i + 1]);
                text += "\\u00";
                text += hex[code >> 4];
                text += hex[code & 0xF];
                i += 2;
                continue;
            }
            if (length) {
                text.append(line.substr(i, length));
                i += length;
                continue;
            }
        }
        switch (c) {
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\t':
            text += "\\t";
            break;
        default: {
            static constexpr char hex[] = "0123456789abcdef";
            text += "\\x";
            text += hex[c >> 4];
            text += hex[c & 0xF];
        }
        }
        ++i;
    }
    return text;
}

// A captured line goes to the capture only; otherwise to the file, and to the terminal when asked.
void emit(std::string_view raw, std::FILE* terminal) {
    const std::string line = escaped(raw);
    LogOutput& out = output();
    const std::scoped_lock oneAtATime{out.writing};
    if (out.sink) {
        out.sink(line);
        return;
    }
    toFile(line);
    if (terminal)
        writeLine(terminal, line);
}

} // namespace

void log(std::string_view raw) { emit(raw, output().echo ? stdout : nullptr); }

void logError(std::string_view raw) { emit(raw, stderr); }

void setLogEcho(bool toStandardOutput) { output().echo = toStandardOutput; }

bool openLogFile(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::filesystem::path previous = file;
    previous += ".1";
    if (std::filesystem::exists(file, ignored))
        std::filesystem::rename(file, previous, ignored);
    // Never through a link planted at the name, and never waiting on a FIFO there.
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    struct stat status {};
    std::FILE* opened = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? ::fdopen(fd, "w") : nullptr;
    if (!opened) {
        ::close(fd);
        return false;
    }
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
