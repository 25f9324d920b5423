#pragma once

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>

inline std::string readAll(const std::filesystem::path& file) {
    std::ifstream in{file};
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The longdraw-server executable at `executable`, started with `arguments` on any free loopback port with
// its data in `folder`; its standard error goes to folder/err. Stopped with SIGTERM, which it must answer
// with status 0.
class ServerProcess {
public:
    ServerProcess(const std::string& executable, const std::filesystem::path& folder,
                  const std::string& arguments)
        : errors(folder / "err") {
        const std::string command = "echo $$; exec " + executable + " --listen 127.0.0.1:0 --data-dir '" +
                                    (folder / "data").string() + "' " + arguments + " 2>'" + errors.string() +
                                    "'";
        output = ::popen(command.c_str(), "r");
        if (!output || std::fscanf(output, "%d\n", &pid) != 1)
            throw std::runtime_error("cannot start " + executable);
        char line[256] = {};
        if (!std::fgets(line, sizeof line, output))
            throw std::runtime_error("the server did not start: " + readAll(errors));
        const std::string serving = line;
        port = std::stoi(serving.substr(serving.rfind(':') + 1));
    }
    ~ServerProcess() {
        if (output)
            stop();
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // What the server wrote on standard error until now.
    std::string errorsSoFar() const { return readAll(errors); }

    void stop() {
        ::kill(pid, SIGTERM);
        const int status = ::pclose(std::exchange(output, nullptr));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << ": " << readAll(errors);
    }

    int port = 0;

private:
    std::filesystem::path errors;
    FILE* output = nullptr;
    int pid = 0;
};
