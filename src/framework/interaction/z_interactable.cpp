/*
 * Decides whether an interaction may start and then runs its effects. ZInteractable::Interact
 * tests its switch, then its conditions in order, and hands over to Interact::Run, which collects
 * a task from each effect and awaits them all.
 */
#include "framework/interaction/z_interactable.h"

namespace Zavrolen::Interaction {

Task<> Interact::Run(CancellationToken token) {
    if (std::exchange(running_, true)) co_return;

    std::vector<Task<>> tasks;
    for (const Ref<IZInteractionEffect>& effect : interactionEffects_) {
        if (effect) tasks.push_back(effect->Run(token));
    }
    std::exception_ptr failure;
    // Each failure is caught here so that the remaining tasks are still awaited.
    for (const Task<>& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    // Cleared before the rethrow, so a failed run does not block later ones.
    running_ = false;
    if (failure) std::rethrow_exception(failure);
}

bool ZCheckCondition::Run() {
    // Acts as an exclusive or: a true Check with invertCondition_ set gives false and raises the
    // event.
    const bool passed = Check() != invertCondition_;
    if (!passed) OnConditionFails.Raise();
    return passed;
}

void ZInteractable::Describe(Fields& fields) {
    fields("canInteract", canInteract);
    fields("checkConditions", checkConditions_);
}

void ZInteractable::OnCreate() {
    interact_.emplace(object().GetAll<IZInteractionEffect>());
}

Task<> ZInteractable::Interact(CancellationToken token) {
    if (!canInteract || !interact_) co_return;
    // The first failing condition ends the loop, so later ones are neither checked nor able to
    // raise OnConditionFails. Conditions are also checked while an earlier run is going on, since
    // that is noticed only in Interact::Run.
    for (const Ref<ZCheckCondition>& condition : checkConditions_) {
        if (!condition->Run()) co_return;
    }
    co_await interact_->Run(token);
}

bool ZInteractable::OnAnimationEvent(std::string_view name) {
    if (name != "Enable" && name != "Disable") return false;
    canInteract = name == "Enable";
    return true;
}

}  // namespace Zavrolen::Interaction
