#pragma once

#include "platform/AdNetwork.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <random>
#include <vector>

namespace platform {

class Device;

struct DesktopAdOptions {
    // Test ads drawn over the game. Off, every load answers "no fill": the desktop and the browser have no
    // ad network, so a player's run shows no ad; the simulated ones are for trying the ad placements.
    bool simulated = false;
    // Seconds of real time.
    double initializeSeconds = 0.5;
    double fillSeconds = 0.8;
    double rewardCountdownSeconds = 5;
    // A shown full-screen or rewarded ad closes itself after this long (after its reward); 0 leaves it to
    // the player. Runs without a window set it, so they never hang.
    double selfCloseSeconds = 0;
    // The share of simulated loads of units other than the test units that fill; the rest fail with
    // "No fill".
    double otherUnitsFillRate = 1;
    std::uint32_t seed = 1;
};

// The options for a run: a headless one closes its ads itself. The settings asset may ask for the simulated
// ads with "desktopAds": "simulated" ("none" is the default), and give the fill rate of units other than
// the test units as "desktopAdFillRate" (0 to 1). `simulatedAsked`, the command line's choice, overrides
// the asset's.
DesktopAdOptions adOptionsFromSettings(const nlohmann::json* settingsAsset, bool headless,
                                       std::optional<bool> simulatedAsked = std::nullopt);

// The ad network of a desktop: unless simulated, initialisation completes and every load fails with
// "No fill". Simulated, initialisation completes after a short delay, the test units
// fill after a short latency (other units as often as the fill rate says), a shown full-screen or rewarded
// ad covers the game until it is closed, a rewarded ad counts down to its reward first, and a loaded banner
// stays on screen until destroyed. Time moves on only through advance(). While an ad covers the game the
// device loses focus, and gets it back when the ad closes.
class DesktopAdNetwork : public AdNetwork {
public:
    DesktopAdNetwork(Device& device, DesktopAdOptions options);

    void initialize(std::function<void()> complete) override;

    // Moves the network's clock on: due initialisation and loads complete, a shown ad counts down. Call it
    // from the app's loop, outside the runtime's frame.
    void advance(double seconds);

    // The full-screen or rewarded ad up now; null when none.
    const Ad* covering() const { return up.get(); }
    double coveringSeconds() const { return now - upSince; }
    bool rewardEarned() const { return rewarded; }
    // A rewarded ad can be closed once its reward is earned; a full-screen ad at once.
    bool closable() const;
    // The player closed the ad up now.
    void closeCovering();
    // The loaded banners that are on screen, oldest first.
    std::vector<const Ad*> banners() const;

    const DesktopAdOptions& options() const { return chosen; }

protected:
    void startLoading(const std::shared_ptr<Ad>& ad) override;
    void startShowing(const std::shared_ptr<Ad>& ad) override;
    void release(Ad& ad) override;

private:
    struct Timer {
        double at;
        std::function<void()> run;
    };
    void after(double seconds, std::function<void()> run);

    Device& device;
    DesktopAdOptions chosen;
    std::mt19937 random;
    double now = 0;
    std::vector<Timer> timers;
    std::vector<std::shared_ptr<Ad>> bannerViews;
    std::shared_ptr<Ad> up;
    double upSince = 0;
    bool rewarded = false;
    bool focusToLose = false;
};

} // namespace platform
