#pragma once

#include "game/items/puzle_item_behaviour.h"

namespace Engine {
struct Model;
}

namespace Game {

/// An item that shoots, and is refilled by a rewarded video.
class WeaponBehaviour : public PuzleItemBehaviour {
public:
    void Describe(Fields& fields) override;
    void OnTakeItem() override;
    void OnDropItem() override;

    void Shoot();
    /// A new run.
    void Reset() { municion = traits_.startingAmmunition; }
    void OnRechargeWithVideo();
    /// When no video can be had: an empty weapon gets what it starts a run with.
    void OnRechargeWithoutVideo();
    /// Shows the ammunition, and the button that goes with it.
    void CheckMunicion();

    Ref<Transform> shootPoint;
    int municion;

protected:
    struct Traits {
        int startingAmmunition;
        int fullAmmunition;
        float impulse;
        const char* sound;
    };

    explicit WeaponBehaviour(Traits traits) : municion(traits.fullAmmunition), traits_(traits) {}

    virtual SceneObject& MakeProjectile(Vec3 position) const = 0;
    virtual void ShowButtonSprite() const = 0;
    virtual void ShowLoaded(bool /*loaded*/) {}

private:
    Vec3 Muzzle() const;

    Traits traits_;
};

/// The slingshot.
class TirachinasBehaviour : public WeaponBehaviour {
public:
    TirachinasBehaviour();
    void Describe(Fields& fields) override;

    ObjectTemplate piedraTemplate;
    /// Its looks with and without a stone.
    Ref<SceneObject> conMunicion;
    Ref<SceneObject> sinMunicion;

private:
    SceneObject& MakeProjectile(Vec3 position) const override;
    void ShowButtonSprite() const override;
    void ShowLoaded(bool loaded) override;
};

/// The paint gun.
class PistolaPinturaBehaviour : public WeaponBehaviour {
public:
    PistolaPinturaBehaviour();
    void Describe(Fields& fields) override;

    ObjectTemplate bolaTemplate;
    std::vector<Asset<const Model>> ballMesh;

private:
    SceneObject& MakeProjectile(Vec3 position) const override;
    void ShowButtonSprite() const override;
};

/// The slingshot's stone.
class PiedraBehaviour : public Component, public CollisionListener {
private:
    void OnCreate() override;
    void OnCollisionEnter(const Collision& collision) override;
};

/// A paint ball.
class BolaPinturaBehaviour : public Component, public CollisionListener {
public:
    void Describe(Fields& fields) override { fields.Required("manchas", manchas); }

    /// A splash for each of the gun's ball models.
    std::vector<ObjectTemplate> manchas;
    int meshID = 0;
    bool colisioned = false;

private:
    void OnCreate() override;
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace Game
