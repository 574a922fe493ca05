#include "framework/events/z_event_listeners.h"

#include "engine/input/input.h"

namespace Zavrolen::ZEvents {

void LogMessageOnAchieveZEvent::Describe(Fields& fields) {
    OnAchieveZEvent::Describe(fields);
    fields("message", message_);
}

void LogMessageOnAchieveZEvent::OnAchieve() {
    Log::Info("{}", message_);
}

void LogMessageOnFailZEvent::Describe(Fields& fields) {
    OnFailZEvent::Describe(fields);
    fields("message", message_);
}

void LogMessageOnFailZEvent::OnFail() {
    Log::Info("{}", message_);
}

void LogMessageOnAchieveZTypedEvent::OnAchieve(const std::string& value) {
    Log::Info("{}", value);
}

void SceneAchieveEvents::Describe(Fields& fields) {
    fields.Inject(ZEventsProvider);
}

void SceneAchieveEvents::OnUpdate() {
    IZEventProvider& events = *ZEventsProvider;
    if (Input::WasPressed(Key::A)) events.GetZEvent("TestAchieveEvent")->Achieve(false);
    if (Input::WasPressed(Key::S)) events.GetZEvent("TestAchieveEvent")->Fail(false);
    if (Input::WasPressed(Key::D)) {
        events.GetZEvent<std::string>("TestAchieveStringEvent")->Achieve("Test de Achieve de ZTypedEvent", false);
    }
    if (Input::WasPressed(Key::F)) events.GetZEvent("TestAchieveEventOnce")->Achieve(true);
}

}  // namespace Zavrolen::ZEvents
