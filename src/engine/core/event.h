#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/object.h"

namespace Engine {

/// Names one handler of an event, for a subscriber that has several.
enum class Subscription { None };

/// Calls its handlers in the order in which they were added. A handler ends with its owner, so nobody has to
/// unsubscribe on destruction. While the event is raised, one that is removed is not called and one that is added
/// waits for the next time. An exception from a handler reaches the raiser.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { Clear(); }

    Subscription Subscribe(const Object* owner, Handler handler) {
        std::erase_if(entries_, [](const auto& entry) { return !entry->Wanted(); });
        const auto id = static_cast<Subscription>(++lastId_);
        entries_.push_back(std::make_shared<Entry>(id, owner, owner->lifetime(), std::move(handler)));
        return id;
    }

    template <class Owner, class Class, class Result, class... Parameters>
    Subscription Subscribe(Owner* owner, Result (Class::*method)(Parameters...)) {
        return Subscribe(owner, [owner, method](Args... args) { (owner->*method)(args...); });
    }

    /// Removes every handler of this owner.
    void Unsubscribe(const Object* owner) {
        for (const auto& entry : entries_) entry->removed |= entry->owner == owner;
    }

    void Unsubscribe(Subscription id) {
        for (const auto& entry : entries_) entry->removed |= entry->id == id;
    }

    void Clear() {
        for (const auto& entry : entries_) entry->removed = true;
        entries_.clear();
    }

    void Raise(Args... args) const {
        // A copy, because a handler may change the list or destroy the event itself.
        for (const auto& entry : std::vector(entries_)) {
            if (entry->Wanted()) entry->handler(args...);
        }
    }

private:
    struct Entry {
        Subscription id;
        const Object* owner;
        Lifetime alive;
        Handler handler;
        bool removed = false;

        bool Wanted() const { return !removed && *alive; }
    };

    std::vector<std::shared_ptr<Entry>> entries_;
    int lastId_ = 0;
};

}  // namespace Engine
