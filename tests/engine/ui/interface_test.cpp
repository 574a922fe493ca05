/*
 * Drives the canvas UI as a player would: widgets are spawned from short YAML texts, raw input is
 * pushed, frames are stepped, and the result is read from rectangles, noted clicks or captured
 * pixels. Pushed input is taken up as frames run, so checks come after a Step, RunFor or Click.
 * Show subscribes to the buttons it spawns, and their names gather in clicks in the order of the
 * clicks. Pointer positions and Bounds count y from the bottom of the screen, pixels of a captured
 * image from the top.
 */
#include "engine/ui/interface.h"
#include "engine/localization/localization.h"
#include "engine/render/graphics.h"
#include "engine/ui/debug_ui.h"
#include "engine/ui/typesetter.h"
#include "support/engine_test.h"
#include "support/gestures.h"
#include "support/pictures.h"

namespace Testing {
namespace {

using namespace Engine;
using testing::ElementsAre;

class DragRecorder : public Component, public IDragHandler {
public:
    void OnDrag(const PointerEvent& pointer) override { moved += pointer.delta; }
    void OnEndDrag(const PointerEvent&) override { ++ends; }

    Vec2 moved{0};
    int ends = 0;
};

class InterfaceTest : public EngineTest {
protected:
    /// A canvas with these children, whose buttons note their names when clicked.
    void Show(std::string_view children) {
        // Search::All also finds buttons on inactive objects, such as Pick in a closed Window,
        // whose clicks must be noted once it opens.
        for (const Ref<Button>& button :
             Spawn(fmt::format("{{Canvas: {{}}, children: [{}]}}", children)).GetAllBelow<Button>(Search::All)) {
            button->clicked.Subscribe(this, [this, button] { clicks.push_back(button->object().name); });
        }
    }

    void Click(Vec2 point) {
        PushClick(point);
        Step(gestureFrames);
    }

    // Gives left, bottom, right and top in screen pixels, rounded so that whole numbers can be
    // compared exactly.
    static Vec4 Bounds(std::string_view name) {
        const Rect rect = Ui::ScreenRect(Named(name));
        return glm::round(Vec4(rect.min, rect.max));
    }

    static std::vector<std::u32string> Lines(std::string_view text, float width) {
        std::vector<std::u32string> lines;
        for (const auto& line : Runtime::Get<Typesetter>().Set(text, {20}, width).lines) {
            lines.emplace_back();
            for (const auto& letter : line.letters) lines.back() += letter.code;
        }
        return lines;
    }

    std::vector<std::string> clicks;
};

TEST_F(InterfaceTest, AnchorsFollowTheScreensShape) {
    Show(R"({name: Corner, Rect: {anchor: top_right, size: 100, margin: 20}},
            {name: Bar, Rect: {anchor: fill_bottom, size: [0, 50], margin: [10, 0, 30, 5]}},
            {name: Film, AspectFitter: {ratio: 2}})");
    // The canvas scales by the smaller of width / 1280 and height / 720. At 2560 x 1920 these are
    // 2 and 2.67, so Corner is 200 wide with a margin of 40: it ends at 2560 - 40 = 2520 and
    // starts at 2320. At 1680 x 720 the scale stays 1 and the stretched Bar takes the extra width.
    // Film keeps 2:1 inside the screen, there 1440 x 720 with 120 free at each side.
    const struct {
        IVec2 screen;
        Vec4 corner, bar, film;
    } cases[] = {{{1280, 720}, {1160, 600, 1260, 700}, {10, 5, 1250, 55}, {0, 40, 1280, 680}},
                 {{2560, 1920}, {2320, 1680, 2520, 1880}, {20, 10, 2500, 110}, {0, 320, 2560, 1600}},
                 {{1680, 720}, {1560, 600, 1660, 700}, {10, 5, 1650, 55}, {120, 0, 1560, 720}}};
    for (const auto& [screen, corner, bar, film] : cases) {
        Input::Push(Raw::Resize{screen});
        Step();
        EXPECT_EQ(Bounds("Corner"), corner) << screen.x;
        EXPECT_EQ(Bounds("Bar"), bar) << screen.x;
        EXPECT_EQ(Bounds("Film"), film) << screen.x;
    }
}

TEST_F(InterfaceTest, OnlyAPlainOpaqueColourOverTheWholeScreenHidesTheWorld) {
    OpenWindow();
    Spawn("Camera: {}");
    Spawn("ModelRenderer: {model: {box: 1, at: [0, 0, 3], color: '#ff0000'}, emission: 1}");
    // Whatever could let the world show through keeps it drawn: a smaller rectangle, a faded
    // group, a partial fill, a translucent colour (80 is an alpha of about a half) or a sprite.
    // The last case puts the image one level deeper and still hides the world.
    const struct {
        const char* cover;
        bool hides;
    } cases[] = {
        {"{Image: {color: '#0C1F19'}}", true},
        {"{Rect: {size: 300}, Image: {color: '#0C1F19'}}", false},
        {"{CanvasGroup: {alpha: 0.9}, Image: {color: '#0C1F19'}}", false},
        {"{Image: {color: '#0C1F19', fillAmount: 0.5}}", false},
        {"{Image: {color: '#0C1F1980'}}", false},
        {"{Image: {sprite: ui/glow, stretch: true}}", false},
        {"{children: [{Image: {color: '#0C1F19'}}]}", true},
    };
    CaptureFrame();
    for (const auto& [cover, hides] : cases) {
        SceneObject& canvas = Spawn(fmt::format("{{Canvas: {{}}, children: [{}]}}", cover));
        EXPECT_EQ(Runtime::Get<Interface>().CoversScreen(), hides) << cover;
        const Image screen = CaptureFrame();
        // The count leaves out the canvas: it is zero although the cover still fills the picture
        // with its colour.
        EXPECT_EQ(Graphics::LastStatistics().triangles == 0, hides) << cover;
        if (hides) EXPECT_THAT(MeanColor(screen), IsColor(Vec3(0x0C, 0x1F, 0x19) / 255.0f)) << cover;
        // An opaque cover left behind would hide the world in the cases that follow.
        canvas.Destroy();
        Step();
    }

    // Under the loading picture a new scene is painted once, so that its first frame in view has nothing to prepare.
    WriteContent("scenes/covered.yaml", R"(
        - Camera: {}
        - ModelRenderer: {model: {box: 1, at: [0, 0, 3], color: '#ff0000'}, emission: 1}
        - {Canvas: {}, children: [{Image: {color: '#0C1F19'}}]})");
    LoadScene("covered");
    for (const bool painted : {true, false}) {
        CaptureFrame();
        EXPECT_EQ(Graphics::LastStatistics().triangles > 0, painted);
    }
}

TEST_F(InterfaceTest, LayoutsShareOutRoomAndCloseUpOverHiddenChildren) {
    Show(R"({name: Column, Rect: {anchor: bottom_left, size: [220, 0], hug: y}, Layout: {gap: 10, padding: 10},
             children: [{name: First, Rect: {size: [100, 40]}},
                        {Rect: {size: [0, 30]}, Layout: {flow: row},
                         children: [{Rect: {size: [50, 0]}}, {name: Rest}]}]},
            {Rect: {anchor: bottom_left, size: [200, 100]}, Layout: {flow: grid, rowHeight: 50},
             children: [{name: A}, {name: B}, {name: Odd}]})");
    // The column is 10 + 40 + 10 + 30 + 10 = 100 high. First is centred in 220, so it starts at
    // 60. The row has no width of its own and gets the inner 200, from 10 to 210, of which Rest
    // takes the 150 left after the first 50.
    EXPECT_EQ(Bounds("First"), Vec4(60, 50, 160, 90));
    EXPECT_EQ(Bounds("Rest"), Vec4(60, 10, 210, 40));
    // The grid has two columns of 100, and a lone child in the last row is centred, so Odd stands
    // from 50 to 150.
    EXPECT_EQ(Bounds("B"), Vec4(100, 50, 200, 100));
    EXPECT_EQ(Bounds("Odd"), Vec4(50, 0, 150, 50));
    Named("First").SetActive(false);
    // The hidden child gives up its gap as well as its height: 10 + 30 + 10 = 50.
    EXPECT_EQ(Bounds("Column"), Vec4(0, 0, 220, 50));
}

TEST_F(InterfaceTest, AClickOrAShortcutReachesOnlyAnUncoveredArmedButton) {
    Show(R"({name: Group, CanvasGroup: {}, children: [{name: Go, Rect: {size: 100}, Button: {shortcut: Enter}}]},
            {name: Cover, active: false, Image: {blocksPresses: true}})");
    // One click and one shortcut, so 2 means that both got through and 0 that neither did. The
    // exchange empties clicks for the next attempt.
    const auto attempts = [&] {
        Click({640, 360});
        Ui::PressShortcut(Key::Enter);
        return std::exchange(clicks, {}).size();
    };
    EXPECT_EQ(attempts(), 2u);
    Named("Cover").SetActive(true);
    EXPECT_EQ(attempts(), 0u);
    // Later siblings lie on top, so as the first child Cover is beneath Go and blocks nothing,
    // though it is still active.
    Named("Cover").SetSiblingIndex(0);
    EXPECT_EQ(attempts(), 2u);
    Named("Group").Require<CanvasGroup>().interactable = false;
    EXPECT_EQ(attempts(), 0u);
}

TEST_F(InterfaceTest, APressThatSlidesOffOrMeetsALockedCursorIsNoClick) {
    Show("{name: Go, Rect: {size: 100}, Button: {}}");
    PushFinger(1, TouchPhase::Began, {640, 360});
    // Go spans 590 to 690 across, so the release is outside the button that was pressed. The plain
    // click after it must still count, which shows that the slide left nothing stuck.
    PushFinger(1, TouchPhase::Ended, {900, 360});
    Step(gestureFrames);
    Click({640, 360});
    Input::SetCursorLocked(true);
    Click({640, 360});
    EXPECT_THAT(clicks, ElementsAre("Go"));
}

TEST_F(InterfaceTest, AWindowThatOpensUnderADoubleTapTakesNoneOfIt) {
    Show(R"({name: Open, Rect: {size: 100}, Button: {}},
            {name: Window, active: false, Image: {blocksPresses: true}, children: [{name: Pick, Rect: {size: [400, 100]}, Button: {}}]})");
    Named("Open").Require<Button>().clicked.Subscribe(this, [] { Named("Window").SetActive(true); });
    const Vec2 middle{640, 360};
    // A second tap that is both soon and near belongs to the tap on Open: here up to 0.2 s later
    // and 40 pixels away. After 0.5 s, or 150 pixels away, it is a tap of its own. Pick spans 440
    // to 840, so each second point lies on it and a miss cannot explain a refusal.
    const struct {
        bool finger;
        float pause;
        Vec2 second;
        bool picked;
    } cases[] = {
        {false, 0, middle, false},   {true, 0, middle, false},   {true, 0.2f, middle + Vec2(40, 0), false},
        {false, 0.5f, middle, true}, {true, 0.5f, middle, true}, {false, 0, middle + Vec2(150, 0), true},
    };
    for (const auto& [finger, pause, second, picked] : cases) {
        SCOPED_TRACE(fmt::format("{} then {} s later at {}", finger ? "a finger" : "the mouse", pause, second.x));
        Named("Window").SetActive(false);
        clicks.clear();
        // The rest keeps the last tap of one case from pairing with the first tap of the next.
        RunFor(1);
        for (const Vec2 point : {middle, second}) {
            if (finger) {
                PushFinger(1, TouchPhase::Began, point);
                PushFinger(1, TouchPhase::Ended, point);
            } else {
                PushClick(point);
            }
            Step(2);
            if (point == middle) RunFor(pause);
        }
        Step(gestureFrames);
        EXPECT_EQ(std::ranges::count(clicks, "Pick"), picked ? 1 : 0);
        EXPECT_EQ(clicks.front(), "Open");
    }

    // A click on the world under the locked cursor may open the window itself, as the van's route map does.
    Named("Window").SetActive(false);
    clicks.clear();
    RunFor(1);
    Input::SetCursorLocked(true);
    PushClick(middle);
    Step();
    Named("Window").SetActive(true);
    Input::SetCursorLocked(false);
    Step();
    // No button had the click under the locked cursor, yet this one follows it so closely that
    // Pick must still refuse it.
    Click(middle);
    EXPECT_THAT(clicks, testing::IsEmpty());
}

TEST_F(InterfaceTest, FingersWorkSeparateWidgetsAndAHiddenOneLetsGo) {
    Show("{name: Zone}, {name: Level, Rect: {anchor: bottom_left, size: [200, 50]}, Slider: {maxValue: 10}}");
    const auto& zone = Named("Zone").Add<DragRecorder>();
    PushFinger(1, TouchPhase::Began, {20, 20});
    PushFinger(2, TouchPhase::Began, {600, 400});
    // Finger 1 ends far above the slider, which is 50 high, yet the slider keeps it: 150 of 200 is
    // three quarters, and of 10 that is 7.5. Its way must not be added to the zone's.
    PushFinger(1, TouchPhase::Moved, {150, 300});
    PushFinger(2, TouchPhase::Moved, {630, 390});
    Step(2);
    EXPECT_FLOAT_EQ(Named("Level").Require<Slider>().value(), 7.5f);
    EXPECT_EQ(zone.moved, Vec2(30, -10));

    // Finger 2 is still down, so hiding the dragged object has to end the drag itself, and just
    // once.
    Named("Zone").SetActive(false);
    Step(2);
    EXPECT_EQ(zone.ends, 1);
}

TEST_F(InterfaceTest, AListScrollsByDragWithoutClickingAndBringsItsFocusIntoView) {
    Show(R"({name: List, Rect: {size: 200, clips: true}, ScrollList: {content: Entries}, children: [
              {name: Entries, Rect: {anchor: fill_top, hug: y}, Layout: {},
               children: [{name: Entry, Rect: {size: [0, 100]}, Button: {}, repeat: {count: 6, step: 0}}]}]})");
    auto& list = Named("List").Require<ScrollList>();
    PushFinger(1, TouchPhase::Began, {640, 300});
    // The content follows the finger up by 50, so the same Entry is under it at the release. It is
    // the drag that keeps this from being a click.
    PushFinger(1, TouchPhase::Moved, {640, 350});
    Step(2);
    EXPECT_FLOAT_EQ(list.offset(), 50);
    PushFinger(1, TouchPhase::Ended, {640, 350});
    Step();
    EXPECT_TRUE(clicks.empty());

    SceneObject& last = *Named("Entries").children().back();
    EXPECT_FALSE(Ui::CanPress(last));
    // Scaled time stands still, so the scrolling has to run on real time.
    Time::SetScale(0);
    list.MoveTo(last);
    RunFor(1);
    // Six entries of 100 less the 200 in view leave 400 as the furthest offset.
    EXPECT_NEAR(list.offset(), 400, 0.5f);
    EXPECT_TRUE(Ui::CanPress(last));
}

TEST_F(InterfaceTest, TypingEditsWholeLettersUntilEnter) {
    Show("{name: Field, Rect: {size: 200}, Text: {}, TextField: {label: .}}");
    Click({640, 360});
    // The last letter takes two bytes in UTF-8, so removing a single byte would leave a broken
    // string. The x arrives after Enter has ended the editing and is dropped.
    Input::Push(Raw::TextTyped{"aéя"});
    PushKey(Key::Backspace);
    PushKey(Key::Enter);
    Input::Push(Raw::TextTyped{"x"});
    Step(gestureFrames);
    EXPECT_EQ(Named("Field").Require<TextField>().text(), "aé");
}

TEST_F(InterfaceTest, LinesBreakAtSpacesAndBetweenIdeographsButNotBeforeTheirPunctuation) {
    EXPECT_THAT(Lines("dark <b>pine</b> forest\nend", 110), ElementsAre(U"dark pine", U"forest", U"end"));
    // Four ideographs of 20 fit into 81, but the full stop may not begin a line, so the fourth
    // goes down with it.
    EXPECT_THAT(Lines("松树很高。快跑", 81), ElementsAre(U"松树很", U"高。快跑"));
    // A lone < and a tag with an unknown colour stay as text, and a byte that is not valid UTF-8
    // becomes U+FFFD.
    EXPECT_THAT(Lines("1 < 2 <color=no>\xFF<", 900), ElementsAre(U"1 < 2 <color=no>\uFFFD<"));
}

TEST_F(InterfaceTest, TextShrinksToFitAndFollowsTheLanguage) {
    WriteContent("text/test.yaml", "test_word: {en: Settings, es: a, ru: Настройки, pt: a, de: a, zh: a, fr: a}");
    Show("{name: Label, Rect: {size: [90, 30]}, Text: {key: test_word, size: 40}}");
    auto& label = Named("Label").Require<Text>();
    // The label is already spawned, so it must look up its key again when the language changes.
    Localization::SetLanguage(Language::Russian);
    EXPECT_EQ(label.text(), "Настройки");
    EXPECT_TRUE(label.Fits());
    // Shrinking has a limit: 200 letters do not fit into 90 x 30.
    label.SetText(std::string(200, 'w'));
    EXPECT_FALSE(label.Fits());
}

TEST_F(InterfaceTest, TheFontHasEveryLetterOfEveryLanguage) {
    for (const Language language : AllEnumerators<Language>()) {
        Localization::SetLanguage(language);
        for (const std::string& term : Localization::Terms()) {
            for (const char32_t code : DecodeUtf8(Localization::Translate(term))) {
                EXPECT_TRUE(Runtime::Get<Typesetter>().Has(code)) << term << " in " << NameOf(language);
            }
        }
    }
}

TEST_F(InterfaceTest, ADebugButtonTakesItsPressFromTheCanvasBelow) {
    Show("{name: Below, Button: {}}");
    DebugUi::Drawing().Subscribe(this, [this] {
        if (DebugUi::Button({10, 10, 200, 50}, "Logs")) clicks.push_back("Logs");
    });
    // Debug rectangles count y from the top, so on a screen 720 high this click is 20 from the top
    // and on the button. Below fills the canvas and lies under both points, yet hears only the
    // second click.
    Click({20, 700});
    Click({20, 20});
    EXPECT_THAT(clicks, ElementsAre("Logs", "Below"));
}

TEST_F(InterfaceTest, DrawsSpritesFillsClipsFadesAndText) {
    OpenWindow({1280, 720});
    WriteContent("icons/frame.svg",
                 R"(<svg viewBox="0 0 30 30" data-slice="10"><rect width="30" height="30" fill="#f00"/>
        <rect x="10" y="10" width="10" height="10" fill="#0f0"/></svg>)");
    Show(R"({Image: {color: "#000000"}},
            {Rect: {anchor: top_left, size: 200}, Image: {sprite: frame}},
            {Rect: {anchor: top_left, size: 200, at: [200, 0]}, Image: {fill: radial, fillAmount: 0.25}},
            {Rect: {anchor: top_left, size: 100, at: [400, 0], clips: true}, CanvasGroup: {alpha: 0.5},
             children: [{Rect: {size: 300}, Image: {}}]},
            {Rect: {anchor: top_left, size: 200, at: [0, -200]}, Text: {text: "<color=#0000FF>■</color>", size: 150}})");
    const Image screen = CaptureFrame();

    // The sliced frame keeps a border of 10, so x 40 is green; stretched whole, the border would
    // be about 67 wide and the point red. The quarter fill covers the upper right of the square
    // around (300, 100). White at half alpha over black gives 128, and the clip at 500 leaves
    // (510, 50) black.
    const struct {
        IVec2 at;
        Vec3 color;
    } cases[] = {{{5, 100}, {255, 0, 0}}, {{40, 100}, {0, 255, 0}},  {{350, 50}, Vec3(255)}, {{350, 150}, Vec3(0)},
                 {{450, 50}, Vec3(128)},  {{100, 296}, {0, 0, 255}}, {{510, 50}, Vec3(0)},   {{100, 215}, Vec3(0)}};
    for (const auto& [at, color] : cases) {
        EXPECT_LT(glm::distance(Vec3(screen.at(at.x, at.y)), color), 4) << at.x << ", " << at.y;
    }
}

}  // namespace
}  // namespace Testing
