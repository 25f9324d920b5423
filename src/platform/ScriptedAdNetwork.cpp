/*
 * Plays an ad network by counting deliveries instead of time. Initialisation and loads go through
 * after(), which posts their event at once or parks it in a list; beforeDelivery() counts that
 * list down and posts what has come due. Shows are only recorded.
 */
#include "platform/ScriptedAdNetwork.h"

#include <algorithm>

namespace platform {

void ScriptedAdNetwork::initialize(std::function<void()> complete) {
    ++initializations;
    after(initializeDeliveries, [this, complete = std::move(complete)] { post(complete); });
}

std::vector<std::shared_ptr<Ad>> ScriptedAdNetwork::requested(AdFormat format) const {
    std::vector<std::shared_ptr<Ad>> found;
    for (const auto& ad : loads)
        if (ad->format() == format)
            found.push_back(ad);
    return found;
}

std::shared_ptr<Ad> ScriptedAdNetwork::covering() const {
    for (const auto& ad : shows)
        if (ad->format() != AdFormat::Banner && ad->showing())
            return ad;
    return nullptr;
}

void ScriptedAdNetwork::startLoading(const std::shared_ptr<Ad>& ad) {
    loads.push_back(ad);
    if (holdLoads)
        return;
    // Success or failure is settled when the load is asked for, and the error is copied, so
    // changing the failure later does not affect loads already scheduled.
    if (failure)
        after(loadDeliveries, [this, ad, error = *failure] { postFailed(ad, error); });
    else
        after(loadDeliveries, [this, ad] { postLoaded(ad); });
}

void ScriptedAdNetwork::startShowing(const std::shared_ptr<Ad>& ad) { shows.push_back(ad); }

// A count of 0 or less posts immediately; 1 posts in the next beforeDelivery(), 2 in the one
// after.
void ScriptedAdNetwork::after(int deliveries, std::function<void()> posting) {
    if (deliveries <= 0)
        posting();
    else
        scheduled.push_back({deliveries, std::move(posting)});
}

// Due entries leave the list before any of them runs, so a posting that schedules more cannot
// disturb the loop. A moved-out entry keeps its count, which is how the erase finds it.
void ScriptedAdNetwork::beforeDelivery() {
    std::vector<Due> due;
    for (Due& waiting : scheduled)
        if (--waiting.deliveriesLeft <= 0)
            due.push_back(std::move(waiting));
    std::erase_if(scheduled, [](const Due& waiting) { return waiting.deliveriesLeft <= 0; });
    for (Due& now : due)
        now.post();
}

} // namespace platform
