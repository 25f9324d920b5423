/*
 * Runs coroutines for components. start runs a routine up to its first wait; each wait reaches
 * suspend, which notes in the record what it waits for, and the frame loop's phase calls sweep the
 * records and resume those that are ready. A routine that ends, throws or is stopped goes through
 * finish, which frees the coroutine but keeps the record; collect erases such records once no
 * sweep is under way.
 */
#include "engine/Scheduler.h"

#include "engine/Clock.h"
#include "engine/Lifecycle.h"

#include <exception>

namespace engine {

// Lets the exception out of handle.resume(), so that Scheduler::resume can report it and end the
// routine.
void Routine::promise_type::unhandled_exception() { throw; }

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle)
            handle.destroy();
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle)
        handle.destroy();
}

void RoutineHandle::stop() {
    // A finished routine's record may already be freed, so the pointer is used only while done()
    // is false.
    if (!done())
        scheduler->stop(record);
}

void WaitAwaiter::await_suspend(Routine::Handle handle) {
    RoutineRecord& record = *handle.promise().record;
    record.scheduler->suspend(record, kind, seconds, std::move(condition));
}

WaitAwaiter wait(float seconds) { return {WaitKind::Seconds, seconds, {}}; }
WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
WaitAwaiter nextPhysicsStep() { return {WaitKind::PhysicsStep, 0, {}}; }
WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {WaitKind::Condition, 0, std::move(condition)};
}

Scheduler::~Scheduler() {
    for (auto& record : records)
        finish(*record);
}

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
    auto record = std::make_unique<RoutineRecord>();
    record->scheduler = this;
    record->owner = &owner;
    record->handle = routine.release();
    record->handle.promise().record = record.get();
    RoutineRecord& started = *record;
    // Listed before it runs, and held by pointer, so the reference stays good when the routine
    // starts others and the list grows.
    records.push_back(std::move(record));
    RoutineHandle handle{started.finished, this, &started};
    resume(started);
    return handle;
}

void Scheduler::suspend(RoutineRecord& record, WaitKind kind, double seconds,
                        std::function<bool()> condition) {
    // With the clock at 2.0 s in frame 10, a wait of 0.5 s may resume at 2.5 s, and nextFrame from
    // frame 11.
    record.kind = kind;
    record.waitSerial = ++serial;
    record.resumeAt = clock.time() + seconds;
    record.resumeFrame = clock.frameCount() + 1;
    record.condition = std::move(condition);
}

void Scheduler::resume(RoutineRecord& record) {
    record.kind = WaitKind::None;
    record.running = true;
    try {
        record.handle.resume();
    } catch (const std::exception& error) {
        Lifecycle::reportFault(*record.owner, "routine", error.what());
        record.stopped = true;
    } catch (...) {
        Lifecycle::reportFault(*record.owner, "routine", "an exception that is no std::exception");
        record.stopped = true;
    }
    record.running = false;
    if (record.stopped || record.handle.done())
        finish(record);
}

void Scheduler::finish(RoutineRecord& record) {
    // Finished records can stay listed for a while, so a second call must do nothing.
    if (!record.handle)
        return;
    record.handle.destroy();
    record.handle = {};
    record.kind = WaitKind::None;
    record.condition = nullptr;
    *record.finished = true;
}

template <class Ready> void Scheduler::sweep(Ready ready) {
    ++sweeping;
    // If the serial is 7 here, a routine resumed below that waits again gets 8 and is left for a
    // later sweep, so wait(0) cannot loop within one.
    const std::uint64_t before = serial;
    // Indexing, because resumed routines may start others and grow the list.
    for (std::size_t i = 0; i < records.size(); ++i) {
        RoutineRecord& record = *records[i];
        if (record.handle && !record.stopped && record.kind != WaitKind::None &&
            record.waitSerial <= before && ready(record))
            resume(record);
    }
    --sweeping;
    collect();
}

void Scheduler::resumeWhere(WaitKind kind) {
    sweep([kind](const RoutineRecord& record) { return record.kind == kind; });
}

// Waits for a physics step or the end of the frame fall to the default; their own phases resume
// them.
void Scheduler::resumeAfterUpdate() {
    sweep([this](RoutineRecord& record) {
        switch (record.kind) {
        case WaitKind::Seconds:
            return clock.reached(record.resumeAt);
        case WaitKind::NextFrame:
            return clock.frameCount() >= record.resumeFrame;
        case WaitKind::Condition:
            return conditionHolds(record);
        default:
            return false;
        }
    });
}

bool Scheduler::conditionHolds(RoutineRecord& record) {
    try {
        return record.condition();
    } catch (const std::exception& error) {
        Lifecycle::reportFault(*record.owner, "waitUntil", error.what());
    } catch (...) {
        Lifecycle::reportFault(*record.owner, "waitUntil", "an exception that is no std::exception");
    }
    // It would throw again every frame: its routine ends here.
    stop(&record);
    // Its coroutine is gone, so the sweep must not resume it.
    return false;
}

void Scheduler::stop(RoutineRecord* record) {
    record->stopped = true;
    // A running routine is on the stack: it is finished once it next suspends.
    if (!record->running)
        finish(*record);
}

void Scheduler::stopAll(const Component& owner) {
    for (auto& record : records)
        if (record->owner == &owner && record->handle)
            stop(record.get());
    collect();
}

void Scheduler::collect() {
    // Erasing now would shift the indexes of a running sweep and free the record it holds; the
    // outermost sweep collects when it ends.
    if (sweeping > 0)
        return;
    std::erase_if(records, [](const auto& record) { return !record->handle; });
}

} // namespace engine
