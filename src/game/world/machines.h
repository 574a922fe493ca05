#pragma once

#include "engine/animation/easing.h"
#include "engine/audio/audio.h"
#include "game/world/interactable_item.h"

namespace Engine {
struct Material;
}

namespace Game {

/// A fixed object with an icon of its own that does one step of a puzzle.
class MachineBehaviour : public LabelledItem {
public:
    void Describe(Fields& fields) override;
    void Initialize() override;
    Sprite iconSprite() const override;

    InteractableItemName itemName;
    PuzleName actionName = PuzleName::NONE;
    TextKey tryInteractionMessage;
    TextKey successMessage;
    PuzleItemName neededItemName = PuzleItemName::NONE;
    const InteractableItemData* data = nullptr;
    Sprite icon;

protected:
    explicit MachineBehaviour(InteractableItemName name) : itemName(name) {}
};

/// A machine that acts once the player has kept looking at it until the HUD's loader is full.
class HoldToLoadBehaviour : public MachineBehaviour {
public:
    /// False when the item that the load began with has left the hand.
    bool CanFinish() const;
    void InteractionAfterLoading();
    void InteractActionCancelled() const { Audio::Stop(loadingSound_); }

protected:
    HoldToLoadBehaviour(InteractableItemName name, SoundName loadingSound)
        : MachineBehaviour(name), loadingSound_(std::move(loadingSound)) {}

    void StartLoading();
    virtual void OnLoaded() = 0;

private:
    SoundName loadingSound_;
};

/// The petrol pump.
class GasolineMachineBehaviour : public HoldToLoadBehaviour {
public:
    GasolineMachineBehaviour() : HoldToLoadBehaviour(InteractableItemName::PUESTO_GASOLINA, "fill_combustible") {}
    void Interact() override;

private:
    void OnLoaded() override;
};

/// The kart's tank and, once that is full, its seat.
class KartInteractionBehaviour : public HoldToLoadBehaviour {
public:
    KartInteractionBehaviour() : HoldToLoadBehaviour(InteractableItemName::KART, "fill_combustible") {}
    void Interact() override;
    void CompleteInteract() override;

private:
    void OnLoaded() override;
    void Fuel();
};

/// A waste bin, one of which holds the register's code.
class PapeleraBehaviour : public HoldToLoadBehaviour {
public:
    PapeleraBehaviour() : HoldToLoadBehaviour(InteractableItemName::PAPELERA, "check_bin") {}
    void Interact() override { StartLoading(); }

    bool hasCode = false;

private:
    void OnLoaded() override;
};

/// The cash register.
class CajaRegistradoraBehaviour : public MachineBehaviour {
public:
    CajaRegistradoraBehaviour() : MachineBehaviour(InteractableItemName::MAQUINA_REGISTRADORA) {}
    void Interact() override;
};

/// The park's prize machine. Its button blinks from the coin until it is pressed.
class GunMachineBehaviour : public Component {
public:
    void Describe(Fields& fields) override;
    void OnUseCoin(bool completeOnInitialize);
    void OnUseMachine(bool completeOnInitialize);

    Ref<SceneObject> useCoinButton;
    Ref<SceneObject> useMachineButton;
    Asset<const Material> normalMaterial;
    Asset<const Material> emissiveMaterial;
    bool machineInUse = false;

private:
    Routine Blink();
    void LightButton(bool lit);

    RoutineHandle blinking_;
};

/// The button that has the park check the crane's levers.
class InteractableGruaButton : public CataloguedItem {
public:
    InteractableGruaButton() : CataloguedItem(InteractableItemName::BOTON) {}
    void Describe(Fields& fields) override;
    void Initialize() override;
    void Interact() override { StartRoutine(Press()); }
    void CompleteInteract() override;

    float pressDistance = 0.1f;
    float yPosition = 0;

private:
    Routine Press();
};

/// One of the crane's three levers. The park compares them with the run's pattern.
class LeverBehaviour : public CataloguedItem {
public:
    LeverBehaviour() : CataloguedItem(InteractableItemName::PALANCA) {}
    void Describe(Fields& fields) override;
    void Interact() override;

    bool activated = false;
    Vec3 activatedRotation{0};
    Vec3 notActivatedRotation{0};
    Ease animationCurve = Ease::OUT_QUAD;

private:
    Routine Turn();
};

/// Where the park shows the run's lever pattern, so that it can be found: for each lever in order, its `pulled` object
/// when the crane wants that lever activated, and its `resting` object when not.
class LeverPatternBoard : public Component {
public:
    void Describe(Fields& fields) override;
    void OnStart() override;

    std::vector<Ref<SceneObject>> pulled;
    std::vector<Ref<SceneObject>> resting;
};

/// The diner's rota, which names the worker whose shift it is tonight: of its `names`, one for each worker in the order
/// of their cards, it shows only the run's.
class ShiftRota : public Component {
public:
    void Describe(Fields& fields) override;
    void OnStart() override;

    std::vector<Ref<SceneObject>> names;
};

/// A ladder that is dragged to where it can be climbed.
class MoveStairsAction : public LabelledItem {
public:
    void Describe(Fields& fields) override;
    void Initialize() override;
    void Interact() override;

    Ref<Transform> finalPosition;
    /// Its climbing volume and link, active once it has been dragged all the way.
    Ref<SceneObject> ladder;
    InteractableItemName itemName = InteractableItemName::LADDER;
    const InteractableItemData* data = nullptr;
};

}  // namespace Game
