#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "framework/framework.h"

namespace Zavrolen::ZEvents {

/// Something with a name that scene pieces achieve, fail and listen to without knowing each other.
class IZEvent {
public:
    virtual ~IZEvent() = default;
    virtual const std::string& Name() const = 0;
    virtual bool Achieved() const = 0;
};

/// An event whose achievement carries a value, or none. With `once`, a call that would not change Achieved does
/// nothing.
template <class... Value>
class IZTypedEvent : public IZEvent {
public:
    virtual void Achieve(const Value&... value, bool once) = 0;
    virtual void Fail(bool once) = 0;

    Event<> OnFail;
    Event<const Value&...> OnAchieve;
};

template <class... Value>
class ZTypedEvent : public IZTypedEvent<Value...> {
public:
    explicit ZTypedEvent(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const override { return name_; }
    bool Achieved() const override { return achieved_; }

    void Achieve(const Value&... value, bool once) override {
        if (once && achieved_) return;
        achieved_ = true;
        this->OnAchieve.Raise(value...);
    }

    void Fail(bool once) override {
        if (once && !achieved_) return;
        achieved_ = false;
        this->OnFail.Raise();
    }

private:
    std::string name_;
    bool achieved_ = false;
};

using IZSimpleEvent = IZTypedEvent<>;
using ZEvent = ZTypedEvent<>;

class IZEventProvider {
public:
    virtual ~IZEventProvider() = default;

    /// Made when first asked for. One name stands for one simple event and one more for each type of value.
    template <class... Value>
    std::shared_ptr<IZTypedEvent<Value...>> GetZEvent(const std::string& name) {
        std::shared_ptr<IZEvent>& slot = Slot(typeid(ZTypedEvent<Value...>), name);
        if (!slot) slot = std::make_shared<ZTypedEvent<Value...>>(name);
        return std::static_pointer_cast<IZTypedEvent<Value...>>(slot);
    }

    /// Events that somebody holds keep their state and handlers, but are no longer found.
    virtual void ResetAllZEvents() = 0;

protected:
    virtual std::shared_ptr<IZEvent>& Slot(std::type_index type, const std::string& name) = 0;
};

class ZEventProvider : public Object, public IZEventProvider {
public:
    void ResetAllZEvents() override { events_.clear(); }

private:
    std::shared_ptr<IZEvent>& Slot(std::type_index type, const std::string& name) override {
        return events_[type][name];
    }

    std::map<std::type_index, std::map<std::string, std::shared_ptr<IZEvent>>> events_;
};

}  // namespace Zavrolen::ZEvents
