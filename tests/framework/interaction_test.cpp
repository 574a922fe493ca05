/*
 * Builds small interactables out of YAML components, uses them and judges them by log counts,
 * poses and flags. An interaction asks its conditions in order; if they pass its effects run, and
 * if one fails that condition can set off another interactable. Effects that take no time are done
 * when Use returns, so the log can be read without a step.
 */
#include "engine/physics/collider.h"
#include "framework/events/z_event.h"
#include "framework/framework_test.h"
#include "framework/interaction/z_interactable.h"

namespace Zavrolen::Interaction {
namespace {

class InteractionKit : public FrameworkTest {
protected:
    InteractionKit() { Compose(); }
    Task<> Use(std::string_view name) { return Named(name).Require<ZInteractable>().Interact({}); }
};

TEST_F(InteractionKit, ALockedDoorRattlesUntilItsEventAndThenSwingsOnce) {
    // InteractZInteractable points the door at itself. That use comes while the door is still busy
    // and must be ignored, or swung would be logged more than once.
    Spawn(R"(
        children:
          - {name: Open, at: [1, 0, 0], yaw: 90}
          - {name: Rattle, ZInteractable: {}, DebugLog: {log: rattled}}
          - {name: Key, ZInteractable: {}, AchieveEvent: {eventID: Unlocked}, DisableZInteractable: {zInteractable: .}}
          - name: Door
            BoxCollider: {}
            ZInteractable: {checkConditions: [.]}
            CheckEvent: {eventID: Unlocked}
            InteractZInteractableOnConditionFails: {zInteractable: Rattle}
            AnimateDoor: {doorTransform: ., finalTransform: Open, doorCollider: .}
            InteractZInteractable: {zInteractable: .}
            DebugLog: {log: swung})");
    Step();
    Use("Door");
    EXPECT_EQ(CountLogged("rattled"), 1);

    Use("Key");
    const Task<> swing = Use("Door");
    RunFor(0.2f);
    // A use in mid swing, while the collider is off, must not start a second swing.
    Use("Door");
    EXPECT_FALSE(Named("Door").Require<Collider>().enabled());
    RunFor(0.4f);

    EXPECT_TRUE(swing.IsDone());
    EXPECT_EQ(CountLogged("swung"), 1);
    EXPECT_NEAR(Named("Door").transform().euler().y, 90, 0.01);
    EXPECT_NEAR(Named("Door").transform().position().x, 1, 0.001);
    EXPECT_TRUE(Named("Door").Require<Collider>().enabled());
    EXPECT_FALSE(Named("Key").Require<ZInteractable>().canInteract);
}

TEST_F(InteractionKit, TheFirstFailingConditionEndsTheAskingAndADisabledOneAsksNone) {
    // Open passes because its check is inverted, and Shut fails and sets off Said. Late would set
    // it off again if it were asked, so a count of 1 shows that it was not.
    Spawn(R"(
        children:
          - {name: Said, ZInteractable: {}, DebugLog: {log: said}}
          - {name: Open, CheckEvent: {eventID: Shut, invertCondition: true}}
          - {name: Shut, CheckEvent: {eventID: Shut}, InteractZInteractableOnConditionFails: {zInteractable: Said}}
          - {name: Late, CheckEvent: {eventID: Shut}, InteractZInteractableOnConditionFails: {zInteractable: Said}}
          - {name: Box, ZInteractable: {checkConditions: [Open, Shut, Late]}, DebugLog: {log: opened}})");
    Step();
    Use("Box");
    EXPECT_EQ(CountLogged("said"), 1);
    Named("Box").Require<ZInteractable>().Disable();
    Use("Box");
    EXPECT_EQ(CountLogged("said"), 1);
    EXPECT_EQ(CountLogged("opened"), 0);
}

TEST_F(InteractionKit, ARotationMatchesItsNegativeButNotAFifthOfADegreeOff) {
    Spawn("{name: Dial, CheckRotation: {transformToCheck: ., desiredRotation: Mark}, children: [{name: Mark}]}");
    auto& condition = Named("Dial").Require<ZCheckCondition>();
    // A quaternion and its negative are the same rotation. At 0.2 degrees apart the dot product is
    // still about 0.9999985, so a loose tolerance would miss the difference.
    Named("Mark").transform().SetLocalRotation(-noRotation);
    EXPECT_TRUE(condition.Run());
    Named("Mark").transform().SetLocalEuler({0, 0.2f, 0});
    EXPECT_FALSE(condition.Run());
}

TEST_F(InteractionKit, AFailedEffectDoesNotJamItsInteractable) {
    Spawn(R"({name: Lever, ZInteractable: {}, DisableCollider: {colliderToDisable: Wall}, DebugLog: {log: pulled},
              children: [{name: Wall, BoxCollider: {}}]})");
    Named("Wall").Destroy();
    Step();
    // The error comes out through the task. The log counts both tries, so the failed effect
    // neither stops DebugLog nor leaves the lever busy.
    for (int i = 0; i < 2; ++i) EXPECT_THROW(Use("Lever").Result(), NullReference);
    EXPECT_EQ(CountLogged("pulled"), 2);
}

}  // namespace
}  // namespace Zavrolen::Interaction
