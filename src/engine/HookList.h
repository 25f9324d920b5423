#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The components that one step of the frame calls, in the order of their objects' creation and then of
// their place on the object, as a walk over every object would meet them. Lifecycle keeps it as components
// come and go; forEach walks a copy, so hooks may change the list meanwhile. The copy's storage is kept, so
// a steady frame allocates nothing.
class HookList {
public:
    void add(Component& part);
    void remove(Component& part);
    bool contains(const Component& part) const;
    std::size_t size() const { return items.size(); }

    // Calls `visit` with each member as the list stood when the walk began.
    template <class Visit> void forEach(Visit visit) {
        if (walking) {
            // A walk inside a walk: its own copy, so the outer one keeps its place.
            const std::vector<Component*> copy = items;
            for (Component* part : copy)
                visit(*part);
            return;
        }
        walking = true;
        snapshot.assign(items.begin(), items.end());
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{walking};
        for (Component* part : snapshot)
            visit(*part);
    }

private:
    std::vector<Component*> items;
    std::vector<Component*> snapshot;
    bool walking = false;
};

} // namespace engine
