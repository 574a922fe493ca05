/*
 * Turns the scene's fixed colliders into the solids of a NavTiles and answers searches for paths
 * and places from it. Meshes, cuts and links enter themselves in one Navigation object held by
 * Runtime when enabled, and leave it when disabled. Scan collects the colliders, while
 * UpToDateTiles hands over the settled cuts and the links anew before each search. A changed
 * collider therefore shows only after another Scan, but a settled cut or a link counts from the
 * next search.
 */
#include "engine/navigation/nav_mesh.h"

#include "engine/core/content.h"
#include "engine/core/runtime.h"
#include "engine/navigation/nav_tiles.h"
#include "engine/navigation/path_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scenes.h"
#include "engine/scene/type_registry.h"

namespace Engine {
namespace {

constexpr int framesToSettle = 2;

/// The navigation components that are switched on.
struct Navigation : Object {
    Ref<NavMesh> mesh;
    // These pointers own nothing: OnEnable adds and OnDisable erases, so that no entry outlives
    // its component.
    std::vector<NavMeshCut*> cuts;
    std::vector<NavLink*> links;
};

struct NavigationSettings {
    void Describe(Fields& fields) { fields("ignoredTags", ignoredTags); }

    static NavigationSettings Load() { return Read<NavigationSettings>(Content::Read("settings/navigation.yaml")); }

    std::vector<std::string> ignoredTags;
};

/// `fixed`: nothing above makes the object a moving or switched-off thing.
void CollectSolids(const SceneObject& object, bool fixed, const NavigationSettings& settings,
                   std::vector<NavSolid>& solids) {
    // Once false, this stays false for all descendants. An object with a NavMeshCut is among the
    // exceptions, so that a door is not built into the mesh as well as cut out of it.
    fixed = fixed && object.activeSelf() && !object.Get<RigidBody>() && !object.Get<CharacterController>() &&
            !object.Get<NavMeshCut>() && std::ranges::count(settings.ignoredTags, object.tag) == 0;
    for (const auto& collider : object.GetAll<Collider>()) {
        // Auto takes an enabled collider that is no trigger, on a fixed object whose layer
        // collides with the default-constructed Layer. Always asks for none of that, so even a
        // collider under a moving object is taken, where it stands during the scan.
        const bool taken = collider->navigation == NavigationUse::Auto
                               ? fixed && collider->enabled() && !collider->isTrigger() &&
                                     Physics::LayersCollide(object.layer(), Layer{})
                               : collider->navigation == NavigationUse::Always;
        if (!taken) continue;
        for (const Shape& shape : collider->shapes()) solids.emplace_back(shape, object.transform());
    }
    for (const SceneObject* child : object.children()) CollectSolids(*child, fixed, settings, solids);
}

}  // namespace

void NavLink::Describe(Fields& fields) {
    fields("start", start);
    fields.Required("end", end);
}

void NavLink::OnEnable() {
    Runtime::Get<Navigation>().links.push_back(this);
}

void NavLink::OnDisable() {
    std::erase(Runtime::Get<Navigation>().links, this);
}

NavMeshCut::NavMeshCut() = default;

NavMeshCut::~NavMeshCut() = default;

void NavMeshCut::Describe(Fields& fields) {
    fields("center", center);
    fields("size", size);
}

void NavMeshCut::OnCreate() {
    createdFrame_ = Time::Frame();
}

void NavMeshCut::OnEnable() {
    Runtime::Get<Navigation>().cuts.push_back(this);
    version_ = transform().version();
    stillFrames_ = 0;
    // A cut enabled in the frame of its creation counts at once. One enabled later has no settled
    // box, and is passed over by UpToDateTiles, until it has stood still.
    if (Time::Frame() == createdFrame_) Settle();
}

void NavMeshCut::OnDisable() {
    std::erase(Runtime::Get<Navigation>().cuts, this);
    settled_.reset();
}

void NavMeshCut::OnLateUpdate() {
    // The exchange gives the version seen last, so a difference means that the transform has
    // changed since. After a move in frame 10 and rest in 11 and 12, the count goes 0, 1, 2 and
    // Settle runs once, in 12. Frames in which no time passes are not counted.
    if (std::exchange(version_, transform().version()) != transform().version()) {
        stillFrames_ = 0;
    } else if (stillFrames_ < framesToSettle && Time::Delta() > 0 && ++stillFrames_ == framesToSettle) {
        Settle();
    }
}

void NavMeshCut::Settle() {
    settled_ = std::make_unique<NavSolid>(Shape::Box(center, size), transform());
}

float NavPath::Length() const {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += glm::distance(corners[i - 1].position, corners[i].position);
    return length;
}

bool NavPath::Climbable(LayerMask ground) const {
    // Fine enough that a ledge shows as one step, and not as a slope.
    constexpr float spacing = 0.1f;
    const float above = Walking::stepHeight + 0.05f;
    const auto solid = [](const Collider& collider) { return collider.isFixed(); };
    std::optional<float> last;
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        if (corners[i].link) {
            // The way over a link is not walked, so the ground heights at its two ends must not be
            // compared.
            last.reset();
            continue;
        }
        const Vec3 from = corners[i].position, to = corners[i + 1].position;
        // At least 1, so that two equal corners do not lead to a division by zero below. A
        // distance of 0.25 m gives 3 steps and so 4 rays.
        const int steps = std::max(1, int(std::ceil(glm::distance(from, to) / spacing)));
        for (int k = 0; k <= steps; ++k) {
            const Vec3 point = glm::mix(from, to, float(k) / float(steps));
            const auto hit =
                Physics::Raycast(point + Axis::up * above, -Axis::up, 2 * above, ground, Triggers::Ignore, solid);
            // Only a rise counts, not a drop. A ray that hits nothing leaves the last height in
            // place, so the ground beyond a gap is measured against the ground before it.
            if (hit && last && hit->point.y - *last > Walking::stepHeight) return false;
            if (hit) last = hit->point.y;
        }
    }
    return true;
}

NavMesh::NavMesh() = default;

NavMesh::~NavMesh() = default;

void NavMesh::Describe(Fields& fields) {
    fields("center", center);
    fields("size", size);
    fields.Expect(glm::all(glm::greaterThan(size, Vec3(0))) && glm::all(glm::lessThanEqual(size, Vec3(250))), "size",
                  "extents of up to 250 m");
}

NavMesh* NavMesh::Current() {
    return Runtime::Get<Navigation>().mesh.get();
}

void NavMesh::OnEnable() {
    Runtime::Get<Navigation>().mesh = this;
    Scan();
}

void NavMesh::OnStart() {
    // The work belongs in the loading, not in the first search.
    UpToDateTiles();
}

void NavMesh::OnDisable() {
    // Another mesh may have been enabled since and taken this place, which it must then keep.
    if (Current() == this) Runtime::Get<Navigation>().mesh = nullptr;
}

void NavMesh::Scan() {
    const auto settings = NavigationSettings::Load();
    std::vector<NavSolid> solids;
    for (const SceneObject* root : Scenes::Roots()) CollectSolids(*root, true, settings, solids);
    // Only the object's position counts: turning or scaling it leaves the box along the world's
    // axes and at its given size.
    const Vec3 middle = transform().position() + center;
    tiles_ = std::make_unique<NavTiles>(std::move(solids), middle - size / 2.0f, middle + size / 2.0f);
}

NavTiles& NavMesh::UpToDateTiles() {
    if (!tiles_) Scan();
    const auto& navigation = Runtime::Get<Navigation>();
    std::vector<NavSolid> cuts;
    for (const NavMeshCut* cut : navigation.cuts) {
        if (cut->settled_) cuts.push_back(*cut->settled_);
    }
    std::vector<NavTiles::Link> links;
    for (NavLink* link : navigation.links) links.push_back({link->startPoint(), link->endPoint(), link});
    tiles_->Update(std::move(cuts), std::move(links));
    return *tiles_;
}

NavPath NavMesh::FindPath(Vec3 from, Vec3 to, NavPathOptions options) {
    return UpToDateTiles().FindPath(from, to, options);
}

std::optional<Vec3> NavMesh::NearestPoint(Vec3 point, float within) {
    return UpToDateTiles().NearestPoint(point, within);
}

std::vector<NavMesh::Triangle> NavMesh::Triangles() {
    return UpToDateTiles().Triangles();
}

std::vector<NavMesh::Spot> NavMesh::SpotsNear(Vec3 from, Vec3 around, float radius, float rise, float spacing) {
    return UpToDateTiles().SpotsNear(from, around, radius, rise, spacing);
}

void RegisterNavigationTypes(TypeRegistry& types) {
    types.Add<NavMesh, NavMeshCut, NavLink, PathAgent>();
    // Reads the settings just to bring out errors in their file; the result is dropped.
    types.AddCheck([](std::vector<std::string>&) { NavigationSettings::Load(); });
}

}  // namespace Engine
