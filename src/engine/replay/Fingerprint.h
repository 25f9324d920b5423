#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The running program's build ID in hex, which the linker derives from the code it links, so two builds of
// different code differ; empty where the program carries none (a WebAssembly build).
std::string programFingerprint();

// A hash in hex of every file under `folder` with its name, in name order: two folders of the same files
// give the same. A file that cannot be read counts by its name alone.
std::string folderFingerprint(const std::filesystem::path& folder);

} // namespace engine
