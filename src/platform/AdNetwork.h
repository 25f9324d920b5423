#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class AdNetwork;

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdPosition { Top, Bottom };

// A banner's size in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
};
inline constexpr AdSize standardBanner{320, 50};

struct AdError {
    int code = 0;
    std::string message;
    // The error in one line, code included.
    std::string text() const { return "Error code " + std::to_string(code) + ": " + message; }
};

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

// One ad of the network: a banner, a full-screen ad or a rewarded ad for one ad unit. Made by the network;
// it lives while anyone holds it, also after the game has replaced it, and its events still arrive then.
// Everything here belongs to the main thread; the events run from AdNetwork::deliverEvents.
class Ad : public std::enable_shared_from_this<Ad> {
public:
    struct Events {
        std::function<void(Ad&)> loaded;
        std::function<void(Ad&, const AdError&)> failedToLoad;
        std::function<void(Ad&)> closed;
        std::function<void(Ad&, const Reward&)> rewarded;
    };

    Ad(AdNetwork& network, AdFormat format, std::string unit, AdSize size = {},
       AdPosition position = AdPosition::Bottom);
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdFormat format() const { return kind; }
    const std::string& unit() const { return adUnit; }
    AdSize size() const { return bannerSize; }
    AdPosition position() const { return place; }

    // Asks the network for an ad with an empty request; the loaded or failed event follows.
    void load();
    // Loaded and not shown since (a banner stays loaded while shown).
    bool isLoaded() const { return loaded; }
    // A full-screen or rewarded ad covers the game until it is closed; a banner appears. Nothing happens
    // for an ad that has not loaded or has been destroyed.
    void show();
    // The ad goes for good: a banner leaves the screen, and no event of it arrives any more.
    void destroy();
    bool destroyed() const { return gone; }
    bool showing() const { return shown; }

    Events events;

private:
    friend class AdNetwork;

    AdNetwork& network;
    AdFormat kind;
    std::string adUnit;
    AdSize bannerSize;
    AdPosition place;
    bool loaded = false;
    bool shown = false;
    bool gone = false;
};

// An advertising network: initialise it once, then make ads for ad units. What the network reports
// (initialisation complete, an ad loaded or failed, closed, a reward earned) is queued, from any thread,
// and handed to the game on the main thread by deliverEvents, which the game calls once per frame.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Starts the network; `complete` runs from a later deliverEvents.
    virtual void initialize(std::function<void()> complete) = 0;

    std::shared_ptr<Ad> createBanner(std::string unit, AdSize size, AdPosition position);
    std::shared_ptr<Ad> createInterstitial(std::string unit);
    std::shared_ptr<Ad> createRewarded(std::string unit);

    // Runs, in order, every event queued since the last call.
    void deliverEvents();

protected:
    friend class Ad;

    // The network's side of an ad's operations, called on the main thread.
    virtual void startLoading(const std::shared_ptr<Ad>& ad) = 0;
    virtual void startShowing(const std::shared_ptr<Ad>& ad) = 0;
    virtual void release(Ad&) {}
    // Called first thing by every deliverEvents, for networks that keep time in deliveries.
    virtual void beforeDelivery() {}

    // For implementations, from any thread. The queued event holds its ad, so it arrives even if the game
    // has let go of it.
    void post(std::function<void()> event);
    void postLoaded(const std::shared_ptr<Ad>& ad);
    void postFailed(const std::shared_ptr<Ad>& ad, AdError error);
    void postClosed(const std::shared_ptr<Ad>& ad);
    void postRewarded(const std::shared_ptr<Ad>& ad, Reward reward);

private:
    std::mutex queueLock;
    std::vector<std::function<void()>> queue;
};

} // namespace platform
