#pragma once

#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Rect.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine::ui {
class TextRasterizer;
class TextTextureCache;
} // namespace engine::ui

namespace platform {

class DesktopAdNetwork;

// Shows the simulated network's ads on the desktop: loaded banners as a strip at the bottom of the game
// view, over every scene; a full-screen or rewarded ad as a clearly labelled test ad over the whole window,
// with a close button (for a rewarded ad, a countdown first).
//
// It stands between the player's hand and the runtime: a press on a banner never reaches the game, and
// while an ad covers the game the runtime does not run at all, as a phone pauses the app behind an ad:
//
//     if (!overlay.coverGame(delta))
//         runtime.frame(delta);
//
// Made after the runtime's own drawers, so it draws above the UI; it takes itself off when destroyed. The
// runtime and the device must outlive it.
class DesktopAdOverlay : public engine::FrameDrawer, public engine::InputSource {
public:
    DesktopAdOverlay(DesktopAdNetwork& network, engine::Runtime& runtime, engine::RenderDevice& device,
                     const std::filesystem::path& assets);
    ~DesktopAdOverlay() override;
    DesktopAdOverlay(const DesktopAdOverlay&) = delete;
    DesktopAdOverlay& operator=(const DesktopAdOverlay&) = delete;

    // Where the player's input comes from; null for none.
    void setHand(engine::InputSource* source) { hand = source; }
    // A bot plays: it presses each ad's close button a moment after the button appears.
    void letBotClose(bool closes) { botCloses = closes; }
    // The edges of the game view the device itself covers (a phone's notch, its rounded corners), in the
    // pointer's game-view pixels: the game keeps clear of them as of a banner.
    void setDeviceInsets(engine::ScreenInsets covered) { deviceInsets = covered; }

    // One turn of the app's loop: the network's time moves on by `seconds`; when an ad covers the game,
    // the hand may close it and the ad is drawn, and the answer is true: the runtime stands still.
    bool coverGame(double seconds);

    // The hand's input as the game may have it.
    void poll(engine::InputState& state) override;
    void sceneLoaded() override {
        if (hand)
            hand->sceneLoaded();
    }
    // Banners, and an ad that has just begun to cover the game, over the frame.
    void draw() override;

    // The close button's centre, in the pointer's game-view pixels; empty while there is none to press.
    std::optional<engine::Vec2> closeButton() const;

private:
    engine::ui::Rect view() const;
    engine::ui::Rect closeRect() const;
    std::optional<engine::ui::Rect> bannerRect() const;
    void drawCovering();
    void drawBanner();
    void fill(const engine::ui::Rect& rect, engine::Color color);
    void fillWindow(engine::Color color);
    void text(const std::string& line, float pixels, engine::Vec2 centre, engine::Color color);
    void quad(const engine::DeviceTexture* texture, const engine::ui::Rect& rect, engine::Color color);

    DesktopAdNetwork& network;
    engine::Runtime& runtime;
    engine::RenderDevice& device;
    engine::InputSource* hand = nullptr;
    std::unique_ptr<engine::ui::TextRasterizer> rasterizer;
    std::unique_ptr<engine::ui::TextTextureCache> texts;
    bool botCloses = false;
    // Seconds the close button has been there to press.
    double closableFor = 0;
    // A press that began on a banner or an ad: the game sees none of it, up to its release.
    bool swallowing = false;
    engine::ScreenInsets deviceInsets;
};

} // namespace platform
