/*
 * Declares scene components whose OnStart launches a coroutine that waits until a display is
 * allowed and then requests it once; ShowOnStartDelayed holds the waiting shared by the
 * interstitial and rewarded versions.
 */
#pragma once

#include "ads/ads_contracts.h"
#include "framework/framework.h"

// Components that show one advertisement when their scene starts.
namespace Zavrolen::Monetization::Ads {

class ShowAOAOnAdReady : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnStart() override { ShowWhenReady(); }
    Task<> ShowWhenReady();

    Ref<IAdsAOADisplayer> adsAOADisplayer;
    std::string placementName = "Default";
};

/// Asks after a delay, and then ever more rarely.
class ShowOnStartDelayed : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    // Takes the interface common to the formats, so each derived class can pass its own displayer.
    Task<> WaitUntilAllowed(Ref<IAdsDisplayer> displayer);

    std::string placementName = "Default";

private:
    void OnStart() override { ShowWhenAllowed(); }
    virtual Task<> ShowWhenAllowed() = 0;

    float showAdDelay = 2;
    // Seconds to wait before the next question. WaitUntilAllowed raises it after each use, so it
    // changes while the component runs.
    int delayRate = 1;
};

class ShowIVOnStartDelayed : public ShowOnStartDelayed {
public:
    void Describe(Fields& fields) override;

private:
    Task<> ShowWhenAllowed() override;

    Ref<IAdsIVDisplayer> adsIVDisplayer;
};

class ShowRVOnStartDelayed : public ShowOnStartDelayed {
public:
    void Describe(Fields& fields) override;

private:
    Task<> ShowWhenAllowed() override;

    Ref<IAdsRVDisplayer> adsRVDisplayer;
};

}  // namespace Zavrolen::Monetization::Ads
