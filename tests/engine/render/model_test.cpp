/*
 * Reads models from YAML text and checks the meshes, the error messages and the joints that come
 * of it, then checks which bytes Image::Decode accepts. Volumes and joint positions are compared
 * with values worked out by hand, so a wrong winding, mirror or parent shows as a wrong number.
 */
#include "engine/render/model.h"

#include "engine/render/image.h"
#include "engine/render/model_renderer.h"
#include "support/engine_test.h"

using namespace Engine;
using testing::HasSubstr;

namespace {

using Models = Testing::EngineTest;

TEST_F(Models, SolidsAreClosedAndFaceOutwards) {
    const struct {
        const char* yaml;
        float volume;
    } cases[] = {
        {"{box: [1, 2, 3], at: 5}", 6},
        {"{box: 2, bevel: 0.02, rotation: [10, 20, 30]}", 8},
        {"{from: [3, 3, 3], to: [1, 2, 2], mirror: xz}", 8},
        {"{beam: [0.5, 1], from: [0, 0, 0], to: [0, 3, 4]}", 2.5f},
        {"{cylinder: [1, 2], sides: 64, at: 5}", 6.28f},
        {"{cone: [1, 3], sides: 64, flat: true, at: 5}", 3.14f},
        {"{sphere: [1, 2, 1], sides: 64, at: 5}", 8.38f},
        {"{torus: [2, 0.5], sides: 64, at: 5}", 8.89f},
        {"{tube: [[5, 0, 0], [5, 2, 0], [5, 4, 0.1]], radius: 0.5, sides: 64}", 3.14f},
        {"{extrude: [[0, 0], [0, 2], [1, 2], [1, 1], [2, 1], [2, 2], [3, 2], [3, 0]], depth: 2, at: 5}", 10},
        {"{model: {box: 1}, scale: [-2, 1, 1], repeat: {count: 3, step: [4, 0, 0]}}", 6},
    };
    // The expected volumes follow from the shapes: the beam is 0.5 * 1 * 5, its length being that
    // of (0, 3, 4); the box of volume 2 mirrored in x and z stands four times and gives 8. The
    // scale of -2 turns the box inside out unless its triangles are turned back, so its 3 * 2 = 6
    // must still come out positive.
    for (const auto& [yaml, expected] : cases) {
        const MeshData mesh = Read<Model>(Data::Parse(yaml)).Triangles();
        float volume = 0;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const auto &a = mesh.vertices[mesh.indices[i]], &b = mesh.vertices[mesh.indices[i + 1]],
                       &c = mesh.vertices[mesh.indices[i + 2]];
            const Vec3 across = glm::cross(b.position - a.position, c.position - a.position);
            // Signed volume of the tetrahedron between the origin and the triangle. Summed over a
            // closed surface that faces outwards, this gives the volume of the solid. A triangle
            // in a plane through the origin adds nothing, so a gap there would go unnoticed; `at:
            // 5` moves shapes away from it.
            volume += glm::dot(a.position, across) / 6;
            // The stored normal must point to the same side as the winding; the small tolerance is
            // for rounding.
            ASSERT_GE(glm::dot(across, a.normal), -1e-6f) << yaml;
        }
        // A circle of 64 sides has about 0.2 % less area than a true one, well within the 1 %.
        EXPECT_NEAR(volume, expected, expected * 0.01f) << yaml;
    }
}

TEST_F(Models, MistakesAreNamed) {
    // The file names itself as its model, which would never end if the reader did not notice.
    WriteContent("models/loop.yaml", "{model: loop}");
    const std::pair<const char*, const char*> cases[] = {
        {"{box: 1, sphere: 1}", "one shape"},  {"{cylinder: [1]}", "[radius, height]"},
        {"{box: 1, material: brik}", "brick"}, {"{box: 1, material: {texture: nothing}}", "nothing"},
        {"{text: 'a*b'}", "lettering has"},    {"{joint: Arm, mirror: x}", "comes twice"},
        {"{model: loop}", "contains itself"},
    };
    for (const auto& [yaml, message] : cases) {
        // Reading alone must throw; no mesh is asked for.
        EXPECT_THAT([&] { Read<Model>(Data::Parse(yaml)); }, testing::ThrowsMessage<ContentError>(HasSubstr(message)));
    }
}

TEST_F(Models, JointsBecomeObjectsThatCarryTheirParts) {
    SceneObject& figure = Spawn(R"(
        ModelRenderer:
          model: {joint: RightArm, at: [1, 2, 0], mirror: x, parts: [{joint: RightHand, at: [1, 0, 0], box: 0.2}]}
        children: [{name: LeftHand, children: [{name: Lantern}]}])");
    // The last surface is the mirrored hand, and column 3 of its placement is its position.
    const auto handAt = [&] { return Vec3(figure.Require<ModelRenderer>().PosedSurfaces().back().placement[3]); };
    // The mirror turns RightArm at x 1 into LeftArm at x -1, and the hand hangs 1 m further out,
    // at -2.
    EXPECT_LT(glm::distance(handAt(), Vec3(-2, 2, 0)), 1e-4f);

    // A quarter turn about the vertical swings the hand's offset from (-1, 0, 0) to (0, 0, 1). The
    // Lantern must follow, so the LeftHand given in the scene has to serve as the joint itself.
    Named("LeftArm").transform().SetLocalEuler({0, 90, 0});
    EXPECT_LT(glm::distance(handAt(), Vec3(-1, 2, 1)), 1e-4f);
    EXPECT_LT(glm::distance(Named("Lantern").transform().position(), handAt()), 1e-4f);

    Named("LeftArm").SetActive(false);
    // An inactive arm takes its parts out of the list, so the last surface is now the right hand.
    EXPECT_LT(glm::distance(handAt(), Vec3(2, 2, 0)), 1e-4f);
}

using Images = Testing::EngineTest;

TEST_F(Images, OnlyWholePicturesWithinTheBoundAreDecoded) {
    Image picture(40, 20, {1, 0, 0, 0.5f});
    // One nearly transparent pixel with odd values shows whether colours survive saving and
    // loading exactly.
    picture.at(39, 0) = {1, 2, 3, 4};
    ASSERT_TRUE(picture.SavePng(scratchDir() / "a.png"));
    std::ostringstream file;
    file << std::ifstream(scratchDir() / "a.png", std::ios::binary).rdbuf();
    // A view into the stream's buffer, valid only while `file` lives unchanged.
    const std::string_view png = file.view();

    EXPECT_EQ(Image::Decode(png, 40).value().pixels, picture.pixels);
    // The picture is 40 wide: a bound of 40 still admits it, 39 does not.
    EXPECT_FALSE(Image::Decode(png, 39));
    EXPECT_FALSE(Image::Decode(png.substr(0, png.size() / 2)));
    EXPECT_FALSE(Image::Decode("<svg width='9' height='9'/>"));
    EXPECT_FALSE(Image::Decode(""));
}

}  // namespace
