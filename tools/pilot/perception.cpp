#include "pilot/perception.h"

#include "engine/audio/audio_manager.h"
#include "engine/audio/music.h"
#include "engine/core/runtime.h"
#include "engine/input/screen.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/lamp.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/flow/game_play_controller.h"
#include "game/player/player_controller.h"
#include "pilot/survey.h"

namespace Pilot {
namespace {

/// Fog and the night hide him beyond this, lantern or not.
constexpr float farthestSight = 30;
/// The quietest sound, in the share of full volume that reaches the ear, that a player notices over the night.
constexpr float faintestSound = 0.02f;
/// Nearer than this as it starts, a footstep is the player's own.
constexpr float ownStepMetres = 1;
/// A step is told apart by where it starts, before the player has walked on from its own.
constexpr float stepOnsetSeconds = 0.05f;
/// A wall lit at least this much, as a share of full light, stands out of the moonlight.
constexpr float faintestGlow = 0.12f;
/// The glow is looked for along a grid of rays over the view, this many across and down.
constexpr int glowColumns = 7, glowRows = 4;
constexpr double glanceSeconds = 0.2;

VeskBehaviour* AwakeVesk() {
    const Ref<VeskBehaviour> vesk = VeskBehaviour::instance;
    return vesk && vesk->object().active() ? vesk.get() : nullptr;
}

Lamp* LanternOf(const VeskBehaviour& vesk) {
    return vesk.object().GetBelow<Lamp>();
}

std::optional<Viewpoint> View() {
    const Ref<PlayerController> body = PlayerController::instance;
    const Camera* camera = body && body->childCam ? body->childCam->object().Get<Camera>() : nullptr;
    if (!camera || !camera->enabled()) return std::nullopt;
    return camera->viewpoint();
}

float Aspect() {
    const IVec2 size = Screen::Size();
    return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 16.0f / 9;
}

/// Within the picture, and how far off its middle, in the tangent of the angle.
std::optional<float> InFrame(const Viewpoint& view, Vec3 point) {
    const Vec3 away = point - view.position;
    const float depth = glm::dot(away, view.rotation * Axis::forward);
    if (depth < view.nearClip || depth > farthestSight) return std::nullopt;
    const float tangent = std::tan(glm::radians(view.fieldOfView / 2));
    const float across = glm::dot(away, view.rotation * Axis::right) / depth;
    const float down = glm::dot(away, view.rotation * Axis::up) / depth;
    if (std::abs(down) > tangent || std::abs(across) > tangent * Aspect()) return std::nullopt;
    return std::hypot(across, down);
}

bool NothingBetween(Vec3 from, Vec3 to) {
    const Vec3 way = to - from;
    const float length = glm::length(way);
    return length < 0.05f || !Physics::Raycast(from, way, length - 0.05f, OpaqueLayers());
}

bool IsStep(const std::string& sound) {
    return sound == "hardSurface_step" || sound == "stones_step" || sound == "grass_step";
}

}  // namespace

LayerMask OpaqueLayers() {
    return LayerMask::Of({"Default", "Interactable", "Kart"});
}

std::optional<Vec3> SightOfVesk() {
    const VeskBehaviour* vesk = AwakeVesk();
    const std::optional<Viewpoint> view = View();
    if (!vesk || !view) return std::nullopt;
    const Vec3 feet = vesk->feetPosition(), eyes = vesk->eyesTrans->position();
    std::vector<Vec3> points = {eyes, glm::mix(feet, eyes, 0.5f), feet + Axis::up * 0.25f};
    if (const Lamp* lamp = LanternOf(*vesk)) points.push_back(lamp->transform().position());

    std::optional<Vec3> seen;
    float central = std::numeric_limits<float>::max();
    for (const Vec3 point : points) {
        const std::optional<float> off = InFrame(*view, point);
        if (off && *off < central && NothingBetween(view->position, point))
            std::tie(seen, central) = std::pair(point, *off);
    }
    return seen;
}

std::optional<Heard> SoundOfVesk() {
    if (!AwakeVesk()) return std::nullopt;
    const Vec3 ear = Eyes();
    std::optional<Heard> loudest;
    float best = faintestSound;
    for (const AudioManager::Voice& voice : Runtime::Get<AudioManager>().voices()) {
        if (!voice.place || voice.paused) continue;
        const SoundGroup& group = *voice.group;
        const Vec3 from =
            voice.place->follows && voice.place->source ? voice.place->source->position() : voice.place->position;
        const bool starting = group.length - voice.secondsLeft < stepOnsetSeconds;
        const bool his = group.bus == "VESK" ||
                         (IsStep(group.resourceName) && starting && FlatDistance(from, Feet()) > ownStepMetres);
        if (!his) continue;
        const float heard = group.volume * voice.volume.value * group.GainAt(glm::distance(from, ear));
        if (heard >= best) std::tie(loudest, best) = std::pair(Heard{from, group.resourceName == "vesk_snore"}, heard);
    }
    return loudest;
}

std::optional<Vec3> GlowOfLantern() {
    const VeskBehaviour* vesk = AwakeVesk();
    const Lamp* lamp = vesk ? LanternOf(*vesk) : nullptr;
    const std::optional<Viewpoint> view = View();
    if (!lamp || !lamp->enabled() || !lamp->object().active() || !view) return std::nullopt;
    const Light light = lamp->light();
    const float tangent = std::tan(glm::radians(view->fieldOfView / 2));
    std::optional<Vec3> brightest;
    float best = faintestGlow;
    for (int column = 0; column < glowColumns; ++column) {
        for (int row = 0; row < glowRows; ++row) {
            const float across = (2.0f * (column + 0.5f) / glowColumns - 1) * tangent * Aspect();
            const float down = (2.0f * (row + 0.5f) / glowRows - 1) * tangent;
            const Vec3 ray = view->rotation * Normalized(Axis::forward + Axis::right * across + Axis::up * down);
            const auto hit = Physics::Raycast(view->position, ray, farthestSight, OpaqueLayers());
            if (!hit) continue;
            const Vec3 toLamp = light.position - hit->point;
            if (glm::dot(hit->normal, toLamp) <= 0) continue;
            const float lit = light.StrengthAt(hit->point) * std::max({light.color.r, light.color.g, light.color.b});
            if (lit >= best && NothingBetween(hit->point + hit->normal * 0.05f, light.position))
                std::tie(brightest, best) = std::pair(hit->point, lit);
        }
    }
    return brightest;
}

bool ChaseMusicPlays() {
    return Music::Current() == "Chase" && !Music::IsMuted() && Music::Volume() > 0;
}

std::optional<LanternLook> LookOfLantern() {
    const VeskBehaviour* vesk = AwakeVesk();
    const Lamp* lamp = vesk ? LanternOf(*vesk) : nullptr;
    if (!lamp) return std::nullopt;
    // Amber while he walks, white while he searches, red in a chase, dim while he is out of action.
    constexpr float dimmest = 1.0f;
    const Color color = lamp->color;
    return LanternLook{.chasing = color.g < 0.5f * color.r && lamp->intensity > dimmest,
                       .resting = lamp->intensity < dimmest || !lamp->object().active()};
}

void Perception::Notice() {
    const void* map = GamePlayController::instance.get();
    if (map != map_) Reset(map);
    if (!map) return;
    const double now = Time::Now();
    chaseMusic_ = ChaseMusicPlays();

    const std::optional<Vec3> seen = SightOfVesk();
    inView_ = seen.has_value();
    // Any part of him in view shows where he stands.
    if (seen) Remember(AwakeVesk()->feetPosition(), Sense::sight);
    if (const std::optional<Heard> heard = SoundOfVesk(); heard && !seen) {
        Remember(heard->from, Sense::hearing);
        // Snores say that he sleeps on; any other sound of him, that he is up.
        if (heard->snore)
            restingSeenAt_ = now;
        else
            restingSeenAt_.reset();
    }
    // The glow is a wider look, and needs more rays, so it is taken a few times a second.
    if (!seen && now >= nextGlance_) {
        nextGlance_ = now + glanceSeconds;
        if (const std::optional<Vec3> glow = GlowOfLantern()) Remember(*glow, Sense::glow);
    }
}

void Perception::Reset(const void* map) {
    *this = Perception();
    map_ = map;
}

void Perception::Remember(Vec3 place, Sense sense) {
    const double now = Time::Now();
    // A voice or a lit wall is somewhere above the ground he stands on.
    if (sense != Sense::sight) place = NavMesh::Current()->NearestPoint(place).value_or(place);
    last_ = Trace{place, now, sense};
    if (sense == Sense::hearing) return;
    const std::optional<LanternLook> look = LookOfLantern();
    if (!look) return;
    if (look->chasing) redSeenAt_ = now;
    if (look->resting)
        restingSeenAt_ = now;
    else
        restingSeenAt_.reset();
}

bool Perception::chasing() const {
    constexpr double redMemory = 3;
    return chaseMusic_ || Time::Now() - redSeenAt_ < redMemory;
}

bool Perception::resting() const {
    // Nobody knows how long he will be out; after this long the player reckons with him again.
    constexpr double restMemory = 20;
    return restingSeenAt_ && Time::Now() - *restingSeenAt_ < restMemory;
}

double Perception::age() const {
    return last_ ? Time::Now() - last_->when : 1e9;
}

}  // namespace Pilot
