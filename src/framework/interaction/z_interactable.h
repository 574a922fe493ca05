#pragma once

#include "engine/animation/animation_clip.h"
#include "framework/framework.h"

/// Interactive objects without code: conditions and effects are components beside a ZInteractable.
namespace Zavrolen::Interaction {

class IZInteractionEffect {
public:
    virtual ~IZInteractionEffect() = default;
    virtual Task<> Run(CancellationToken token) = 0;
};

/// Runs effects together, and turns a second run away until all have ended.
class Interact : public Object {
public:
    explicit Interact(std::vector<Ref<IZInteractionEffect>> effects) : interactionEffects_(std::move(effects)) {}

    /// Ends with the first failure of an effect, once the others have ended too.
    Task<> Run(CancellationToken token);

private:
    std::vector<Ref<IZInteractionEffect>> interactionEffects_;
    bool running_ = false;
};

class ZCheckCondition : public Component {
public:
    void Describe(Fields& fields) override { fields("invertCondition", invertCondition_); }
    bool Run();

    Event<> OnConditionFails;

private:
    virtual bool Check() = 0;

    bool invertCondition_ = false;
};

class ZInteractable : public Component, public IAnimationEventListener {
public:
    void Describe(Fields& fields) override;

    /// Runs the effects on this object if the conditions pass, in their order.
    Task<> Interact(CancellationToken token);
    void Enable() { canInteract = true; }
    void Disable() { canInteract = false; }
    /// "Enable" and "Disable".
    bool OnAnimationEvent(std::string_view name) override;

    bool canInteract = true;

private:
    void OnCreate() override;

    std::vector<Ref<ZCheckCondition>> checkConditions_;
    std::optional<Interaction::Interact> interact_;
};

void RegisterInteractionTypes(TypeRegistry& types);

}  // namespace Zavrolen::Interaction
