#pragma once

#include "ads/ads_contracts.h"
#include "crosspromo/campaign_manager.h"
#include "crosspromo/crosspromo_types.h"
#include "engine/device/links.h"
#include "engine/storage/files.h"
#include "promo_server/promo_server.h"
#include "support/engine_test.h"
#include "support/gestures.h"

namespace Testing {

using namespace Engine;
using namespace Promo;
using namespace ZCrosspromo;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// The client from its real template, against the loopback server. The test says when advertising has started.
class PromoTest : public EngineTest {
protected:
    struct Advertising : Object, Zavrolen::Monetization::Ads::IAdsInitializer {
        bool Initialized() const override { return true; }
        void InitializeAds() override {}
        void InitializeCustom() override {}
        void OnInitializeAds(bool success) override {
            (success ? OnInitializeSuccessEvent : OnInitializeFailedEvent).Raise();
        }
    };

    ~PromoTest() override { EXPECT_EQ(CountLogged(PromoServer::bearerToken), 0); }

    /// A new run of the game. `services` are more lines of its services settings.
    void Launch(std::string_view services = {}, bool withServer = true) {
        const auto file = scratchDir() / "services.yaml";
        Files::Replace(file, fmt::format("device: {{uniqueIdentifier: dev1}}\n"
                                         "crossPromotion: {{config: {{serverUrl: '{}'}}, stallSeconds: {}}}\n{}",
                                         withServer ? server.Url() : "", stallSeconds, services));
        Restart([&](RuntimeOptions& options) { options.servicesFile = file; });
        RegisterCrossPromotionTypes(types());
        container().BindInstance<Zavrolen::Monetization::Ads::IAdsInitializer>(advertising);
        container().Build(
            ObjectTemplate(Data::Parse("GameModuleCrossPromotion: {campaignManager: services/campaign_manager}")));
        messages.clear();
        manager().OnErrorMessage.Subscribe(this, [this](const std::string& text) { messages.push_back(text); });
    }

    void LaunchAndLoad(std::string_view services = {}) {
        Launch(services);
        advertising.OnInitializeAds(true);
        ASSERT_TRUE(UntilReady());
    }

    static CampaignManager& manager() { return *CampaignManager::Instance; }
    static bool Showing() { return Named("Interstitial").active(); }

    bool UntilReady() {
        return RunUntil([] { return manager().InterstitialService().InterstitialReady(); });
    }

    bool UntilLogged(std::string_view text, int times = 1) {
        return RunUntil([&] { return CountLogged(text) >= times; });
    }

    /// A deliberate press: not so soon after the last one, there, that it would count as the rest of a double tap.
    void Press(std::string_view widget) {
        const Vec2 middle = MiddleOf(Named(widget));
        EXPECT_TRUE(RunUntil([&] { return !Ui::RefusesPress(middle); })) << widget;
        PushClick(middle);
        Step(gestureFrames);
    }

    /// The game-time seconds between the route's first `count` requests from now on; empty if they do not all come.
    std::vector<double> Gaps(Route route, std::size_t count) {
        const std::size_t before = server.Requests(route).size();
        std::vector<double> times;
        const bool arrived = RunUntil([&] {
            if (server.Requests(route).size() > before + times.size()) times.push_back(Time::Now());
            return times.size() == count;
        });
        std::vector<double> gaps;
        for (std::size_t i = 1; arrived && i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
        return gaps;
    }

    /// Each request as "METHOD target [bearer] [content type] body".
    std::vector<std::string> Sent(Route route) const {
        std::vector<std::string> lines;
        for (const PromoServer::Request& request : server.Requests(route)) {
            std::string line = request.method + " " + request.target;
            const bool bearer = request.authorization == fmt::format("Bearer {}", PromoServer::bearerToken);
            const bool form = request.contentType == "application/x-www-form-urlencoded";
            for (const std::string& part :
                 {bearer ? "bearer" : request.authorization, form ? "form" : request.contentType, request.body}) {
                if (!part.empty()) line += " " + part;
            }
            lines.push_back(line);
        }
        return lines;
    }

    PromoServer server;
    Advertising advertising;
    std::vector<std::string> messages;
    float stallSeconds = 15;
};

}  // namespace Testing
