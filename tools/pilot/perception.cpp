#include "pilot/perception.h"

#include "engine/audio/audio_manager.h"
#include "engine/audio/music.h"
#include "engine/core/runtime.h"
#include "engine/input/screen.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/lamp.h"
#include "engine/render/model_renderer.h"
#include "engine/render/ray_tree.h"
#include "game/enemy/vesk_behaviour.h"
#include "game/flow/game_manager.h"
#include "game/flow/game_play_controller.h"
#include "game/items/interactable_items_manager.h"
#include "game/items/puzle_item_behaviour.h"
#include "game/player/player_controller.h"
#include "game/world/container_behaviour.h"
#include "pilot/survey.h"

namespace Pilot {
namespace {

/// The night hides him beyond this, lantern or not.
constexpr float farthestSight = 30;
/// Fewer rows of the picture than this, and a thing is a speck that nobody makes out, its sparkle or not.
constexpr float fewestRows = 10;
/// The ear tells loudness apart in steps of this many decibels.
constexpr float earLoudnessSteps = 6;
/// How loud his voice and his steps sound from nearby, and from how near, as a player learns them.
constexpr float voiceNearMetres = 5, stepNearMetres = 2.5f;
constexpr float stepNearLoudness = 0.45f;
/// The materials of what grows: drawn, but with no collider.
constexpr std::string_view foliageMaterials[] = {"foliage", "autumn_foliage", "leaves", "needles"};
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
    if (depth < view.nearClip || depth > std::min(SightDistance(), view.farClip)) return std::nullopt;
    const float tangent = std::tan(glm::radians(view.fieldOfView / 2));
    const float across = glm::dot(away, view.rotation * Axis::right) / depth;
    const float down = glm::dot(away, view.rotation * Axis::up) / depth;
    if (std::abs(down) > tangent || std::abs(across) > tangent * Aspect()) return std::nullopt;
    return std::hypot(across, down);
}

bool NothingBetween(Vec3 from, Vec3 to) {
    const Vec3 way = to - from;
    const float length = glm::length(way);
    return length < 0.05f || (!Physics::Raycast(from, way, length - 0.05f, OpaqueLayers()) && !FoliageHides(from, to));
}

/// The foliage of the map, as triangles to cast rays at.
struct Foliage {
    const void* map = nullptr;
    std::optional<RayTree> tree;
};

Foliage& GatheredFoliage() {
    static Foliage foliage;
    const void* map = GamePlayController::instance.get();
    if (foliage.map == map && foliage.tree) return foliage;
    foliage.map = map;
    Geometry leaves;
    for (const Ref<ModelRenderer>& renderer : Scenes::FindAll<ModelRenderer>()) {
        for (Surface& surface : renderer->PosedSurfaces()) {
            if (!surface.material ||
                std::ranges::find(foliageMaterials, surface.material->resourceName) == std::end(foliageMaterials))
                continue;
            // Leaves hide what is behind them whether or not they cast a shadow.
            surface.castsShadow = true;
            leaves.Add(surface);
        }
    }
    foliage.tree.emplace(leaves);
    return foliage;
}

/// The drawn triangles of fixed props, gathered as the eye meets them.
bool DrawingHides(const SceneObject& prop, Vec3 from, Vec3 to) {
    static const void* map = nullptr;
    static std::map<const SceneObject*, std::optional<RayTree>> drawings;
    if (map != GamePlayController::instance.get()) {
        map = GamePlayController::instance.get();
        drawings.clear();
    }
    std::optional<RayTree>& drawing = drawings[&prop];
    if (!drawing) {
        Geometry drawn;
        for (const Ref<ModelRenderer>& renderer : prop.GetAllBelow<ModelRenderer>()) {
            for (Surface& surface : renderer->PosedSurfaces()) {
                surface.castsShadow = true;
                drawn.Add(surface);
            }
        }
        // Nothing drawn there: the collider is all there is to go by.
        if (drawn.indices.empty()) return true;
        drawing.emplace(drawn);
    }
    const Vec3 way = to - from;
    return drawing->Blocked(from, Normalized(way), glm::length(way) - 0.02f);
}

/// The share of the picture's height that a thing of that size takes up at that depth.
float RowsTaken(const Viewpoint& view, float size, float depth) {
    const float tangent = std::tan(glm::radians(view.fieldOfView / 2));
    return size / depth / (2 * tangent) * static_cast<float>(std::max(Screen::Size().y, 1));
}

float MaxComponent(Vec3 size) {
    return std::max({size.x, size.y, size.z});
}

float LargestSide(const SceneObject& thing) {
    float largest = 0;
    for (const Ref<Collider>& collider : thing.GetAll<Collider>()) {
        for (const Shape& shape : collider->shapes())
            largest = std::max(largest, MaxComponent(shape.size * thing.transform().scale()));
    }
    return largest;
}

/// Nothing but the thing itself in the way, nor what it rests on: a collider is coarser than what is drawn, and a thing
/// sinks into the box of the bench or shelf that it lies on, which the picture shows it on.
bool ClearTo(Vec3 from, const SceneObject& thing, Vec3 point, float size) {
    constexpr int mostLooksPast = 4;
    const float restingIn = std::min(size / 2, 0.1f);
    const Vec3 way = point - from;
    const float length = glm::length(way);
    // A fixed prop's collider is a box about what is drawn; where the drawing leaves a gap, the eye looks through it.
    std::vector<const Collider*> lookedPast;
    for (int look = 0; look <= mostLooksPast; ++look) {
        const auto hit =
            Physics::Raycast(from, way, length - 0.02f, OpaqueLayers(), Triggers::Ignore,
                             [&](const Collider& collider) { return !std::ranges::count(lookedPast, &collider); });
        const bool itself = hit && (&hit->collider->object() == &thing || hit->collider->object().IsBelow(thing) ||
                                    glm::distance(from, hit->point) > length - restingIn);
        if (!hit || itself) return !FoliageHides(from, itself ? hit->point : point);
        const SceneObject& prop = hit->collider->object();
        // An open drawer shows what lies in it, over its front.
        const ContainerBehaviour* holder = thing.IsBelow(prop) ? prop.Get<ContainerBehaviour>() : nullptr;
        const bool openAround = holder && holder->state != ContainerState::CLOSED;
        if (!openAround && (prop.layer() != Layer::Named("Default") || DrawingHides(prop, from, point))) return false;
        lookedPast.push_back(hit->collider.get());
    }
    return false;
}

/// A compass yaw, in degrees, of a flat direction.
float YawOf(Vec3 direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

bool IsStep(const std::string& sound) {
    return sound == "hardSurface_step" || sound == "stones_step" || sound == "grass_step";
}

}  // namespace

LayerMask OpaqueLayers() {
    return LayerMask::Of({"Default", "Interactable", "Kart"});
}

float SightDistance() {
    const Atmosphere& air = Atmosphere::Current();
    return air.fog ? std::min(farthestSight, air.fogEnd) : farthestSight;
}

bool FoliageHides(Vec3 from, Vec3 to) {
    const Vec3 way = to - from;
    const float length = glm::length(way);
    return length > 0.05f && GatheredFoliage().tree->Blocked(from, way / length, length - 0.05f);
}

void GatherFoliageAfresh() {
    GatheredFoliage().tree.reset();
}

bool InPlainView(const SceneObject& thing) {
    const std::optional<Viewpoint> view = View();
    if (!view || !thing.active()) return false;
    const float size = LargestSide(thing);
    for (const Vec3 point : AimPoints(thing)) {
        const std::optional<float> off = InFrame(*view, point);
        if (!off) continue;
        const float depth = glm::dot(point - view->position, view->rotation * Axis::forward);
        if (RowsTaken(*view, size, depth) >= fewestRows && ClearTo(view->position, thing, point, size)) return true;
    }
    return false;
}

Vec3 GuessSource(const Heard& heard, Vec3 ear) {
    // The inverse-distance law, from how loud it sounds nearby.
    const float nearMetres = heard.step ? stepNearMetres : voiceNearMetres;
    const float nearLoudness = heard.step ? stepNearLoudness : 1.0f;
    const float metres = std::clamp(nearMetres * nearLoudness / std::max(heard.loudness, 1e-3f), 1.0f, 45.0f);
    return Flat(ear) + FromEuler({0, heard.bearing, 0}) * Axis::forward * metres;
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
        if (heard < best) continue;
        best = heard;
        // The ears give the side it comes from and how loud it is, each only so finely.
        const float bearing = std::round(YawOf(Flat(from - ear)) / earBearingDegrees) * earBearingDegrees;
        const float step = std::pow(10.0f, earLoudnessSteps / 20);
        const float loudness = std::pow(step, std::round(std::log(heard) / std::log(step)));
        loudest = Heard{bearing, loudness, group.bus != "VESK", group.resourceName == "vesk_snore"};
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
            const auto hit = Physics::Raycast(view->position, ray, SightDistance(), OpaqueLayers());
            if (!hit || FoliageHides(view->position, hit->point)) continue;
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
        Remember(GuessSource(*heard, Eyes()), Sense::hearing);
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
    NoticeItems();
}

void Perception::NoticeItems() {
    const Ref<InteractableItemsManager> items = InteractableItemsManager::instance;
    if (!items) return;
    const GameScene map = GameManager::CurrentScene();
    const Ref<PuzleItemBehaviour> carried = PlayerController::instance->currentItem;
    for (const Ref<PuzleItemBehaviour>& item : items->puzleItemInstances) {
        if (item == carried)
            sightings_[item->itemName] = {map, Feet(), Time::Now(), true};
        else if (InPlainView(item->object()))
            sightings_[item->itemName] = {map, item->transform().position(), Time::Now(), false};
    }
}

std::optional<Perception::Sighting> Perception::Sighted(PuzleItemName item) const {
    const auto found = sightings_.find(item);
    if (found == sightings_.end()) return std::nullopt;
    return found->second;
}

bool Perception::InSight(PuzleItemName item) const {
    const std::optional<Sighting> sighting = Sighted(item);
    return sighting && sighting->map == GameManager::CurrentScene() && sighting->when == Time::Now();
}

void Perception::Reset(const void* map) {
    std::map<PuzleItemName, Sighting> sightings = std::move(sightings_);
    *this = Perception();
    map_ = map;
    sightings_ = std::move(sightings);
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
