/*
 * Puts the game's DuelReferee behind the server's Referee interface, converting launches, points
 * and outcomes between the two sets of types. Making one takes two steps: the source that
 * duelReferees() returns builds a ThreadRules, and the factory it hands back builds an adapter for
 * each seed it is given. The adapters of one factory share its rules, so they belong on one
 * thread.
 */
#include "DuelRefereeAdapter.h"

#include "engine/SettingsStore.h"
#include "game/online/DuelReferee.h"
#include "game/online/RefereeAssets.h"

#include <atomic>
#include <memory>
#include <string>

namespace server {
namespace {

Point pointOf(engine::Vec2 at) { return {at.x, at.y}; }

// What the referees of one thread share.
struct ThreadRules {
    ThreadRules(const std::filesystem::path& assetFolder, const std::filesystem::path& settingsFolder)
        : assets(assetFolder), settings(settingsFolder), art(assetFolder) {}

    std::filesystem::path assets;
    engine::SettingsStore settings;
    RefereeAssets art;
};

class DuelRefereeAdapter final : public Referee {
public:
    // Holds what it shares with the referees of its thread, for as long as it plays.
    DuelRefereeAdapter(std::shared_ptr<ThreadRules> shared, std::uint32_t seed)
        : rules(std::move(shared)), duel(std::make_unique<DuelReferee>(seed, engine::Resources{rules->assets},
                                                                       rules->settings, rules->art)) {}

    int turn() const override { return duel->turn(); }
    int round() const override { return duel->round(); }
    float wind() const override { return duel->wind(); }
    std::array<int, 2> health() const override { return duel->health(); }
    std::array<Point, 2> positions() const override {
        const auto at = duel->positions();
        return {pointOf(at[0]), pointOf(at[1])};
    }
    // Empty until the duel has ended, so a caller can test it after a shot or a pass.
    std::optional<int> winner() const override {
        return duel->ended() ? std::optional{duel->winner()} : std::nullopt;
    }

    ShotOutcome shoot(int side, const Launch& launch) override {
        const auto outcome = duel->shoot(side, match::Launch{launch.weapon, launch.angle, launch.power});
        return {outcome.zone, outcome.damage, pointOf(outcome.landing)};
    }
    void pass(int side) override { duel->pass(side); }

private:
    // Declared before duel: members are built in this order, and duel's initializer reads through
    // rules.
    std::shared_ptr<ThreadRules> rules;
    std::unique_ptr<DuelReferee> duel;
};

} // namespace

RefereeSource duelReferees(std::filesystem::path assets, std::filesystem::path settingsFolder) {
    // Copies of the source share this count, so each call gets a folder of its own: 0, then 1,
    // then 2. It is atomic because threads may call the source at the same time.
    auto threads = std::make_shared<std::atomic<int>>(0);
    return [assets, settingsFolder, threads] {
        auto rules = std::make_shared<ThreadRules>(assets, settingsFolder / std::to_string((*threads)++));
        return [rules](std::uint32_t seed) -> std::unique_ptr<Referee> {
            return std::make_unique<DuelRefereeAdapter>(rules, seed);
        };
    };
}

} // namespace server
