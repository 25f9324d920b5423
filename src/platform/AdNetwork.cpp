/*
 * Keeps the state of each ad and carries a network's answers back to the game. load and show hand
 * the ad to the network; the post functions queue the outcome under a lock, and deliverEvents
 * later runs it on its caller's thread. An ad's callbacks therefore run inside deliverEvents, not
 * where the outcome was posted.
 */
#include "platform/AdNetwork.h"

namespace platform {

Ad::Ad(AdNetwork& owner, AdFormat format, std::string unit, AdSize size, AdPosition position)
    : network(owner), kind(format), adUnit(std::move(unit)), bannerSize(size), place(position) {}

void Ad::load() {
    if (!gone)
        network.startLoading(shared_from_this());
}

void Ad::show() {
    if (gone || !loaded)
        return;
    // An interstitial or rewarded ad is used up by one showing and needs another load; a banner
    // stays loaded.
    if (kind != AdFormat::Banner)
        loaded = false;
    shown = true;
    network.startShowing(shared_from_this());
}

void Ad::destroy() {
    if (gone)
        return;
    gone = true;
    loaded = false;
    shown = false;
    network.release(*this);
}

std::shared_ptr<Ad> AdNetwork::createBanner(std::string unit, AdSize size, AdPosition position) {
    return std::make_shared<Ad>(*this, AdFormat::Banner, std::move(unit), size, position);
}

std::shared_ptr<Ad> AdNetwork::createInterstitial(std::string unit) {
    return std::make_shared<Ad>(*this, AdFormat::Interstitial, std::move(unit));
}

std::shared_ptr<Ad> AdNetwork::createRewarded(std::string unit) {
    return std::make_shared<Ad>(*this, AdFormat::Rewarded, std::move(unit));
}

void AdNetwork::deliverEvents() {
    beforeDelivery();
    std::vector<std::function<void()>> due;
    {
        // The lock covers only the swap, so an event can call post without waiting on a lock its
        // own thread holds.
        const std::lock_guard hold{queueLock};
        due.swap(queue);
    }
    // An event may queue more (a close asks for a fresh ad); those wait for the next frame.
    for (const auto& event : due)
        event();
}

void AdNetwork::post(std::function<void()> event) {
    const std::lock_guard hold{queueLock};
    queue.push_back(std::move(event));
}

void AdNetwork::postLoaded(const std::shared_ptr<Ad>& ad) {
    // The captured pointer keeps the ad alive until delivery. gone is tested then, not when
    // posting, because the ad may be destroyed in between.
    post([ad] {
        if (ad->gone)
            return;
        ad->loaded = true;
        if (ad->events.loaded)
            ad->events.loaded(*ad);
    });
}

void AdNetwork::postFailed(const std::shared_ptr<Ad>& ad, AdError error) {
    post([ad, error = std::move(error)] {
        if (!ad->gone && ad->events.failedToLoad)
            ad->events.failedToLoad(*ad, error);
    });
}

void AdNetwork::postClosed(const std::shared_ptr<Ad>& ad) {
    post([ad] {
        if (ad->gone)
            return;
        ad->shown = false;
        if (ad->events.closed)
            ad->events.closed(*ad);
    });
}

void AdNetwork::postRewarded(const std::shared_ptr<Ad>& ad, Reward reward) {
    post([ad, reward = std::move(reward)] {
        if (!ad->gone && ad->events.rewarded)
            ad->events.rewarded(*ad, reward);
    });
}

} // namespace platform
