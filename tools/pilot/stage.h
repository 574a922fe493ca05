#pragma once

#include <optional>

#include "engine/localization/localization.h"
#include "pilot/installation.h"
#include "pilot/session.h"

/// For looking and measuring, not for playing: these load scenes and place the camera directly.
namespace Pilot {

/// Starts the game and waits for the menu, with the age answered and the tutorial off.
void StageMenu(Installation& game, Session& session);
/// Starts a run in ghost mode if none is under way, and goes to the map. Returns in its first frame.
void StageMap(Session& session, GameScene map);
void SkipArrival(Session& session);

struct TourSettings {
    std::optional<Language> language;
    int quality = 2;
    /// Only this scene.
    std::optional<GameScene> only;
    /// Also each cut-scene, a picture every so many seconds.
    float cutSceneInterval = 0;
};
void Tour(Installation& game, Session& session, const TourSettings& settings);

/// Photographs the loaded scene from one place.
void ShotFrom(Session& session, std::string_view name, Vec3 position, Quat rotation);
/// The navigation mesh from above, north up: green where the player can walk to, yellow to crawl, red elsewhere.
void DrawPlan(const std::filesystem::path& file);

/// The measurements as JSON members.
std::string Bench(Installation& game, Session& session, int travels);
/// Frames presented to a second in the menu and along each map's path of `Bench`, at the game's own pace.
std::string BenchWindow(Installation& game, Session& session);

}  // namespace Pilot
