/*
 * Supplies the ready-made conditions and effects that a ZInteractable combines. Conditions answer
 * Check, which ZCheckCondition::Run may invert, and effects do their work in Run, where those that
 * animate or start another interaction are awaited to their end. The WithEvent and
 * WithInteractable templates add a shared field to either kind of component.
 * RegisterInteractionTypes then lists the concrete classes.
 */
#include "engine/animation/tween.h"
#include "engine/physics/collider.h"
#include "engine/scene/type_registry.h"
#include "framework/events/z_event.h"
#include "framework/interaction/z_interactable.h"
#include "framework/utils/tasks.h"

// Only content names these components, so they need no header.
namespace Zavrolen::Interaction {

using Utils::TweenExtensions::DOAsync;

// Joins the two bases so that an effect can sit on an object as a component and still be found
// there by ZInteractable::OnCreate, which asks for IZInteractionEffect.
class Effect : public Component, public IZInteractionEffect {};

/// Adds the name of a simple event to a condition or an effect.
template <class Base>
class WithEvent : public Base {
public:
    void Describe(Fields& fields) override {
        Base::Describe(fields);
        fields.Required("eventID", eventID_);
        fields.Inject(provider_);
    }

protected:
    // Looks the event up by its ID on each call and caches nothing.
    std::shared_ptr<ZEvents::IZSimpleEvent> event() const { return provider_->GetZEvent(eventID_); }

private:
    std::string eventID_;
    Ref<ZEvents::IZEventProvider> provider_;
};

/// Adds another interactable to a component.
template <class Base>
class WithInteractable : public Base {
public:
    void Describe(Fields& fields) override { fields.Required("zInteractable", zInteractable); }

protected:
    Ref<ZInteractable> zInteractable;
};

class CheckEvent : public WithEvent<ZCheckCondition> {
    bool Check() override { return event()->Achieved(); }
};

class CheckRotation : public ZCheckCondition {
public:
    void Describe(Fields& fields) override {
        ZCheckCondition::Describe(fields);
        fields.Required("transformToCheck", transformToCheck_);
        fields.Required("desiredRotation", desiredRotation_);
    }

private:
    // For unit quaternions the dot product is the cosine of half the angle between them, so this
    // limit allows about 0.16 degrees. At 0.1 degrees apart the value is about 0.9999996 and
    // passes; at 1 degree it is about 0.99996 and does not.
    static constexpr float sameOrientation = 0.999999f;

    bool Check() override {
        // A quaternion and its negative are one orientation.
        return std::abs(glm::dot(transformToCheck_->rotation(), desiredRotation_->rotation())) > sameOrientation;
    }

    Ref<Transform> transformToCheck_;
    Ref<Transform> desiredRotation_;
};

class AchieveEvent : public WithEvent<Effect> {
    // Returning a void call runs it and then ends the coroutine, so this effect has nothing left
    // to wait for.
    Task<> Run(CancellationToken) override { co_return event()->Achieve(false); }
};

class FailEvent : public WithEvent<Effect> {
    Task<> Run(CancellationToken) override { co_return event()->Fail(false); }
};

// Holds the timing that the tweened effects share. Subclasses call this Describe before adding
// their own fields, or the two settings would not be described.
class AnimatedEffect : public Effect {
public:
    void Describe(Fields& fields) override {
        fields("animationSeconds", animationSeconds);
        fields("animationCurve", animationCurve);
    }

protected:
    float animationSeconds = 0.5f;
    Easing animationCurve;
};

class AnimateDoor : public AnimatedEffect {
public:
    void Describe(Fields& fields) override {
        AnimatedEffect::Describe(fields);
        fields.Required("doorTransform", doorTransform_);
        fields.Required("finalTransform", finalTransform_);
        fields.Required("doorCollider", doorCollider_);
    }

private:
    Task<> Run(CancellationToken token) override {
        // The collider stays off while the door swings and comes back only after the tween has
        // been awaited.
        doorCollider_->SetEnabled(false);
        // The move is joined to the rotation with the same duration, and the easing is applied to
        // the sequence as a whole. The target angles and position are read here, when the effect
        // runs, not when the scene is set up.
        const Tween swing = Tweens::Sequence(*doorTransform_)
                                .Append(Tweens::Rotate(*doorTransform_, finalTransform_->euler(), animationSeconds))
                                .Join(Tweens::Move(*doorTransform_, finalTransform_->position(), animationSeconds))
                                .Eased(animationCurve);
        co_await DOAsync(swing, token);
        doorCollider_->SetEnabled(true);
    }

    Ref<Transform> doorTransform_;
    Ref<Transform> finalTransform_;
    Ref<Collider> doorCollider_;
};

class RotateTransform : public AnimatedEffect {
public:
    void Describe(Fields& fields) override {
        AnimatedEffect::Describe(fields);
        fields.Required("transformToRotate", transformToRotate_);
        fields.Required("finalRotation", finalRotation_);
    }

private:
    Task<> Run(CancellationToken token) override {
        const Tween turn = Tweens::Rotate(*transformToRotate_, finalRotation_->euler(), animationSeconds);
        co_await DOAsync(turn.Eased(animationCurve), token);
    }

    Ref<Transform> transformToRotate_;
    Ref<Transform> finalRotation_;
};

class DebugLog : public Effect {
public:
    void Describe(Fields& fields) override { fields("log", log_); }

private:
    // The text goes in as an argument, not as the format, so braces in it are printed as they
    // stand.
    Task<> Run(CancellationToken) override { co_return Log::Info("{}", log_); }

    std::string log_;
};

// Leaves the collider off when it ends, unlike AnimateDoor, which switches its collider on again.
class DisableCollider : public Effect {
public:
    void Describe(Fields& fields) override { fields.Required("colliderToDisable", colliderToDisable_); }

private:
    Task<> Run(CancellationToken) override { co_return colliderToDisable_->SetEnabled(false); }

    Ref<Collider> colliderToDisable_;
};

// Aimed at the interactable that is running it, this stops the next interaction but not the
// current one, because canInteract is read only at the start of Interact.
class DisableZInteractable : public WithInteractable<Effect> {
    Task<> Run(CancellationToken) override { co_return zInteractable->Disable(); }
};

class EnableZInteractable : public WithInteractable<Effect> {
    Task<> Run(CancellationToken) override { co_return zInteractable->Enable(); }
};

// Ends only when the other interactable's effects have ended. Two interactables that name each
// other do not loop: the first is still running when it is called again, so its Interact::Run
// returns at once.
class InteractZInteractable : public WithInteractable<Effect> {
    Task<> Run(CancellationToken token) override { co_await zInteractable->Interact(token); }
};

class InteractZInteractableOnConditionFails : public WithInteractable<Component> {
public:
    void Describe(Fields& fields) override {
        WithInteractable::Describe(fields);
        fields.Inject(ctp_);
    }

private:
    void OnStart() override {
        // The condition must sit on the same object as this component.
        auto& condition = object().Require<ZCheckCondition>();
        // The event follows the result after inversion, so an inverted condition starts the other
        // interactable when its Check is true. The handler does not await the interaction.
        condition.OnConditionFails.Subscribe(this, [this] { zInteractable->Interact(ctp_->GetToken()); });
    }

    Ref<Utils::ICancellationTokenProvider> ctp_;
};

// A new concrete condition or effect has to be added to this list; the abstract bases and the
// templates stay out of it.
void RegisterInteractionTypes(TypeRegistry& types) {
    types.Add<ZInteractable, CheckEvent, CheckRotation, AchieveEvent, FailEvent, AnimateDoor, RotateTransform, DebugLog,
              DisableCollider, DisableZInteractable, EnableZInteractable, InteractZInteractable,
              InteractZInteractableOnConditionFails>();
}

}  // namespace Zavrolen::Interaction
