#include "Balance.h"
#include "CommandLine.h"
#include "GameRun.h"
#include "engine/LoadError.h"
#include "engine/Log.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Rasterised pictures, glyph pages and the GL driver's upload buffers are large and short-lived. glibc
// raises its mapping threshold each time such a block is freed, so the later ones are carved from the heap
// and stay resident after their free; at a fixed threshold each is mapped on its own and given back.
constexpr int largeBlockBytes = 1 << 20;

void returnLargeBlocksToTheSystem() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, largeBlockBytes);
#endif
}

// Run through PATH, argv[0] names no folder; the kernel knows where the program lies.
std::filesystem::path executablePath(const char* argv0) {
    // With an error_code a failed read falls back to argv[0] instead of throwing.
    std::error_code unknown;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", unknown);
    return unknown ? std::filesystem::path{argv0} : self;
}

} // namespace

int main(int argc, char** argv) {
    returnLargeBlocksToTheSystem();
    // Past a file-size limit, or into a pipe whose reader has gone, a write then fails (EFBIG, EPIPE) and
    // is reported as an unsaved file, instead of a signal ending the game without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    try {
        options = parseCommandLine({argv + 1, argv + argc});
    } catch (const UsageError& error) {
        std::fprintf(stderr, "longdraw: %s\n", error.what());
        return 2;
    }
    if (options.help) {
        std::fputs(usageText(GameRun::sceneNames(options, executablePath(argv[0]))).c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts(versionText().c_str());
        return 0;
    }
    engine::setLogEcho(options.verbose);
    try {
        if (options.balance)
            return runBalance({.duelsPerLevel = *options.balance,
                               .firstSeed = options.seed.value_or(1),
                               .assets = gameAssetsFolder(options, executablePath(argv[0])),
                               .csv = options.csv,
                               .workers = options.jobs.value_or(0)});
        GameRun run{options, executablePath(argv[0])};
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
