/*
 * Turns a shot into pixels. PaintInto picks a resolution and a way to smooth edges, Paint sets the
 * GL state and draws, and Cull decides what is worth drawing. Upload sorts a mesh's pieces into
 * batches, largest first, and Cull leans on that order. Within a Paint, sight_ is reset, then
 * given the large triangles, then asked about boxes, so those steps cannot change places. Solids
 * come first, then the sky, then blended things and sprites, which leave the depth buffer alone.
 */
#include "engine/render/shot_painter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <tuple>

#include "engine/input/window.h"
#include "engine/render/shaders.h"

namespace Engine {
namespace {

using Kind = Gl::Name::Kind;

// A set of these bits names one variant of the shaders. Bit n stands for entry n of featureNames,
// so the two lists must keep the same order.
enum Feature : unsigned {
    lightmapped = 1 << 0,
    moving = 1 << 1,
    firstLamp = 1 << 2,
    secondLamp = 1 << 3,
    cutout = 1 << 4,
    transparent = 1 << 5,
    additive = 1 << 6,
    sprite = 1 << 7,
    plain = 1 << 8,
    sky = 1 << 9,
    carried = 1 << 10,
};
constexpr const char* featureNames[] = {"LIGHTMAP", "MOVING", "FIRST_LAMP", "SECOND_LAMP", "CUTOUT", "TRANSPARENT",
                                        "ADDITIVE", "SPRITE", "PLAIN",      "SKY",         "CARRIED"};

// What one quality setting buys. A shot's quality is an index into the table below, so it must be
// 0, 1 or 2.
struct QualityLevel {
    float resolution;
    float smallestDetail;  ///< A piece's size over its distance.
    // At most 2, the number of slots in a Draw and of lamps in the fragment shader.
    int lamps;
    bool smoothEdges;
};
// The lowest level paints 0.6 of the width and of the height, which is 36 percent of the pixels:
// 1152 by 648 for a window of 1920 by 1080.
constexpr QualityLevel qualityLevels[] = {{0.6f, 0.04f, 1, false}, {1, 0.02f, 1, false}, {1, 0.012f, 2, true}};
constexpr int multisamples = 4;

constexpr float cellSize = 10;
/// The nearest part of the depth range is kept for the overlay.
constexpr float overlayDepth = 0.02f;
/// Even under a black sky the way can be made out.
constexpr Vec3 leastAmbient{0.045f, 0.05f, 0.075f};

/// The most light that falls on what the player carries: no more than shows its own colours.
constexpr float carriedLight = 1;

/// What moves is what the player looks for, so it gets more of the sky's light than the scenery does.
constexpr float movingFill = 1.6f;

Vec3 Ambient(const Atmosphere& atmosphere) {
    return glm::max(Linear(atmosphere.ambient), leastAmbient);
}

// Sends vertices and indices to a mesh's buffers, making them on first use and replacing their
// contents after that.
void Fill(GpuMesh& mesh, std::span<const Geometry::Vertex> vertices, std::span<const std::uint32_t> indices,
          GLenum usage) {
    using Vertex = Geometry::Vertex;
    if (!mesh.vertexArray)
        mesh.vertexArray = Gl::Name(Kind::VertexArray), mesh.vertices = Gl::Name(Kind::Buffer),
        mesh.indices = Gl::Name(Kind::Buffer);
    // A vertex array remembers the element buffer bound while it is bound itself, so it has to
    // come first.
    glBindVertexArray(mesh.vertexArray.id());
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), usage);
    // An entry's place here is its location in the vertex shader. Normalised bytes arrive as
    // fractions, 255 as 1; the lightmap place and the texture layer arrive as whole numbers. The
    // last entry reads two bytes, the texture and the emission that follows it.
    const struct {
        GLint size;
        GLenum type;
        bool normalized;
        std::size_t offset;
    } attributes[] = {
        {3, GL_FLOAT, false, offsetof(Vertex, position)},          {2, GL_FLOAT, false, offsetof(Vertex, uv)},
        {4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, color)},      {4, GL_BYTE, true, offsetof(Vertex, normal)},
        {2, GL_UNSIGNED_SHORT, false, offsetof(Vertex, lightmap)}, {4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, light)},
        {2, GL_UNSIGNED_BYTE, false, offsetof(Vertex, texture)}};
    for (GLuint index = 0; const auto& [size, type, normalized, offset] : attributes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index++, size, type, normalized, sizeof(Vertex), reinterpret_cast<const void*>(offset));
    }
    // Otherwise a later binding of an element buffer would be recorded in this mesh.
    glBindVertexArray(0);
}

// Collects the triangles that BlockSight may use to hide things. The geometry must already be in
// world space, as no matrix is applied.
void AddLargeTriangles(const Geometry& geometry, const Geometry::Piece& piece, std::vector<Sight::Triangle>& found) {
    constexpr float leastWidth = 0.25f, groundHeight = 0.3f;
    // Blended or cut-out pieces can be seen through, and what stays near the ground or is small
    // hides hardly anything.
    if (piece.blend != Blend::opaque || piece.extent.max.y < groundHeight || glm::length(piece.extent.size()) < 1)
        return;
    for (std::uint32_t at = piece.firstIndex; at < piece.firstIndex + piece.indexCount; at += 3) {
        const auto corner = [&](int n) { return geometry.vertices[geometry.indices[at + n]].position; };
        const Vec3 a = corner(0), b = corner(1), c = corner(2);
        const float longest = std::max({glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
        // The cross product is twice the area, so dividing it by the longest side gives the
        // triangle's height over that side. With sides 3, 4 and 5 that is 12 / 5 = 2.4, well above
        // the least; slivers fail.
        if (glm::length(glm::cross(b - a, c - a)) > leastWidth * longest) found.push_back({a, b, c});
    }
}

/// Solid things go from near to far, so that they hide as much as they can and the ground comes last; the rest go back.
float Order(const Extent& extent, Blend blend, Vec3 eye) {
    // The far side of the box's sphere. Ground with a diagonal of 100 centred under the eye counts
    // as about 50 away, and so comes after a crate at 10.
    const float far = glm::distance(extent.center(), eye) + glm::length(extent.size()) * 0.5f;
    return blend >= Blend::transparent ? -far : far;
}

// Leaves the destination bound for drawing, with a viewport of its size. A multisampled source
// requires both sizes to be the same.
void Blit(unsigned from, IVec2 fromSize, unsigned to, IVec2 toSize) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, fromSize.x, fromSize.y, 0, 0, toSize.x, toSize.y, GL_COLOR_BUFFER_BIT,
                      fromSize == toSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, to);
    glViewport(0, 0, toSize.x, toSize.y);
}

// Reads the framebuffer that is bound. GL gives the bottom row first, so the rows are swapped
// about the middle; in an odd height the middle row stays where it is.
Image ReadPixels(IVec2 size) {
    Image image(size.x, size.y);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    for (int y = 0; y < size.y / 2; ++y) {
        std::swap_ranges(&image.at(0, y), &image.at(0, y) + size.x, &image.at(0, size.y - 1 - y));
    }
    return image;
}

}  // namespace

// One draw call in the making: a range of the thing's index buffer, its place in the order and its
// lamps. The pointers lead into the shot, which must outlast it.
struct ShotPainter::Draw {
    const Shot::Thing* thing;
    Extent extent;
    Blend blend;
    bool overlay;
    float order;
    std::uint32_t firstIndex, indexCount;
    /// The moving lamps that light it, nearest first.
    std::array<const Light*, 2> lamps{};
    int lampCount = 0;

    // Takes the first lamps in the shot's order that reach the box, up to what the quality allows.
    // A lamp further down the list is left out even if it is nearer to the thing.
    void ChooseLamps(const Shot& shot) {
        lampCount = 0;
        for (const Light& light : shot.lights) {
            if (lampCount == qualityLevels[shot.quality].lamps) break;
            if (Reaches(light, extent)) lamps[lampCount++] = &light;
        }
    }

    static bool Reaches(const Light& light, const Extent& extent) {
        return extent.DistanceTo(light.position) < light.range;
    }

    /// Within its reach and its beam. A spot behind or beside a thing still takes one of its slots, as it did, but
    /// leaves its pixels out of the work: its beam is exactly nothing there.
    static bool Lights(const Light& light, const Extent& extent) {
        if (!Reaches(light, extent)) return false;
        // The cones are cosines, and none is below -1, so such a value marks a lamp that shines
        // all round.
        if (light.outerCone < -1) return true;
        const Vec3 away = extent.center() - light.position;
        const float radius = glm::length(extent.size()) * 0.5f, distance = glm::length(away);
        // The lamp is inside the sphere. This also keeps the sine below from going above 1.
        if (distance <= radius) return true;
        // The beam's edge widened by the angle that the box's sphere takes up as seen from the lamp.
        const float sinSpread = radius / distance, cosSpread = std::sqrt(1 - sinSpread * sinSpread);
        // The beam and the spread together reach half a turn, so no direction is left out. Beyond
        // that the cosine of the sum would rise again and mislead the last test.
        if (light.outerCone <= -cosSpread) return true;
        const float sinOuter = std::sqrt(std::max(1 - light.outerCone * light.outerCone, 0.0f));
        // The cosine of the two angles added together. With an outer cosine of 0.8 and a sphere of
        // radius 3 at distance 5, it is 0.8 * 0.8 - 0.6 * 0.6 = 0.28, so centres up to about 74
        // degrees off the axis count.
        const float widenedEdge = light.outerCone * cosSpread - sinOuter * sinSpread;
        // The small margin lets rounding err towards keeping a lamp, which costs a little work but
        // loses no light.
        return glm::dot(away, light.direction) / distance > widenedEdge - 1e-3f;
    }

    // Packs the remaining lamps to the front in their old order. The write place cannot overtake
    // the read place, so one array is enough.
    void LeaveOutUnlit() {
        int kept = 0;
        for (int slot = 0; slot < lampCount; ++slot) {
            if (Lights(*lamps[slot], extent)) lamps[kept++] = lamps[slot];
        }
        lampCount = kept;
    }
};

// Right and up are half the sprite's width and height, so the corners lie at the centre plus or
// minus both.
void Sprites::Add(Vec3 centre, Vec3 right, Vec3 up, Vec4 color, std::uint8_t texture) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    for (const Vec2 corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}) {
        // The texture coordinates run from 0.005 to 0.995, which keeps filtering off the very
        // edge. The v is turned over, so the top of the texture is at the upper corners.
        vertices.push_back({.position = centre + right * corner.x + up * corner.y,
                            .uv = Vec2(corner.x, -corner.y) * 0.495f + 0.5f,
                            .color = ToPixel(color),
                            .texture = texture});
    }
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// Binds the framebuffer and gives it storage of the wanted size if it has another. The number of
// samples is not compared, so one target has to keep to one number.
void ShotPainter::Target::Bind(IVec2 wanted, int samples) {
    // Storage made by glTexStorage2D cannot change its size, so a new size takes new names
    // throughout.
    if (size != wanted) {
        *this = {Gl::Name(Kind::Framebuffer), Gl::Name(samples > 0 ? Kind::Renderbuffer : Kind::Texture),
                 Gl::Name(Kind::Renderbuffer)};
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
    // At the same size the attachments are still in place, and binding was all that was needed.
    if (std::exchange(size, wanted) == wanted) return;
    const auto attach = [&](const Gl::Name& buffer, GLenum format, GLenum attachment) {
        glBindRenderbuffer(GL_RENDERBUFFER, buffer.id());
        // With 0 samples this makes ordinary storage, so one call serves both kinds of target.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer.id());
    };
    attach(depth, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
    // Samples go into a renderbuffer, which can be blitted but not read by a shader. The other
    // kind gets a texture, which SmoothEdges reads.
    if (samples > 0) return attach(color, GL_RGBA8, GL_COLOR_ATTACHMENT0);
    glBindTexture(GL_TEXTURE_2D, color.id());
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // The edge filter reads a little beyond the border, where it must not get the opposite side of
    // the picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.id(), 0);
}

ShotPainter::ShotPainter() : software_(Window::DrawsInSoftware()) {}

// Takes its own copy of the geometry, writes texture layers into it and groups its pieces into
// batches that can be culled and drawn together. Scenery is split up by place as well and keeps
// its indices in memory, so that Cull can pick single pieces.
GpuMesh ShotPainter::Upload(Geometry geometry, bool scenery) {
    const auto sizeOf = [&](const Geometry::Piece& piece) {
        // A lit window or bulb is seen from much further than its size suggests.
        return glm::length(piece.extent.size()) * (geometry.vertices[piece.firstVertex].emission > 0 ? 4 : 1);
    };
    // Pieces with equal keys share a batch. The key has x and z but no y, so a cell is a column
    // from the ground up.
    std::map<std::tuple<Blend, int, bool, int, int>, std::vector<const Geometry::Piece*>> groups;
    for (const Geometry::Piece& piece : geometry.pieces) {
        const std::uint8_t texture = textures.LayerOf(piece.material.get());
        for (auto& vertex : std::span(geometry.vertices).subspan(piece.firstVertex, piece.vertexCount))
            vertex.texture = texture;
        // Roads and the ground go together, or each would swell the box of one cell.
        const bool sprawling = scenery && glm::length(piece.extent.size()) > 2.5f * cellSize;
        // Blended pieces get cells three times as wide, 30 instead of 10.
        const float cell = piece.blend == Blend::opaque ? cellSize : 3 * cellSize;
        // Rounds down, so that a centre at x = -3 falls in cell -1 and not in cell 0 with its
        // neighbour at 3.
        const glm::ivec3 place = scenery && !sprawling ? glm::floor(piece.extent.center() / cell) : Vec3(0);
        groups[{piece.blend, piece.layer, sprawling, place.x, place.z}].push_back(&piece);
    }

    GpuMesh mesh;
    std::vector<std::uint32_t> indices;
    for (auto& [key, pieces] : groups) {
        // Largest first: those that are big enough from a given distance are then at the front,
        // next to each other in the index buffer.
        std::ranges::stable_sort(pieces, std::greater(), [&](const auto* piece) { return sizeOf(*piece); });
        GpuMesh::Batch& batch = mesh.batches.emplace_back(pieces[0]->blend, Layer{pieces[0]->layer});
        for (const Geometry::Piece* piece : pieces) {
            const auto first = geometry.indices.begin() + piece->firstIndex;
            // The piece's first index is its place in the new order, so it must be taken before
            // its indices are added.
            batch.pieces.push_back(
                {piece->extent, sizeOf(*piece), static_cast<std::uint32_t>(indices.size()), piece->indexCount});
            indices.insert(indices.end(), first, first + piece->indexCount);
            batch.extent.Add(piece->extent);
            if (scenery) AddLargeTriangles(geometry, *piece, batch.largeTriangles);
        }
    }
    // The swap leaves indices empty, so Fill makes an element buffer with nothing in it, which
    // Cull refills. To Cull, an empty allIndices means that the mesh draws from its own buffer.
    if (scenery) mesh.allIndices.swap(indices);
    Fill(mesh, geometry.vertices, indices, GL_STATIC_DRAW);
    return mesh;
}

// Paints into the given framebuffer, or into the window when there is none.
void ShotPainter::PaintInto(std::optional<unsigned> into, const Shot& shot, IVec2 size) {
    // The window may still be showing the frame before. So it is waited for only once the world has been sent, which
    // is then painted aside even where it could go straight in.
    const auto waitForFramebuffer = [&] { return into ? *into : Window::WaitForFramebuffer(); };
    const QualityLevel& level = qualityLevels[shot.quality];
    // At least one pixel each way, as a tiny size may round down to none.
    const IVec2 reducedSize = glm::max(IVec2(Vec2(size) * level.resolution), 1);
    const bool straightIn = reducedSize == size && !level.smoothEdges && (into || !Window::ShowsMeanwhile());
    // With nothing to draw there is no work to get on with while waiting.
    if (shot.things.empty() || straightIn) {
        glBindFramebuffer(GL_FRAMEBUFFER, waitForFramebuffer());
        Paint(shot, size);
    } else if (!level.smoothEdges) {
        between_.Bind(reducedSize);
        Paint(shot, reducedSize);
        // The framebuffer is asked for among the arguments, after Paint has sent its draws. Where
        // the sizes differ, the blit also stretches the picture.
        Blit(between_.framebuffer.id(), reducedSize, waitForFramebuffer(), size);
    } else if (software_) {
        // Multisampling alone would cost a software rasteriser more than the rest of the frame.
        between_.Bind(size);
        Paint(shot, size);
        glBindFramebuffer(GL_FRAMEBUFFER, waitForFramebuffer());
        // Draws into the framebuffer just bound, reading the picture that Paint left in the
        // texture.
        SmoothEdges(between_);
    } else {
        multisampled_.Bind(size, multisamples);
        Paint(shot, size);
        // The window's own format need not be one that samples can be resolved into.
        between_.Bind(size);
        Blit(multisampled_.framebuffer.id(), size, between_.framebuffer.id(), size);
        Blit(between_.framebuffer.id(), size, waitForFramebuffer(), size);
    }
}

// Relies on how Paint ends: depth test and blending off, texture unit 0 active and the viewport at
// full size.
void ShotPainter::SmoothEdges(const Target& source) {
    if (!smoothing_) smoothing_ = Gl::Program(Shaders::wholeScreen, Shaders::smoothEdges);
    smoothing_.Use();
    // The step from one pixel to the next in texture coordinates, which run from 0 to 1.
    smoothing_.Set("pixel", 1.0f / Vec2(source.size));
    glBindTexture(GL_TEXTURE_2D, source.color.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++statistics.drawCalls;
}

// Paints into a target of its own and reads it back. Just the framebuffer and the viewport are
// restored; other GL state stays as painting left it, so a caller in the middle of drawing has to
// set its own again.
Image ShotPainter::PaintImage(const Shot& shot, IVec2 size) {
    // The interface may ask for an icon in the middle of its own drawing.
    GLint viewport[4], framebuffer = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    Target target;
    target.Bind(size);
    PaintInto(target.framebuffer.id(), shot, size);
    // Reads the bound framebuffer, so it has to come before the old one is put back.
    Image image = ReadPixels(size);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return image;
}

// The alpha left by blending means nothing in a picture of the screen, so it is made opaque.
Image ShotPainter::ReadScreen(IVec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, Window::WaitForFramebuffer());
    Image image = ReadPixels(size);
    for (Pixel& pixel : image.pixels) pixel.a = 255;
    return image;
}

// Paints a single brick panel, 40 by 10, at z = 4, without sky and with the fog starting at once.
// The mesh is uploaded the first time and kept; the shot just points to it.
void ShotPainter::PaintFloorPass(IVec2 size) {
    Shot shot{.quality = 1};
    shot.atmosphere.sky = false;
    shot.atmosphere.fogStart = 0;
    if (!floor_.vertexArray) {
        Geometry wall;
        const auto material = std::make_shared<Material>(Material{.texture = "brick"});
        wall.Add({std::make_shared<MeshData>(Shapes::Panel({40, 10})), material, Placement({0, 0, 4})});
        floor_ = Upload(std::move(wall), false);
    }
    shot.things.push_back({.mesh = &floor_});
    PaintScreen(shot, size);
}

// Gives sight_ the triangles that may hide other things. It has to finish before the first box is
// tested in Cull, or what is drawn would depend on the order of the things.
void ShotPainter::BlockSight(const Shot& shot) {
    // Twice its area over the square of its distance; one that seems smaller hides too little to be worth the work.
    constexpr float leastSeeming = 0.003f;
    const Vec3 eye = shot.viewpoint.position;
    for (const Shot::Thing& thing : shot.things) {
        for (const GpuMesh::Batch& batch : thing.mesh->batches) {
            // A layer that this viewpoint does not show must not hide anything either.
            if (batch.largeTriangles.empty() || !shot.viewpoint.layers.Contains(batch.layer)) continue;
            if (!sight_.Reaches(batch.extent)) continue;
            for (const auto& triangle : batch.largeTriangles) {
                const Vec3 toEye = eye - triangle[0],
                           across = glm::cross(triangle[1] - triangle[0], triangle[2] - triangle[0]);
                const float distance = glm::length(toEye);
                // The product is twice the area, times the distance, times the cosine of the tilt,
                // hence the cube. Twice an area of 2 at distance 10, seen head on, gives 4 / 100 =
                // 0.04 and passes; beyond about 36 it does not. A triangle that faces away gives a
                // negative product.
                if (glm::dot(across, toEye) > leastSeeming * distance * distance * distance) sight_.Block(triangle);
            }
        }
    }
}

// Picks the pieces of one scenery batch that can be seen, and copies their indices into
// seenIndices_. The draw passed in is a pattern: it comes out as one draw for each set of lamps
// that has pieces.
void ShotPainter::PickPieces(std::span<const GpuMesh::Batch::Piece> pieces, const Shot& shot, float smallest, Draw draw,
                             std::vector<Draw>& draws) {
    const Vec3 eye = shot.viewpoint.position;
    std::vector<std::pair<float, const GpuMesh::Batch::Piece*>> seen;
    draw.extent = {};
    for (const auto& piece : pieces) {
        // Measures to the piece itself, where Cull measured to the nearest point of the whole
        // batch, so more pieces drop out here.
        if (piece.size < glm::distance(piece.extent.center(), eye) * smallest || !sight_.Reaches(piece.extent))
            continue;
        seen.emplace_back(Order(piece.extent, draw.blend, eye), &piece);
        // The box shrinks to what is seen, so that lamps are chosen for that and not for hidden
        // parts of the batch.
        draw.extent.Add(piece.extent);
    }
    std::ranges::sort(seen);
    draw.ChooseLamps(shot);
    // The pieces out of a lamp's reach or beam go into a draw without it: it would add work to their pixels, not light.
    std::vector<unsigned> reaching;
    for (const auto& [order, piece] : seen) {
        // One bit for each slot: with two lamps, 2 means that just the second lights the piece.
        unsigned lamps = 0;
        for (int slot = 0; slot < draw.lampCount; ++slot)
            lamps |= Draw::Lights(*draw.lamps[slot], piece->extent) << slot;
        reaching.push_back(lamps);
    }
    // Two lamps give the four sets 0 to 3. With none, the loop runs once and takes all the pieces.
    for (unsigned lamps = 0; lamps < 1u << draw.lampCount; ++lamps) {
        Draw part = draw;
        part.extent = {};
        part.firstIndex = static_cast<std::uint32_t>(seenIndices_.size());
        part.indexCount = 0;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            if (reaching[i] != lamps) continue;
            const auto first = draw.thing->mesh->allIndices.begin() + seen[i].second->firstIndex;
            // The pieces are already sorted, so within a part they keep their order from the eye.
            seenIndices_.insert(seenIndices_.end(), first, first + seen[i].second->indexCount);
            part.indexCount += seen[i].second->indexCount;
            part.extent.Add(seen[i].second->extent);
        }
        if (part.indexCount == 0) continue;
        part.lampCount = 0;
        for (int slot = 0; slot < draw.lampCount; ++slot) {
            // Moves the lamps up to the first slots. For set 2 the second lamp lands in slot 0,
            // because the shader with a single lamp reads that one.
            if (lamps >> slot & 1) part.lamps[part.lampCount++] = draw.lamps[slot];
        }
        // Worked out again, since the part's box may be smaller than the batch's.
        part.order = Order(part.extent, part.blend, eye);
        draws.push_back(part);
    }
}

// Returns the draws of a shot in the order of painting, solids before blended ones. On the way it
// refills the index buffers of the scenery, so it must run before the first PaintBatch.
std::vector<ShotPainter::Draw> ShotPainter::Cull(const Shot& shot) {
    BlockSight(shot);
    const Viewpoint& view = shot.viewpoint;
    // A narrower view magnifies: at a field of view of 30 the limit is half of that at 60, and
    // small things show from twice as far.
    const float smallest = qualityLevels[shot.quality].smallestDetail * view.fieldOfView / 60;
    std::vector<Draw> draws;
    for (const Shot::Thing& thing : shot.things) {
        const std::vector<std::uint32_t>& all = thing.mesh->allIndices;
        // The longest of the matrix's axes, which is how much it enlarges a mesh at most.
        const float scale =
            std::max({glm::length(thing.matrix[0]), glm::length(thing.matrix[1]), glm::length(thing.matrix[2])});
        seenIndices_.clear();
        for (const GpuMesh::Batch& batch : thing.mesh->batches) {
            // What has light of its own moves as one, in one layer. Otherwise the batches keep the
            // layers they were uploaded with.
            const Layer layer = thing.light ? thing.layer : batch.layer;
            // A tint that lets light through turns solid and cut-out batches transparent, so they
            // are sorted and blended as such. Additive ones blend already.
            const Blend blend = thing.tint.a < 1 && batch.blend != Blend::additive ? Blend::transparent : batch.blend;
            Draw draw{&thing, batch.extent.Transformed(thing.matrix), blend, view.overlayLayers.Contains(layer)};
            // The overlay has its own part of the depth range, so nothing in the world can hide
            // it, and sight is not asked.
            if (!draw.overlay && (!view.layers.Contains(layer) || !sight_.Reaches(draw.extent))) continue;

            // Piece sizes are in the mesh's own units, so the limit is divided by the scale. At
            // distance 50 with a limit of 0.02 and a scale of 2, pieces below 0.5 are left out.
            const float least = draw.extent.DistanceTo(view.position) * smallest / scale;
            const std::span pieces(
                batch.pieces.begin(),
                std::ranges::partition_point(batch.pieces, [&](const auto& piece) { return piece.size >= least; }));
            if (pieces.empty()) continue;
            // Scenery is picked piece by piece; other meshes go on below with one range for the
            // batch.
            if (!all.empty()) {
                PickPieces(pieces, shot, smallest, draw, draws);
                continue;
            }
            draw.firstIndex = pieces.front().firstIndex;
            // The pieces that are kept form the front of the batch and follow one another in the
            // buffer, so one range covers them.
            draw.indexCount = pieces.back().firstIndex + pieces.back().indexCount - draw.firstIndex;
            draw.order = Order(draw.extent, blend, view.position);
            draw.ChooseLamps(shot);
            // Comes after the choice, so a spot that points elsewhere still uses up a slot.
            draw.LeaveOutUnlit();
            draws.push_back(draw);
        }
        if (seenIndices_.empty()) continue;
        glBindVertexArray(thing.mesh->vertexArray.id());
        // Goes into the element buffer of the vertex array just bound. The ranges of this thing's
        // draws count from the start of this data and hold until it is refilled.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(std::span(seenIndices_).size_bytes()),
                     seenIndices_.data(), GL_STREAM_DRAW);
    }
    // False sorts before true, so solids come first. Within each group a smaller order is painted
    // earlier.
    std::ranges::stable_sort(draws, {},
                             [](const Draw& draw) { return std::tuple(draw.blend >= Blend::transparent, draw.order); });
    return draws;
}

// Paints into whatever framebuffer is bound, and sets the GL state it needs itself.
void ShotPainter::Paint(const Shot& shot, IVec2 size) {
    Viewpoint view = shot.viewpoint;
    // Nothing shows beyond the end of the fog but outlines against the sky.
    if (shot.atmosphere.fog && !shot.atmosphere.sky)
        view.farClip = std::clamp(shot.atmosphere.fogEnd, view.nearClip * 2, view.farClip);
    viewProjection_ = view.Matrix(static_cast<float>(size.x) / static_cast<float>(size.y));
    // Clears what hid things in the last picture. Cull relies on this having been done with the
    // same matrix.
    sight_.Reset(viewProjection_, view.nearClip, view.farClip);
    // The uniforms of the last shot no longer hold, so programs have to be given new ones on first
    // use.
    prepared_.clear();
    statistics.drawCalls = statistics.triangles = 0;

    // The lightmap goes on unit 1 and the textures on unit 0, as Use tells the shaders. Unit 0
    // stays active for the calls that follow.
    glActiveTexture(GL_TEXTURE1);
    if (shot.lightmap) shot.lightmap->Bind();
    glActiveTexture(GL_TEXTURE0);
    textures.Bind();
    // Blending between two mipmaps doubles the reads, which a software rasteriser pays for in each
    // pixel.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER,
                    software_ ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    if (!software_ && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic")) {
        // Gives 2, 4 and 8 for the three levels of quality.
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1 << (shot.quality + 1));
    }

    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DITHER);
    // For colours already multiplied by their alpha, as the shaders write them. An alpha of 0 then
    // simply adds.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Clearing obeys the depth mask, which the last Paint left off. Without this the old depths
    // would stay.
    glDepthMask(GL_TRUE);
    glClearColor(shot.background.r, shot.background.g, shot.background.b, shot.background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const std::vector<Draw> draws = Cull(shot);
    // The draws are sorted, so everything from here on is blended.
    const auto firstBlended =
        std::ranges::find_if(draws, [](const Draw& draw) { return draw.blend >= Blend::transparent; });
    glEnable(GL_CULL_FACE);
    for (const Draw& draw : std::span(draws.begin(), firstBlended)) PaintBatch(shot, draw);

    glDisable(GL_CULL_FACE);
    // From here on depth is tested but not written, so blended surfaces do not cut holes in one
    // another.
    glDepthMask(GL_FALSE);
    // The last solid draw may have been an overlay, which leaves the narrow range set.
    glDepthRangef(overlayDepth, 1);
    // After the solids, so that the sky is not shaded where they cover it.
    if (shot.atmosphere.sky) PaintSky(shot);
    glEnable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    for (const Draw& draw : std::span(firstBlended, draws.end())) PaintBatch(shot, draw);

    // Sprites have no back, so both sides are drawn.
    glDisable(GL_CULL_FACE);
    glDepthRangef(overlayDepth, 1);
    PaintSprites(shot, shot.sprites);
    glDepthRangef(0, overlayDepth);
    PaintSprites(shot, shot.overlaySprites);

    // SmoothEdges and whatever else draws over the picture count on these being off.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Makes the program for these features current, compiling it when it is first asked for. The first
// time in a Paint it also gets the uniforms that all draws share.
const Gl::Program& ShotPainter::Use(unsigned features, const Shot& shot) {
    Gl::Program& program = programs_[features];
    if (!program) {
        // The fixed decimals make sure that the shader sees a float literal, with a point, even
        // for a whole number.
        std::string defines = fmt::format("#define BRIGHTEST {:.1f}\n#define CARRIED_LIGHT {:.2f}\n",
                                          PackedLight::brightest, carriedLight);
        for (std::size_t bit = 0; bit < std::size(featureNames); ++bit) {
            if (features >> bit & 1) defines += fmt::format("#define {}\n", featureNames[bit]);
        }
        program = Gl::Program(Shaders::vertex, Shaders::fragment, defines);
    }
    program.Use();
    if (std::ranges::count(prepared_, features) > 0) return program;
    prepared_.push_back(features);

    const Atmosphere& air = shot.atmosphere;
    // For fog from 10 to 60 the slope is 0.02, and at a depth of 35 the fog is 35 * 0.02 - 0.2 =
    // 0.5. Without fog both parts of the ramp are 0. The least length guards against a start and
    // an end that coincide.
    const float fogSlope = air.fog ? 1 / std::max(air.fogEnd - air.fogStart, 0.01f) : 0;
    const Vec2 texel = shot.lightmap ? 1.0f / Vec2(shot.lightmap->size()) : Vec2(0);
    program.Set("viewProjection", viewProjection_);
    program.Set("fogRamp", Vec2(fogSlope, -air.fogStart * fogSlope));
    program.Set("fogColor", air.fogColor.rgb());
    program.Set("ambient", Ambient(air));
    // Lightmap places are stored in fractions of a texel. Dividing by the steps gives texels, and
    // half a texel more puts whole numbers on texel centres.
    program.Set("lightmapPlacing", Vec4(texel / Geometry::lightmapSteps, texel * 0.5f));
    program.Set("textures", 0);
    program.Set("lightmap", 1);
    return program;
}

// Sets what differs from draw to draw and paints one range of a mesh.
void ShotPainter::PaintBatch(const Shot& shot, const Draw& draw) {
    const Shot::Thing& thing = *draw.thing;
    // The lights come nearest to the eye first.
    Vec4 places[2], beams[2];
    Vec3 colors[2];
    const int lamps = draw.lampCount;
    for (int i = 0; i < lamps; ++i) {
        const Light& light = *draw.lamps[i];
        places[i] = {light.position, 1 / (light.range * light.range)};
        // Prepared so that a single dot product gives 0 at the outer cone and 1 at the inner. With
        // cosines 0.8 and 0.9, a direction at 0.85 gets 0.5. The direction is turned round because
        // the shader looks from the surface to the lamp. The two cones must differ.
        beams[i] = Vec4(-light.direction, -light.outerCone) / (light.innerCone - light.outerCone);
        colors[i] = light.color;
    }
    // In the order of Blend's values, which serve as the index.
    constexpr unsigned blendFeatures[] = {0, cutout, transparent, additive};
    // A thing with a light cube is drawn as moving. Others take the light in their vertices, and
    // the lightmap if there is one; the shader does not apply their matrix, so their vertices must
    // be in world space.
    const Gl::Program& program =
        Use((thing.light     ? moving
             : shot.lightmap ? lightmapped
                             : 0) |
                (lamps > 0 ? firstLamp : 0) | (lamps > 1 ? secondLamp : 0) |
                (draw.overlay && thing.light ? carried : 0) | blendFeatures[static_cast<int>(draw.blend)],
            shot);
    if (lamps > 0) {
        glUniform4fv(program.Location("lampPlace"), lamps, &places[0].x);
        glUniform4fv(program.Location("lampBeam"), lamps, &beams[0].x);
        glUniform3fv(program.Location("lampColor"), lamps, &colors[0].x);
    }
    if (thing.light) {
        Vec3 cube[6];
        // Alpha is the share of the sky that a side sees, turned here into light with this shot's
        // ambient colour. A change of atmosphere therefore needs no new cube.
        for (int side = 0; side < 6; ++side)
            cube[side] = Vec3((*thing.light)[side]) + (*thing.light)[side].a * Ambient(shot.atmosphere) * movingFill;
        glUniform3fv(program.Location("lightCube"), 6, &cube[0].x);
        program.Set("model", thing.matrix);
        // The inverse transpose keeps normals at right angles to the surface when the axes are
        // scaled unevenly.
        program.Set("normalModel", glm::transpose(glm::inverse(thing.matrix)));
        program.Set("tint", thing.tint.rgba());
        program.Set("emission", thing.emission);
    }
    // A mirroring matrix turns the corners the other way round, and without this the front faces
    // would be culled.
    glFrontFace(glm::determinant(Mat3(thing.matrix)) < 0 ? GL_CCW : GL_CW);
    // The overlay is squeezed into the nearest 2 percent of the depths, so what the player holds
    // does not sink into a wall.
    draw.overlay ? glDepthRangef(0, overlayDepth) : glDepthRangef(overlayDepth, 1);
    PaintIndices(*thing.mesh, draw.firstIndex, draw.indexCount);
}

// Draws the dome, then the stars and the moon blended over it. The meshes are kept until the
// atmosphere changes. It leaves blending on.
void ShotPainter::PaintSky(const Shot& shot) {
    if (!sky_ || sky_->atmosphere != shot.atmosphere) {
        Sky made(shot.atmosphere);
        // Replaces the whole record, so the moon's corners start out empty before they are filled
        // below.
        sky_.emplace(shot.atmosphere);
        Fill(sky_->dome, made.dome.vertices, made.dome.indices, GL_STATIC_DRAW);
        Fill(sky_->stars, made.stars.vertices, made.stars.indices, GL_STATIC_DRAW);
        Fill(sky_->moon, made.moon.vertices, made.moon.indices, GL_STATIC_DRAW);
        sky_->patches = std::move(made.patches);
        sky_->moonIndices = made.moon.indices.size();
        for (const Geometry::Vertex& vertex : made.moon.vertices) sky_->moonCorners.push_back(vertex.position);
    }
    std::vector<bool> seen;
    for (const Sky::Patch& patch : sky_->patches) seen.push_back(InView(patch.corners));
    // Neighbouring patches in view go in one draw.
    const auto paintSeen = [&](const GpuMesh& mesh, std::uint32_t Sky::Patch::* first,
                               std::uint32_t Sky::Patch::* count) {
        // Walks over runs of patches in view. One range can cover a run because neighbouring
        // patches follow one another in the index buffer; the pointers to members choose between
        // the dome's ranges and the stars'.
        for (std::size_t i = 0; i < seen.size();) {
            if (!seen[i]) {
                ++i;
                continue;
            }
            const std::uint32_t start = sky_->patches[i].*first;
            std::uint32_t end = start;
            for (; i < seen.size() && seen[i]; ++i) end = sky_->patches[i].*first + sky_->patches[i].*count;
            // A run of patches without any stars has an empty range.
            if (end > start) PaintIndices(mesh, start, end - start);
        }
    };
    Use(sky | plain, shot);
    paintSeen(sky_->dome, &Sky::Patch::firstDome, &Sky::Patch::domeCount);
    glEnable(GL_BLEND);
    Use(sky | sprite, shot);
    paintSeen(sky_->stars, &Sky::Patch::firstStar, &Sky::Patch::starCount);
    if (InView(sky_->moonCorners)) PaintIndices(sky_->moon, 0, sky_->moonIndices);
}

// Tells whether a patch of sky may be on the screen. It is ruled out when all its corners lie
// beyond the same edge, so some patches just off the screen pass, but none in view is lost. With
// no corners at all the answer is no.
bool ShotPainter::InView(std::span<const Vec3> directions) const {
    // Mat4 is indexed by columns, so after transposing, rows[3] is the row that gives w. Adding or
    // subtracting the first two gives the left, right, bottom and top planes.
    const Mat4 rows = glm::transpose(viewProjection_);
    for (const Vec4 side : {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1], rows[3] - rows[1]}) {
        // Directions have no position, so the fourth part of the plane does not count.
        if (std::ranges::all_of(directions, [&](Vec3 direction) { return glm::dot(Vec3(side), direction) < 0; }))
            return false;
    }
    return true;
}

// The caller chooses the depth range and turns blending on. One mesh serves both calls in a Paint;
// GL lets draws already issued keep the data they were issued with.
void ShotPainter::PaintSprites(const Shot& shot, const Sprites& sprites) {
    if (sprites.indices.empty()) return;
    Fill(sprites_, sprites.vertices, sprites.indices, GL_STREAM_DRAW);
    Use(sprite, shot);
    PaintIndices(sprites_, 0, sprites.indices.size());
}

// The place is counted in indices, but GL takes it in bytes: index 300 is at byte 1200.
void ShotPainter::PaintIndices(const GpuMesh& mesh, std::uint32_t first, std::size_t count) {
    glBindVertexArray(mesh.vertexArray.id());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
    ++statistics.drawCalls;
    statistics.triangles += static_cast<int>(count / 3);
    // The sky, the sprites and the batches all pass through here, so the count of held triangles
    // covers them.
    if (software_) HandOverNowAndThen(count / 3);
}

void ShotPainter::HandOverNowAndThen(std::size_t triangles) {
    // Mesa's software rasteriser shades none of the draws it holds until they are handed over, and the game's thread
    // sets up triangles alone meanwhile. Handed over in parts, the shading of one goes on while the next is set up.
    // Each part that waits keeps its memory, so while two wait the draws gather into one part.
    constexpr std::size_t trianglesInAPart = 2000, mostWaiting = 2;
    trianglesHeld_ += triangles;
    if (trianglesHeld_ < trianglesInAPart) return;
    // Fences that have passed are dropped first, so that the size below counts just the parts
    // still waiting.
    std::erase_if(handedOver_, &Gl::Fence::Passed);
    // Returns without resetting the count, so the next draw tries again and the part goes on
    // growing meanwhile.
    if (handedOver_.size() >= mostWaiting) return;
    handedOver_.push_back(Gl::Fence::Set());
    trianglesHeld_ = 0;
}

}  // namespace Engine
