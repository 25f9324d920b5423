#pragma once

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// A virtual X screen of its own (Xvfb) for tests of the real window; `name()` is empty when Xvfb cannot
// start (it is not installed), and the test skips.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& screen) {
        int answer[2];
        if (pipe(answer) != 0)
            return;
        server = fork();
        if (server == 0) {
            close(answer[0]);
            const std::string fd = std::to_string(answer[1]);
            freopen("/dev/null", "w", stderr);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(answer[1]);
        // Xvfb writes its display number once it accepts clients; nothing when it could not start.
        char number[16] = {};
        std::size_t got = 0;
        while (got < sizeof number - 1 && read(answer[0], number + got, 1) == 1 && number[got] != '\n')
            ++got;
        close(answer[0]);
        if (got > 0)
            display = ":" + std::string{number, got};
    }
    ~VirtualDisplay() {
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return display; }

private:
    pid_t server = -1;
    std::string display;
};
