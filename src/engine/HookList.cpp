/*
 * Keeps the list sorted by walkOrder, so that adding, removing and looking up find their place by
 * binary search. A component's walkOrder must not change while it is listed.
 */
#include "engine/HookList.h"

#include "engine/Component.h"

#include <algorithm>

namespace engine {

namespace {
bool before(const Component* a, const Component* b) { return a->walkOrder() < b->walkOrder(); }
} // namespace

void HookList::add(Component& part) {
    const auto at = std::lower_bound(items.begin(), items.end(), &part, before);
    // A part already listed is found at its own place and is not added twice.
    if (at == items.end() || *at != &part)
        items.insert(at, &part);
}

void HookList::remove(Component& part) {
    const auto at = std::lower_bound(items.begin(), items.end(), &part, before);
    if (at != items.end() && *at == &part)
        items.erase(at);
}

bool HookList::contains(const Component& part) const {
    const auto at = std::lower_bound(items.begin(), items.end(), &part, before);
    return at != items.end() && *at == &part;
}

} // namespace engine
