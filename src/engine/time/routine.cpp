/*
 * Runs coroutines as routines that are resumed once their wait is over. A record per routine holds
 * its outermost coroutine, the innermost one now suspended (the leaf) and what it waits for.
 * Awaiting a wait fills in the record, and ResumeDue later resumes the leaf if the wait is due.
 * Awaiting another routine makes that child the leaf until it ends and control returns to its
 * parent.
 */
#include "engine/time/routine.h"

#include <algorithm>
#include <exception>

#include "base/log.h"
#include "engine/time/time.h"

namespace Engine {
namespace {
// Tolerance for comparing summed frame times with a wait's end: far below a frame,
// enough to absorb the rounding of adding 1/60 many times.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// A finished child makes its parent the leaf again and continues it directly. The outermost
// coroutine has no continuation: it marks the record finished and returns control to Run, which
// then destroys it.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.record != nullptr) p.record->leaf = p.continuation;
        return p.continuation;
    }
    if (p.record != nullptr) p.record->finished = true;
    return std::noop_coroutine();
}

// Rethrows only to find out the type. Because nothing escapes, the coroutine still reaches its
// final suspend, and a parent awaiting it carries on as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("A routine ended with an exception: {}", e.what());
    } catch (...) {
        Log::Error("A routine ended with an unknown exception");
    }
}

namespace {
Routine::promise_type::WaitAwaiter Arm(RoutineRecord* record, WaitKind kind, double until) {
    record->wait = kind;
    // Remembered so that IsDue refuses the wait for the rest of this frame: even a wait of 0
    // seconds begun in frame 10 ends in frame 11 at the earliest.
    record->waitFrame = Time::frameCount();
    record->waitUntil = until;
    return {record};
}
}  // namespace

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSeconds wait) {
    record->leaf = Handle::from_promise(*this);
    return Arm(record, WaitKind::ScaledTime, Time::time() + wait.seconds);
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime wait) {
    record->leaf = Handle::from_promise(*this);
    return Arm(record, WaitKind::RealTime, Time::unscaledTime() + wait.seconds);
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    record->leaf = Handle::from_promise(*this);
    return Arm(record, WaitKind::Frame, 0.0);
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(WaitUntil wait) {
    record->leaf = Handle::from_promise(*this);
    record->predicate = std::move(wait.predicate);
    return Arm(record, WaitKind::Predicate, 0.0);
}

std::coroutine_handle<> Routine::promise_type::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& c = child.promise();
    // The child shares its parent's record, which must be set before the child runs, since its own
    // waits are written there.
    c.record = parent.promise().record;
    c.continuation = parent;
    c.record->leaf = child;
    return child;
}

bool RoutineHandle::IsRunning() const { return record_ && !record_->finished; }

RoutineScheduler::~RoutineScheduler() {
    for (auto& r : records_) Kill(*r);
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    auto record = std::make_shared<RoutineRecord>();
    record->order = nextOrder_++;
    record->owner = owner;
    record->top = routine.Release();
    // An empty routine yields a handle that already counts as finished and is not added to the
    // list.
    if (!record->top) {
        record->finished = true;
        return RoutineHandle(record);
    }
    record->top.promise().record = record.get();
    record->leaf = record->top;
    // Listed before its first run, so that a StopAllOf called from inside the routine finds it.
    records_.push_back(record);
    Run(*record);  // up to the first wait, as the caller expects
    return RoutineHandle(record);
}

void RoutineScheduler::Run(RoutineRecord& record) {
    record.wait = WaitKind::None;
    record.running = true;
    record.leaf.resume();
    // Cleared before the check below, because Kill only notes a request while running is set.
    record.running = false;
    if (record.stopRequested || record.finished) Kill(record);
}

// The record stays in the list, marked finished, so callers can kill while looping over it;
// ResumeDue removes it later.
void RoutineScheduler::Kill(RoutineRecord& record) {
    if (record.running) {
        // Stopped from inside itself: its frame is still executing; end it when it yields.
        record.stopRequested = true;
        return;
    }
    if (record.top) record.top.destroy();  // destroys awaited children with it
    record.top = {};
    record.leaf = {};
    record.predicate = nullptr;
    record.finished = true;
    record.owner = nullptr;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (handle.record_ && !handle.record_->finished) Kill(*handle.record_);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& r : records_) {
        if (r->owner == owner && !r->finished) Kill(*r);
    }
}

bool RoutineScheduler::IsDue(const RoutineRecord& r) const {
    if (r.waitFrame >= Time::frameCount()) return false;
    switch (r.wait) {
        case WaitKind::None:
            return false;
        case WaitKind::Frame:
            return true;
        case WaitKind::ScaledTime:
            return Time::time() + kTimeEpsilon >= r.waitUntil;
        case WaitKind::RealTime:
            return Time::unscaledTime() + kTimeEpsilon >= r.waitUntil;
        case WaitKind::Predicate:
            return r.predicate && r.predicate();
    }
    return false;
}

void RoutineScheduler::ResumeDue() {
    // Routines started during this pass already ran to their first wait; they are
    // appended and their wait frame is this frame, so they are not resumed again now.
    ++resumeDepth_;
    // NOLINTNEXTLINE(modernize-loop-convert): the list may grow while it runs
    for (std::size_t i = 0; i < records_.size(); ++i) {
        // The reference survives growth of the list, because the list holds shared pointers and
        // the records themselves do not move.
        RoutineRecord& r = *records_[i];
        if (!r.finished && !r.running && IsDue(r)) Run(r);
    }
    --resumeDepth_;
    // A nested pass must not erase records, as that would shift the indices of the loop outside
    // it.
    if (resumeDepth_ == 0) {
        std::erase_if(records_, [](const std::shared_ptr<RoutineRecord>& r) { return r->finished; });
    }
}

// Finished records may still be listed until the next cleanup, so the list's size would count too
// many.
std::size_t RoutineScheduler::liveCount() const {
    return static_cast<std::size_t>(
        std::count_if(records_.begin(), records_.end(), [](const auto& r) { return !r->finished; }));
}

}  // namespace Engine
