/*
 * Drives a run as a player would, by turning the view, pushing raw input and stepping frames until
 * the game has reacted. The constructor and Places only write content files, so they must come
 * before Play, which starts the run that reads them. The later helpers build on each other, with
 * UseAt and ThrowAt aiming through LookAt before they press.
 */
#include "game/world/world_test.h"

#include "engine/core/content.h"

namespace Game {

WorldTest::WorldTest() {
    UseStandInMaps();
    for (const std::string& file : Content::List("items/places")) Places(file, "[]");
}

void WorldTest::Places(std::string_view file, std::string_view yaml) const {
    WriteContent(fmt::format("items/places/{}.yaml", file), yaml);
}

void WorldTest::Play(GameScene map) {
    StartRun(map);
    Stand({0, 0, 0});
    LookAt({0, 1.275f, 10});
}

PuzleItemBehaviour& WorldTest::Item(PuzleItemName name) {
    return *InteractableItemsManager::instance->GetPuzleItem(name);
}

void WorldTest::Stand(Vec3 place) {
    player().PlaceAt(place);
    player().mainCam->SetPosition(player().eyes->position());
    Step(5);
}

void WorldTest::LookAt(Vec3 point) {
    const Vec3 angles = ToEuler(LookRotation(point - player().eyes->position()));
    look().desiredX = angles.y;
    // The two axes cross over: a sideways mouse movement turns about y, and an up or down one
    // tilts about x.
    look().desiredY = SimpleSmoothMouseLook::CheckAngle(angles.x);
    look().transform().SetEuler(angles);
    Step(2);
}

void WorldTest::Hold(Key key, float seconds) {
    Input::Push(Raw::KeyChange{key, true});
    RunFor(seconds);
    Input::Push(Raw::KeyChange{key, false});
    Step();
}

void WorldTest::Press(MouseButton button) {
    for (const bool down : {true, false}) {
        Input::Push(Raw::MouseButtonChange{button, down});
        Step();
    }
}

void WorldTest::UseAt(Vec3 point) {
    LookAt(point);
    Press(MouseButton::Left);
}

PuzleItemBehaviour& WorldTest::Give(PuzleItemName name) {
    PuzleItemBehaviour& item = Item(name);
    // The offset is along the world's +z, whichever way the player faces. Interact is called
    // directly, so no aiming is needed.
    item.SetLocation({Feet() + Vec3(0, 0, 0.5f)}, nullptr);
    item.Interact();
    RunFor(0.4f);
    return item;
}

void WorldTest::ThrowAt(Vec3 point) {
    LookAt(point);
    Press(MouseButton::Right);
    RunFor(4);
}

}  // namespace Game
