#pragma once

#include "platform/AdNetwork.h"

#include <optional>
#include <vector>

namespace platform {

// An ad network for tests. Time is counted in deliveries (one per frame of the game): initialisation
// completes and loads answer a set number of deliveries after they were asked for. A load fills, or fails
// with `failure`; with `holdLoads` it waits for the test to fill or fail it. Shown ads stay up until the
// test closes them.
class ScriptedAdNetwork : public AdNetwork {
public:
    void initialize(std::function<void()> complete) override;

    // The test's hand: each posts the event for the next delivery.
    void fill(const std::shared_ptr<Ad>& ad) { postLoaded(ad); }
    void fail(const std::shared_ptr<Ad>& ad, AdError error) { postFailed(ad, std::move(error)); }
    void close(const std::shared_ptr<Ad>& ad) { postClosed(ad); }
    void reward(const std::shared_ptr<Ad>& ad, Reward earned = {}) { postRewarded(ad, std::move(earned)); }

    // The ads of a format that have been asked to load, oldest first.
    std::vector<std::shared_ptr<Ad>> requested(AdFormat format) const;
    // The full-screen or rewarded ad up now, if any.
    std::shared_ptr<Ad> covering() const;

    int initializeDeliveries = 1;
    int loadDeliveries = 1;
    std::optional<AdError> failure;
    bool holdLoads = false;

    int initializations = 0;
    std::vector<std::shared_ptr<Ad>> loads;
    std::vector<std::shared_ptr<Ad>> shows;

protected:
    void startLoading(const std::shared_ptr<Ad>& ad) override;
    void startShowing(const std::shared_ptr<Ad>& ad) override;
    void beforeDelivery() override;

private:
    struct Due {
        int deliveriesLeft;
        std::function<void()> post;
    };
    void after(int deliveries, std::function<void()> post);

    std::vector<Due> scheduled;
};

} // namespace platform
