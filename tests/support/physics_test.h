/*
 * Lets a physics test build a small world and check what happened in it. The fixture formats scene
 * text and hands it to Spawn, while a Witness in the scene turns the contacts it is told of into
 * short strings that the test takes and compares. The matcher compares points within a tolerance,
 * since simulated positions are rarely exact.
 */
#pragma once

#include "engine/physics/character_controller.h"
#include "engine/physics/contacts.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "support/engine_test.h"

namespace Testing {

MATCHER_P2(IsNear, expected, tolerance, fmt::format("is within {} of {}", tolerance, expected)) {
    *result_listener << fmt::format("{}", arg);
    return glm::distance(arg, expected) <= tolerance;
}

/// Writes down what physics tells its object.
class Witness : public Engine::Component,
                public Engine::TriggerListener,
                public Engine::CollisionListener,
                public Engine::CharacterListener {
public:
    using Collider = Engine::Collider;

    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(const Engine::Collision& collision) override {
        impactSpeed = collision.speed;
        normal = collision.normal;
        Note("hit", collision.other);
    }
    void OnCharacterHit(const Engine::CharacterHit& hit) override { Note("touch", hit.collider); }

    // Empties the list, so the next call gives only what came after this one. Stays are only
    // counted and never appear here.
    std::vector<std::string> Take() { return std::exchange(notes_, {}); }

    // Called once the note is written, for every event but a stay. Nothing happens while it is
    // empty.
    std::function<void(Collider&)> react;
    int stays = 0;
    float impactSpeed = 0;
    Engine::Vec3 normal{0};

private:
    void Note(std::string_view what, Collider& other) {
        notes_.push_back(fmt::format("{} {}", what, other.object().name));
        if (react) react(other);
    }

    std::vector<std::string> notes_;
};

class PhysicsTest : public EngineTest {
protected:
    // The extra text goes in as the last entry of the mapping, so it brings no leading comma:
    // "static: true" follows the collider directly.
    Engine::SceneObject& Box(std::string_view name, Engine::Vec3 at, Engine::Vec3 size, std::string_view more = "") {
        return Spawn(fmt::format("{{name: {}, at: [{}, {}, {}], BoxCollider: {{size: [{}, {}, {}]}}, {}}}", name, at.x,
                                 at.y, at.z, size.x, size.y, size.z, more));
    }

    // Half its height of 1 below zero, which puts the top of a box centred on its object at y = 0.
    Engine::SceneObject& Ground() { return Box("Ground", {0, -0.5f, 0}, {80, 1, 80}, "static: true"); }

    Engine::SceneObject& Place(std::string_view objectTemplate, Engine::Vec3 at, float yaw = 0) {
        return Spawn(fmt::format("{{template: {}, at: [{}, {}, {}], yaw: {}}}", objectTemplate, at.x, at.y, at.z, yaw));
    }
};

}  // namespace Testing
