#pragma once
// The queue of raw pointer events that a platform back end (desktop mouse, browser touch, the
// simulator's script) fills between frames and the EventSystem drains at the input step of the next
// frame, in the order pushed.
//
// Positions are screen pixels with the origin at the bottom-left corner and +y up (back ends whose
// windows count from the top flip y with the screen's height). Pointer ids tell simultaneous touches
// apart; a mouse uses one id.

#include <cstddef>
#include <vector>

#include "engine/core/Vector2.h"

namespace engine {

enum class PointerPhase {
    Down,    // a finger touched or the button was pressed
    Move,    // a pressed pointer moved
    Up,      // released
    Cancel,  // the platform took the touch away: released without a click
};

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;
    Vector2 position;  // screen pixels, origin bottom-left
};

class PointerInput {
public:
    // Queues one event (copied); the shorthands below queue one of each phase.
    void Push(const PointerEvent& e) { events_.push_back(e); }
    void Down(int pointerId, Vector2 position) { Push({PointerPhase::Down, pointerId, position}); }
    void Move(int pointerId, Vector2 position) { Push({PointerPhase::Move, pointerId, position}); }
    void Up(int pointerId, Vector2 position) { Push({PointerPhase::Up, pointerId, position}); }
    void Cancel(int pointerId, Vector2 position) { Push({PointerPhase::Cancel, pointerId, position}); }

    // Hands over every queued event and empties the queue.
    std::vector<PointerEvent> TakeAll() {
        std::vector<PointerEvent> out;
        out.swap(events_);
        return out;
    }
    // Queued events, waiting for the next input step.
    bool empty() const { return events_.empty(); }
    size_t size() const { return events_.size(); }
    void Clear() { events_.clear(); }

private:
    std::vector<PointerEvent> events_;
};

}  // namespace engine
