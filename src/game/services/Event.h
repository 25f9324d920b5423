#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Kestrel {

// A public event of a service: other components subscribe, the service raises it. A listener may
// subscribe more while the event is being raised; those hear the next raise.
template <class Delegate> class Event {
public:
    void operator+=(Delegate listener) { listeners.push_back(std::move(listener)); }
    void raise() const {
        const std::vector<Delegate> now = listeners;
        for (const Delegate& listener : now)
            if (listener)
                listener();
    }

private:
    std::vector<Delegate> listeners;
};

} // namespace Kestrel
