/*
 * Plays a text script against the running game, one command to a line. RunScript strips each line,
 * finds its command in the table that CommandsFor builds, and hands the rest of the line over as
 * one string, which the small parsers here turn into enumerators, numbers, places or claims.
 * Whatever goes wrong on the way is an exception, and RunScript stops at the first one and
 * rethrows it with the place in the script.
 */
#include <fstream>
#include <sstream>

#include "engine/ui/ui.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/player/player_controller.h"
#include "pilot/chain.h"
#include "pilot/routes.h"

namespace Pilot {
namespace {

SceneObject& ObjectNamed(const std::string& path) {
    if (SceneObject* found = Scenes::FindObject(path)) return *found;
    throw Stuck("there is no active object '" + path + "'");
}

template <NamedEnum E>
E Enumerator(const std::string& name) {
    return Read<E>(Data().WithText(name));
}

float Number(const std::string& text) {
    return Read<float>(Data().WithText(text));
}

/// Three numbers, or an object.
Vec3 Place(const std::string& text) {
    // Three numbers win over a name: "1 0 -2.5" is a point, while "Fountain" fails at the first
    // number and is looked up as an object.
    std::istringstream numbers(text);
    Vec3 point{0};
    return numbers >> point.x >> point.y >> point.z ? point : MiddleOf(ObjectNamed(text));
}

// Splits off the first word and drops the blanks after it, so "active  Red Door" gives "active"
// and "Red Door". With a single word the rest is empty.
std::pair<std::string, std::string> SplitWord(const std::string& text) {
    std::istringstream words(text);
    std::string first, rest;
    std::getline(words >> first >> std::ws, rest);
    return {first, rest};
}

bool Holds(const std::string& claim) {
    const auto [kind, name] = SplitWord(claim);
    // Calls itself on the rest, so "not carrying X" negates the whole claim after the first word.
    if (kind == "not") return !Holds(name);
    if (kind == "scene") return Scenes::Current().name == name;
    if (kind == "active") return Scenes::FindObject(name) != nullptr;
    if (kind == "carrying") return PlayerCarries(Enumerator<PuzleItemName>(name));
    if (kind == "completed") return Completed(Enumerator<PuzleName>(name));
    if (kind == "offered") return Hands::Offered(Enumerator<Action>(name));
    throw Stuck("expected not, scene, active, carrying, completed or offered, found '" + kind + "'");
}

void Print(const std::string& path) {
    if (!path.empty()) {
        const SceneObject& object = ObjectNamed(path);
        return fmt::print("{} at {} turned {}\n", object.Path(), object.transform().position(),
                          object.transform().euler());
    }
    fmt::print("in {}\n", Whereabouts());
    if (const Ref<VeskBehaviour> vesk = VeskBehaviour::instance; vesk && vesk->object().active()) {
        fmt::print("Vesk at {} is {}\n", vesk->transform().position(), NameOf(vesk->state));
    }
    if (const std::string toast = Toast(); !toast.empty()) fmt::print("toast: {}\n", toast);
}

// "V" alone is a tap; "V 1.5" keeps the key down for 1.5 s of frames, then lets it go and steps
// one more frame before the next command.
void HoldKey(Player& player, const std::string& arguments) {
    const auto [name, seconds] = SplitWord(arguments);
    const Key key = Enumerator<Key>(name);
    if (seconds.empty()) return player.hands.Tap(key);
    Input::Push(Raw::KeyChange{key, true});
    player.session.Wait(Number(seconds));
    Input::Push(Raw::KeyChange{key, false});
    player.session.Step();
}

using Commands = std::vector<std::pair<std::string, std::function<void(const std::string&)>>>;

// The functions keep references into the flight, so the list must not outlive it.
Commands CommandsFor(Flight& flight) {
    Player& player = flight.player;
    using Text = const std::string&;
    return {
        {"wait", [&](Text seconds) { player.session.Wait(Number(seconds)); }},
        {"tap",
         [&](Text name) {
             // The name is tried as a button first, and only then as an object's path.
             Hands::FindButton(name) ? player.hands.Press(name) : player.hands.Press(ObjectNamed(name));
         }},
        {"key", [&](Text arguments) { HoldKey(player, arguments); }},
        {"do", [&](Text action) { player.hands.Do(Enumerator<Action>(action)); }},
        {"walk to",
         [&](Text place) { player.WalkTo(NavMesh::Current()->NearestPoint(Place(place)).value_or(Place(place))); }},
        {"look at", [&](Text place) { player.LookAt(Place(place)); }},
        {"use", [&](Text name) { player.Use(ObjectNamed(name).Require<InteractableItem>()); }},
        {"take", [&](Text item) { player.Fetch(Enumerator<PuzleItemName>(item)); }},
        {"travel", [&](Text map) { player.Travel(Enumerator<GameScene>(map)); }},
        {"menu", [&](Text) { flight.ReachMenu(); }},
        {"start", [&](Text mode) { flight.mode = Enumerator<GameMode>(mode), flight.StartRun(); }},
        {"tutorial", [&](Text) { PlayLinks(player, HomeLinks()); }},
        {"expect", [&](Text claim) { player.session.Until(claim, [&] { return Holds(claim); }); }},
        {"print", Print},
        {"shot", [&](Text name) { player.session.Shot(name); }},
    };
}

}  // namespace

void RunScript(Flight& flight, const std::filesystem::path& file) {
    const Commands commands = CommandsFor(flight);
    flight.game.Start();
    std::ifstream script(file);
    int number = 0;
    for (std::string line; std::getline(script, line);) {
        // Counts blank and comment lines too, so that the number in an error is the line's place
        // in the file.
        ++number;
        line = line.substr(0, line.find('#'));
        // On a line of nothing but blanks the search gives npos, and npos + 1 wraps to 0, so the
        // whole line goes.
        line.erase(line.find_last_not_of(" \t\r") + 1);
        line.erase(0, line.find_first_not_of(" \t"));
        if (line.empty()) continue;
        try {
            // The added spaces make only whole words match: "menu" is found without arguments, but
            // "walk tower" is not "walk to".
            const auto command = std::ranges::find_if(
                commands, [&](const auto& entry) { return (line + ' ').starts_with(entry.first + ' '); });
            if (command == commands.end()) throw Stuck("unknown command");
            // The "-" stands in as a first word for SplitWord to drop, which leaves the arguments
            // without their leading blanks: "wait 2" passes on "2".
            command->second(SplitWord("- " + line.substr(command->first.size())).second);
        } catch (const std::exception& error) {
            throw Stuck(fmt::format("{}:{}: {}: {}", file.string(), number, line, error.what()));
        }
    }
}

}  // namespace Pilot
