#pragma once

#include <map>

#include "pilot/installation.h"
#include "pilot/player.h"

namespace Pilot {

/// One play of the game, from the logo on.
struct Flight {
    Installation& game;
    Player& player;
    GameMode mode = GameMode::NORMAL;
    int captures = 0;

    /// Sits out the logo and the advertisements, and answers the age gate if it asks.
    void ReachMenu();
    /// From the menu into the first map.
    void StartRun();
    /// Through the pause window.
    void QuitToMenu();
    /// After Vesk has got the player: takes the extra life, and gets out of the shed if that is where it leads.
    void Recover();
    /// Plays on until it gets to its end without being caught.
    void Persevere(const std::function<void()>& play);
};

void PlayMenuRoute(Flight& flight);
void PlayTutorialRoute(Flight& flight);
void PlayCaughtRoute(Flight& flight);
void PlayHintsRoute(Flight& flight);
void PlayWinRoute(Flight& flight);

/// From the departure for home with the spare keys to the end of the ending's last shot, and back to the menu.
void WatchEnding(Flight& flight);

/// Plays a script (docs/pilot.md).
void RunScript(Flight& flight, const std::filesystem::path& file);

struct SoakReport {
    int lostItems = 0;
    int mapsVisited = 0;
};
SoakReport Soak(Flight& flight, float minutes, std::uint64_t seed);

/// The pilot is stuck unless it holds.
void Expect(bool condition, std::string_view what);

}  // namespace Pilot
