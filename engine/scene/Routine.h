#pragma once
// Timed routines: C++20 coroutines run by the frame loop on behalf of a component.
//
//   Routine Blink() {
//       co_await WaitForSeconds{0.5f};   // game time
//       co_await NextFrame{};            // resumes after the next frame's Update
//       co_await EndOfFrame{};           // resumes after this frame's rendering
//   }
//
// A Routine object owns its coroutine until it is handed to Component::StartRoutine.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct WaitForSeconds {
    float seconds = 0.0f;
};
struct NextFrame {};
struct EndOfFrame {};
// Resumes after Update in the first frame in which the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
};

enum class RoutineWait { None, Seconds, NextFrame, EndOfFrame, Until };

class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        float seconds = 0.0f;
        std::function<bool()> until;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w) {
            wait = RoutineWait::Seconds;
            seconds = w.seconds;
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            wait = RoutineWait::NextFrame;
            return {};
        }
        std::suspend_always await_transform(EndOfFrame) {
            wait = RoutineWait::EndOfFrame;
            return {};
        }
        std::suspend_always await_transform(WaitUntil w) {
            wait = RoutineWait::Until;
            until = std::move(w.predicate);
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    // Gives up ownership of the coroutine (the scheduler takes it).
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Identifies a running routine; stays valid (and inert) after the routine ends.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
