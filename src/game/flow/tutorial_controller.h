#pragma once

#include "engine/localization/localization.h"
#include "game/game.h"

namespace Game {

struct TutorialStep {
    void Describe(Fields& fields);
    /// The message for the controls in use.
    const TextKey& Message() const;

    TutorialStepName stepName = TutorialStepName::LOOK_AROUND;
    bool completed = false;
    /// Otherwise it waits for the next map.
    bool autoStart = true;
    TextKey messageKey;
    /// With keyboard and mouse, where that needs other words.
    TextKey desktopMessageKey;
};

/// Leads a first run through the first map. It starts each step; the world ends it.
class TutorialController : public Component {
public:
    static inline Ref<TutorialController> instance;

    /// The tutorial is switched on and waits for this step.
    static bool IsAtStep(TutorialStepName step);
    static void EndIfAt(TutorialStepName step);

    void Describe(Fields& fields) override;

    /// Null after the last.
    const TutorialStep* currentStep() const;

    void OnStartTutorial();
    void OnStartStep(TutorialStepName step);
    void OnEndStep(TutorialStepName step);
    void OnFinishSceneTutorial();
    void OnFinishTutorial();
    void ResetData();

    std::vector<TutorialStep> steps;
    int currentStepID = 0;

private:
    void OnCreate() override;
    void OnLateUpdate() override;
    void ApplyEndEffects(const TutorialStep& step);

    std::optional<bool> touchMode_;
};

}  // namespace Game
