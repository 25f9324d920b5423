#pragma once

#include <concepts>
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class Scheduler;
struct RoutineRecord;

// A resumable sequence owned by a component, written as a C++20 coroutine:
//
//     Routine Blinker::blink() { ...; co_await wait(0.9f); ... }
//
// Nothing runs until the component whose member it is starts it with startRoutine(); it then runs at once
// up to its first co_await. It ends when its body returns or when its component's object is destroyed or
// switched off; its frame is freed then and never resumed. A routine is a non-static member function of a
// component: anything else (a lambda, whose captures would be gone by the first resume; a free function)
// does not compile, and starting one on another component than its own is an error. Take parameters by
// value, and put the result of a co_await in a local before using it in a conditional expression. A
// routine that throws ends with one log line.
class Routine {
public:
    struct promise_type {
        // The coroutine's first argument is the object whose member it is; only a component's will do.
        template <class Self, class... Args>
        requires std::derived_from<std::remove_cvref_t<Self>, Component>
        explicit promise_type(Self& self, Args&...) : self(const_cast<std::remove_cvref_t<Self>*>(&self)) {}
        promise_type() = delete;

        RoutineRecord* record = nullptr;
        // The component whose member this routine is: the only one that may start it.
        Component* self = nullptr;
        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    // Hands the coroutine frame to the scheduler.
    Handle release() { return std::exchange(handle, {}); }
    // The component whose member this routine is; null once released.
    Component* component() const { return handle ? handle.promise().self : nullptr; }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

// What a running routine is waiting for; each kind resumes in its own phase of the frame.
enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, PhysicsStep, Condition };

// A handle to a started routine: tells whether it has finished and can stop it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<bool> finished, Scheduler* scheduler, RoutineRecord* record)
        : finished(std::move(finished)), scheduler(scheduler), record(record) {}
    bool done() const { return !finished || *finished; }
    void stop();

private:
    std::shared_ptr<bool> finished;
    Scheduler* scheduler = nullptr;
    RoutineRecord* record = nullptr;
};

// The awaitables. Each suspends the routine until its moment comes.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle);
    void await_resume() const noexcept {}
};

// Seconds of scaled time: a time scale of 0 holds the routine still.
WaitAwaiter wait(float seconds);
// Resumes after the `update` hooks of the next frame.
WaitAwaiter nextFrame();
// Resumes once this frame has been drawn (or the next frame, when called after drawing).
WaitAwaiter endOfFrame();
// Resumes after the next physics step and its contacts.
WaitAwaiter nextPhysicsStep();
// Tests the condition once per frame, after the `update` hooks, and resumes once it holds.
// Bind a lambda that captures values to a local before awaiting it.
WaitAwaiter waitUntil(std::function<bool()> condition);

} // namespace engine
