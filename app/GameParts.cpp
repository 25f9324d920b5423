/*
 * Builds the parts of a run and steps them frame by frame. makeGameParts chains the input: the bot
 * or display, then whatever handOver puts between, then the ads, which the runtime reads. stepGame
 * asks the ads first and runs the game's frame only when they don't cover it, repeating this for
 * fast or skipped replays.
 */
#include "GameParts.h"

#include "engine/Random.h"
#include "engine/i18n/Language.h"
#include "engine/replay/Replays.h"
#include "game/GameComponents.h"
#include "game/GameSounds.h"
#include "game/match/MatchReplays.h"
#include "game/online/OnlineSession.h"

#include <chrono>

namespace {

// A skipped replay steps its frames unseen for this long before one is shown, so its bar moves on.
constexpr double skippingSlice = 0.05;

double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

GameParts makeGameParts(engine::Stage& stage, engine::Resources resources, engine::SettingsStore& settings,
                        platform::Platform& services, const GamePartsOptions& options,
                        const ShowAds& showAds) {
    addGameSounds(stage.sounds());
    addGameMusic(stage.sounds());
    GameParts parts;
    parts.runtime = std::make_unique<engine::Runtime>(std::move(resources), settings);
    engine::Random::seed(options.seed);
    registerGameComponents(parts.runtime->components());
    engine::i18n::startLanguage(*parts.runtime, options.languages);
    // The resources were moved into the runtime above, so their root is asked of it from here on.
    match::recordMatches(*parts.runtime, options.replays, parts.runtime->resources().root());
    parts.runtime->replays().noteOnRecordings(
        {{botClosedAdsNote, options.bot}, {simulatedAdsNote, options.simulatedAds}});
    parts.runtime->replays().keepOutOfRecordings({online::playerSecretKey});
    parts.drawers = stage.show(*parts.runtime);
    if (options.bot)
        parts.bot = std::make_unique<Bot>(*parts.runtime, options.seed);
    engine::InputSource* hand =
        parts.bot ? static_cast<engine::InputSource*>(parts.bot.get()) : &stage.display().input();
    if (options.handOver)
        hand = options.handOver(hand);
    // The ads lie over the UI and see the hand first.
    parts.ads = showAds(*parts.runtime, stage.display().device(), parts.runtime->resources().root());
    parts.ads->setHand(hand);
    parts.ads->letBotClose(options.botClosesAds);
    parts.runtime->setInputSource(parts.ads.get());
    // The runtime is captured by its raw pointer, which stays good when the parts are moved, and
    // the callback is copied because the options are only borrowed.
    services.device().setFocusListener(
        [runtime = parts.runtime.get(), heard = options.focusChanged](bool focused) {
            runtime->applicationFocus(focused);
            if (heard)
                heard(focused);
        });
    return parts;
}

bool stepGame(engine::Runtime& runtime, platform::DesktopAdOverlay& ads, engine::RenderDevice& device,
              double delta) {
    // Each recorded frame sees the ads' clock move by its recorded seconds, as the recorded run did.
    engine::Replays& replays = runtime.replays();
    // Kept to be put back after the unseen steps, since the caller may already have drawing turned
    // off.
    const bool seen = !device.showsNothing();
    const double start = secondsNow();
    for (int steps = 1;; ++steps) {
        // At speed 4, steps 1 to 3 run unseen and the fourth is shown. The last recorded frame
        // never counts as one to pass over, so a replay ends on a shown frame.
        const bool more =
            replays.framesLeft() > 1 &&
            (replays.skipping() ? secondsNow() - start < skippingSlice : steps < replays.speed());
        if (more)
            device.setFramesSeen(false);
        else if (steps > 1)
            device.setFramesSeen(seen);
        if (ads.coverGame(replays.nextSeconds().value_or(delta))) {
            // An ad can come up midway through the unseen steps. The result is then still true if
            // an earlier step ran a game frame.
            device.setFramesSeen(seen);
            return steps > 1;
        }
        runtime.frame(delta);
        if (!more)
            return true;
    }
}
