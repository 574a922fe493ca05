#pragma once

#include <map>
#include <optional>

#include "engine/navigation/nav_mesh.h"
#include "pilot/installation.h"
#include "pilot/session.h"

/// Throws every carried thing about every map, and finds where it comes to rest out of a child's reach.
namespace Pilot {

struct ReachSettings {
    std::optional<GameScene> only;
    /// Only these carried things; all without.
    std::vector<PuzleItemName> items;
    /// Throws from only so many spots of each map, each spot with its own item in turn; all spots with all items at 0.
    int sample = 0;
    /// Only the spots K, K + N, K + 2N... of each map's list, counting from 1: one share of a run split N ways.
    int part = 1, parts = 1;
};

struct ReachReport {
    bool allInReach = true;
    std::string members;
};

ReachReport Reach(Installation& game, Session& session, const ReachSettings& settings);

/// A place where the child can stand, and how.
struct StandingSpot {
    Vec3 feet{0};
    bool standing = true;
};

/// The body's measures, as the player template gives them.
struct Body {
    float radius = 0;
    float standingHeight = 0, crouchedHeight = 0;
    float standingEyes = 0, crouchedEyes = 0;
    float reach = 0;
};
Body PlayerBody();

/// Where the body fits, standing or else crouched, on solid ground near a point of the walkable area.
std::optional<StandingSpot> StandAt(Vec3 onMesh, const Body& body);

/// Spots about every so many metres of the walkable area, and along its edges at the foot of whatever bounds it; not
/// yet checked for being reached or for the body fitting.
std::vector<Vec3> SpotsOfMesh(float spacing);

/// Points about so far apart along the edges of the walkable area, just inside it.
std::vector<Vec3> EdgePoints(const std::vector<NavMesh::Triangle>& triangles, float spacing);

/// Whether the interaction ray from this spot, standing or crouched, meets the object before anything else.
bool ReachesFrom(const StandingSpot& spot, const SceneObject& thing, const Body& body);

/// Where in the loaded map the child can stand, having come in at its start or out of the van, and what it can take
/// from there.
class Reachability {
public:
    Reachability();

    /// About every metre of the walkable area, and along its edges.
    void FindSpots();
    const std::vector<StandingSpot>& spots() const { return spots_; }
    const Body& body() const { return body_; }

    /// Whether the child can get to these feet from where it comes in, or on foot from a place that it has got to.
    bool Reached(Vec3 feet, std::optional<Vec3> from = std::nullopt);
    /// From the spots found, or else from any place near the thing where the child's body fits and which it gets to,
    /// also from where it threw the thing.
    bool InReach(const SceneObject& thing, std::optional<Vec3> thrownFrom = std::nullopt);

private:
    Body body_;
    std::vector<Vec3> starts_;
    std::vector<StandingSpot> spots_;
    std::map<std::tuple<int, int, int>, bool> reached_;
    /// Close together along the edges of the walkable area, by the square metre they lie in.
    std::map<std::pair<int, int>, std::vector<Vec3>> edges_;
};

}  // namespace Pilot
