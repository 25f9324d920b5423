#pragma once

#include <atomic>
#include <cassert>
#include <memory>
#include <optional>
#include <utility>

namespace platform {

// The result of an operation that completes outside the game's control (a store flow, a request on a
// worker thread). Copies share one result. A routine waits for it with
//
//     auto answered = waitUntil([&] { return reply.done(); });
//     co_await answered;
//
// complete() may be called from any thread, once; done() and result() belong to the main thread.
template <class T> class Pending {
public:
    Pending() : state(std::make_shared<State>()) {}

    static Pending ready(T value) {
        Pending answered;
        answered.complete(std::move(value));
        return answered;
    }

    bool done() const { return state->done.load(std::memory_order_acquire); }
    // Only once done().
    const T& result() const {
        assert(done());
        return *state->value;
    }

    void complete(T value) const {
        assert(!done());
        state->value = std::move(value);
        state->done.store(true, std::memory_order_release);
    }

private:
    struct State {
        std::atomic<bool> done{false};
        std::optional<T> value;
    };
    std::shared_ptr<State> state;
};

} // namespace platform
