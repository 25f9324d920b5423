#include "engine/render/WorldRenderer.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// A piece of the quad along one axis: quad fractions `from`..`to` show texture coordinates
// `textureFrom`..`textureTo`, both inside 0..1.
struct Span {
    float from;
    float to;
    float textureFrom;
    float textureTo;
};

// Repeats beyond this many along one axis are not drawn.
constexpr int maxRepeats = 32;

// A list of fixed capacity that needs no allocation; begin() and end() let a range-for visit it.
// Entries from `count` on are uninitialised and must not be read.
struct Spans {
    std::array<Span, maxRepeats> pieces;
    int count = 0;
    const Span* begin() const { return pieces.data(); }
    const Span* end() const { return pieces.data() + count; }
};

constexpr Spans whole{{Span{0, 1, 0, 1}}, 1};

// Cuts the quad where offset + fraction * scale crosses a whole number, so that every piece maps into one
// copy of the texture: a repeating texture then survives being packed into an atlas.
Spans repeatSpans(float offset, float scale) {
    // For example, offset 0.25 and scale 2 cover 0.25..2.25 and give three pieces: quad 0..0.375
    // shows 0.25..1, quad 0.375..0.875 shows 0..1, and quad 0.875..1 shows 0..0.25.
    Spans spans;
    // The whole quad shows a single texture coordinate, and the divisions by `scale` below would
    // be by zero. Offset 1.25 gives 0.25.
    if (scale == 0) {
        const float at = offset - std::floor(offset);
        spans.pieces[spans.count++] = {0, 1, at, at};
        return spans;
    }
    // A negative scale mirrors: the cells are still walked upwards, but dividing by `scale` gives
    // pieces whose `from` exceeds their `to`. Offset 1 with scale -1 gives quad 1..0 showing 0..1.
    const float low = std::min(offset, offset + scale);
    const float high = std::max(offset, offset + scale);
    for (float cell = std::floor(low); spans.count < maxRepeats && cell < high; ++cell) {
        const float from = std::max(low, cell);
        const float to = std::min(high, cell + 1);
        spans.pieces[spans.count++] = {(from - offset) / scale, (to - offset) / scale, from - cell,
                                       to - cell};
    }
    return spans;
}

// SDL's software rasteriser drops or misdraws triangles that are large or reach far past the view.
constexpr float longestTile = 400; // pixels

// The pieces to draw of a span whose screen coordinate runs evenly from `atFrom` at its start to `atTo` at
// its end: the part within low..high, in tiles of at most `longestTile` pixels; none when nothing is within.
Spans fitToView(const Span& span, float atFrom, float atTo, float low, float high) {
    Spans fitted;
    float first = 0;
    float last = 1;
    // A span with no extent on screen cannot be solved for its crossings below, so it is either
    // kept whole or dropped.
    if (atFrom == atTo) {
        if (atFrom < low || atFrom > high)
            return fitted;
    } else {
        // The fractions of the span at which it meets the two view edges. Taking their min and max
        // also serves spans that run backwards. From -200 to 1800 in a view of 0..1000 they are
        // 0.1 and 0.6, which leaves 1000 pixels and so three tiles.
        const float atLow = (low - atFrom) / (atTo - atFrom);
        const float atHigh = (high - atFrom) / (atTo - atFrom);
        first = std::max(first, std::min(atLow, atHigh));
        last = std::min(last, std::max(atLow, atHigh));
        if (first >= last)
            return fitted;
    }
    const float pixels = std::abs(atTo - atFrom) * (last - first);
    // At least one, so that a span without extent still yields a piece; at most the capacity of
    // `pieces`, so beyond 12800 visible pixels the tiles grow longer instead of more numerous.
    fitted.count = std::clamp(static_cast<int>(std::ceil(pixels / longestTile)), 1, maxRepeats);
    const auto along = [](float from, float to, float part) { return from + (to - from) * part; };
    for (int i = 0; i < fitted.count; ++i) {
        // The end of one tile and the start of the next come from the same expression, so
        // neighbours share an edge exactly and leave no gap.
        const float a = along(first, last, static_cast<float>(i) / static_cast<float>(fitted.count));
        const float b = along(first, last, static_cast<float>(i + 1) / static_cast<float>(fitted.count));
        fitted.pieces[i] = {along(span.from, span.to, a), along(span.from, span.to, b),
                            along(span.textureFrom, span.textureTo, a),
                            along(span.textureFrom, span.textureTo, b)};
    }
    return fitted;
}

} // namespace

// A sprite that passed collect(), with its sort keys worked out once rather than in every
// comparison. The sprite pointer is not owned and is meant for the current draw() alone.
struct WorldRenderer::Item {
    const SpriteRenderer* sprite;
    // The sprite's local space to screen points.
    glm::mat4 toScreen;
    // The z of the sprite's local origin on screen; the larger is painted first.
    float depth;
    int page;
    // Position in the runtime's sprite list, the last tie-break of the sort.
    std::size_t order;
};

// Sets the screen size at once, so it is already right before the first draw().
WorldRenderer::WorldRenderer(Runtime& runtime, RenderDevice& device)
    : FrameDrawer(runtime), runtime(runtime), device(device), view(device.gameView()) {
    runtime.setScreenSize({view.width, view.height});
}

// Defined here because destroying `items` needs the complete Item, which the header only declares.
WorldRenderer::~WorldRenderer() = default;

void WorldRenderer::draw() {
    view = device.gameView();
    runtime.setScreenSize({view.width, view.height});
    // Cleared before the early returns, so a frame that draws nothing reports zeros.
    stats = {};
    if (device.showsNothing())
        return;
    const Camera* camera = Camera::main(runtime);
    device.beginFrame(camera ? camera->backgroundColor : Color{0, 0, 0, 1});
    batchTexture = nullptr;
    if (!camera)
        return;
    collect(camera->worldToScreenMatrix());
    // Page comes after depth, so grouping by page cannot disturb the layering. std::sort is not
    // stable: without `order`, sprites equal in the other keys could swap places between frames
    // and flicker.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.sprite->sortingOrder != b.sprite->sortingOrder)
            return a.sprite->sortingOrder < b.sprite->sortingOrder;
        if (a.depth != b.depth)
            return a.depth > b.depth;
        if (a.page != b.page)
            return a.page < b.page;
        return a.order < b.order;
    });
    for (const Item& item : items)
        submit(item);
    // submit() flushes only when the texture changes, so the last run is still waiting here.
    flush();
}

void WorldRenderer::collect(const glm::mat4& worldToScreen) {
    items.clear();
    const auto& renderers = runtime.sprites().all();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        const SpriteRenderer* sprite = renderers[i];
        if (!sprite->visible || !sprite->isActiveAndEnabled())
            continue;
        const glm::mat4 toScreen = worldToScreen * sprite->transform().localToWorldMatrix();
        // Bounds of all four corners, since a turned or mirrored sprite can have any of them
        // outermost. The infinities make the first corner set both.
        Vec2 low{INFINITY};
        Vec2 high{-INFINITY};
        for (const Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}) {
            const Vec2 point{toScreen * glm::vec4{(corner - sprite->pivot) * sprite->size, 0, 1}};
            low = glm::min(low, point);
            high = glm::max(high, point);
        }
        // Screen points start at 0 in the view's corner, so the view's own x and y play no part. A
        // sprite that just touches an edge is kept, as is a turned one whose bounds overlap the
        // view while its quad does not.
        if (high.x < 0 || high.y < 0 || low.x > view.width || low.y > view.height) {
            ++stats.culled;
            continue;
        }
        const int page = sprite->texture ? sprite->texture->pageId() : -1;
        items.push_back({sprite, toScreen, toScreen[3].z, page, i});
    }
    stats.drawn = static_cast<int>(items.size());
}

void WorldRenderer::submit(const Item& item) {
    const SpriteRenderer& sprite = *item.sprite;
    const Texture* texture = sprite.texture;
    const DeviceTexture* deviceTexture = texture ? texture->deviceTexture() : nullptr;
    if (deviceTexture != batchTexture)
        flush();
    batchTexture = deviceTexture;

    const Material& material = sprite.material;
    const Spans across =
        texture ? repeatSpans(material.mainTextureOffset.x, material.mainTextureScale.x) : whole;
    const Spans up = texture ? repeatSpans(material.mainTextureOffset.y, material.mainTextureScale.y) : whole;
    const auto onScreen = [&](float u, float v) {
        const Vec2 point{item.toScreen * glm::vec4{(Vec2{u, v} - sprite.pivot) * sprite.size, 0, 1}};
        return Vec2{view.x + point.x, view.y + view.height - point.y};
    };
    const auto corner = [&](float u, float v, float s, float t) {
        const Vec2 uv = texture ? texture->pageUv({s, t}) : Vec2{0};
        return Vertex{onScreen(u, v), sprite.color, uv};
    };
    const auto addPiece = [&](const Span& x, const Span& y, bool upright) {
        const int first = static_cast<int>(vertices.size());
        vertices.push_back(corner(x.from, y.from, x.textureFrom, y.textureFrom));
        vertices.push_back(corner(x.to, y.from, x.textureTo, y.textureFrom));
        vertices.push_back(corner(x.to, y.to, x.textureTo, y.textureTo));
        vertices.push_back(corner(x.from, y.to, x.textureFrom, y.textureTo));
        // SDL's software renderer draws an upright quad as a rectangle whose start and width it cuts down to
        // whole pixels apart: pieces meeting between pixels left a column that neither filled (the view's
        // last among them). On whole pixels they meet exactly.
        if (upright)
            for (auto vertex = vertices.begin() + first; vertex != vertices.end(); ++vertex)
                vertex->position = glm::round(vertex->position);
        for (const int index : {0, 1, 2, 0, 2, 3})
            indices.push_back(first + index);
    };
    for (const Span& x : across)
        for (const Span& y : up) {
            const Vec2 start = onScreen(x.from, y.from);
            const Vec2 acrossEnd = onScreen(x.to, y.from);
            const Vec2 upEnd = onScreen(x.from, y.to);
            // Only an upright piece is cut to the view; a turned one is drawn whole.
            if (std::abs(acrossEnd.y - start.y) >= 0.01f || std::abs(upEnd.x - start.x) >= 0.01f) {
                addPiece(x, y, false);
                continue;
            }
            for (const Span& tileX : fitToView(x, start.x, acrossEnd.x, view.x, view.x + view.width))
                for (const Span& tileY : fitToView(y, start.y, upEnd.y, view.y, view.y + view.height))
                    addPiece(tileX, tileY, true);
        }
}

// Does nothing when no triangles wait, so the texture change at a frame's first sprite costs no
// device call and counts no batch. Clearing the vectors keeps their memory for the next run.
void WorldRenderer::flush() {
    if (indices.empty())
        return;
    device.drawTriangles(batchTexture, vertices, indices);
    ++stats.batches;
    vertices.clear();
    indices.clear();
}

} // namespace engine
