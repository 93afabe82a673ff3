#pragma once
// Synchronous events: subscribers run in subscription order. A subscriber may unsubscribe itself or
// others while the event is raised; one added during a raise runs from the next raise on.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using SubscriptionId = uint64_t;

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    // Adds a callback; keep the id to unsubscribe it.
    SubscriptionId Subscribe(Callback callback) {
        auto sub = std::make_shared<Subscriber>(Subscriber{++nextId_, std::move(callback), true});
        subscribers_.push_back(sub);
        return sub->id;
    }

    // Removes a callback; unknown ids are ignored.
    void Unsubscribe(SubscriptionId id) {
        for (auto it = subscribers_.begin(); it != subscribers_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->alive = false;
                subscribers_.erase(it);
                return;
            }
        }
    }

    void Raise(Args... args) {
        if (subscribers_.empty()) return;
        auto snapshot = subscribers_;
        for (auto& sub : snapshot)
            if (sub->alive) sub->callback(args...);
    }

    size_t subscriberCount() const { return subscribers_.size(); }
    void Clear() {
        for (auto& sub : subscribers_) sub->alive = false;
        subscribers_.clear();
    }

private:
    struct Subscriber {
        SubscriptionId id;
        Callback callback;
        bool alive;
    };
    std::vector<std::shared_ptr<Subscriber>> subscribers_;
    SubscriptionId nextId_ = 0;
};

}  // namespace engine
