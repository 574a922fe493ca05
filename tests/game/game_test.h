#pragma once

#include "game/game.h"
#include "support/engine_test.h"

namespace Game {

/// The whole game, as shipped, on stepped clocks and in English. A test says what is to differ (settings, services,
/// stand-in maps), and then how far to go: Boot, BootToMenu or StartRun.
class GameTest : public Testing::EngineTest {
protected:
    GameTest();

    /// Starts afresh on the same data folder, with this laid over the services settings.
    void Relaunch(std::string_view services = "");

    /// Replaces every map with bare ground that has the van, Vesk and 4 s cut-scenes; the player starts at the origin,
    /// facing +z. See tests/content/scenes/stand_in.
    void UseStandInMaps();
    /// The same for one map, with these objects (a YAML list) added. Give `controller` false when one of them is the
    /// level controller.
    void StandIn(GameScene map, std::string_view objects = "", bool controller = true);

    /// Up to the logo's first frame.
    void Boot();
    /// Until the menu has faded in, with the age answered.
    void BootToMenu();
    /// From wherever the game is outside a run, until the player can move in that map.
    void StartRun(GameScene map = GameScene::BARRIO, GameMode mode = GameMode::GHOST);
    /// By van, with the cut-scenes skipped, until the player can move there.
    void TravelTo(GameScene map);
    /// By way of the pause window, until the menu has faded in.
    void QuitToMenu();
    /// Until that scene has loaded and faded in.
    [[nodiscard]] bool Reaches(int buildIndex, float limitSeconds = 40);

    /// What a button with this key does.
    static void Send(std::string_view eventKey);
    /// A real click on the widget's middle.
    void Click(const SceneObject& widget);
    /// What the toast line shows; empty when it is hidden.
    static std::string Toast();

    /// Read by StartRun. Unless a test asks for them, there is no tutorial and ghost mode has no interruptions.
    bool withTutorial = false;
    bool withGhostAds = false;

private:
    bool booted_ = false;
};

}  // namespace Game
