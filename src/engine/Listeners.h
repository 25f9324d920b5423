#pragma once

#include "engine/Ref.h"

#include <functional>
#include <vector>

namespace engine {

// The functions called when something happens (a click, a service's event), each connected together with
// the component that owns what it touches:
//
//     button->onClick.connect(*this, [this] { ClickToPlayButton(); });
//
// A listener whose owner's object is gone, or destroyed and going at the end of this frame, is dropped and
// never called, so a listener may capture its owner. Listeners run in the order they were connected; one
// connected while they run is called from the next time on.
class Listeners {
public:
    void connect(Component& owner, std::function<void()> listener);
    // A listener that keeps nothing that can go: values, or state that outlives the runtime.
    void connectUnowned(std::function<void()> listener);

    // Calls every listener whose owner is still here.
    void raise();
    // The listeners that would be called now.
    std::size_t size() const;
    void clear() { entries.clear(); }

private:
    struct Entry {
        bool owned = false;
        Ref<Component> owner;
        std::function<void()> call;
        bool live() const;
    };
    std::vector<Entry> entries;
};

} // namespace engine
