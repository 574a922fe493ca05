#pragma once

#include "framework/events/z_event.h"

namespace Zavrolen::ZEvents {

/// A component that deals with the event named in its content.
class ZEventComponent : public Component {
public:
    void Describe(Fields& fields) override {
        fields("ZEventToCheck", ZEventToCheck);
        fields.Inject(ZEventsProvider);
    }

protected:
    std::string ZEventToCheck;
    Ref<IZEventProvider> ZEventsProvider;
};

/// Hears the achievements that follow its start.
template <class... Value>
class OnAchieveZTypedEvent : public ZEventComponent {
protected:
    virtual void OnAchieve(const Value&... value) = 0;

    void OnStart() override {
        ZEventsProvider->GetZEvent<Value...>(ZEventToCheck)
            ->OnAchieve.Subscribe(this, &OnAchieveZTypedEvent::OnAchieve);
    }
};

/// Hears the failures that follow its start.
template <class... Value>
class OnFailZTypedEvent : public ZEventComponent {
protected:
    virtual void OnFail() = 0;

    void OnStart() override {
        ZEventsProvider->GetZEvent<Value...>(ZEventToCheck)->OnFail.Subscribe(this, &OnFailZTypedEvent::OnFail);
    }
};

using OnAchieveZEvent = OnAchieveZTypedEvent<>;
using OnFailZEvent = OnFailZTypedEvent<>;

class LogMessageOnAchieveZEvent : public OnAchieveZEvent {
public:
    void Describe(Fields& fields) override;

private:
    void OnAchieve() override;

    std::string message_;
};

class LogMessageOnFailZEvent : public OnFailZEvent {
public:
    void Describe(Fields& fields) override;

private:
    void OnFail() override;

    std::string message_;
};

class LogMessageOnAchieveZTypedEvent : public OnAchieveZTypedEvent<std::string> {
    void OnAchieve(const std::string& value) override;
};

/// For trying listeners out in a scene: the keys A, S, D and F raise test events.
class SceneAchieveEvents : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    Ref<IZEventProvider> ZEventsProvider;
};

}  // namespace Zavrolen::ZEvents
