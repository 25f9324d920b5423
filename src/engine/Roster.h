#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// The components of one kind that are switched on in one run, in the order they were switched on. A
// component adds itself in onEnable and takes itself off in onDisable; the runtime owns the roster, so two
// runtimes never see each other's components.
template <class T> class Roster {
public:
    void add(T& item) { items.push_back(&item); }
    void remove(T& item) { std::erase(items, &item); }
    const std::vector<T*>& all() const { return items; }

private:
    std::vector<T*> items;
};

} // namespace engine
