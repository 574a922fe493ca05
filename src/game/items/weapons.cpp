/*
 * Runs the two weapons and what they fire. Taking a weapon, shooting and recharging all end in
 * CheckMunicion, which brings the ammunition label, the shoot and recharge buttons and the loaded
 * look into line with municion. Shoot asks the concrete weapon for a projectile through
 * MakeProjectile and pushes it along shootPoint. From then on the projectile looks after itself:
 * it destroys itself after a time limit or soon after a collision, and reports a hit on the enemy.
 */
#include "game/items/weapons.h"

#include "engine/animation/tween.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/model_renderer.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/player/player_controller.h"
#include "game/ui/game_ui_manager.h"

namespace Game {
namespace {

constexpr float projectileLifeSeconds = 20;

SceneObject& InstantiateAt(const ObjectTemplate& objectTemplate, Vec3 position) {
    return Instantiate(objectTemplate, nullptr, [&](SceneObject& made) { made.transform().SetPosition(position); });
}

// Both the tag and a live VeskBehaviour are needed, so a hit in a scene without the enemy does
// nothing.
void HurtIfEnemy(const Collider& other) {
    if (other.tag() == "Vesk" && VeskBehaviour::instance) VeskBehaviour::instance->OnGetBodyHit();
}

}  // namespace

void WeaponBehaviour::Describe(Fields& fields) {
    PuzleItemBehaviour::Describe(fields);
    fields.Required("shootPoint", shootPoint);
}

void WeaponBehaviour::OnTakeItem() {
    // The buttons come second: taking this drops what was held, and a dropped weapon hides the shoot and recharge
    // buttons, which would leave this one loaded with no way to shoot.
    PuzleItemBehaviour::OnTakeItem();
    CheckMunicion();
    ShowButtonSprite();
}

// Clears the weapon's traces from the screen before the base class drops it. ShowLoaded(false)
// changes the look alone: municion is kept, and the next CheckMunicion shows it again.
void WeaponBehaviour::OnDropItem() {
    GameUIManager::instance->OnHideShootButton();
    GameUIManager::instance->OnHideRechargeVideoButton();
    ShowLoaded(false);
    PuzleItemBehaviour::OnDropItem();
}

// Expects municion above zero and does not test it; CheckMunicion hides the shoot button at zero.
// The count drops before CheckMunicion runs, so the last shot, from 1 to 0, at once swaps the
// shoot button for the recharge one and shows the weapon unloaded.
void WeaponBehaviour::Shoot() {
    MakeProjectile(Muzzle()).Require<RigidBody>().AddImpulse(shootPoint->forward() * traits_.impulse);
    Audio::PlayAt(traits_.sound, *shootPoint);
    --municion;
    CheckMunicion();
}

Vec3 WeaponBehaviour::Muzzle() const {
    // Held against a wall, the weapon really pokes through it.
    const Vec3 eyes = PlayerController::instance->eyes->position();
    // The ray is as long as the gap between eyes and muzzle, so a wall beyond the muzzle does not
    // count as blocking. When something does block, the projectile starts at the eyes, on the
    // player's side of it.
    const Vec3 reach = shootPoint->position() - eyes;
    const bool blocked =
        Physics::Raycast(eyes, reach, glm::length(reach), LayerMask::Of({"Default", "Interactable"})).has_value();
    return blocked ? eyes : shootPoint->position();
}

void WeaponBehaviour::OnRechargeWithVideo() {
    municion = traits_.fullAmmunition;
    CheckMunicion();
}

void WeaponBehaviour::OnRechargeWithoutVideo() {
    // The larger value wins, so this cannot take ammunition away: a slingshot at 0 goes to 3,
    // while one at 4 stays at 4.
    municion = std::max(municion, traits_.startingAmmunition);
    CheckMunicion();
}

void WeaponBehaviour::CheckMunicion() {
    GameUIManager& hud = *GameUIManager::instance;
    hud.UpdateMunicionLabel(municion);
    if (municion > 0) {
        hud.OnShowShootButton();
        hud.OnHideRechargeVideoButton();
    } else {
        hud.OnHideShootButton();
        hud.OnShowRechargeVideoButton();
    }
    ShowLoaded(municion > 0);
}

// The base constructor fills municion with fullAmmunition, so a new slingshot holds 5 until Reset
// brings it to 3.
TirachinasBehaviour::TirachinasBehaviour()
    : WeaponBehaviour({.startingAmmunition = 3, .fullAmmunition = 5, .impulse = 30, .sound = "slingshot"}) {}

void TirachinasBehaviour::Describe(Fields& fields) {
    WeaponBehaviour::Describe(fields);
    fields.Required("piedraTemplate", piedraTemplate);
    fields.Required("conMunicion", conMunicion);
    fields.Required("sinMunicion", sinMunicion);
}

SceneObject& TirachinasBehaviour::MakeProjectile(Vec3 position) const {
    return InstantiateAt(piedraTemplate, position);
}

void TirachinasBehaviour::ShowButtonSprite() const {
    GameUIManager::instance->SetSlingShotButtonSprite();
}

void TirachinasBehaviour::ShowLoaded(bool loaded) {
    conMunicion->SetActive(loaded);
    sinMunicion->SetActive(!loaded);
}

PistolaPinturaBehaviour::PistolaPinturaBehaviour()
    : WeaponBehaviour({.startingAmmunition = 10, .fullAmmunition = 10, .impulse = 40, .sound = "paintshoot"}) {}

void PistolaPinturaBehaviour::Describe(Fields& fields) {
    WeaponBehaviour::Describe(fields);
    fields.Required("bolaTemplate", bolaTemplate);
    fields("ballMesh", ballMesh);
    // MakeProjectile indexes this list at random, which needs at least one entry.
    fields.Expect(!ballMesh.empty(), "ballMesh", "at least one model");
}

SceneObject& PistolaPinturaBehaviour::MakeProjectile(Vec3 position) const {
    SceneObject& ball = InstantiateAt(bolaTemplate, position);
    const int look = Random::Range(0, static_cast<int>(ballMesh.size()));
    ball.Require<ModelRenderer>().SetModel(ballMesh[look]);
    // The ball remembers which model it got, because its collision picks the splash by the same
    // index. The ball's manchas therefore needs an entry for each entry of ballMesh, in the same
    // order.
    ball.Require<BolaPinturaBehaviour>().meshID = look;
    return ball;
}

void PistolaPinturaBehaviour::ShowButtonSprite() const {
    GameUIManager::instance->SetGunButtonSprite();
}

void PiedraBehaviour::OnCreate() {
    // Limits the life of a stone that hits nothing.
    object().Destroy(projectileLifeSeconds);
}

void PiedraBehaviour::OnCollisionEnter(const Collision& collision) {
    object().Destroy(3);
    // The scaling takes 2 seconds and so is over before the stone goes at 3.
    Tweens::Scale(transform(), Vec3(0.3f), 2);
    HurtIfEnemy(collision.other);
}

void BolaPinturaBehaviour::OnCreate() {
    object().Destroy(projectileLifeSeconds);
}

void BolaPinturaBehaviour::OnCollisionEnter(const Collision& collision) {
    constexpr float splashLift = 0.01f;
    // The ball lives on for a moment after its first hit; the flag makes further contacts in that
    // time leave no second splash and do no second harm.
    if (std::exchange(colisioned, true)) return;

    // The splash is lifted 0.01 along the surface normal, so that it does not lie exactly in the
    // surface: a hit on a floor at height 2 puts it at 2.01.
    SceneObject& splash = InstantiateAt(manchas.at(meshID), collision.point + collision.normal * splashLift);
    splash.transform().SetForward(collision.normal);
    splash.SetParent(&collision.other.object());
    // The search goes up from the splash, so it has to come after SetParent.
    if (auto* vesk = splash.GetAbove<VeskBehaviour>()) vesk->Wear(splash);
    Audio::PlayAt("painthit", transform().position());
    HurtIfEnemy(collision.other);

    // The ball vanishes at once, though the object itself stays for another 0.1 seconds.
    object().Require<ModelRenderer>().SetEnabled(false);
    object().Destroy(0.1f);
}

}  // namespace Game
