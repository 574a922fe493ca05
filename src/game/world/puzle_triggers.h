#pragma once

#include "engine/physics/contacts.h"
#include "game/game.h"

namespace Game {

/// A scaffold, broken by a kart that is fast enough.
class BreakStructurePuzleTrigger : public Component, public TriggerListener {
public:
    void Describe(Fields& fields) override { fields.Required("puzleName", puzleName); }

    PuzleName puzleName = PuzleName::NONE;

private:
    void OnTriggerEnter(Collider& other) override;
};

/// A pane, broken by the rugby ball.
class BreakWindowPuzleTrigger : public Component, public TriggerListener {
public:
    void Describe(Fields& fields) override { fields.Required("puzleName", puzleName); }

    PuzleName puzleName = PuzleName::NONE;

private:
    void OnTriggerEnter(Collider& other) override;
};

/// A volume that reports its puzzle action once.
class OneShotPuzleTrigger : public Component, public TriggerListener {
public:
    void Describe(Fields& fields) override { fields.Required("triggerPuzleName", triggerPuzleName); }

    PuzleName triggerPuzleName = PuzleName::NONE;

protected:
    void Fire();
};

/// A button that is pressed by a stone or a paint ball.
class TriggerPressButtonAction : public OneShotPuzleTrigger {
private:
    void OnTriggerEnter(Collider& other) override { OnTriggerStay(other); }
    void OnTriggerStay(Collider& other) override;
};

/// Marks the body that a TriggerPuzleAction waits for.
class EventTriggerPuzleBehaviour : public Component {
public:
    void Describe(Fields& fields) override { fields.Required("puzle", puzle); }

    PuzleName puzle = PuzleName::NONE;
};

class TriggerPuzleAction : public OneShotPuzleTrigger {
private:
    void OnTriggerEnter(Collider& other) override;
};

/// Tells the player that the map ends here.
class TriggerOutsideScene : public Component, public TriggerListener {
private:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace Game
