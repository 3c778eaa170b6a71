#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// A timed sequence: a C++20 coroutine that suspends on Wait, NextFrame or WaitUntil
// and is resumed by the world's scheduler at frame step 5.
class Task {
public:
    enum class WakeKind { Now, Seconds, UnscaledSeconds, Frame, Condition };

    struct promise_type {
        WakeKind kind = WakeKind::Now;
        double wakeTime = 0;
        uint64_t suspendFrame = 0;
        std::function<bool()> condition;
        std::exception_ptr exception;

        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle(h) {}
    Task(Task&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return bool(handle); }
    bool Done() const { return !handle || handle.done(); }
    promise_type& Promise() const { return handle.promise(); }
    // Runs until the next suspension; rethrows what the sequence threw.
    void Resume();

private:
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

// The clock the awaiters read; set by the scheduler around every resume.
struct CoroutineClock {
    double time = 0;
    double unscaledTime = 0;
    uint64_t frame = 0;
    static CoroutineClock*& Current();
};

namespace detail {
struct WakeAwaiter {
    Task::WakeKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of scaled game time; resumes in a later frame.
inline detail::WakeAwaiter Wait(double seconds) { return {Task::WakeKind::Seconds, seconds, {}}; }
inline detail::WakeAwaiter WaitUnscaled(double seconds) { return {Task::WakeKind::UnscaledSeconds, seconds, {}}; }
// Resumes in the next frame.
inline detail::WakeAwaiter NextFrame() { return {Task::WakeKind::Frame, 0, {}}; }
// Resumes in the first later frame in which the condition holds.
inline detail::WakeAwaiter WaitUntil(std::function<bool()> condition) {
    return {Task::WakeKind::Condition, 0, std::move(condition)};
}

}  // namespace engine
