#pragma once

#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs `work(copy, together)` in `copies` child processes, as several servers on one database. Each copy
// calls `together()` where all should be at once: it returns when every copy still running has got there.
// True when every copy returned true.
inline bool succeedInCopiesAtOnce(int copies,
                                  const std::function<bool(int, const std::function<void()>&)>& work) {
    int ready[2], go[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0)
        return false;
    std::vector<pid_t> children;
    for (int copy = 0; copy < copies; ++copy) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            const auto together = [&] {
                char byte = 'r';
                // The copy's end of `ready` closes once it is there, so a copy that died first holds nobody
                // up.
                const bool told = ::write(ready[1], &byte, 1) == 1;
                ::close(ready[1]);
                while (told && ::read(go[0], &byte, 1) > 0) {
                }
            };
            bool ok = false;
            try {
                ok = work(copy, together);
            } catch (...) {
            }
            ::_exit(ok ? 0 : 1);
        }
        if (child > 0)
            children.push_back(child);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char byte = 0;
    for (int arrived = 0; arrived < copies && ::read(ready[0], &byte, 1) == 1; ++arrived) {
    }
    ::close(go[1]);
    ::close(ready[0]);
    bool allSucceeded = static_cast<int>(children.size()) == copies;
    for (const pid_t child : children) {
        int status = 0;
        allSucceeded = ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                       WEXITSTATUS(status) == 0 && allSucceeded;
    }
    return allSucceeded;
}
