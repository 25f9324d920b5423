#pragma once

#include <ctime>
#include <filesystem>
#include <optional>

// A new file for a screenshot in `folder`, "screenshot-<local date>-<time>.png" for the moment `at`, with
// "-2", "-3"... before the extension when that name is taken (two presses within a second, or another copy
// of the game): created empty and exclusively, so no picture ever replaces another. Nothing (and a log
// line saying why) when none can be created.
std::optional<std::filesystem::path> reserveScreenshotFile(const std::filesystem::path& folder,
                                                           std::time_t at);
