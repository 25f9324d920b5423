#include "GameParts.h"

#include "engine/Random.h"
#include "engine/i18n/Language.h"
#include "game/GameComponents.h"
#include "game/GameSounds.h"

GameParts makeGameParts(engine::Stage& stage, engine::Resources resources, engine::SettingsStore& settings,
                        const GamePartsOptions& options, const ShowAds& showAds) {
    addGameSounds(stage.sounds());
    addGameMusic(stage.sounds());
    GameParts parts;
    parts.runtime = std::make_unique<engine::Runtime>(std::move(resources), settings);
    engine::Random::seed(options.seed);
    registerGameComponents(parts.runtime->components());
    engine::i18n::startLanguage(*parts.runtime, options.languages);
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
    return parts;
}
