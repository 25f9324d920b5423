/*
 * Plays the part of an ad network on a clock that only advance() moves. Initialization and loads
 * become timers, which advance() runs once they are due to post their results. Showing an ad
 * merely records it as the one that is up; later advances report the lost focus, grant the reward
 * and may close the ad. Closing clears that record and gives the focus back.
 */
#include "platform/DesktopAdNetwork.h"

#include "engine/Log.h"
#include "platform/Device.h"
#include "platform/TestAdUnits.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace platform {

namespace {
// How long a shown test ad stays up in a run without a player.
constexpr double headlessAdSeconds = 5;
// The network's code for a request that found no ad.
constexpr int noFillCode = 3;
} // namespace

DesktopAdNetwork::DesktopAdNetwork(Device& owner, DesktopAdOptions options)
    : device(owner), chosen(options), random(options.seed) {}

void DesktopAdNetwork::initialize(std::function<void()> complete) {
    after(chosen.initializeSeconds, [this, complete = std::move(complete)] { post(complete); });
}

void DesktopAdNetwork::startLoading(const std::shared_ptr<Ad>& ad) {
    // A banner is listed from its first load, before it is known to fill; banners() leaves it out
    // until it is loaded. The search keeps a repeated load from listing it twice.
    if (ad->format() == AdFormat::Banner &&
        std::find(bannerViews.begin(), bannerViews.end(), ad) == bannerViews.end())
        bannerViews.push_back(ad);
    // Decided now, not when the timer fires, so the draws from the seeded generator follow the
    // order of the load calls. Test units and runs that are not simulated draw no number.
    const bool fills = chosen.simulated &&
                       (isTestUnit(ad->unit()) ||
                        std::uniform_real_distribution<double>{0, 1}(random) < chosen.otherUnitsFillRate);
    // The captured pointer keeps the ad alive until its result is posted, even if it is released
    // meanwhile.
    after(chosen.fillSeconds, [this, ad, fills] {
        if (fills)
            postLoaded(ad);
        else
            postFailed(ad, {noFillCode, "No fill."});
    });
}

void DesktopAdNetwork::startShowing(const std::shared_ptr<Ad>& ad) {
    if (ad->format() == AdFormat::Banner)
        return;
    // One ad covers the game at a time; another asked to show meanwhile closes unseen.
    if (up) {
        postClosed(ad);
        return;
    }
    up = ad;
    upSince = now;
    rewarded = false;
    // Reported from the next advance, outside the frame that asked for the show.
    focusToLose = true;
}

void DesktopAdNetwork::release(Ad& ad) {
    std::erase_if(bannerViews, [&](const std::shared_ptr<Ad>& banner) { return banner.get() == &ad; });
}

void DesktopAdNetwork::after(double seconds, std::function<void()> run) {
    timers.push_back({now + seconds, std::move(run)});
}

void DesktopAdNetwork::advance(double seconds) {
    now += seconds;
    // Due timers are moved out before any runs, since a callback may queue another through after()
    // and change the list. Such a new timer waits for a later advance. Timers due together run in
    // the order they were queued, not by their times.
    std::vector<Timer> due;
    for (Timer& timer : timers)
        if (timer.at <= now)
            due.push_back(std::move(timer));
    std::erase_if(timers, [this](const Timer& timer) { return timer.at <= now; });
    for (const Timer& timer : due)
        timer.run();
    if (focusToLose) {
        focusToLose = false;
        device.reportFocus(false);
    }
    if (!up)
        return;
    if (up->format() == AdFormat::Rewarded && !rewarded &&
        coveringSeconds() >= chosen.rewardCountdownSeconds) {
        rewarded = true;
        postRewarded(up, {});
    }
    // Comes after the reward step on purpose: with 5 seconds for both countdown and self-close,
    // the advance that reaches 5 earns the reward and closes the ad.
    if (chosen.selfCloseSeconds > 0 && coveringSeconds() >= chosen.selfCloseSeconds && closable())
        closeCovering();
}

bool DesktopAdNetwork::closable() const { return up && (up->format() != AdFormat::Rewarded || rewarded); }

void DesktopAdNetwork::closeCovering() {
    if (!closable())
        return;
    postClosed(up);
    up.reset();
    // An ad closed before its focus loss was reported must not take the focus away afterwards.
    focusToLose = false;
    device.reportFocus(true);
}

std::vector<const Ad*> DesktopAdNetwork::banners() const {
    std::vector<const Ad*> shown;
    for (const auto& banner : bannerViews)
        if (banner->isLoaded() && !banner->destroyed())
            shown.push_back(banner.get());
    return shown;
}

namespace {

// Empty both for a missing setting and for an unknown value; only the latter is logged.
std::optional<bool> simulatedInAsset(const nlohmann::json& settingsAsset) {
    const auto found = settingsAsset.find("desktopAds");
    if (found == settingsAsset.end())
        return std::nullopt;
    if (*found == "simulated")
        return true;
    if (*found == "none")
        return false;
    engine::log("Setting/GameSetting: desktopAds: expected \"none\" or \"simulated\", found " +
                found->dump());
    return std::nullopt;
}

} // namespace

DesktopAdOptions adOptionsFromSettings(const nlohmann::json* settingsAsset, bool headless,
                                       std::optional<bool> simulatedAsked) {
    DesktopAdOptions options;
    if (headless)
        options.selfCloseSeconds = headlessAdSeconds;
    const bool readable = settingsAsset && settingsAsset->is_object();
    // The argument of value_or is evaluated in any case, so a bad value in the asset is logged
    // even when the command line overrides it.
    options.simulated = simulatedAsked.value_or(readable && simulatedInAsset(*settingsAsset).value_or(false));
    if (!readable || !settingsAsset->contains("desktopAdFillRate"))
        return options;
    const nlohmann::json& rate = (*settingsAsset)["desktopAdFillRate"];
    // Both ends are allowed. Anything else, including a number written as a string, is logged and
    // leaves the default rate.
    if (rate.is_number() && rate.get<double>() >= 0 && rate.get<double>() <= 1)
        options.otherUnitsFillRate = rate.get<double>();
    else
        engine::log("Setting/GameSetting: desktopAdFillRate: expected a number from 0 to 1, found " +
                    rate.dump());
    return options;
}

} // namespace platform
