/*
 * Drives the cross-promotion client through whole runs of the game and checks what each leaves in
 * the server's request lists, the log, the cache folder and on the screen. A typical test picks an
 * offer, a fault or a reply, launches, raises the advertising event that starts registration and
 * loading, and then steps the game until a condition holds. The server and the log live as long as
 * the fixture, so tests that launch more than once measure requests from a remembered size and
 * wait for a growing number of log lines. Faults and replies are set before the step that is to
 * meet them.
 */
#include "crosspromo/campaign_tools.h"
#include "engine/audio/music.h"
#include "engine/device/device.h"
#include "engine/input/screen.h"
#include "engine/storage/stored_settings.h"
#include "framework/utils/identifier.h"
#include "promo_test.h"
#include "support/loopback_server.h"

namespace Testing {
namespace {

namespace fs = std::filesystem;

class CampaignTest : public PromoTest {
protected:
    // The cache names a file by the MD5 of its whole address. That address holds the server's
    // port, so the name is worked out from the running server and cannot be written down as a
    // constant.
    fs::path CachedTrailer() const {
        const std::string hash = Zavrolen::Utils::Encrypting::MD5Hex(server.Url("/media/trailer.mp4"));
        return dataDir() / "CrosspromoVideos" / ("video_" + hash + ".mp4");
    }

    // Counts scene roots only. One container while a video is loaded and none after a failed load
    // show that repeated loads do not pile containers up.
    static auto VideoContainers() {
        return std::ranges::count(Scenes::Roots(), "CrosspromoVideoContainer", &SceneObject::name);
    }
};

TEST_F(CampaignTest, WithoutAServerItFailsAtOnceAndWithoutAnError) {
    // The false leaves serverUrl empty. The referrer's token gives the client a second reason to
    // send something, and that too has to end without a try.
    Launch("installReferrer: {referrer: 'tracking_token=t'}", false);
    manager().DeepLinkManager();
    advertising.OnInitializeAds(true);
    manager().ShowInterstitial("LAUNCH");
    EXPECT_THAT(messages, ElementsAre("Error al registrar el jugador.", HasSubstr("No hay campaña válida"),
                                      "No se encontró ninguna campaña nueva."));
    // Six seconds outlast both waits of a repeated request, 1.5 + 3 = 4.5, so a request that had
    // been tried at all would show in the log by now.
    RunFor(6);
    EXPECT_EQ(CountLogged("Intento"), 0);
    EXPECT_FALSE(Showing());
    EXPECT_TRUE(manager().GotZavID());
}

TEST_F(CampaignTest, AnImageIsFetchedShownClickedAndFetchedAgain) {
    // The space in the id tells the two encodings apart: the registration's JSON carries it as it
    // is, while the click's form has ad%207.
    Launch("advertisingId: {id: ad 7}");
    std::string tracked;
    ITrackingService& tracking = manager().TrackingService();
    tracking.OnImpressionTracked.Subscribe(this,
                                           [&](auto& campaign, auto& where) { tracked += campaign.id + "@" + where; });
    tracking.OnImpressionClicked.Subscribe(
        this, [&](auto&, auto& token, auto& where) { tracked += " " + token + "@" + where; });
    // The failure event has to start the load just as the success event does, since the client's
    // own campaigns do not depend on the ads.
    advertising.OnInitializeAds(false);
    ASSERT_TRUE(UntilReady());
    EXPECT_FALSE(Showing());

    // The second call comes while the poster is up. It must neither count as another impression
    // nor change the placement, so LAUNCH is what the impression and the click both report below.
    manager().ShowInterstitial("LAUNCH");
    // As the menu does after a return from a map.
    manager().ShowInterstitial("BACK_TO_MENU");
    // Waiting for the impression before pressing fixes the order in which the two handlers append
    // to `tracked`.
    ASSERT_TRUE(RunUntil([&] { return !tracked.empty(); }));
    Press("ImageContainer/Medium");
    EXPECT_FALSE(Showing());
    ASSERT_TRUE(RunUntil([] { return !Links::Opened().empty(); }));
    // Closing the poster starts the next load. That is why the campaign and the image are each
    // fetched twice below, while the one registration serves both loads.
    ASSERT_TRUE(UntilReady());

    EXPECT_THAT(Links::Opened(), ElementsAre(server.Url("/store")));
    EXPECT_EQ(tracked, "poster@LAUNCH click-1@LAUNCH");
    EXPECT_EQ(StoredSettings::GetString("last_tracking_token"), "click-1");
    const std::string version = Application::Version();
    EXPECT_THAT(Sent(Route::registration),
                ElementsAre(R"(POST /api/v2/register application/json {"device_id":"dev1","ad_id":"ad 7",)"
                            R"("platform":"android","game_identifier":"hollowpine","game_version":")" +
                            version + R"(","sdk_version":"0.5"})"));
    const std::string fetch = "GET /api/v3/campaign/hollowpine?game_version=" + version + " bearer";
    EXPECT_THAT(Sent(Route::campaign), ElementsAre(fetch, fetch));
    EXPECT_THAT(Sent(Route::image), Contains("GET /media/poster.png bearer").Times(2));
    EXPECT_THAT(Sent(Route::impression),
                ElementsAre("POST /api/v2/track/impression bearer form campaign_id=poster&placement=LAUNCH"));
    EXPECT_THAT(Sent(Route::click), ElementsAre("POST /api/v2/track/click bearer form "
                                                "campaign_id=poster&device_id=dev1&ad_id=ad%207&placement=LAUNCH"));
}

TEST_F(CampaignTest, AVideoMutesTheMusicStaysAtItsEndAndComesFromTheCacheNextTime) {
    server.SetOffer(Offer::video);
    LaunchAndLoad();
    // Three loads take place here: the first, and one after each closing. Only the first may reach
    // the server for the video, so a single HEAD and a single GET are expected after the loop.
    for (const int showing : {1, 2}) {
        manager().ShowInterstitial("LAUNCH");
        EXPECT_TRUE(Music::IsMuted());
        // The line from the first showing is still in the log at the second, so the number of the
        // showing is also the number of lines to wait for.
        ASSERT_TRUE(UntilLogged("Video finished", showing));
        EXPECT_TRUE(Showing());
        Press("VideoContainer/CloseButton");
        EXPECT_FALSE(Showing() || Music::IsMuted());
        ASSERT_TRUE(UntilReady());
        EXPECT_EQ(VideoContainers(), 1);
    }
    EXPECT_THAT(Sent(Route::probe), ElementsAre("HEAD /media/trailer.mp4 bearer"));
    EXPECT_THAT(Sent(Route::video), ElementsAre("GET /media/trailer.mp4 bearer"));
    EXPECT_THAT(Sent(Route::click), IsEmpty());
    EXPECT_TRUE(fs::exists(CachedTrailer()));
}

TEST_F(CampaignTest, TheCacheKeepsTheFiveNewestAndReplacesWhatIsNoVideo) {
    const fs::path folder = CachedTrailer().parent_path();
    fs::create_directories(folder);
    for (const char* name :
         {"notes.txt", "video_1.mp4", "video_2.mp4", "video_3.mp4", "video_4.mp4", "video_5.mp4", "video_6.mp4"}) {
        Files::Replace(folder / name, "old");
        // The seventh character serves as the age in hours: '1' is 49 and '6' is 54, which makes
        // video_6 the oldest video. In notes.txt it is 't', 116, so the text file is older than
        // them all and would go first if the bound counted it.
        fs::last_write_time(folder / name, fs::file_time_type::clock::now() - std::chrono::hours(name[6]));
    }
    // The right name and a plausible size are not enough for a hit. In an MP4 the letters ftyp
    // follow a four-byte length, and here they stand at the very start, so the client has to
    // download the trailer over this file.
    Files::Replace(CachedTrailer(), "ftyp" + std::string(20000, 'x'));
    server.SetOffer(Offer::video);
    LaunchAndLoad();
    EXPECT_EQ(Sent(Route::video).size(), 1u);
    EXPECT_FALSE(fs::exists(folder / "video_6.mp4"));
    // Seven are left: notes.txt, video_1 to video_5, and the trailer that was fetched now. The new
    // video comes on top of the five that are kept.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 7);
}

TEST_F(CampaignTest, DownloadsThatKilledRunsLeftAreClearedAtStartAndCountInTheBound) {
    const fs::path folder = CachedTrailer().parent_path();
    fs::create_directories(folder);
    const auto place = [&](const std::string& name, std::chrono::minutes age) {
        Files::Replace(folder / name, std::string(2000, 'x'));
        fs::last_write_time(folder / name, fs::file_time_type::clock::now() - age);
    };
    using std::chrono::minutes;
    // The ages lie on both sides of the limit for a leftover: three minutes without a write is old
    // enough to be cleared at start, one minute is not.
    place("video_a.mp4.0x5581c2e0.part", minutes(180));
    place("video_b.mp4.0x5581d410.part", minutes(3));
    // Another copy of the game may be downloading into this one.
    place("video_c.mp4.0x7f10a3c0.part", minutes(1));
    // These five are newer than the remaining part file. Once part files count in the bound, that
    // file is the sixth newest and has to go when the next video is loaded, leaving the five and
    // the trailer, six in all.
    for (const char* name : {"video_1.mp4", "video_2.mp4", "video_3.mp4", "video_4.mp4", "video_5.mp4"}) {
        place(name, minutes(0));
    }
    Launch();
    EXPECT_FALSE(fs::exists(folder / "video_a.mp4.0x5581c2e0.part"));
    EXPECT_FALSE(fs::exists(folder / "video_b.mp4.0x5581d410.part"));
    EXPECT_TRUE(fs::exists(folder / "video_c.mp4.0x7f10a3c0.part"));

    server.SetOffer(Offer::video);
    advertising.OnInitializeAds(true);
    ASSERT_TRUE(UntilReady());
    EXPECT_FALSE(fs::exists(folder / "video_c.mp4.0x7f10a3c0.part"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 6);
}

TEST_F(CampaignTest, ARequestIsRepeatedUnchangedAfterOneAndAHalfAndThreeSeconds) {
    server.SetFault(Route::registration, Fault::error);
    Launch();
    advertising.OnInitializeAds(true);
    int sent = 1;
    // First round: one request is out, 1.45 s pass and there is still one, then at 1.55 s the
    // second is due. The second round does the same around 3 s for the third request.
    for (const float wait : {1.5f, 3.0f}) {
        ASSERT_TRUE(UntilLogged(fmt::format("Intento {} fallido. Reintentando en {} segundos...", sent, wait)));
        RunFor(wait - 0.05f);
        EXPECT_EQ(std::ssize(Sent(Route::registration)), sent++);
        // With the game clock stopped just after the wait, only a request that is already due can still come.
        RunFor(0.1f);
        Time::SetScale(0);
        ASSERT_TRUE(RunUntil([&] { return std::ssize(Sent(Route::registration)) == sent; }));
        // The failure is awaited with the clock still stopped. The next wait therefore starts at a
        // known game time, and the time the reply takes on the way does not eat into the 0.05 s of
        // tolerance.
        ASSERT_TRUE(UntilLogged(sent == 2 ? "Intento 2" : "Error al registrar el jugador: HTTP 500"));
        Time::SetScale(1);
    }
    // Long enough for a fourth request to show itself, whether the waits went on doubling to 6 s
    // or stayed at 3 s.
    RunFor(20);
    EXPECT_THAT(Sent(Route::registration),
                testing::AllOf(testing::SizeIs(3), testing::Each(Sent(Route::registration)[0])));
    EXPECT_THAT(Sent(Route::registration)[0], HasSubstr(R"("ad_id":null)"));
    // The repeats are logged, but only giving up counts as an error.
    EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(CampaignTest, AVideoIsTriedThriceASecondApart) {
    server.SetOffer(Offer::video);
    server.SetFault(Route::video, Fault::error);
    Launch();
    advertising.OnInitializeAds(true);
    // Gaps counts requests from its call onwards, so it has to run before the first video request.
    // The registration and the campaign fetch still lie ahead of that one. The waits are even,
    // unlike the growing ones of a registration.
    EXPECT_THAT(Gaps(Route::video, 3), ElementsAre(testing::DoubleNear(1, 0.1), testing::DoubleNear(1, 0.1)));
    ASSERT_TRUE(UntilLogged("Fallo en la descarga del video"));
    TakeErrors();
}

TEST_F(CampaignTest, EveryFaultOfALoadEndsHarmlesslyAndTheNextLoadWorks) {
    using enum Fault;
    // `sends` is how many requests the route sees before the load gives up. A dropped registration
    // is sent three times, but one answered with something unreadable is not repeated. A video is
    // tried again when it fails or comes empty, and not when it arrives damaged.
    const struct {
        Route route;
        std::size_t sends;
        std::vector<Fault> faults;
    } cases[] = {
        {Route::registration, 3, {drop}},
        {Route::registration, 1, {empty, malformed, wrongTypes}},
        {Route::campaign, 1, {error, drop, stall, empty, malformed, wrongTypes, fileAddress}},
        {Route::image, 1, {error, drop, stall, empty, damaged}},
        {Route::probe, 1, {error}},
        {Route::video, 3, {error, drop, empty}},
        {Route::video, 1, {damaged}},
    };
    for (const auto& [route, sends, faults] : cases) {
        for (const Fault fault : faults) {
            SCOPED_TRACE(NameOf(route) + " " + NameOf(fault));
            // The address stays the same through all the cases, so a trailer kept from an earlier
            // one would be a cache hit and the faulty route would not be asked.
            fs::remove(CachedTrailer());
            server.SetOffer(route == Route::probe || route == Route::video ? Offer::video : Offer::image);
            server.SetFault(route, fault);
            // Launch writes this into the settings file, so it has to be set first. The short
            // value keeps the stall case from waiting the full 15 seconds.
            stallSeconds = fault == stall ? 1.5f : 15;
            const std::size_t before = Sent(route).size();
            Launch();
            advertising.OnInitializeAds(true);
            // Launch empties `messages`, so the first entry marks the end of this load and not of
            // the case before.
            ASSERT_TRUE(RunUntil([&] { return !messages.empty(); }));
            Step();
            EXPECT_EQ(Sent(route).size() - before, sends);
            EXPECT_FALSE(manager().InterstitialService().InterstitialReady());
            EXPECT_FALSE(fs::exists(CachedTrailer()));
            EXPECT_EQ(VideoContainers(), 0);
            EXPECT_THAT(TakeErrors(), testing::AllOf(testing::Not(IsEmpty()), testing::Each(testing::StartsWith("["))));

            server.ClearFaults();
            // After a failed registration the advertising event is raised again to register anew.
            // After the other faults a show with nothing loaded is enough to start the next load.
            route == Route::registration ? advertising.OnInitializeAds(true) : manager().ShowInterstitial("LAUNCH");
            ASSERT_TRUE(UntilReady());
        }
    }
}

TEST_F(CampaignTest, ATrickleGivesWayWithinItsDeadlineAndTheNextLoadBringsTheCampaign) {
    // Four bytes a second are never still for a whole stall, and are far below what any reply must keep to.
    stallSeconds = 1.5f;
    for (const Route route : {Route::campaign, Route::image, Route::video}) {
        SCOPED_TRACE(NameOf(route));
        fs::remove(CachedTrailer());
        server.SetOffer(route == Route::video ? Offer::video : Offer::image);
        // The 1 limits the fault to a single request, so the one that follows gets a whole reply
        // and can complete the load.
        server.SetFault(route, Fault::trickle, 1);
        const std::size_t before = Sent(route).size();
        Launch();
        advertising.OnInitializeAds(true);
        ASSERT_TRUE(RunUntil([&] { return Sent(route).size() > before; }));
        // As the menu does on every entry.
        manager().ShowInterstitial("LAUNCH");

        const double began = Time::RealNow();
        ASSERT_TRUE(UntilLogged("The connection trickled"));
        // With 1.5 s set as the stall time, the slow reply has to be given up in less than 3 s of
        // real time, although its bytes keep coming.
        EXPECT_LT(Time::RealNow() - began, 2 * stallSeconds);
        ASSERT_TRUE(UntilReady());
        // The one that trickled and the one that succeeded. The show in the middle of the load
        // must not add a third.
        EXPECT_EQ(Sent(route).size() - before, 2u);
        TakeErrors();
    }
}

TEST_F(CampaignTest, AClickOpensOnlyWhatIsSafeAndFallsBackOnTheCampaignsAddress) {
    const std::string fallback = server.Url("/store?from=redirect");
    // A store_url that is missing or is no string leads to the campaign's own address. One that is
    // there but is refused, such as file:, mailto: or an address with a space in it, opens
    // nothing, and neither does a reply that is cut short or empty.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {R"({"store_url": "market://details?id=x"})", {"market://details?id=x"}},
        {R"({"store_url": ["https://example.invalid"]})", {fallback}},
        {R"({"tracking_token": "custom"})", {fallback}},
        {R"({"store_url": "file:///etc/passwd"})", {}},
        {R"({"store_url": "mailto:someone@example.invalid"})", {}},
        {R"({"store_url": "https://example.invalid/a ;touch b"})", {}},
        {R"({"store_url": "https://exa)", {}},
        {"", {}},
    };
    int answered = 0;
    for (const auto& [reply, opened] : cases) {
        server.SetReply(Route::click, reply);
        LaunchAndLoad();
        manager().ShowInterstitial("LAUNCH");
        Press("ImageContainer/Medium");
        ASSERT_TRUE(UntilLogged("Response: ", ++answered));
        EXPECT_EQ(Links::Opened(), opened) << reply;
        // Only a store's address is worth keeping the token for.
        EXPECT_EQ(StoredSettings::GetString("last_tracking_token"), "") << reply;
    }

    // There is no new launch here. The last case opened nothing, so the list is still empty and
    // the wait below ends with this click's address. A click that the server fails to answer
    // properly still takes the player to the fallback.
    server.SetFault(Route::click, Fault::error);
    ASSERT_TRUE(UntilReady());
    manager().ShowInterstitial("LAUNCH");
    Press("ImageContainer/Medium");
    ASSERT_TRUE(RunUntil([] { return !Links::Opened().empty(); }));
    EXPECT_THAT(Links::Opened(), ElementsAre(fallback));
    EXPECT_THAT(TakeErrors(), ElementsAre("Error tracking click: HTTP 500"));
}

TEST_F(CampaignTest, WhatComesFromOutsideIsLoggedOnOneLineWithItsControlsEscaped) {
    using namespace std::string_literals;
    // In this raw string the escapes are plain text. They turn into a line feed, an escape
    // character and a zero only when the client parses the JSON, so the check covers decoded
    // values and not just received bytes.
    const std::string forged = R"(\u000aerror: forged\u001b[2J\u0000)";
    server.SetReply(Route::campaign,
                    fmt::format(R"({{"campaign": {{"id": "a", "media_type": "image{0}", "image_url": "{1}"}}}})",
                                forged, server.Url("/media/poster.png")));
    // Here the control characters are in the reply itself. The s suffix gives the string its full
    // length; as a plain literal it would end before the zero.
    server.SetReply(Route::click, "{}\r\nerror: forged\x1b[2J\0"s);
    server.SetReply(Route::verify, fmt::format(R"({{"success": false, "message": "no{}"}})", forged));
    LaunchAndLoad();
    manager().DeepLinkManager();
    Links::ActivateDeepLink("game://open?tracking_token=t%0Aerror:%20forged%1B%5B2J%00");
    manager().ShowInterstitial("LAUNCH");
    Press("ImageContainer/Medium");
    ASSERT_TRUE(UntilLogged("Verificación falló"));
    ASSERT_TRUE(UntilLogged("Response: "));

    for (const std::string& line : LogLines()) {
        // The parameter is unsigned because the bytes of accented letters are above 0x7f. As
        // signed values they would be negative and count as controls.
        EXPECT_TRUE(std::ranges::none_of(line, [](unsigned char c) { return c < ' ' || c == 0x7f; })) << line;
    }
    for (const char* quoted :
         {"Media type recibido: image\\nerror: forged\\x1B[2J\\x00", "Response: {}\\r\\nerror: forged\\x1B[2J\\x00",
          "Tracking token encontrado en deep link: t\\nerror: forged\\x1B[2J\\x00",
          "Verificación falló: no\\nerror: forged\\x1B[2J\\x00"}) {
        EXPECT_GE(CountLogged(quoted), 1) << quoted;
    }
    TakeErrors();
}

TEST_F(CampaignTest, TheTokenIsNeitherLoggedWhenEchoedNorCarriedToAnotherHost) {
    LoopbackServer media, elsewhere;
    // The redirect goes to another port under the name localhost, so the second request has a
    // different host from the one in the campaign's address.
    media.On("/poster",
             {.status = 302, .headers = {{"Location", fmt::format("http://localhost:{}/x", elsewhere.port())}}});
    // The token is placed in the image address so that a log line quoting that address would
    // contain it. The fixture's destructor checks that it was not logged.
    server.SetReply(Route::campaign, fmt::format(R"({{"campaign": {{"id": "a", "image_url": "{}?key={}"}}}})",
                                                 media.Url("/poster"), PromoServer::bearerToken));
    Launch();
    advertising.OnInitializeAds(true);
    ASSERT_TRUE(UntilLogged("Falló la pre-carga"));
    EXPECT_NE(media.Requests().at(0).Header("authorization"), "");
    EXPECT_EQ(elsewhere.Requests().at(0).Header("authorization"), "");
    TakeErrors();
}

TEST_F(CampaignTest, WithoutATokenTheFetchGoesAfterTheRegistrationWithNoCredential) {
    // Sent appends whatever Authorization header a request has, so equality with this bare line
    // also proves that there was none.
    const std::string fetch = "GET /api/v3/campaign/hollowpine?game_version=" + Application::Version();
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "no token");
        const std::size_t before = Sent(Route::campaign).size();
        server.ClearFaults();
        refused ? server.SetFault(Route::registration, Fault::error)
                : server.SetReply(Route::registration, R"({"player_id": "p", "token": ""})");
        Launch();
        advertising.OnInitializeAds(true);
        // A refused registration ends the load before the campaign is asked for, and only the show
        // starts the fetch. With an empty token in an accepted reply the fetch follows by itself.
        if (refused) {
            ASSERT_TRUE(RunUntil([&] { return !messages.empty(); }));
            EXPECT_EQ(Sent(Route::campaign).size(), before);
            manager().ShowInterstitial("LAUNCH");
        }
        ASSERT_TRUE(RunUntil([&] { return Sent(Route::campaign).size() > before; }));
        EXPECT_EQ(Sent(Route::campaign).back(), fetch);
    }
    TakeErrors();
}

TEST_F(CampaignTest, OverlappingLoadsShareOneDownloadAndNoneTouchesWhatIsOnScreen) {
    server.SetOffer(Offer::video);
    Launch();
    advertising.OnInitializeAds(true);
    ASSERT_TRUE(RunUntil([] {
        if (manager().InterstitialService().InterstitialReady()) return true;
        manager().LoadInterstitial();  // The first of these are refused: the registration has not ended.
        return false;
    }));
    EXPECT_THAT(TakeErrors(), testing::Each(HasSubstr("401")));
    EXPECT_EQ(Sent(Route::video).size(), 1u);

    // The video is ready when the offer changes. The two loads asked for around the show must
    // leave it playing to its end, and the new image may appear only after it is closed.
    server.SetOffer(Offer::image);
    manager().LoadInterstitial();
    manager().ShowInterstitial("LAUNCH");
    advertising.OnInitializeAds(true);
    ASSERT_TRUE(UntilLogged("Video finished"));
    EXPECT_TRUE(Named("VideoContainer").active());

    Ui::PressShortcut(Key::Escape);
    Step(gestureFrames);
    EXPECT_FALSE(Showing() || Music::IsMuted());
    ASSERT_TRUE(UntilReady());
    manager().ShowInterstitial("LAUNCH");
    EXPECT_TRUE(Named("ImageContainer").active());
}

TEST_F(CampaignTest, TheMediumKeepsItsShapeInsideTheMarginAndTheCornersFitAFinger) {
    LaunchAndLoad();
    Screen::SetSize({1280, 960});
    manager().ShowInterstitial("LAUNCH");
    // A 4:3 screen is limited by its width: 1280 less 30 on each side is 1220, and 1220 * 9 / 16
    // gives a height of about 686, well inside the screen.
    const Rect medium = Ui::ScreenRect(Named("ImageContainer/Medium"));
    EXPECT_NEAR(medium.min.x, 30, 0.5f);
    EXPECT_NEAR(medium.size().x / medium.size().y, 16 / 9.0f, 0.01f);
    const Rect close = Ui::ScreenRect(Named("ImageContainer/CloseButton"));
    EXPECT_NEAR(glm::distance(close.max, Vec2(1250, 930)), 0, 0.5f);
    // Two units beyond the drawn corner still have to close the interstitial, because the area
    // that takes the press is larger than the picture.
    PushClick(close.max + 2.0f);
    Step(gestureFrames);
    EXPECT_FALSE(Showing());
}

TEST_F(CampaignTest, TheImageServiceRetriesAndThenRemembers) {
    LaunchAndLoad();
    server.SetFault(Route::image, Fault::error, 4);
    NetworkRequestHandler handler;
    ImageService images(handler);
    std::vector<Sprite> sprites;
    for (const std::size_t wanted : {1u, 2u}) {
        RoutineRunner::StartRoutineStatic(images.GetCachedImage(
            server.Url("/media/poster.png"), [&](Sprite sprite) { sprites.push_back(sprite); }, [](auto&) {}));
        ASSERT_TRUE(RunUntil([&] { return sprites.size() == wanted; }));
    }
    EXPECT_EQ(sprites[0], sprites[1]);
    // One request comes from the load at the start. The first call here needs five, four that fail
    // and one that succeeds, and the second call sends none and gets the same sprite.
    EXPECT_EQ(Sent(Route::image).size(), 1u + 5);
    EXPECT_EQ(TakeErrors().size(), 2u);
}

TEST_F(CampaignTest, TheOverlayKeepsTheLatestMessagesAndTheMonitorReportsChanges) {
    Launch({}, false);
    const auto& overlay = Spawn("CampaignDebugUI: {}").Require<CampaignDebugUI>();
    for (int i = 0; i < 60; ++i) manager().ShowInterstitial();
    EXPECT_EQ(overlay.playerLogs.size(), 60u);
    // Sixty equal calls would add a multiple of sixty, so exactly 100 shows the list cut to its
    // bound.
    EXPECT_EQ(overlay.errorLogs.size(), 100u);

    // Set before the monitor exists, so that it starts out offline. The single `true` below then
    // means one report for one change, and none for the state it began with.
    Device::OverrideReachability(false);
    std::vector<bool> changes;
    Spawn("NetworkConnectivityMonitor: {}");
    NetworkConnectivityMonitor::Instance->OnConnectivityChanged.Subscribe(this,
                                                                          [&](bool up) { changes.push_back(up); });
    Device::OverrideReachability(true);
    RunFor(3);
    EXPECT_THAT(changes, ElementsAre(true));
}

TEST_F(CampaignTest, ASecondServerRefusesThePortOfTheFirst) {
    const std::string url = server.Url();
    // The search runs from the end because the scheme has a colon of its own.
    const int port = std::stoi(url.substr(url.rfind(':') + 1));
    EXPECT_THROW(PromoServer{port}, std::runtime_error);
}

}  // namespace
}  // namespace Testing
