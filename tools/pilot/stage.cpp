/*
 * Brings the running game to a chosen scene and takes pictures of it, and draws a plan of the
 * walkable ground. Tour stages the menu first and then visits the wanted maps: StageMap loads one,
 * SkipArrival waits until it has settled, and the shots of windows, viewpoints and cut-scenes
 * follow. The steps work on the game's own singletons, so the menu has to be staged before a map
 * can be. DrawPlan needs a loaded map with the player in it, because its colours depend on what
 * can be reached from where the player stands.
 */
#include "pilot/stage.h"

#include "engine/animation/timeline_player.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh.h"
#include "engine/storage/stored_settings.h"
#include "game/ads/ads_manager.h"
#include "game/ads/extra_life.h"
#include "game/ads/ghost_mode.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play_controller.h"
#include "game/flow/setting_keys.h"
#include "game/flow/start_up.h"
#include "game/flow/transition_manager.h"
#include "game/ui/game_ui_manager.h"
#include "game/ui/messages_manager.h"
#include "game/ui/select_map_window_controller.h"
#include "game/ui/ui_events_manager.h"
#include "game/world/vesk_diary.h"
#include "pilot/hands.h"
#include "pilot/survey.h"

namespace Pilot {
namespace {

// Serves as a condition to poll while scenes change, so it has to answer false, not fail, when
// there is no transition manager yet.
bool FadedIn() {
    return TransitionManager::instance && !TransitionManager::instance->loading && !Time::IsHeld();
}

// The other two overloads end up here. The wait between opening and the shot gives the window time
// to appear, and close runs after the picture so that the next window starts from a clear screen.
void ShotOfWindow(Session& session, std::string_view name, const std::function<void()>& open,
                  const std::function<void()>& close) {
    open();
    session.Wait(0.6f);
    session.Shot(name);
    close();
}

// The name is both the picture's name and the stem of the UI events: "credits" sends
// "credits_clickopen" and then "credits_clickclose". A name without such a pair of events needs
// the overload with callbacks.
void ShotOfWindow(Session& session, const std::string& name) {
    ShotOfWindow(
        session, name, [&] { UIEventsManager::instance->OnClickedUI(name + "_clickopen"); },
        [&] { UIEventsManager::instance->OnClickedUI(name + "_clickclose"); });
}

template <class Controller>
void ShotOfWindow(Session& session, std::string_view name) {
    const Ref<Controller> controller = Controller::instance;
    ShotOfWindow(
        session, name, [&] { controller->ShowWindow(); },
        [&] {
            // The scale is set to 1 whatever it was, so that a window which stopped the time
            // cannot leave the game stopped for the next shot.
            controller->window->SetActive(false);
            Time::SetScale(1);
        });
}

void TourMenu(Session& session) {
    session.Shot("menu");
    for (const char* window : {"playsettings", "menusettings", "languagesettings", "credits", "hints"})
        ShotOfWindow(session, window);
    // This window is opened by a real press on the button and closed with Escape, not by events.
    // Where the scene has no such button the picture is left out.
    if (SceneObject* button = Scenes::FindObject("CalendarButton")) {
        Hands hands(session);
        ShotOfWindow(session, "calendar", [&] { hands.Press(*button); }, [&] { hands.Tap(Key::Escape); });
    }
    ShotOfWindow(session, "age gate", [] { AgePopup::instance->Show(false); }, [] { AgePopup::instance->Hide(); });
}

// Fills the HUD with sample values so that one picture shows many of its parts together. The close
// callback in TourWindowsOfMaps has to undo it, so whatever is added here needs its counterpart
// there.
void ShowBusyHud() {
    GameUIManager& hud = *GameUIManager::instance;
    for (const auto& button : {hud.dropButton, hud.hideButton, hud.shootButton}) button->SetActive(true);
    hud.OnEnableRadar(Localization::Translate("item_rope"));
    hud.OnUpdateRadar(12.5f);
    hud.EnableGhostTimer(true);
    hud.SetTimerValue(1, 5);
    hud.OnUpdateHintsAlert(true);
    MessagesManager::instance->ShowLocalizedMessage("message_needcagekey", MessagesManager::untilHidden);
}

// Needs a loaded map, since the controllers are used without a null check.
void TourWindowsOfMaps(Session& session) {
    ShotOfWindow<GameplayPauseController>(session, "pause");
    ShotOfWindow<SelectMapWindowController>(session, "route map");
    ShotOfWindow<VeskDiaryWindowController>(session, "diary");
    ShotOfWindow<GameOverWindowController>(session, "game over");
    ShotOfWindow<CompleteGameWindowController>(session, "completed");
    ShotOfWindow(session, "hints");
    ShotOfWindow(
        session, "extra life", [] { RI_AdsManager::instance->ShowExtraLifePopup(); },
        [] { RI_AdsManager::instance->extralifeRI->Close(); });
    const Ref<SceneObject> ghostOffer = GhostModeAdsPopup::instance->popup;
    ShotOfWindow(session, "ghost offer", [&] { ghostOffer->SetActive(true); }, [&] { ghostOffer->SetActive(false); });
    ShotOfWindow(session, "busy hud", ShowBusyHud, [] {
        GameUIManager::instance->Initialize();
        GameUIManager::instance->OnDisableRadar();
        GameUIManager::instance->EnableGhostTimer(false);
        MessagesManager::instance->DisableMessage();
    });
}

// Each child of the "Viewpoints" object gives the pose for one picture, named after the scene and
// the child. A scene without that object is passed over.
void TourViewpoints(Session& session) {
    const SceneObject* viewpoints = Scenes::FindObject("Viewpoints", Search::All);
    if (!viewpoints) return;
    for (const SceneObject* viewpoint : viewpoints->children()) {
        ShotFrom(session, Scenes::Current().name + " " + viewpoint->name, viewpoint->transform().position(),
                 viewpoint->transform().rotation());
    }
}

// The interval must be above zero, or the loop over the times would never advance; Tour checks
// this before the call. The game UI is not shown again here, so shots that want it have to come
// earlier.
void TourCutScenes(Session& session, float interval) {
    GameUIManager::instance->HideGameUI();
    for (const Ref<TimelinePlayer>& timeline : Scenes::FindAll<TimelinePlayer>(Search::All)) {
        SceneObject& object = timeline->object();
        // Persistent objects do not belong to this scene, and a timeline without length has no
        // moment to photograph.
        if (object.IsPersistent() || timeline->duration() == 0) continue;
        object.SetActive(true);
        timeline->SetTime(0);
        timeline->Play();
        // With an interval of 2 and a duration of 5 the pictures are taken at 0.1, 2.1 and 4.1,
        // and the first is named with "00.1" so that the names sort by time.
        for (float time = 0.1f; time < timeline->duration(); time += interval) {
            session.Passes([&] { return timeline->time() >= time; }, interval + 1);
            session.Shot(fmt::format("{} {} {:04.1f}", Scenes::Current().name, object.name, time));
        }
        object.SetActive(false);
    }
}

}  // namespace

// The scene index is checked along with the fade, because another scene may already have faded in
// before the menu is loaded.
void StageMenu(Installation& game, Session& session) {
    game.Start();
    StoredSettings::SetInt(SettingKeys::age, 30);
    StoredSettings::SetInt(SettingKeys::tutorialEnabled, 0);
    session.Until("the menu", [] { return Scenes::Current().buildIndex == BuildIndex::menu && FadedIn(); }, 90);
}

void StageMap(Session& session, GameScene map) {
    GameManager& game = *GameManager::instance;
    // The old controller's Ref must have gone null before a new instance counts. Without that test
    // the wait would end at once on the controller of the map being left.
    const auto load = [&](const std::function<void()>& leave) {
        const Ref<GamePlayController> before = GamePlayController::instance;
        leave();
        session.Until(NameOf(map), [&] { return !before && GamePlayController::instance; });
    };
    // A run begins in BARRIO, so for that map the work is done after the first load. For another
    // map the arrival there has to be over before the run can travel on.
    if (!GamePlayController::instance) {
        game.OnChangeSelectedGameMode(GameMode::GHOST);
        load([&] { game.LoadGameScene(0); });
        AdsManager::instance->OnStopGhostModeAds();
        if (map == GameScene::BARRIO) return;
        SkipArrival(session);
    }
    // Set before the load and also cleared for other maps, since SkipArrival reads it to decide
    // whether to wait for the player to be in control.
    game.gameover = map == GameScene::GAMEOVER1;
    load([&] {
        GamePlayController::instance->OnFinalizeGameplay();
        game.OnChangeGameplayScene(GameManager::GetSceneID(map), 0);
    });
}

// The intro is skipped only while the game offers that. With gameover set, the fade alone ends the
// wait, as control is then not required.
void SkipArrival(Session& session) {
    if (Hands::Offered(Action::skip)) GamePlayController::instance->SkipIntro();
    session.Until("the arrival", [] { return FadedIn() && (InControl() || GameManager::instance->gameover); });
}

void ShotFrom(Session& session, std::string_view name, Vec3 position, Quat rotation) {
    SceneObject& tripod = Scenes::Create("Tripod");
    tripod.transform().SetPose(position, rotation);
    Camera& camera = tripod.Add<Camera>();
    camera.depth = 100;
    // The mask is inverted: the camera draws every layer except these two.
    camera.layers = ~LayerMask::Of({"CarryingItem", "Stage"});
    SceneObject& hud = *GameUIManager::instance->gameUIContent;
    // The HUD goes back to the state it was in, so one that was already hidden is not switched on
    // by a picture.
    const bool hudShown = hud.activeSelf();
    hud.SetActive(false);
    session.Shot(name);
    hud.SetActive(hudShown);
    tripod.Destroy();
    session.Step();
}

void Tour(Installation& game, Session& session, const TourSettings& settings) {
    // With no scene given, value_or returns the scene asked about, which equals itself, so every
    // scene is wanted.
    const auto wanted = [&](GameScene scene) { return settings.only.value_or(scene) == scene; };
    StageMenu(game, session);
    GameManager::instance->SetSettingsValue(CheckBoxType::GRAPHICS_QUALITY, settings.quality);
    if (settings.language) {
        // The setting counts languages from one more than the enumerator's value, so 0 is stored
        // as 1.
        GameManager::instance->SetSettingsValue(CheckBoxType::LANGUAGE, static_cast<int>(*settings.language) + 1);
        // Without this pause the fade test could still see the menu from before the switch and end
        // the wait too early.
        session.Wait(3);
        if (wanted(GameScene::MENU)) session.Shot("loading");
        session.Until("the menu", FadedIn);
    }
    if (wanted(GameScene::MENU)) TourMenu(session);

    for (const GameScene map : AllEnumerators<GameScene>()) {
        // The windows of the maps count as part of the menu's tour.
        const bool forWindows = map == GameScene::BARRIO && wanted(GameScene::MENU);
        // With only the menu wanted, BARRIO still gets its start picture and its windows, and then
        // stops at the next test. With only BARRIO wanted, its windows are left out.
        if (map == GameScene::MENU || !(wanted(map) || forWindows)) continue;
        StageMap(session, map);
        SkipArrival(session);
        session.Shot(Scenes::Current().name + " start");
        if (forWindows) TourWindowsOfMaps(session);
        if (!wanted(map)) continue;
        TourViewpoints(session);
        if (settings.cutSceneInterval > 0) TourCutScenes(session, settings.cutSceneInterval);
    }
}

void DrawPlan(const std::filesystem::path& file) {
    constexpr float pixelsPerMetre = 18, gridMetres = 5;
    std::vector<NavMesh::Triangle> triangles = NavMesh::Current()->Triangles();
    const auto middleOf = [](const NavMesh::Triangle& t) {
        return (t.corners[0] + t.corners[1] + t.corners[2]) / 3.0f;
    };
    // A triangle is judged by its middle alone, and FindWay also counts jumps and other crossings,
    // not just walking.
    const auto reachable = [&](const NavMesh::Triangle& t) { return FindWay(Feet(), middleOf(t)).has_value(); };
    // Roofs must not hide the rooms below them.
    std::ranges::sort(triangles, {}, [&](const NavMesh::Triangle& t) { return middleOf(t).y; });
    // Unreachable triangles come first and are painted first, so reachable ground covers them
    // where they overlap. The stable partition keeps the order by height within both groups.
    const auto firstReachable = std::ranges::stable_partition(triangles, std::not_fn(reachable)).begin();

    Extent extent;
    for (const auto& triangle : triangles) {
        for (const Vec3 corner : triangle.corners) extent.Add(corner);
    }
    // Z is negated because image rows grow downwards. Rounding down to the grid puts its lines on
    // whole multiples of 5 m: a least x of -7.2 and a greatest z of 12.3 give the origin (-10,
    // -15).
    const Vec2 origin = glm::floor(Vec2(extent.min.x, -extent.max.z) / gridMetres) * gridMetres;
    const auto project = [&](Vec3 point) { return (Vec2(point.x, -point.z) - origin) * pixelsPerMetre; };
    const IVec2 size = IVec2(project({extent.max.x, 0, extent.min.z})) + 2;
    Image plan(size.x, size.y, Color::black);

    for (auto triangle = triangles.begin(); triangle != triangles.end(); ++triangle) {
        const float height = middleOf(*triangle).y;
        // Unreachable surfaces above 2 m are left out, while reachable ones are drawn at any
        // height.
        if (triangle < firstReachable && height > 2) continue;
        const Vec3 colour = triangle < firstReachable ? Vec3(0.6f, 0.15f, 0.15f)
                            : triangle->crawl         ? Vec3(0.9f, 0.8f, 0.1f)
                                                      : Vec3(0.2f, 0.6f, 0.25f + height / 5);
        const Vec2 a = project(triangle->corners[0]), b = project(triangle->corners[1]),
                   c = project(triangle->corners[2]);
        // The inverse turns a pixel into its weights for the three corners. Inside the triangle
        // none is negative; the small tolerance keeps gaps from showing along shared edges.
        const Mat3 toWeights = glm::inverse(Mat3(Vec3(a, 1), Vec3(b, 1), Vec3(c, 1)));
        const IVec2 from = glm::min(a, glm::min(b, c)), to = glm::max(a, glm::max(b, c));
        for (int y = from.y; y <= to.y; ++y) {
            for (int x = from.x; x <= to.x; ++x) {
                if (glm::all(glm::greaterThan(toWeights * Vec3(x, y, 1), Vec3(-1e-3f))))
                    plan.at(x, y) = ToPixel({colour, 1});
            }
        }
    }
    constexpr int gridPixels = gridMetres * pixelsPerMetre;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            // Lines fall every 5 × 18 = 90 pixels, and painting only one pixel in four along them
            // leaves the plan visible beneath.
            if ((x % gridPixels == 0 || y % gridPixels == 0) && (x + y) % 4 == 0) plan.at(x, y) = Pixel(255);
        }
    }
    fmt::print("The plan's top left corner is x {}, z {}; its grid is {} m.\n", origin.x, -origin.y, gridMetres);
    if (!plan.SavePng(file)) throw Stuck("cannot write " + file.string());
}

}  // namespace Pilot
