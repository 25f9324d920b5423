#include "engine/render/sdl/FrameRecord.h"

#include "engine/Fnv1a.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <span>

namespace engine {

namespace {

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

static_assert(sizeof(SDL_Vertex) == 20, "vertices are compared as bytes");

std::uint64_t hashOf(const SDL_Vertex* vertices, std::uint64_t serial, std::uint64_t version) {
    // The three vertices and the texture's identity.
    Fnv1a hash;
    hash.add(vertices, 3 * sizeof(SDL_Vertex));
    hash.add(&serial, sizeof serial);
    hash.add(&version, sizeof version);
    return hash.value();
}

// Changed rectangles closer than this are drawn as one.
constexpr int mergeGap = 8;
// Beyond this many, the changes are drawn as the one rectangle around them all.
constexpr std::size_t mostParts = 16;
// Changes over more of the view than this are drawn by drawing the frame whole.
constexpr double mostChangedShare = 0.6;

// Adds `box` to `parts`, merged with the parts it touches or nearly touches.
void addPart(std::vector<SDL_Rect>& parts, SDL_Rect box) {
    if (box.w <= 0 || box.h <= 0)
        return;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            const SDL_Rect near{parts[k].x - mergeGap, parts[k].y - mergeGap, parts[k].w + 2 * mergeGap,
                                parts[k].h + 2 * mergeGap};
            if (SDL_HasIntersection(&near, &box)) {
                SDL_UnionRect(&parts[k], &box, &box);
                parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(k));
                merged = true;
                break;
            }
        }
    }
    parts.push_back(box);
    if (parts.size() > mostParts) {
        SDL_Rect all = parts.front();
        for (const SDL_Rect& part : parts)
            SDL_UnionRect(&all, &part, &all);
        parts.assign(1, all);
    }
}

} // namespace

void FrameRecord::reset() {
    started = drawnAlready = false;
    vertices.clear();
    triangles.clear();
}

void FrameRecord::add(const SDL_Vertex* corners, SDL_Texture* texture, std::uint64_t serial,
                      std::uint64_t version) {
    float left = INFINITY;
    float top = INFINITY;
    float right = -INFINITY;
    float bottom = -INFINITY;
    for (const SDL_Vertex& corner : std::span{corners, 3}) {
        vertices.push_back(corner);
        left = std::min(left, corner.position.x);
        right = std::max(right, corner.position.x);
        top = std::min(top, corner.position.y);
        bottom = std::max(bottom, corner.position.y);
    }
    // A pixel of margin: a pixel is drawn by where its centre falls.
    const auto low = [](float at) { return static_cast<int>(std::clamp(std::floor(at), -1e6f, 1e6f)) - 1; };
    const auto high = [](float at) { return static_cast<int>(std::clamp(std::ceil(at), -1e6f, 1e6f)) + 1; };
    SDL_Rect box{0, 0, 0, 0};
    if (!std::isfinite(left + right + top + bottom)) {
        box = view;
    } else {
        const SDL_Rect around{low(left), low(top), high(right) - low(left), high(bottom) - low(top)};
        if (!SDL_IntersectRect(&around, &view, &box))
            box = {0, 0, 0, 0};
    }
    triangles.push_back({texture, serial, version, hashOf(corners, serial, version), box});
}

bool FrameComparison::compare(const FrameRecord& before, const FrameRecord& now, std::vector<SDL_Rect>& parts,
                              std::vector<std::size_t>& fresh) {
    const auto sameColour = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    if (!before.started || before.drawnAlready || !sameColour(before.background, now.background) ||
        !sameRect(before.view, now.view) || !sameRect(before.all, now.all))
        return false;
    // The triangles both frames draw in the same order are matched, the others are changes: a pixel
    // outside every changed triangle is then drawn by the same triangles in the same order in both.
    const std::vector<FrameRecord::Triangle>& old = before.triangles;
    order.resize(old.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&old](std::uint32_t a, std::uint32_t b) {
        return old[a].hash != old[b].hash ? old[a].hash < old[b].hash : a < b;
    });
    matched.assign(old.size(), false);
    const auto same = [&](std::size_t a, std::size_t b) {
        const FrameRecord::Triangle& was = old[a];
        const FrameRecord::Triangle& is = now.triangles[b];
        return was.serial == is.serial && was.version == is.version &&
               std::memcmp(&before.vertices[3 * a], &now.vertices[3 * b], 3 * sizeof(SDL_Vertex)) == 0;
    };
    std::int64_t last = -1;
    for (std::size_t i = 0; i < now.triangles.size(); ++i) {
        const std::uint64_t hash = now.triangles[i].hash;
        auto at = std::lower_bound(
            order.begin(), order.end(), last + 1, [&old, hash](std::uint32_t a, std::int64_t from) {
                return old[a].hash != hash ? old[a].hash < hash : static_cast<std::int64_t>(a) < from;
            });
        while (at != order.end() && old[*at].hash == hash && !same(*at, i))
            ++at;
        if (at != order.end() && old[*at].hash == hash) {
            matched[*at] = true;
            last = *at;
        } else {
            fresh.push_back(i);
            addPart(parts, now.triangles[i].box);
        }
    }
    for (std::size_t j = 0; j < old.size(); ++j)
        if (!matched[j])
            addPart(parts, old[j].box);
    double changed = 0;
    for (const SDL_Rect& part : parts)
        changed += static_cast<double>(part.w) * part.h;
    return changed <= mostChangedShare * static_cast<double>(now.view.w) * now.view.h;
}

} // namespace engine
