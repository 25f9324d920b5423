#pragma once

#include <SDL.h>
#include <cstdint>
#include <vector>

namespace engine {

// One frame's drawing kept as triangles, so that the next frame can be compared with it (see
// SdlRenderDevice::setDrawChangesOnly). Device pixels, origin at the top left of the output.
struct FrameRecord {
    struct Triangle {
        // Valid only while the frame that drew it is being drawn; null for plain colour.
        SDL_Texture* texture;
        // The texture's identity: equal only for the same texture holding the same pixels (0, 0 for none).
        std::uint64_t serial;
        std::uint64_t version;
        std::uint64_t hash;
        // The pixels it may touch, inside the game view (empty when it touches none).
        SDL_Rect box;
    };

    bool started = false;
    // Drawn as it came rather than at its end (a texture it used changed before it ended).
    bool drawnAlready = false;
    SDL_Color background{};
    SDL_Rect view{};
    SDL_Rect all{};
    // Three per triangle, in drawing order.
    std::vector<SDL_Vertex> vertices;
    std::vector<Triangle> triangles;

    void reset();
    void add(const SDL_Vertex* corners, SDL_Texture* texture, std::uint64_t serial, std::uint64_t version);
};

// Where a frame differs from the one before. Keeps its working memory from frame to frame.
class FrameComparison {
public:
    // Adds to `parts` the few rectangles of the game view outside which `now` draws every pixel as `before`
    // did, and to `fresh` the triangles of `now` that `before` did not draw. False when the two cannot be
    // compared (another background, view or output, or `before` was drawn as it came) or differ over most
    // of the view.
    bool compare(const FrameRecord& before, const FrameRecord& now, std::vector<SDL_Rect>& parts,
                 std::vector<std::size_t>& fresh);

private:
    std::vector<std::uint32_t> order;
    std::vector<bool> matched;
};

} // namespace engine
