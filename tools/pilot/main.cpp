/*
 * Reads the command line, runs the one command that it names and ends with a line of JSON and an
 * exit code. Each command has a function that sets up an Installation, does its work and returns
 * an Outcome. Fly serves the commands that play and Look those that take pictures or measure,
 * while Check and RunReach set up their own. The game is stopped before its errors are counted for
 * the result.
 */
#include <chrono>

#include <fmt/ranges.h>

#include "app/command_line.h"
#include "engine/core/resources.h"
#include "engine/input/window.h"
#include "engine/render/graphics.h"
#include "engine/render/model.h"
#include "engine/scene/type_registry.h"
#include "engine/storage/files.h"
#include "pilot/reach.h"
#include "pilot/routes.h"
#include "pilot/stage.h"

namespace {

using namespace Pilot;
namespace fs = std::filesystem;

// The keys are also the values that --route accepts, so a new route needs only an entry here.
const std::map<std::string, void (*)(Flight&)> routes = {
    {"menu", PlayMenuRoute},   {"tutorial", PlayTutorialRoute}, {"caught", PlayCaughtRoute},
    {"hints", PlayHintsRoute}, {"win", PlayWinRoute},
};

// Shared by all the commands, with the values that hold when an option is not given. Empty
// pictures mean that Fly runs without a window, and an empty route that no named route is being
// played.
struct Arguments {
    App::Options options;
    bool verbose = false;
    float frameRate = 60;
    std::vector<std::string> expectedErrors;
    fs::path pictures;
    fs::path file;
    std::string route;
    GameMode mode = GameMode::NORMAL;
    bool fair = false;
    float minutes = 1;
    bool thenWin = false;
    int travels = 20;
    TourSettings tour;
    ReachSettings reach;

    // Of `view`.
    std::vector<std::string> models, templates;
    std::optional<GameScene> map;
    std::vector<std::array<float, 6>> looks;
};

/// The members of the last line's JSON object, and whether the goal was reached.
struct Outcome {
    // Decides the exit code and nothing else. What the JSON says about the result has to be put
    // into members.
    bool reached;
    std::string members;
};

std::string JsonText(std::string_view text) {
    std::string quoted = "\"";
    // Unsigned, since bytes of UTF-8 text above 127 could otherwise be negative and pass for
    // control characters. Those become spaces, so a message of several lines stays on one.
    for (const unsigned char letter : text) {
        if (letter == '"' || letter == '\\') quoted += '\\';
        quoted += letter < ' ' ? ' ' : static_cast<char>(letter);
    }
    return quoted + '"';
}

// The transform runs before the function and replaces the text with the listed name in its own
// spelling. FindEnumerator therefore finds what was typed in any case, and its result can be
// dereferenced. Target is the enum or an optional of it, and must outlive the parsing.
template <NamedEnum E, class Target>
CLI::Option* AddEnumOption(CLI::App& command, const std::string& name, Target& target, const std::string& help) {
    std::vector<std::string> names;
    for (const E value : AllEnumerators<E>()) names.push_back(NameOf(value));
    return command
        .add_option_function<std::string>(
            name, [&target](const std::string& text) { target = *FindEnumerator<E>(text); }, help)
        ->transform(CLI::IsMember(names, CLI::ignore_case));
}

Outcome Check(const Arguments& arguments) {
    Installation game(arguments.options, false, arguments.verbose);
    game.ExpectErrors(arguments.expectedErrors);
    game.StartEmpty();
    const std::vector<std::string> problems = Runtime::Get<TypeRegistry>().CheckContent();
    for (const std::string& problem : problems) fmt::print("{}\n", problem);
    game.Stop();
    // Errors in the log fail the check as well, though only the number of problems is reported
    // here.
    return {problems.empty() && game.errors() == 0, fmt::format(R"("problems": {})", problems.size())};
}

/// With the pictures when it was asked for them, else in the run's data folder, which is then kept.
fs::path StuckPicture(const Arguments& arguments, Installation& game) {
    // The seed keeps runs that share a folder apart: the win route with seed 7 gives
    // stuck-win-7.png. A soak has no route either, so its picture is named as a script's.
    const std::string name = fmt::format("stuck-{}-{}.png", arguments.route.empty() ? "script" : arguments.route,
                                         arguments.options.runtime.seed);
    if (!arguments.pictures.empty()) return arguments.pictures / name;
    game.KeepDataFolder();
    return DataFolder() / name;
}

void LeavePicture(const Arguments& arguments, Installation& game, Session& session) {
    try {
        // A run without --shots has played with no window until now, so one is opened for this
        // picture.
        if (!Runtime::TryGet<Window>()) OpenOffscreenWindow(arguments.options.size);
        const fs::path picture = StuckPicture(arguments, game);
        Graphics::SaveScreenshot(picture);
        session.Step();
        fmt::print("A picture of it is in {}\n", picture.string());
    } catch (const WindowError& error) {
        fmt::print("No picture of it: {}\n", error.what());
    }
}

Outcome Fly(const Arguments& arguments, const std::function<void(Flight&)>& play) {
    // Taken before the installation is made, so the wall time includes starting and stopping the
    // game.
    const auto began = std::chrono::steady_clock::now();
    Installation game(arguments.options, !arguments.pictures.empty(), arguments.verbose);
    game.ExpectErrors(arguments.expectedErrors);
    Session session({arguments.frameRate, arguments.pictures, true});
    Player player(session);
    player.fair = arguments.fair;
    Flight flight{game, player, arguments.mode};
    std::string result = "ok";
    try {
        play(flight);
    } catch (const Stuck& stuck) {
        result = fmt::format("stuck in {}: {}", Whereabouts(), stuck.what());
        LeavePicture(arguments, game, session);
    }
    game.Stop();
    // Being stuck goes before errors in the result's text. The number of errors is given in either
    // case.
    if (result == "ok" && game.errors() > 0) result = fmt::format("{} errors in the log", game.errors());
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - began;
    return {result == "ok",
            fmt::format(R"("result": {}, "errors": {}, "gameSeconds": {:.0f}, "wallSeconds": {:.1f}, "captures": {})",
                        JsonText(result), game.errors(), session.seconds(), wall.count(), flight.captures)};
}

Outcome RunSoak(const Arguments& arguments, bool modeGiven) {
    // Lives outside the flight, so that what was gathered is still there when the soak gets stuck
    // halfway.
    SoakReport report;
    // The mode in the arguments has a default, so it cannot tell whether one was asked for.
    // modeGiven does, and without it the soak gets no mode.
    const SoakSettings settings{.minutes = arguments.minutes,
                                .seed = arguments.options.runtime.seed,
                                .mode = modeGiven ? std::optional(arguments.mode) : std::nullopt,
                                .thenWin = arguments.thenWin};
    const Outcome outcome = Fly(arguments, [&](Flight& flight) { Soak(flight, settings, report); });
    std::vector<std::string> mischief, faults;
    for (const auto& [kind, times] : report.mischief) mischief.push_back(fmt::format("{}: {}", JsonText(kind), times));
    for (const std::string& fault : report.faults) faults.push_back(JsonText(fault));
    // Doubled braces print as single ones, so the innermost pair is filled in and the outer two
    // become the object's own braces. Two kinds of mischief might read {"a": 2, "b": 1}.
    std::string members =
        fmt::format(R"({}, "lostItems": {}, "mapsVisited": {}, "linksPlayed": {}, "mischief": {{{}}})", outcome.members,
                    report.lostItems, report.mapsVisited, report.linksPlayed, fmt::join(mischief, ", "));
    if (arguments.thenWin) {
        members += fmt::format(R"(, "handedOver": {}, "freshRuns": {})", JsonText(report.handedOver), report.freshRuns);
    }
    members += fmt::format(R"(, "faults": [{}])", fmt::join(faults, ", "));
    // Mischief is only reported. A lost item or a fault fails the soak even when the play itself
    // ended well.
    return {outcome.reached && report.lostItems == 0 && report.faults.empty(), members};
}

/// For the commands that look rather than play.
Outcome Look(const Arguments& arguments, const std::function<std::string(Installation&, Session&)>& look) {
    Installation game(arguments.options, true, arguments.verbose);
    game.ExpectErrors(arguments.expectedErrors);
    Session session({arguments.frameRate, arguments.pictures});
    // The callback returns members of its own, or an empty text to have the pictures counted
    // instead. Stuck is not caught here and ends up in main.
    const std::string members = look(game, session);
    game.Stop();
    return {game.errors() == 0, members.empty() ? fmt::format(R"("pictures": {})", session.pictures()) : members};
}

Outcome RunReach(const Arguments& arguments) {
    Installation game(arguments.options, false, arguments.verbose);
    game.ExpectErrors(arguments.expectedErrors);
    Session session({arguments.frameRate});
    const ReachReport report = Reach(game, session, arguments.reach);
    game.Stop();
    // Errors come before reach, since a run that logged some may have measured wrongly. The
    // report's members go in as they are, so they must already be JSON.
    const std::string result = game.errors() > 0    ? fmt::format("{} errors in the log", game.errors())
                               : !report.allInReach ? "out of reach"
                                                    : "ok";
    return {result == "ok",
            fmt::format(R"("result": {}, "errors": {}, {})", JsonText(result), game.errors(), report.members)};
}

/// From four sides, in one picture.
void SavePortraits(Session& session, const std::string& name,
                   const std::function<Image(const Graphics::Portrait&)>& photograph) {
    constexpr int side = 400;
    constexpr float yaws[] = {25, 100, 200, 310};
    // Four squares side by side, 1600 by 400. Portrait i starts at x = 400 * i, so the pixel (10,
    // 5) of the third one lands at (810, 5).
    Image sheet(side * std::size(yaws), side);
    for (std::size_t i = 0; i < std::size(yaws); ++i) {
        const Image portrait = photograph({.size = IVec2(side), .yaw = yaws[i], .background = {0.35f, 0.4f, 0.45f}});
        for (int y = 0; y < portrait.height; ++y) {
            for (int x = 0; x < portrait.width; ++x) sheet.at(side * i + x, y) = portrait.at(x, y);
        }
    }
    if (!sheet.SavePng(session.NextPicture(name))) throw Stuck("cannot write the picture of " + name);
}

void View(const Arguments& arguments, Installation& game, Session& session) {
    // Models and templates need only the registered types, not a running game.
    game.StartEmpty();
    for (const std::string& name : arguments.models) {
        SavePortraits(session, name, [&](const auto& portrait) {
            return Graphics::Photograph(*Resources::Load<Model>(name), portrait);
        });
    }
    for (const std::string& name : arguments.templates) {
        SavePortraits(session, name, [&](const auto& portrait) {
            return Graphics::Photograph(ObjectTemplate::Named(name), portrait);
        });
    }
    if (!arguments.map) return;
    // A map needs the game itself, which is brought to the menu and from there to the map. The
    // arrival is skipped before the first picture.
    StageMenu(game, session);
    StageMap(session, *arguments.map);
    SkipArrival(session);
    for (const auto& look : arguments.looks) {
        // The first three numbers are the place of the camera and the last three the point it
        // looks at. From 0,2,0 at 0,2,5 the direction is (0, 0, 5).
        const Vec3 from{look[0], look[1], look[2]};
        ShotFrom(session, "view", from, LookRotation(Vec3(look[3], look[4], look[5]) - from));
    }
    if (arguments.looks.empty()) DrawPlan(session.NextPicture("plan"));
}

}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    // Set by the chosen command while the line is parsed, and called only afterwards.
    std::function<Outcome()> run;
    CLI::App pilot("Plays, checks, photographs and measures Hollow Pine without a window.", "hollowpine-pilot");
    // Exactly one command is required, so run is set once parsing succeeds. Fallthrough lets the
    // general options follow the command's name, as in play --route win --fps 30.
    pilot.require_subcommand(1)->fallthrough();
    App::DeclareOptions(pilot, arguments.options);
    pilot.add_option("--fps", arguments.frameRate, "Frames to a second of the game")->check(CLI::Range(10, 500));
    pilot.add_flag("--verbose", arguments.verbose, "Prints the game's whole log");
    pilot.add_option("--expect-error", arguments.expectedErrors,
                     "A piece of the text of an error that the run may log, such as that of a service made to fail");
    const auto command = [&](const char* name, const char* help, std::function<Outcome()> body) -> CLI::App& {
        // Only stores the body. Run from within the parser, it could start before the other
        // options are checked, and its exceptions would miss the handler below. The body is
        // captured by value because the parameter is gone when the callback is called.
        return *pilot.add_subcommand(name, help)->callback([&run, body] { run = body; });
    };

    CLI::App& check = command("check", "Loads and cross-checks all content", [&] { return Check(arguments); });
    check.add_option("--content", arguments.options.runtime.contentDirs)->check(CLI::ExistingDirectory);

    CLI::App& script = command("run", "Plays a script", [&] {
        return Fly(arguments, [&](Flight& flight) { RunScript(flight, arguments.file); });
    });
    script.add_option("FILE", arguments.file)->required()->check(CLI::ExistingFile);
    script.add_option("--shots", arguments.pictures, "The folder for pictures");

    CLI::App& play = command("play", "Plays a route", [&] { return Fly(arguments, routes.at(arguments.route)); });
    play.add_option("--route", arguments.route)->required()->check(CLI::IsMember(routes));
    AddEnumOption<GameMode>(play, "--mode", arguments.mode, "The game mode");
    play.add_flag("--fair", arguments.fair, "Knows of Vesk only what a player could see and hear");
    play.add_option("--shots", arguments.pictures, "The folder for pictures");

    // Declared ahead of the command, whose body captures it by reference. It is filled in a few
    // lines down and read only after parsing.
    CLI::Option* soakMode = nullptr;
    CLI::App& soak = command("soak", "Plays as a careless player, with mistakes of every kind",
                             [&] { return RunSoak(arguments, soakMode->count() > 0); });
    soak.add_option("--minutes", arguments.minutes, "Of the game's time")->check(CLI::PositiveNumber);
    soak.add_flag("--then-win", arguments.thenWin, "Then hands the run to the win route, which must finish it");
    soakMode = AddEnumOption<GameMode>(soak, "--mode", arguments.mode, "The mode of every run; at random without it");

    // The comma drops what Tour gives and returns an empty text, so Look reports the number of
    // pictures.
    CLI::App& tour = command("tour", "Photographs every window and each map's viewpoints", [&] {
        return Look(arguments,
                    [&](Installation& game, Session& session) { return Tour(game, session, arguments.tour), ""; });
    });
    tour.add_option("--out", arguments.pictures)->required();
    const auto readLanguage = [&](const std::string& text) {
        // Tried as a code first and then as a name, so both ru and Russian work. Only a text that
        // is neither is refused.
        arguments.tour.language = Localization::LanguageOfCode(text);
        if (!arguments.tour.language) arguments.tour.language = FindEnumerator<Language>(text);
        if (!arguments.tour.language)
            throw CLI::ValidationError("--language", "expected a code such as ru or a name such as Russian");
    };
    tour.add_option_function<std::string>("--language", readLanguage, "en, es, ru, pt, de, zh or fr");
    tour.add_option("--quality", arguments.tour.quality)->check(CLI::Range(0, 2));
    AddEnumOption<GameScene>(tour, "--only", arguments.tour.only, "One map, or MENU for the windows");
    tour.add_option("--cut-scenes", arguments.tour.cutSceneInterval,
                    "Also the cut-scenes, a picture every so many seconds");

    CLI::App& view = command("view", "Photographs models, templates or a map", [&] {
        return Look(arguments,
                    [&](Installation& game, Session& session) { return View(arguments, game, session), ""; });
    });
    view.add_option("--out", arguments.pictures)->required();
    view.add_option("--model", arguments.models);
    view.add_option("--template", arguments.templates);
    AddEnumOption<GameScene>(view, "--map", arguments.map, "Without --look, the plan of where the player can walk");
    // The six numbers of a look are split at the commas, and each look gives one picture.
    view.add_option("--look", arguments.looks, "From x,y,z at x,y,z")->delimiter(',');

    bool inWindow = false;
    CLI::App& bench = command("bench", "Measures a fixed path through each map", [&] {
        return Look(arguments, [&](Installation& game, Session& session) {
            // Both benches return their own members, which Look prints in place of the number of
            // pictures.
            return inWindow ? BenchWindow(game, session) : Bench(game, session, arguments.travels);
        });
    });
    bench.add_option("--travels", arguments.travels, "How many further maps to load while watching the memory");
    bench.add_flag("--window", inWindow, "Frames presented to a second in a window on the display, menu and maps");

    CLI::App& reach = command("reach", "Throws every carried thing about each map, and finds where it is out of reach",
                              [&] { return RunReach(arguments); });
    AddEnumOption<GameScene>(reach, "--only", arguments.reach.only, "One map");
    reach
        .add_option_function<std::vector<std::string>>(
            "--item",
            [&](const std::vector<std::string>& names) {
                // The check below has already brought each name into its listed spelling, so every
                // lookup finds its enumerator.
                for (const std::string& name : names)
                    arguments.reach.items.push_back(*FindEnumerator<PuzleItemName>(name));
            },
            "Only this carried thing; may be given more than once")
        ->check(CLI::IsMember(
            [] {
                std::vector<std::string> names;
                for (const PuzleItemName value : AllEnumerators<PuzleItemName>()) names.push_back(NameOf(value));
                return names;
            }(),
            CLI::ignore_case));
    reach.add_option("--sample", arguments.reach.sample, "Throws from only so many spots of each map, items in turn")
        ->check(CLI::PositiveNumber);
    reach
        .add_option_function<std::string>(
            "--part",
            [&](const std::string& text) {
                // Both numbers must be read before they are compared. 2/4 is taken, while 5/4 and
                // 0/4 are out of range and a lone 3 yields just one number.
                if (std::sscanf(text.c_str(), "%d/%d", &arguments.reach.part, &arguments.reach.parts) != 2 ||
                    arguments.reach.parts < 1 || arguments.reach.part < 1 ||
                    arguments.reach.part > arguments.reach.parts)
                    throw CLI::ValidationError("--part", "wants K/N, with K from 1 to N");
            },
            "Throws only from every Nth spot, starting at the Kth, to share a run between processes")
        ->type_name("K/N");

    // Returns from main by itself for a faulty line or a call for help, so neither prints the JSON
    // line.
    CLI11_PARSE(pilot, argc, argv);
    Outcome outcome;
    try {
        outcome = run();
    } catch (const std::exception& error) {
        outcome = {false, fmt::format(R"("result": {})", JsonText(error.what()))};
    }
    // The outer braces are printed as they are and make the members one object. It comes last,
    // after anything a command has printed.
    fmt::print("{{{}}}\n", outcome.members);
    return outcome.reached ? EXIT_SUCCESS : EXIT_FAILURE;
}
