#pragma once

#include "Bot.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "platform/DesktopAdOverlay.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What one run of the game is made of alike on the desktop and in a browser page, in the order it is made
// and, kept as members in this order, let go in the reverse: the runtime, seeded and with every component
// of the game; the stage's drawers for it; the bot when it plays; the ads, which lie over the hand that
// plays and are the runtime's input.
struct GameParts {
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<engine::StageDrawers> drawers;
    std::unique_ptr<Bot> bot;
    std::unique_ptr<platform::DesktopAdOverlay> ads;
};

struct GamePartsOptions {
    // Seeds every random draw of the run, and the bot's.
    std::uint64_t seed = 0;
    bool bot = false;
    // Whether the bot's hand closes the ads (also a replay of a run the bot played).
    bool botClosesAds = false;
    // Given the hand that plays (the bot, else the display's input), the hand the ads see: the desktop puts
    // its scripted clicks between. Called once, inside makeGameParts.
    std::function<engine::InputSource*(engine::InputSource*)> handOver;
    // The languages the system or the browser asks for, best first; the stored choice goes before them.
    std::vector<std::string> languages;
};

// The platform's ads put on screen over the runtime's frames (DesktopPlatform::showAds,
// WebPlatform::showAds).
using ShowAds = std::function<std::unique_ptr<platform::DesktopAdOverlay>(
    engine::Runtime&, engine::RenderDevice&, const std::filesystem::path& assets)>;

// Adds the game's sounds and music to `stage` and makes the parts on it, with `resources` and `settings`
// (which must outlive them). Loads no scene.
GameParts makeGameParts(engine::Stage& stage, engine::Resources resources, engine::SettingsStore& settings,
                        const GamePartsOptions& options, const ShowAds& showAds);
