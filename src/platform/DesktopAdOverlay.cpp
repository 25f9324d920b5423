/*
 * Draws the test ads and filters the player's input on its way to the game. Each turn of the loop
 * starts with coverGame, which moves the network's clock and, while an ad is up, handles input and
 * drawing itself. Otherwise the runtime's frame runs, with poll() withholding presses that belong
 * to an ad and draw() adding the banner. The same rectangles serve for drawing and for hit tests,
 * so what is seen is what can be pressed. Drawing ends in quad(), which turns game-view pixels
 * into device pixels.
 */
#include "platform/DesktopAdOverlay.h"

#include "engine/i18n/Translate.h"
#include "engine/ui/TextRasterizer.h"
#include "engine/ui/TextTextureCache.h"
#include "platform/DesktopAdNetwork.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

using engine::Color;
using engine::Vec2;
using engine::ui::Rect;

namespace {
// How long the bot looks at an ad before it finds the close button.
constexpr double botReactionSeconds = 1;
const Color shade{0.07f, 0.08f, 0.12f, 1};
const Color card{0.96f, 0.96f, 0.98f, 1};
const Color accent{0.98f, 0.72f, 0.18f, 1};
const Color ink{0.1f, 0.1f, 0.14f, 1};
const Color muted{0.4f, 0.42f, 0.5f, 1};
const Color white{1, 1, 1, 1};
} // namespace

// The cache works on the rasterizer, so the rasterizer member must stay declared before it: it is
// then made first and destroyed last.
DesktopAdOverlay::DesktopAdOverlay(DesktopAdNetwork& ads, engine::Runtime& shown,
                                   engine::RenderDevice& output, const std::filesystem::path& assets)
    : FrameDrawer(shown), network(ads), runtime(shown), device(output),
      rasterizer(std::make_unique<engine::ui::TextRasterizer>(assets, shown.resources().font())),
      texts(std::make_unique<engine::ui::TextTextureCache>(device, *rasterizer)) {}

// Defined here because the header only forward-declares the two text classes, and unique_ptr needs
// the complete types to delete them.
DesktopAdOverlay::~DesktopAdOverlay() = default;

bool DesktopAdOverlay::coverGame(double seconds) {
    // The clock moves first, so an ad that closes itself in this step no longer holds the game up.
    network.advance(seconds);
    if (!network.covering())
        return false;
    // Read straight from the hand: poll() would blank the press while an ad is up.
    engine::InputState state;
    if (hand)
        hand->poll(state);
    closableFor = network.closable() ? closableFor + seconds : 0;
    if (botCloses && closableFor >= botReactionSeconds) {
        // The bot's press is written into the same state as the player's and passes the same test
        // below.
        state.pressed = state.held = true;
        state.pointer = closeRect().centre();
    }
    // Escape, or a phone's or a game controller's Back, does what the close button does, when it may.
    const bool closePressed = state.pressed && closeRect().contains(state.pointer);
    if ((closePressed || state.escapePressed) && network.closable())
        network.closeCovering();
    // The rest of a press made on the ad belongs to it, also once the game is back.
    swallowing = state.held && !state.released;
    // Still true with nothing to draw, since the answer is what keeps the runtime still.
    if (device.showsNothing())
        return true;
    device.beginFrame(shade);
    // The ad may just have been closed above. It is then not drawn again, and the runtime gets its
    // next frame in a later turn at the earliest.
    if (network.covering())
        drawCovering();
    texts->sweep();
    return true;
}

void DesktopAdOverlay::poll(engine::InputState& state) {
    if (hand)
        hand->poll(state);
    const std::optional<Rect> banner = bannerRect();
    // The whole strip the banner stands in, so nothing the player must read or press goes beside it either.
    engine::ScreenInsets covered = deviceInsets;
    // The larger of the two, not their sum, because the banner stands on the bottom edge and
    // overlaps the device's own inset: 30 and a banner of 50 give 50.
    covered.bottom = std::max(covered.bottom, banner ? banner->max.y : 0.0f);
    runtime.setScreenInsets(covered);
    // Only the start of a press counts, so one begun in the game and dragged onto the banner stays
    // the game's.
    if (state.pressed && banner && banner->contains(state.pointer))
        swallowing = true;
    if (!swallowing && !network.covering())
        return;
    // The flag is dropped on the release, but that turn's state is still blanked below; otherwise
    // the game would see a release without its press.
    if (state.released || !state.held)
        swallowing = false;
    state.held = state.pressed = state.released = false;
    state.touches.clear();
}

void DesktopAdOverlay::draw() {
    if (device.showsNothing())
        return;
    drawBanner();
    if (network.covering())
        drawCovering();
    texts->sweep();
}

// The view's size with its origin at zero; its offset within the window is added only in quad()
// and fillWindow().
Rect DesktopAdOverlay::view() const {
    const engine::PixelRect game = device.gameView();
    return {{0, 0}, {game.width, game.height}};
}

Rect DesktopAdOverlay::closeRect() const {
    // Everything scales with the view's height. In a 1600 by 1000 view the side is 90 and the
    // margin 36, so the button spans x 1474 to 1564 and y 874 to 964. A rewarded ad's is 288 wide,
    // from x 1276, to hold the countdown text.
    const Rect whole = view();
    const float side = whole.size().y * 0.09f;
    const float margin = side * 0.4f;
    if (network.covering() && network.covering()->format() == AdFormat::Rewarded) {
        const Vec2 size{side * 3.2f, side};
        return {{whole.max.x - margin - size.x, whole.max.y - margin - size.y},
                {whole.max.x - margin, whole.max.y - margin}};
    }
    return {{whole.max.x - margin - side, whole.max.y - margin - side},
            {whole.max.x - margin, whole.max.y - margin}};
}

std::optional<Vec2> DesktopAdOverlay::closeButton() const {
    if (!network.closable())
        return std::nullopt;
    return closeRect().centre();
}

std::optional<Rect> DesktopAdOverlay::bannerRect() const {
    // When several banners are loaded, only the last in the list, the newest, takes the strip.
    const std::vector<const Ad*> banners = network.banners();
    if (banners.empty())
        return std::nullopt;
    // The banner's density-independent size on a phone of this height.
    const Rect whole = view();
    // In a 1600 by 960 view the scale is 2, so a banner of 320 by 50 becomes 640 by 100 and starts
    // at x 480. Only the width is capped to the view.
    const float scale = whole.size().y / 480.0f;
    const Vec2 size{std::min(whole.size().x, static_cast<float>(banners.back()->size().width) * scale),
                    static_cast<float>(banners.back()->size().height) * scale};
    const float left = (whole.size().x - size.x) * 0.5f;
    return Rect{{left, 0}, {left + size.x, size.y}};
}

void DesktopAdOverlay::drawBanner() {
    const std::optional<Rect> banner = bannerRect();
    if (!banner)
        return;
    const float height = banner->size().y;
    // The smaller card drawn on top leaves a two-pixel border of this colour.
    fill(*banner, accent);
    fill({banner->min + Vec2{2, 2}, banner->max - Vec2{2, 2}}, card);
    // For a strip 100 high the badge spans 6 to 136 from the left, and the caption is moved 50
    // right of the middle to make room for it.
    const Rect badge{banner->min + Vec2{6, height * 0.3f},
                     banner->min + Vec2{6 + height * 1.3f, height * 0.7f}};
    fill(badge, accent);
    text(engine::tr("Test Ad"), height * 0.24f, badge.centre(), ink);
    text(engine::tr("Test banner ad"), height * 0.36f, banner->centre() + Vec2{height * 0.5f, 0}, ink);
}

void DesktopAdOverlay::drawCovering() {
    // An ad must be up, as the pointer is not tested here; both callers check first.
    const Ad& ad = *network.covering();
    const Rect whole = view();
    // One hundredth of the view's height, the measure for the layout: at 1000 high it is 10
    // pixels, and the badge spans x 30 to 250 and y 900 to 970.
    const float unit = whole.size().y / 100.0f;
    fillWindow(shade);

    const Rect badge{{whole.min.x + unit * 3, whole.max.y - unit * 10},
                     {whole.min.x + unit * 25, whole.max.y - unit * 3}};
    fill(badge, accent);
    text(engine::tr("TEST AD"), unit * 4, badge.centre(), ink);

    const Vec2 centre = whole.centre();
    const Vec2 half{whole.size().x * 0.33f, whole.size().y * 0.25f};
    const Rect panel{centre - half, centre + half};
    fill({panel.min - Vec2{unit, unit}, panel.max + Vec2{unit, unit}}, accent);
    fill(panel, card);
    const bool rewardedAd = ad.format() == AdFormat::Rewarded;
    text(rewardedAd ? engine::tr("Test rewarded ad") : engine::tr("Test full-screen ad"), unit * 8,
         centre + Vec2{0, unit * 12}, ink);
    text(engine::tr("The game is paused behind this ad."), unit * 4, centre + Vec2{0, unit * 1}, muted);
    text(engine::fill(engine::tr("Ad unit {unit}"), {{"unit", ad.unit()}}), unit * 3,
         centre - Vec2{0, unit * 7}, muted);
    if (rewardedAd)
        text(network.rewardEarned() ? engine::tr("Reward earned!")
                                    : engine::tr("Watch to the end for your reward"),
             unit * 4.5f, centre - Vec2{0, unit * 16}, ink);

    const Rect close = closeRect();
    if (network.closable()) {
        fill(close, white);
        fill({close.min + Vec2{3, 3}, close.max - Vec2{3, 3}}, ink);
        text(rewardedAd ? engine::tr("Close") : "X", close.size().y * 0.5f, close.centre(), white);
    } else {
        // Rounded up, so 3.2 seconds into a countdown of 5 the text says 2. The lower bound of 1
        // below avoids "0 seconds", as with a countdown of 0 before the next advance.
        const int left =
            static_cast<int>(std::ceil(network.options().rewardCountdownSeconds - network.coveringSeconds()));
        fill(close, muted);
        text(engine::trn("Reward in {n} second", "Reward in {n} seconds", std::max(left, 1)),
             close.size().y * 0.4f, close.centre(), white);
    }
}

void DesktopAdOverlay::fillWindow(Color color) {
    const engine::PixelRect game = device.gameView();
    const engine::PixelRect all = device.output();
    // In game-view pixels, the whole output reaches past the view on the letterboxed sides.
    const Vec2 min{all.x - game.x, (game.y + game.height) - (all.y + all.height)};
    fill({min, min + Vec2{all.width, all.height}}, color);
}

void DesktopAdOverlay::fill(const Rect& rect, Color color) { quad(nullptr, rect, color); }

void DesktopAdOverlay::text(const std::string& line, float pixels, Vec2 centre, Color color) {
    // The size is rounded to whole pixels, 27.4 to 27; a line that yields no texture is skipped.
    const engine::DeviceTexture* texture = texts->texture(line, static_cast<int>(std::lround(pixels)), 0);
    if (!texture)
        return;
    const Vec2 size{static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    // Whole pixels keep the glyphs sharp.
    const Vec2 min = glm::round(centre - size * 0.5f);
    quad(texture, {min, min + size}, color);
}

void DesktopAdOverlay::quad(const engine::DeviceTexture* texture, const Rect& rect, Color color) {
    const engine::PixelRect game = device.gameView();
    // Game-view pixels (origin bottom left, y up) to device pixels (origin top left, y down).
    const float left = game.x + rect.min.x;
    const float right = game.x + rect.max.x;
    // The vertical flip swaps the edges: in a view 1000 high at y 40, a rectangle from 0 to 100
    // gets its top at 940 and its bottom at 1040.
    const float top = game.y + game.height - rect.max.y;
    const float bottom = game.y + game.height - rect.min.y;
    const std::array<engine::Vertex, 4> corners{{
        {{left, top}, color, {0, 0}},
        {{right, top}, color, {1, 0}},
        {{right, bottom}, color, {1, 1}},
        {{left, bottom}, color, {0, 1}},
    }};
    // Two triangles sharing the diagonal from top left to bottom right; the indices rely on the
    // corner order above.
    static constexpr std::array<int, 6> indices{0, 1, 2, 0, 2, 3};
    device.drawTriangles(texture, corners, indices);
}

} // namespace platform
