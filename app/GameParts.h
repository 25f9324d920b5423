#pragma once

#include "Bot.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Stage.h"
#include "platform/DesktopAdOverlay.h"
#include "platform/Platform.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The notes every recording carries, which a replay of it reads back: whether the bot closed the ads and
// whether they were the simulated ones, so a replay meets the same ads and spends the same frames behind
// them.
inline constexpr const char* botClosedAdsNote = "botClosedAds";
inline constexpr const char* simulatedAdsNote = "simulatedAds";

// What one run of the game is made of alike on the desktop and in a browser page, in the order it is made
// and, kept as members in this order, let go in the reverse: the runtime, seeded, with every component of
// the game and recording its matches for the result panel's "Watch again"; the stage's drawers for it; the
// bot when it plays; the ads, which lie over the hand that plays and are the runtime's input.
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
    // Whether the ads are the simulated ones, noted on every recording.
    bool simulatedAds = false;
    // Where the run's duels and hunts are recorded, the newest ten kept.
    std::filesystem::path replays;
    // Given the hand that plays (the bot, else the display's input), the hand the ads see: the desktop puts
    // its scripted clicks between. Called once, inside makeGameParts.
    std::function<engine::InputSource*(engine::InputSource*)> handOver;
    // The languages the system or the browser asks for, best first; the stored choice goes before them.
    std::vector<std::string> languages;
    // Hears the device's focus changes after the runtime has: a lost focus may be the last the app hears,
    // so this is where it saves.
    std::function<void(bool)> focusChanged;
};

// The platform's ads put on screen over the runtime's frames (DesktopPlatform::showAds,
// WebPlatform::showAds).
using ShowAds = std::function<std::unique_ptr<platform::DesktopAdOverlay>(
    engine::Runtime&, engine::RenderDevice&, const std::filesystem::path& assets)>;

// Adds the game's sounds and music to `stage` and makes the parts on it, with `resources`, `settings` and
// the platform's `services` (which must outlive them). Loads no scene.
GameParts makeGameParts(engine::Stage& stage, engine::Resources resources, engine::SettingsStore& settings,
                        platform::Platform& services, const GamePartsOptions& options,
                        const ShowAds& showAds);

// One shown frame of `delta` seconds of the runtime under its ads; false when an ad covered it. A replay at
// 2x or 4x steps that many recorded frames for each one shown, and a skipped one the rest as fast as they
// go, only the last of them drawn on `device`.
bool stepGame(engine::Runtime& runtime, platform::DesktopAdOverlay& ads, engine::RenderDevice& device,
              double delta);
