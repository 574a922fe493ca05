/*
 * Draws small scenes in a real window and judges the pictures by mean colours, with tolerances
 * where light is involved. CaptureFrame shows what the scene's cameras see, while Seen photographs
 * from a viewpoint of its own and needs no camera. Tests of baked light call Bake before
 * LoadScene, because the light is looked up under the scene's name. Graphics::LastStatistics
 * describes the latest picture, so it is read straight after the picture it is meant for.
 */
#include "engine/core/content.h"
#include "engine/render/model_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/scenery.h"
#include "engine/render/texture.h"
#include "support/pictures.h"

using namespace Engine;
using namespace Testing;

namespace {

constexpr Vec3 red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1};

class Drawing : public EngineTest {
protected:
    Drawing() {
        // Baked light goes to the scratch folder, so the tests neither use nor overwrite any other
        // baked files.
        Restart([&](RuntimeOptions& options) { options.bakedDir = scratchDir() / "baked"; });
        OpenWindow();
    }

    /// A wall across the view that shows its own colour in any light.
    SceneObject& Wall(const char* color, float z, std::string_view more = "") {
        // Doubled braces are fmt's way to write a single one. An empty `more` leaves a trailing
        // comma, which a YAML flow mapping allows.
        return Spawn(
            fmt::format("{{at: [0, 0, {}], ModelRenderer: {{model: {{panel: 9, color: '{}'}}, emission: 1}}, {}}}", z,
                        color, more));
    }

    // Traces the light of the scene's static objects and saves it together with the scenery it was
    // traced for. The scene file must already exist.
    static void Bake(const std::string& scene) {
        std::filesystem::create_directories(Content::Baked("light"));
        Scenes::Inspect(scene, [&](const auto& roots) {
            const Scenery scenery(StaticObjects::Below(roots));
            BakedLight::Trace(scenery).Save(Content::Baked(BakedLight::FileOf(scene)), scenery);
        });
    }

    static Vec3 Seen(Vec3 from, Vec3 at) {
        return MeanColor(Graphics::Photograph(Viewpoint::Looking(from, at), {200, 200}));
    }
};

TEST_F(Drawing, TheDeepestCameraShowsItsLayersWithTheCarriedItemOnTop) {
    // Nothing has been spawned yet: without a camera the frame is black.
    EXPECT_THAT(MeanColor(CaptureFrame()), IsColor(Vec3(0)));
    Wall("#ff0000", 3);
    Wall("#0000ff", 2, "layer: Stage");
    SceneObject& carried = Wall("#00ff00", 5, "layer: CarryingItem, active: false");
    Camera& stage = Spawn("Camera: {depth: 1}").Require<Camera>();
    Spawn("Camera: {layers: [Default], overlayLayers: [CarryingItem]}");
    // The stage camera has the greater depth and is not limited to some layers, so it shows the
    // nearest wall, the blue one at 2 m.
    EXPECT_THAT(MeanColor(CaptureFrame()), IsColor(blue));

    // Now the other camera is the deeper one. It leaves out the Stage layer, so the blue wall no
    // longer hides the red one, while the stage camera goes on drawing into its own texture.
    stage.depth = -1;
    stage.target = std::make_shared<RenderTexture>(32, 32);
    for (int quality = 0; quality <= 2; ++quality) {
        Graphics::SetQuality(quality);
        EXPECT_THAT(MeanColor(CaptureFrame()), IsColor(red)) << quality;
    }
    EXPECT_THAT(MeanColor(stage.target->image()), IsColor(blue));

    // The green wall stands at 5 m, behind the red one at 3 m. It can only show because overlay
    // layers are drawn over the rest.
    carried.SetActive(true);
    EXPECT_THAT(MeanColor(CaptureFrame()), IsColor(green));
    EXPECT_FALSE(Window::Drawing());
}

TEST_F(Drawing, ACarriedThingUnderALampOverheadShowsNoMoreThanItsOwnColours) {
    Spawn("Camera: {layers: [Default], overlayLayers: [CarryingItem]}");
    SceneObject& paper = Wall("#e8d8a0", 1, "layer: CarryingItem");
    // With emission 1 the paper shows its own colours without a lamp, which gives the measure for
    // the lit pictures.
    const Vec3 ownColours = MeanColor(CaptureFrame());
    paper.Require<ModelRenderer>().emission = 0;
    Spawn("{at: [0, 0.4, 0.6], Lamp: {intensity: 2, range: 3}}");
    const Vec3 carried = MeanColor(CaptureFrame());
    // The same paper under the same lamp, but in an ordinary layer, where the light may exceed the
    // paper's own colours. This proves that the lamp is strong enough for the limit on the carried
    // one to matter.
    paper.SetLayer(Layer::Named("Default"));
    const Vec3 lying = MeanColor(CaptureFrame());
    EXPECT_GT(lying.g, ownColours.g + 0.1f) << "not lit enough to tell";
    // In the lamp's warm light, but no brighter than full light would show it.
    EXPECT_NEAR(carried.r, ownColours.r, 0.02f);
    EXPECT_LE(carried.g, ownColours.g + 0.02f);
    EXPECT_LE(carried.b, ownColours.b + 0.02f);
}

TEST_F(Drawing, FogIsLinearAndLastsUntilTheNextScene) {
    Camera& camera = Spawn("Camera: {}").Require<Camera>();
    Transform& wall = Wall("#ff0000", 0).transform();
    Atmosphere::Current() = {.fogColor = {0, 0, 1}, .fogStart = 6, .fogEnd = 9, .sky = false};
    // Fog grows from 6 m to 9 m: none at 5 m, (7.5 - 6) / (9 - 6) = 0.5 at 7.5 m, which mixes red
    // and blue evenly, and full fog at 10 m.
    for (const auto& [z, color] : {std::pair(5.0f, red), {7.5f, Vec3(0.5f, 0, 0.5f)}, {10.0f, blue}}) {
        wall.SetPosition({0, 0, z});
        EXPECT_THAT(MeanColor(CaptureFrame()), IsColor(color)) << z;
    }
    // The wall is still at 10 m, so without fog it is plain red again.
    Atmosphere::Current().fog = false;
    EXPECT_THAT(MeanColor(CaptureFrame()), IsColor(red));
    // The wall now lies beyond the far plane, and what remains is the background, which keeps the
    // fog colour even with the fog off.
    camera.farClip = 8;
    EXPECT_THAT(MeanColor(CaptureFrame()), IsColor(blue));

    // An empty scene sets no environment of its own, so anything left of the old atmosphere would
    // show in the comparison.
    WriteContent("scenes/bare.yaml", "[]");
    LoadScene("bare");
    EXPECT_EQ(Atmosphere::Current(), Atmosphere());
}

TEST_F(Drawing, UpAndRightAreWhereTheyShouldBe) {
    Spawn("Camera: {}");
    Spawn("ModelRenderer: {model: {box: 1, at: [1.5, 0.8, 3], color: '#00ff00'}, emission: 1}");
    // The box is up and to the right of the camera. The rectangle is given in fractions of the
    // picture counted from the top left, so a mirrored or upside-down picture would miss it.
    EXPECT_THAT(MeanColor(CaptureFrame(), {{0.72f, 0.2f}, {0.78f, 0.3f}}), IsColor(green));

    const Image icon = Graphics::Photograph(Read<Model>(Data::Parse("{cone: [1, 2], color: '#ff0000'}")), {.pitch = 0});
    // Seen from the side, a cone is narrow at the top and wide at the bottom. At the same distance
    // from the left edge, the upper pixel is therefore transparent background and the lower one
    // lies on the cone.
    EXPECT_EQ(icon.at(50, 40).a, 0);
    EXPECT_EQ(icon.at(50, 215).a, 255);
    EXPECT_GT(MeanColor(icon).r, 0.6f);
}

TEST_F(Drawing, BakedLightFillsOneRoomAndStaysOutOfTheNext) {
    Bake("lit_yard");
    LoadScene("lit_yard");
    // Positive for the reddish light of a lamp, negative for the bluish light of the sky.
    const auto warmth = [](Vec3 color) { return color.r - color.b; };
    // Both views aim at the same point of the wall at x 5, one from each side, so the difference
    // between them is the difference between the rooms.
    const Vec3 litWall = Seen({4, 1.5f, 3.5f}, {5, 1.5f, 3.5f});
    const Vec3 darkWall = Seen({6, 1.5f, 3.5f}, {5, 1.5f, 3.5f});
    EXPECT_TRUE(Graphics::LastStatistics().bakedLight);
    EXPECT_GT(warmth(litWall), 0.2f);
    EXPECT_LT(warmth(darkWall), 0);
    EXPECT_GT(darkWall.g, 0.15f) << "too dark to read";
    EXPECT_LT(warmth(Seen({5.3f, 1, 3.5f}, {5.17f, 0, 3.5f})), 0) << "light leaks under the wall";
    // Two spots on the same floor, 1.1 m apart, seen at the same angle. The one under the table
    // must get less than 70 % of the other's red.
    EXPECT_LT(Seen({2.8f, 0.5f, 2.9f}, {2.8f, 0, 3}).r, 0.7f * Seen({2.8f, 0.5f, 1.8f}, {2.8f, 0, 1.9f}).r)
        << "under the table";

    // A thing that moves takes the light of its own side of the wall.
    Transform& ball = Spawn("ModelRenderer: {model: {sphere: 0.08}}").transform();
    // The ball is put at x 4.75 and then at x 5.2, less than half a metre apart but with the wall
    // in between. Light blended across the wall would spoil one of the two checks.
    ball.SetPosition({4.75f, 1, 3.5f});
    EXPECT_GT(warmth(Seen({4.6f, 1.5f, 3.5f}, ball.position())), 0.15f);
    ball.SetPosition({5.2f, 1, 3.5f});
    EXPECT_LT(warmth(Seen({5.3f, 1.5f, 3.5f}, ball.position())), 0);

    // The sky's share can change afterwards, and a lantern adds to it all.
    Atmosphere::Current().ambient = Color::black;
    // Without ambient light the dark side loses over 30 % of its blue, while the lit side keeps at
    // least 90 % of its red. That works only if the baked light keeps the sky's part apart from
    // the lamps' part.
    EXPECT_LT(Seen({6, 1.5f, 3.5f}, {5, 1.5f, 3.5f}).b, darkWall.b * 0.7f);
    EXPECT_GT(Seen({4, 1.5f, 3.5f}, {5, 1.5f, 3.5f}).r, litWall.r * 0.9f);
    Spawn("{at: [7, 1.5, 3.5], Lamp: {}}");
    EXPECT_GT(warmth(Seen({6, 1.5f, 3.5f}, {5, 1.5f, 3.5f})), 0.2f);
}

TEST_F(Drawing, AFaceWhoseCornersAreBuriedTakesTheLightOfWhereItShows) {
    // Two round columns in the moonlight; both rims of the west one are sunk in slabs, as where trees crowd together.
    WriteContent("scenes/crowded.yaml", R"(
        - static: true
          ModelRenderer:
            model:
              - {plane: 30}
              - {box: [3, 1, 3], at: [-3, 0, 0], copies: [{}, {at: [0, 4, 0]}]}
              - {box: [3, 1, 3], at: [3, 5, 0]}
              - {cylinder: [1, 4], sides: 6, at: [-3, 2, 0], copies: [{}, {at: [6, 0, 0]}]})");
    Bake("crowded");
    LoadScene("crowded");
    // The columns reach from y 0 to 4. The west slabs fill -0.5 to 0.5 and 3.5 to 4.5, so both
    // ends of that column's sides lie inside solid boxes. The east slab begins at 4.5 and leaves
    // the rim below it open. Both views aim halfway up, where the two columns are equally visible.
    const Vec3 sunk = Seen({-3, 2, -4}, {-3, 2, 0});
    const Vec3 free = Seen({3, 2, -4}, {3, 2, 0});
    EXPECT_GT(sunk.g, 0.6f * free.g) << "drawn dark";
}

TEST_F(Drawing, LightBakedForOtherSceneryIsNotUsed) {
    const auto floorUnderLampAt = [](float x) {
        return fmt::format(
            "- {{static: true, ModelRenderer: {{model: {{plane: 30}}}}, children: [{{at: [{}, 2, 0], Lamp: {{}}}}]}}",
            x);
    };
    WriteContent("scenes/before.yaml", floorUnderLampAt(-10));
    WriteContent("scenes/after.yaml", floorUnderLampAt(10));
    Bake("before");
    // The file now carries the name of the second scene but still holds the scenery of the first,
    // with its lamp at -10. Only a comparison of the scenery can tell that it does not belong.
    std::filesystem::rename(Content::Baked(BakedLight::FileOf("before")), Content::Baked(BakedLight::FileOf("after")));
    LoadScene("after");
    // The bright spot must be under the lamp as it stands in this scene, at 10, so the lamp is
    // drawn live in place of the baked light.
    EXPECT_GT(Seen({10, 1, -1}, {10, 0, 0}).r, Seen({-10, 1, -1}, {-10, 0, 0}).r + 0.3f);
    EXPECT_FALSE(Graphics::LastStatistics().bakedLight);
    EXPECT_EQ(CountLogged("out of date"), 1);
}

TEST_F(Drawing, WhatAWallHidesIsNotDrawnButWhatAWindowShowsIs) {
    WriteContent("scenes/wall.yaml", R"(
        - Environment: {sky: false, fog: false}
        - static: true
          children:
            - Wall: {from: [-20, 4], to: [20, 4], openings: [{kind: window, x: 0, panes: [1, 1], glazed: false}]}
            - ModelRenderer: {model: {sphere: 0.3, sides: 64, at: [0, 1.5, 9], color: "#00ff00"}, emission: 1})");
    LoadScene("wall");
    EXPECT_THAT(Seen({0, 1.5f, 0}, {0, 1.5f, 9}), IsColor(green));
    const int throughTheWindow = Graphics::LastStatistics().triangles;
    // From x 4 the line of sight crosses the wall's plane at z 4 at about x 2.2, beside the
    // window. The finely divided sphere makes up most of the first count, so leaving it out must
    // cut the number to less than a quarter.
    Seen({4, 1.5f, 0}, {0, 1.5f, 9});
    EXPECT_LT(Graphics::LastStatistics().triangles, throughTheWindow / 4);
}

TEST_F(Drawing, ARoofIsTiledAboveAndLinedBelow) {
    WriteContent("scenes/roof.yaml", R"(
        - Environment: {sky: false, fog: false}
        - static: true
          Roof: {size: [8, 8], rise: 1, overhang: 0, finish: {material: glow, tint: "#ff0000"}, inside: {material: glow, tint: "#0000ff"}})");
    LoadScene("roof");
    // The glowing finishes show their tints without a lamp. The target's extra 0.01 in z keeps the
    // line of sight from running exactly along the vertical.
    EXPECT_THAT(Seen({0, 2, 2}, {0, 0.5f, 2.01f}), IsColor(red));
    EXPECT_THAT(Seen({0, -1, 2}, {0, 0.5f, 2.01f}), IsColor(blue));
}

TEST_F(Drawing, ABurstOfParticlesShowsAndDiesAway) {
    Spawn("Camera: {}");
    Atmosphere::Current() = {.fogColor = Color::black, .sky = false};
    auto& sparks = Spawn(
                       "{at: [0, 0, 2], ParticleSystem: {playOnEnable: false, loop: false, rate: 0, burst: 3, size: 1, "
                       "color: '#ff0000'}}")
                       .Require<ParticleSystem>();
    // With playOnEnable off, nothing may appear before Play.
    RunFor(0.3f);
    EXPECT_THAT(MeanColor(CaptureFrame()), IsColor(Vec3(0)));
    sparks.Play();
    RunFor(0.3f);
    EXPECT_THAT(MeanColor(CaptureFrame()), IsColor(red));
    // With no rate and no loop nothing follows the burst, so 1.3 s after Play the particles are
    // gone and the system has stopped by itself.
    RunFor(1);
    EXPECT_THAT(MeanColor(CaptureFrame()), IsColor(Vec3(0)));
    EXPECT_FALSE(sparks.playing());
}

}  // namespace

TEST_F(Drawing, TheSkyIsWholeWhicheverWayTheCameraLooksThoughOnlyWhatIsInViewIsDrawn) {
    // Red at the horizon and blue overhead, without a moon: where part of the sky went missing, the red background
    // would show high up.
    Atmosphere::Current() = {.fogColor = {1, 0, 0}, .zenithColor = {0, 0, 1}, .moonColor = Color::black};
    // The left corner, middle and right corner of the picture's top edge; y counts downwards from
    // 0.
    const Rect highUp[] = {{{0, 0}, {0.1f, 0.1f}}, {{0.45f, 0}, {0.55f, 0.1f}}, {{0.9f, 0}, {1, 0.1f}}};
    int fewest = std::numeric_limits<int>::max(), most = 0;
    // A negative pitch looks up: once 15 degrees above the horizon, once straight overhead.
    for (const float pitch : {-15.0f, -90.0f}) {
        for (float yaw = 0; yaw < 360; yaw += 10) {
            const Vec3 eye{0, 1, 0};
            const Image picture = Graphics::Photograph(
                Viewpoint::Looking(eye, eye + FromEuler({pitch, yaw, 0}) * Axis::forward), {160, 90});
            for (const Rect& part : highUp) {
                const Vec3 seen = MeanColor(picture, part);
                EXPECT_GT(seen.b, seen.r) << "looking " << pitch << " up at heading " << yaw;
            }
            fewest = std::min(fewest, Graphics::LastStatistics().triangles);
            most = std::max(most, Graphics::LastStatistics().triangles);
        }
    }
    // Over the 72 pictures the triangle count has to vary by more than a factor of two, which it
    // would not if the whole sky were drawn each time.
    EXPECT_LT(fewest, most / 2) << "the sky behind the camera is drawn too";
}

TEST_F(Drawing, ASpotLightsAPieceThatOnlyItsBeamsEdgeTouches) {
    // Under a spot pointing down: one pad in the beam, one whose middle is outside it but whose near edge is in it,
    // and one in the lamp's reach but outside its beam.
    WriteContent("scenes/spot.yaml", R"(
        - Environment: {sky: false, fog: false}
        - static: true
          ModelRenderer:
            model: {box: [1, 0.1, 1], copies: [{at: [0, 0, 0]}, {at: [2.2, 0, 0]}, {at: [0, 0, 2.6]}]})");
    Bake("spot");
    LoadScene("spot");
    const auto pads = [] {
        return std::vector{Seen({0, 1.2f, -0.4f}, {0, 0, 0}), Seen({1.8f, 1, -0.3f}, {1.8f, 0, 0}),
                           Seen({0, 1.2f, 2.2f}, {0, 0, 2.6f})};
    };
    const std::vector<Vec3> unlit = pads();
    // A cone of 90 degrees opens 45 to each side, so from 2 m up the beam is about 2 m in radius
    // on the pads. The second pad spans x 1.7 to 2.7 and is cut by the edge; the third begins at z
    // 2.1, outside the beam but well within the range of 6.
    Spawn("{at: [0, 2, 0], rotation: [90, 0, 0], Lamp: {intensity: 4, range: 6, cone: 90}}");
    const std::vector<Vec3> lit = pads();
    EXPECT_GT(lit[0].r, unlit[0].r + 0.2f);
    EXPECT_GT(lit[1].r, unlit[1].r + 0.02f) << "the edge of the beam is left out";
    // Exact equality: the lamp must not change this pad at all.
    EXPECT_EQ(lit[2], unlit[2]);
}

TEST_F(Drawing, AMovingLampLightsTheStaticPiecesInItsReachAndLeavesTheRestAsTheyWere) {
    // Three pads in one cell of the scenery; the lamp reaches only the first.
    WriteContent("scenes/pads.yaml", R"(
        - Environment: {sky: false, fog: false}
        - static: true
          ModelRenderer: {model: {box: [1, 0.1, 1], copies: [{at: [0, 0, 0]}, {at: [3, 0, 0]}, {at: [6, 0, 0]}]}})");
    Bake("pads");
    LoadScene("pads");
    const auto pads = [] {
        std::vector<Vec3> seen;
        for (const float x : {0.0f, 3.0f, 6.0f}) seen.push_back(Seen({x, 1.2f, -0.4f}, {x, 0, 0}));
        return seen;
    };
    const std::vector<Vec3> unlit = pads();
    // The second pad begins at x 2.5, more than the lamp's range of 1.8 away, so it and the third
    // must come out exactly as before.
    Spawn("{at: [0, 0.8, 0], Lamp: {intensity: 2, range: 1.8}}");
    const std::vector<Vec3> lit = pads();
    EXPECT_GT(lit[0].r, unlit[0].r + 0.2f);
    for (const int far : {1, 2}) EXPECT_EQ(lit[far], unlit[far]) << "pad " << far;
}
