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
    int runsStarted = 0;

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

/// What the win route sets up before the game starts, as an operator would.
void PrepareToWin(Flight& flight);
/// The win route from wherever a run stands: out of any window, the kart or the shed first, and from the menu or the
/// pound with a new run; then the rest of the chain, home with the spare keys, and the ending.
void FinishRun(Flight& flight);
/// Walks up to Vesk until he catches the player.
void SeekCapture(Player& player);

/// From the departure for home with the spare keys to the end of the ending's last shot, and back to the menu.
void WatchEnding(Flight& flight);

/// Plays a script (docs/pilot.md).
void RunScript(Flight& flight, const std::filesystem::path& file);

struct SoakSettings {
    float minutes = 1;
    std::uint64_t seed = 0;
    /// Starts every run in this mode, rather than in one picked at random.
    std::optional<GameMode> mode;
    /// Hands the run to the win route at the end.
    bool thenWin = false;
};

struct SoakReport {
    int lostItems = 0;
    int mapsVisited = 0;
    /// How often it did each kind of mischief.
    std::map<std::string, int> mischief;
    /// Links of the chain that it played between its mischief.
    int linksPlayed = 0;
    /// Where the run stood when the win route took it.
    std::string handedOver;
    /// Runs that the win route had to start afresh, the one it was handed having ended.
    int freshRuns = 0;
    /// Faults of the game that the mischief led to, named.
    std::vector<std::string> faults;
};
/// Fills the report as it goes, so that it holds what was done even when the pilot gets stuck.
void Soak(Flight& flight, const SoakSettings& settings, SoakReport& report);

/// The pilot is stuck unless it holds.
void Expect(bool condition, std::string_view what);

}  // namespace Pilot
