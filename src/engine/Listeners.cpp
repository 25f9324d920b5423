#include "engine/Listeners.h"

#include "engine/GameObject.h"

#include <algorithm>

namespace engine {

bool Listeners::Entry::live() const {
    if (!owned)
        return true;
    const Component* part = owner.get();
    return part && !part->gameObject().isBeingDestroyed();
}

void Listeners::connect(Component& owner, std::function<void()> listener) {
    entries.push_back({true, Ref<Component>{owner}, std::move(listener)});
}

void Listeners::connectUnowned(std::function<void()> listener) {
    entries.push_back({false, {}, std::move(listener)});
}

void Listeners::raise() {
    std::erase_if(entries, [](const Entry& entry) { return !entry.live(); });
    // A copy: a listener may connect more, or destroy the object that holds these listeners (which stays
    // until the end of the frame).
    const std::vector<Entry> now = entries;
    for (const Entry& entry : now)
        if (entry.live() && entry.call)
            entry.call();
}

std::size_t Listeners::size() const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& entry) { return entry.live(); }));
}

} // namespace engine
