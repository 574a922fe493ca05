/*
 * Runs the game against a local promo server and follows one player through three menu visits: an
 * image offer is pressed, then a video offer is shown twice, first pressed and then dismissed with
 * Escape. The server's offer is changed before the menu reloads, so the next visit picks it up.
 * The request counts at the end show what the screen cannot: the second showing did not download
 * the video again.
 */
#include "engine/audio/music.h"
#include "engine/device/links.h"
#include "engine/ui/ui.h"
#include "game/flow/game_manager.h"
#include "game/flow/start_up.h"
#include "game/flow/transition_manager.h"
#include "pilot/routes.h"
#include "promo_server/promo_server.h"
#include "support/pictures.h"

namespace {

using namespace Pilot;
using namespace Promo;

TEST(CrossPromotionInTheGame, TheMenuShowsAnImageThenAVideoAndThenThatFromTheCache) {
    std::optional<PromoServer> server;
    {
        // Lives only for this block. The optional lets the server be built while the runtime
        // exists and still outlast it.
        const Runtime forTheBakedFolder;
        server.emplace();
    }
    server->SetOffer(Offer::alternate);
    App::Options options;
    options.runtime.servicesFile = std::filesystem::path(testing::TempDir()) / fmt::format("promo-{}.yaml", getpid());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game is installed with it.
    std::ofstream(options.runtime.servicesFile) << "crossPromotion: {config: {serverUrl: '" << server->Url() << "'}}";
    Installation game(options, true);
    Session session({});
    Hands hands(session);
    game.Start();

    // The page must already exist when this is called, as the lookup is dereferenced at once; only
    // its becoming pressable is waited for.
    const auto awaitPage = [&](const std::string& page) {
        const SceneObject& medium = *Scenes::FindObject(page + "/Medium", Search::All);
        session.Until(page, [&] { return Ui::CanPress(medium); }, 60);
        session.Wait(2);
        // The name that is written across the sky by now.
        const Image screen = Testing::CaptureFrame(page);
        EXPECT_GT(Testing::MeanColor(screen, {{0.12f, 0.13f}, {0.5f, 0.22f}}).g, 0.33f);
        return Ref<const SceneObject>(medium);
    };
    const auto reloadMenu = [&] {
        session.Wait(2);
        TransitionManager::instance->FadeOut(BuildIndex::menu, 0.1f);
    };

    session.Until(
        "the age gate", [] { return AgePopup::instance && Ui::CanPress(AgePopup::instance->ageSlider->object()); }, 60);
    hands.Slide(*AgePopup::instance->ageSlider, 30);
    hands.Press(AgePopup::instance->agreeButton->object());
    hands.Press(*awaitPage("ImageContainer"));
    session.Until("the store", [] { return !Links::Opened().empty(); });

    // The first video is clicked, the second, from the cache, closed.
    server->SetOffer(Offer::video);
    for (int showing = 0; showing < 2; ++showing) {
        reloadMenu();
        const Ref<const SceneObject> medium = awaitPage("VideoContainer");
        EXPECT_TRUE(Music::IsMuted());
        if (showing == 0) {
            hands.Press(*medium);
            // The list keeps growing: the image's link is its first entry.
            session.Until("the store again", [] { return Links::Opened().size() == 2; });
        } else {
            hands.Tap(Key::Escape);
        }
        EXPECT_FALSE(Music::IsMuted());
    }
    // Three campaigns were shown; the fourth request follows the last closing.
    session.Until("the next campaign", [&] { return server->Requests(Route::campaign).size() == 4; });

    EXPECT_EQ(server->Requests(Route::registration).size(), 1u);
    EXPECT_EQ(server->Requests(Route::impression).size(), 3u);
    EXPECT_EQ(server->Requests(Route::click).size(), 2u);
    EXPECT_EQ(server->Requests(Route::video).size(), 1u);
    EXPECT_EQ(game.errors(), 0);
    std::filesystem::remove(options.runtime.servicesFile);
}

}  // namespace
