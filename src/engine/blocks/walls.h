#pragma once

#include <optional>

#include "engine/blocks/building_block.h"

namespace Engine {

/// A hole in a wall.
struct Opening {
    NAMED_MEMBER_ENUM(Kind, door, window, gap, crawl);

    void Describe(Fields& fields);

    Kind kind = Kind::door;
    /// Where its middle is: so far along the wall, or where the wall has this x or z.
    std::optional<float> at, x, z;
    float width = 1.1f;
    float height = 2.15f;
    float sill = 0;
    IVec2 panes{2, 2};
    bool glazed = false;
    bool framed = true;
    std::optional<Finish> glass;
};

/// How a wall is built, whatever its place.
struct WallStyle {
    void Describe(Fields& fields);

    float height = 3;
    float thickness = 0.2f;
    Finish outside;
    std::optional<Finish> inside;
    Finish trim{nullptr, {0.86f, 0.82f, 0.72f}};
    std::optional<Finish> skirting;
    std::optional<Finish> wainscot;
    std::optional<Finish> plinth;
    std::optional<Finish> glass;
    std::vector<Opening> openings;
};

/// What walls, rooms and floors share.
class Masonry : public BuildingBlock {
protected:
    /// The outside is to the left of the way from `from` to `to`.
    void AddWall(Vec2 from, Vec2 to, const WallStyle& style, const Data& where);
    /// A level plate with its top at that height, less the holes.
    void AddPlate(Rect area, float top, float thickness, const Finish& finish, const std::vector<Rect>& holes);

private:
    void AddBand(const Mat4& frame, const std::vector<Rect>& pieces, float top, float face, float depth,
                 const Finish& finish);
    void AddJoinery(const Mat4& frame, Rect hole, const Opening& opening, const WallStyle& style);
};

class Wall : public Masonry {
    void Build(Fields& fields) override;
};

/// Four walls, a floor and a ceiling.
class Room : public Masonry {
    void Build(Fields& fields) override;
};

/// A floor, a pavement or a lawn.
class Slab : public Masonry {
    void Build(Fields& fields) override;
};

}  // namespace Engine
