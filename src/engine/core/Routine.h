#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Component;

// What a suspended routine waits for. Game-time waits stretch with the time scale; real-time
// waits keep running while the game is paused (time scale 0).
struct RoutineWait {
    enum class Kind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until };
    Kind kind = Kind::None;
    double until = 0;
    long long frame = 0;
    std::function<bool()> predicate;
};

struct RoutineState;

// A timed routine: a C++20 coroutine started with Component::StartRoutine. It runs at once up to
// its first wait and then resumes between frames. It may co_await another Routine, which runs to
// its end before the caller continues.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<promise_type> continuation;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(h_, {}); }
    bool Valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine runs it as part of the caller.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume();
        ~Awaiter() {
            if (child) child.destroy();
        }
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

namespace detail {
struct WaitAwaiterBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    void Set(Routine::Handle h, RoutineWait w) const;
};
}  // namespace detail

// Waits `seconds` of game time (scaled; paused while the time scale is 0).
struct WaitSeconds : detail::WaitAwaiterBase {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
};
// Waits `seconds` of real time, unaffected by the time scale.
struct WaitRealSeconds : detail::WaitAwaiterBase {
    double seconds;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
};
// Resumes in the routine phase of the next frame.
struct NextFrame : detail::WaitAwaiterBase {
    void await_suspend(Routine::Handle h) const;
};
// Resumes at the end of the current frame, after rendering.
struct EndOfFrame : detail::WaitAwaiterBase {
    void await_suspend(Routine::Handle h) const;
};
// Resumes in the first routine phase where `pred` holds; continues at once if it already does.
struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const { return pred(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Identifies a started routine; stays valid (and harmless) after the routine has ended.
struct RoutineId {
    int index = -1;
    unsigned generation = 0;
    bool Valid() const { return index >= 0; }
    bool operator==(const RoutineId&) const = default;
};

}  // namespace engine
