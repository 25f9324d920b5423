#pragma once

#include "CommandLine.h"
#include "engine/Runtime.h"
#include "engine/SettingsStore.h"

#include <filesystem>
#include <memory>

// One run of the game as the command line asks: the settings store, the runtime on the first scene, and
// the loop until the window closes or the frame or time limit is reached.
// Bad flags or data throw UsageError or engine::LoadError before anything saved is touched.
class GameRun {
public:
    GameRun(const Options& options, const std::filesystem::path& executable);
    // Runs to the end; the process's exit status.
    int play();

private:
    bool finished(std::uint64_t frames, double seconds) const;

    const Options& options;
    std::unique_ptr<engine::SettingsStore> settings;
    std::unique_ptr<engine::Runtime> runtime;
};
