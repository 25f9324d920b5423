#pragma once

#include "engine/Routine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Clock;

struct RoutineRecord {
    Scheduler* scheduler = nullptr;
    Routine::Handle handle;
    Component* owner = nullptr;
    WaitKind kind = WaitKind::None;
    double resumeAt = 0;
    std::uint64_t resumeFrame = 0;
    std::function<bool()> condition;
    // Orders waits, so a sweep never resumes a wait that began during that same sweep.
    std::uint64_t waitSerial = 0;
    std::shared_ptr<bool> finished = std::make_shared<bool>(false);
    bool running = false;
    bool stopped = false;
};

// Owns every started routine and resumes each in the frame phase its wait belongs to. A wait always ends
// in this loop, never inside another coroutine, so no resume depends on a tail call. Only a start runs
// where it is asked for: a routine started from inside another runs up to its first wait nested in that
// routine's resume, one level per start.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle start(Component& owner, Routine routine);
    void suspend(RoutineRecord& record, WaitKind kind, double seconds, std::function<bool()> condition);

    // Phase entry points, called by the frame loop.
    void resumeAfterPhysicsStep() { resumeWhere(WaitKind::PhysicsStep); }
    void resumeAfterUpdate();
    void resumeAtEndOfFrame() { resumeWhere(WaitKind::EndOfFrame); }

    // Stops every routine of the owner; a routine that is running now stops at its next wait.
    void stopAll(const Component& owner);
    void stop(RoutineRecord* record);

    std::size_t count() const { return records.size(); }

private:
    void resume(RoutineRecord& record);
    void resumeWhere(WaitKind kind);
    bool conditionHolds(RoutineRecord& record);
    template <class Ready> void sweep(Ready ready);
    void finish(RoutineRecord& record);
    void collect();

    const Clock& clock;
    std::vector<std::unique_ptr<RoutineRecord>> records;
    std::uint64_t serial = 0;
    int sweeping = 0;
};

} // namespace engine
