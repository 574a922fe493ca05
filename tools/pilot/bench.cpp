#include <malloc.h>
#include <sys/resource.h>

#include <chrono>

#include "engine/core/runtime.h"
#include "engine/input/window.h"
#include "engine/render/graphics.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/enemy/vesk_scene_controller.h"
#include "game/enemy/way_points_zone_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/player/player_controller.h"
#include "game/player/simple_smooth_mouse_look.h"
#include "pilot/stage.h"
#include "pilot/survey.h"

namespace Pilot {
namespace {

using Stopwatch = std::chrono::steady_clock;

constexpr int stopsPerMap = 40;
/// In a window: long enough at each stop for the enemy to move, and for the menu's camera to swing one way and back.
constexpr int windowFramesPerStop = 6, windowMenuFrames = 13 * 60;
constexpr GameScene playableMaps[] = {GameScene::BARRIO, GameScene::CASETA, GameScene::CAFETERIA, GameScene::ALMACEN,
                                      GameScene::PARQUE};

double MillisecondsSince(Stopwatch::time_point start) {
    return std::chrono::duration<double, std::milli>(Stopwatch::now() - start).count();
}

double TimeOf(const std::function<void()>& work) {
    const auto start = Stopwatch::now();
    work();
    Graphics::Finish();
    return MillisecondsSince(start);
}

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

/// What the heap holds now: unlike the peak, it falls when a map is unloaded, so it shows a leak.
double LiveMegabytes() {
    return static_cast<double>(mallinfo2().uordblks) / (1024 * 1024);
}

double FloorMilliseconds() {
    std::vector<double> times;
    for (int i = 0; i < 60; ++i) times.push_back(TimeOf(Graphics::DrawFloorPass));
    return Median(times);
}

double TimeDrawnFrame(Session& session) {
    Window& window = *Runtime::TryGet<Window>();
    window.SetDrawing(true);
    const double time = TimeOf([&] { session.Step(); });
    window.SetDrawing(false);
    return time;
}

/// From the start of the frame that loads the map until the next one has been drawn.
double TimeLoad(Session& session, GameScene map) {
    Object hookOwner;
    Stopwatch::time_point frameBegan;
    Runtime::On(Phase::Input, &hookOwner, [&] { frameBegan = Stopwatch::now(); });
    StageMap(session, map);
    const double loading = MillisecondsSince(frameBegan);
    return loading + TimeDrawnFrame(session);
}

/// Places and headings evenly spread over a walk past all patrol points.
std::vector<std::pair<Vec3, float>> Stops() {
    std::vector<std::pair<Vec3, float>> walk;
    Vec3 from = Scenes::Find<WaypointBehaviour>()->transform().position();
    for (const Ref<WaypointBehaviour>& waypoint : Scenes::FindAll<WaypointBehaviour>()) {
        const NavPath path = NavMesh::Current()->FindPath(from, waypoint->transform().position(), {false, false});
        for (std::size_t i = 1; i < path.corners.size(); ++i) {
            const Vec3 leg = path.corners[i].position - from;
            for (float done = 0; done < glm::length(leg); done += 0.5f) {
                walk.emplace_back(from + Normalized(leg) * done, ToEuler(LookRotation(leg)).y);
            }
            from = path.corners[i].position;
        }
    }
    std::vector<std::pair<Vec3, float>> stops;
    for (std::size_t i = 0; i < stopsPerMap; ++i) stops.push_back(walk.at(i * walk.size() / stopsPerMap));
    return stops;
}

void StandAt(const std::pair<Vec3, float>& stop) {
    PlayerController::instance->PlaceAt(stop.first);
    PlayerController::instance->transform().SetEuler({0, stop.second, 0});
    SimpleSmoothMouseLook::instance->Initialize();
}

void WakeEnemy() {
    if (!VeskBehaviour::instance->object().active()) VeskSceneController::instance->StartVeskInNewScene();
}

std::string BenchMap(Session& session, GameScene map) {
    const double load = TimeLoad(session, map);
    SkipArrival(session);
    WakeEnemy();

    std::vector<double> logic, frames[3], triangles[3];
    int drawCalls = 0;
    for (const int quality : {0, 1, 2}) {
        Graphics::SetQuality(quality);
        for (const auto& stop : Stops()) {
            StandAt(stop);
            // The mean of a few frames, so that the enemy's perception, which runs in every twelfth, is in it.
            constexpr int logicFrames = 12;
            logic.push_back(TimeOf([&] { session.Wait(logicFrames * session.frameSeconds()); }) / logicFrames);
            frames[quality].push_back(TimeDrawnFrame(session));
            drawCalls = std::max(drawCalls, Graphics::LastStatistics().drawCalls);
            triangles[quality].push_back(Graphics::LastStatistics().triangles);
        }
    }
    return fmt::format(
        R"("{}": {{"logicMs": {:.3f}, "loadMs": {:.0f}, "drawCalls": {}, "frameMs": [{:.2f}, {:.2f}, {:.2f}], )"
        R"("triangles": [{:.0f}, {:.0f}, {:.0f}]}})",
        NameOf(map), Median(logic), load, drawCalls, Median(frames[0]), Median(frames[1]), Median(frames[2]),
        Median(triangles[0]), Median(triangles[1]), Median(triangles[2]));
}

/// Steps at the pace of the game's own frame rate, as its main loop does, and counts the frames presented.
double PresentedPerSecond(Session& session, int frames, const std::function<void(int)>& beforeFrame) {
    Window& window = *Runtime::TryGet<Window>();
    window.WaitForNextFrame();
    const auto start = Stopwatch::now();
    for (int frame = 0; frame < frames; ++frame) {
        beforeFrame(frame);
        window.WaitForNextFrame();
        session.Step();
    }
    return frames / (MillisecondsSince(start) / 1000);
}

}  // namespace

std::string BenchWindow(Installation& game, Session& session) {
    game.ShowOnScreen();
    StageMenu(game, session);
    Graphics::SetQuality(2);
    std::vector<std::string> rates{
        fmt::format(R"("MENU": {:.1f})", PresentedPerSecond(session, windowMenuFrames, [](int) {}))};
    for (const GameScene map : playableMaps) {
        StageMap(session, map);
        SkipArrival(session);
        WakeEnemy();
        const auto stops = Stops();
        const double rate = PresentedPerSecond(session, stopsPerMap * windowFramesPerStop, [&](int frame) {
            if (frame % windowFramesPerStop == 0) StandAt(stops[frame / windowFramesPerStop]);
        });
        rates.push_back(fmt::format(R"("{}": {:.1f})", NameOf(map), rate));
    }
    return fmt::format(R"("framesPerSecond": {{{}}})", fmt::join(rates, ", "));
}

std::string Bench(Installation& game, Session& session, int travels) {
    StageMenu(game, session);
    TimeDrawnFrame(session);
    const double floor = FloorMilliseconds();
    std::vector<std::string> maps;
    for (const GameScene map : playableMaps) maps.push_back(BenchMap(session, map));

    const double peak = PeakMegabytes();
    // Live memory is compared in one and the same map, after a first round of travels has filled the caches.
    std::vector<double> live;
    for (int travel = 0; travel < travels; ++travel) {
        TimeLoad(session, playableMaps[1 + travel % 4]);
        SkipArrival(session);
        if (travel % 4 == 3) live.push_back(LiveMegabytes());
    }
    const double liveGrowth = live.size() > 1 ? live.back() - live[0] : 0;
    return fmt::format(
        R"("floorMs": {:.2f}, "peakMb": {:.0f}, "peakMbAfterTravels": {:.0f}, "liveMbGrowth": {:.1f}, "maps": {{{}}})",
        floor, peak, PeakMegabytes(), liveGrowth, fmt::join(maps, ", "));
}

}  // namespace Pilot
