#pragma once

#include <filesystem>

// The benchmark frame as designer data: an assets folder holding scenes/BenchSprites.json (300 sprites
// from four pieces of art, turned every which way, under a camera, and 20 text labels on a canvas) and the
// art. Written into `assets`, which it replaces; returns it.
std::filesystem::path writeBenchAssets(const std::filesystem::path& art, const std::filesystem::path& assets);
