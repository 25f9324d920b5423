#include "CommandLine.h"
#include "GameRun.h"
#include "engine/LoadError.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    Options options;
    try {
        options = parseCommandLine({argv + 1, argv + argc});
    } catch (const UsageError& error) {
        std::fprintf(stderr, "longdraw: %s\n", error.what());
        return 2;
    }
    if (options.help) {
        std::fputs(usageText, stdout);
        return 0;
    }
    try {
        GameRun run{options, argv[0]};
        return run.play();
    } catch (const UsageError& error) {
        std::fprintf(stderr, "longdraw: %s\n", error.what());
        return 2;
    } catch (const engine::LoadError& error) {
        std::fprintf(stderr, "longdraw: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "longdraw: %s\n", error.what());
        return 1;
    }
}
