/*
 * Runs a coroutine to its next suspension, where the awaiter records in its promise what should
 * wake it, read against the shared current clock.
 */
#include "engine/time/Coroutine.h"

namespace engine {

CoroutineClock*& CoroutineClock::Current() {
    static CoroutineClock* current = nullptr;
    return current;
}

void Task::Resume() {
    if (Done()) return;
    handle.resume();
    if (auto e = handle.promise().exception) {
        // Cleared before the throw leaves this function, so one failure is raised once.
        handle.promise().exception = nullptr;
        std::rethrow_exception(e);
    }
}

namespace detail {
void WakeAwaiter::await_suspend(Task::Handle h) noexcept {
    auto& p = h.promise();
    const CoroutineClock* clock = CoroutineClock::Current();
    p.kind = kind;
    p.suspendFrame = clock ? clock->frame : 0;
    p.condition = std::move(condition);
    // Wait(2) at time 10 gives wakeTime 12; with no clock set, time counts as 0.
    if (kind == Task::WakeKind::Seconds) p.wakeTime = (clock ? clock->time : 0) + seconds;
    if (kind == Task::WakeKind::UnscaledSeconds) p.wakeTime = (clock ? clock->unscaledTime : 0) + seconds;
}
}  // namespace detail

}  // namespace engine
