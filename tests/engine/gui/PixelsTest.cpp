#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/gui/Panel.h"
#include "engine/gui/display/Canvas.h"
#include "engine/gui/display/SceneObjectWrapper.h"
#include "engine/gui/display/TextDisplay.h"
#include "engine/gui/text/GlyphCache.h"
#include "engine/gui/text/LineBreaks.h"
#include "engine/gui/text/SystemFonts.h"
#include "engine/gui/text/UBBParser.h"
#include "engine/gui/widgets/Graph.h"
#include "engine/gui/widgets/Image.h"
#include "engine/gui/widgets/MovieClip.h"
#include "engine/gui/widgets/RichTextField.h"
#include "engine/gui/widgets/TextField.h"
#include "engine/system/Screen.h"
#include "tests/support/common/MadeLocale.h"
#include "tests/support/gui/GuiTest.h"

namespace {

using namespace Engine;
using namespace Engine::Gui;
using namespace Testing;

// What the quadratic paths took was tens of seconds; a sanitised build on a busy machine takes a few for the work.
constexpr auto kNoStall = std::chrono::seconds(6);

class GuiDrawing : public GuiTest {
protected:
    struct Spot {
        int x, y;
        Color color;
    };

    void Expect(std::initializer_list<Spot> spots) {
        for (const Spot& spot : spots)
            EXPECT_TRUE(Looks(Pixel(spot.x, spot.y), spot.color)) << spot.x << ", " << spot.y;
    }
};

TEST_F(GuiDrawing, ShapesAndImagesCoverWhatTheyShould) {
    Show(R"({"children": [
        {"graph": "rect", "at": [10, 10], "size": [40, 20], "color": "#ff0000", "lineWidth": 3, "lineColor": "#ffffff"},
        {"graph": "ellipse", "at": [60, 10], "size": [40, 40], "color": "#00ff00"},
        {"graph": "polygon", "at": [110, 10], "points": [[0, 0], [40, 0], [40, 40], [20, 10], [0, 40]], "color": "#0000ff"},
        {"graph": "rect", "at": [160, 10], "size": [40, 40], "alpha": 0.5},
        {"image": "ui://Kit/frame", "at": [10, 60], "size": [80, 40]},
        {"image": "ui://Kit/white", "at": [100, 60], "size": [40, 40], "fillMethod": "horizontal", "fillAmount": 0.25},
        {"image": "ui://Kit/white", "at": [150, 60], "size": [40, 40], "fillMethod": "radial", "fillAmount": 0.25},
        {"graph": "rect", "at": [10, 130], "size": [60, 10], "pivot": 0.5, "rotation": 90},
        {"loader": "ui://Kit/white", "at": [100, 120], "size": [40, 40], "fill": "scale"},
        {"loader": "ui://Kit/white", "at": [160, 120], "size": [40, 40], "fill": "cover"}]})");
    Expect({{9, 20, kBlack}, {10, 20, kWhite}, {14, 20, kRed}, {49, 29, kWhite}, {50, 29, kBlack}, {49, 30, kBlack}});
    Expect({{80, 30, kGreen}, {62, 12, kBlack}, {130, 14, kBlue}, {130, 40, kBlack}, {180, 30, {0.5f, 0.5f, 0.5f}}});
    Expect({{13, 80, kRed}, {14, 80, kGreen}, {85, 95, kGreen}, {86, 95, kRed}});
    Expect({{109, 80, kWhite}, {110, 80, kBlack}, {180, 70, kWhite}, {180, 90, kBlack}, {160, 70, kBlack}});
    Expect({{40, 110, kWhite}, {15, 135, kBlack}});
    Expect({{101, 131, kWhite}, {101, 128, kBlack}, {161, 121, kWhite}, {155, 140, kBlack}});
}

TEST_F(GuiDrawing, NestedClipsCutWhatIsDrawnAndTouched) {
    Show(R"({"children": [{"name": "outer", "at": [100, 100], "size": [100, 50], "clip": true, "children": [
        {"name": "inner", "size": [60, 60], "pivot": 0.5, "rotation": 45, "clip": true, "children": [
            {"name": "fill", "graph": "rect", "at": [-200, -200], "size": [500, 500]}]}]}]})");
    for (const Spot& spot : {Spot{130, 130, kWhite}, {168, 130, kWhite}, {103, 103, kBlack}, {130, 95, kBlack}}) {
        Expect({spot});
        EXPECT_EQ(Stage::Instance().ObjectAt({spot.x, spot.y}) != nullptr, spot.color == kWhite) << spot.x;
    }
    EXPECT_EQ(Draws(), 1);
}

// Rounded boxes and circles are filled from a picture of a disc, in a handful of triangles where the outline's many
// corners took some seventy: full inside and along their sides, smoothed over the pixel that straddles the rim, empty
// outside.
TEST_F(GuiDrawing, RoundedShapesAreFullInsideSmoothAtTheRimAndEmptyOutside) {
    Gui::Component& root = Show(R"({"children": []})");
    const auto add = [&](Vector2 at, Vector2 size) {
        const auto graph = std::make_shared<Graph>();
        graph->SetPosition(at);
        graph->SetSize(size);
        root.AddChild(graph);
        return graph;
    };
    add({10, 10}, {60, 30})->DrawRect(kRed, 10);
    add({100, 10}, {60, 20})->DrawRect(kGreen, 10);
    add({200, 10}, {20, 20})->DrawEllipse(kBlue);
    // A clear one without an outline sends nothing at all.
    add({10, 10}, {60, 30})->DrawRect(Color::Clear(), 10);
    Frames(1);
    EXPECT_EQ(Graphics::LastFrame().triangles, 18 + 6 + 2);

    // The box's corners have their centres at (20, 20), (60, 20), (20, 30) and (60, 30).
    Expect({{40, 25, kRed}, {10, 25, kRed}, {69, 25, kRed}, {40, 10, kRed}, {40, 39, kRed}, {13, 13, kRed}});
    Expect({{9, 25, kBlack}, {70, 25, kBlack}, {40, 9, kBlack}, {40, 40, kBlack}, {11, 11, kBlack}, {68, 38, kBlack}});
    Expect({{130, 20, kGreen}, {100, 20, kGreen}, {130, 10, kGreen}, {130, 29, kGreen}, {159, 20, kGreen}});
    Expect({{99, 20, kBlack}, {130, 9, kBlack}, {130, 30, kBlack}, {160, 20, kBlack}, {101, 11, kBlack}});
    Expect({{210, 20, kBlue}, {200, 20, kBlue}, {203, 13, kBlue}, {201, 11, kBlack}, {220, 20, kBlack}});
    // Their centres lie 9.9 pixels from that of the disc.
    for (const auto& [x, y, color] : {Spot{13, 12, kRed}, {66, 37, kRed}, {103, 12, kGreen}, {202, 13, kBlue}})
        EXPECT_TRUE(Looks(Pixel(x, y), {color.r * 0.6f, color.g * 0.6f, color.b * 0.6f}, 0.15f)) << x << ", " << y;
}

// The shader that strengthens thin strokes would strengthen the picture's smoothed rim as well, by half its coverage
// there: a circle under it has no wider a rim than under the others.
TEST_F(GuiDrawing, ARoundedShapeUnderTheStrengtheningShaderIsNoWider) {
    Gui::Component& root = Show(R"({"children": []})");
    for (const auto& [x, shader] : {std::pair{10.0f, Shaders::kImage}, {40.0f, Shaders::kTextTop}}) {
        const auto graph = std::make_shared<Graph>();
        graph->SetPosition({x, 10});
        graph->SetSize({20, 20});
        graph->DrawEllipse(kBlue);
        graph->Display()->AsContainer()->ChildAt(0)->SetShader(shader);
        root.AddChild(graph);
    }
    Frames(1);
    // The circle covers 0.38 of the first three and 0.58 of the last.
    for (const auto& [x, y] : {std::pair{11, 14}, {10, 16}, {16, 10}, {12, 13}}) {
        EXPECT_GT(Pixel(x, y).b, 0.3f) << x << ", " << y;
        EXPECT_LT(Pixel(x + 30, y).b, Pixel(x, y).b + 0.05f) << x << ", " << y;
    }
}

constexpr std::string_view kOwnImageTop = R"(#pragma shader "Gui/ImageTop"
#pragma pass
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma depth-write off
#pragma depth-test Always
#pragma cull off
#define BRIGHTER 0
#include "gui/Surface.glsl"
)";

// Text and rounded shapes at whole pixels lay their texels on the pixels one to one, so their batch reads each pixel's
// texel rather than filtering: the same picture, which a text that turns or a shape at a half pixel, in the same
// batch, takes back to filtering. A game's own version of the shader is used as it stands.
TEST_F(GuiDrawing, ABatchOnWholePixelsReadsItsTexelsAndDrawsWhatFilteringWould) {
    struct Case {
        float shift;
        float turn;
        std::string_view shader;
        bool isReplaced = false;
    };
    const Rect plates{10, 10, 130, 70};
    std::optional<Engine::Image> filtered;
    for (const auto& [shift, turn, shader, isReplaced] :
         {Case{0, 30, Shaders::kImageTop}, Case{0, 0, Shaders::kImageTopTexel}, Case{0.5f, 0, Shaders::kImageTop},
          Case{0, 0, Shaders::kImageTop, true}}) {
        if (view) view->Dispose();
        const auto replacement = isReplaced ? Shader::Create(kOwnImageTop) : nullptr;
        Gui::Component& root = Show(R"({"children": [{"graph": "rect", "size": [320, 240], "color": "#3080c0"}]})");
        const auto add = [&](const std::shared_ptr<Widget>& widget, Vector2 at) {
            widget->SetPosition(at);
            root.AddChild(widget);
        };
        // Stacked plates, as a crowd of buildings' names would stack. A radius of a whole number of half pixels puts
        // the texels of the disc's picture on the pixels.
        for (int n = 0; n < 4; ++n) {
            for (const auto& [y, height] : {std::pair{10.0f, 29.0f}, {45.0f, 25.0f}}) {
                const auto back = std::make_shared<Graph>();
                back->SetSize({120, height});
                back->DrawRect({0.14f, 0.2f, 0.31f, 0.9f}, height / 2);
                add(back, {10 + static_cast<float>(n) + shift, y});
                const auto name = std::make_shared<TextField>();
                name->SetFormat({.size = 18, .color = {0.96f, 0.92f, 0.82f, 1}});
                name->SetText(fmt::format("Plate {}", n));
                add(name, {25 + static_cast<float>(n), y + 4});
            }
        }
        const auto far = std::make_shared<TextField>();
        far->SetText("far");
        far->SetRotation(turn);
        add(far, {250, 150});
        Frames(1);

        const std::vector<std::string_view> shaders = Stage::Instance().GetCanvas().BatchShaders();
        EXPECT_EQ(std::ranges::count(shaders, shader), 1) << shader << " at a shift of " << shift;
        if (shift != 0) continue;
        if (!filtered) {
            filtered = picture;
            continue;
        }
        int differing = 0;
        for (int y = static_cast<int>(plates.y); y < plates.YMax(); ++y) {
            for (int x = static_cast<int>(plates.x); x < plates.XMax(); ++x)
                differing += picture.At(x, picture.height - 1 - y) != filtered->At(x, filtered->height - 1 - y);
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(Count(plates, {0.96f, 0.92f, 0.82f}), 100);
    }
}

// A name over a plate, as the city stacks fifty of them: the driver's work for each triangle is what such a stack
// costs, so a line takes one quad; italics, which slant each glyph, take one a glyph, and so do a text that changes
// from frame to frame, as a clock's does, and a page of text, which would fill the glyph cache with pictures of lines.
TEST_F(GuiDrawing, ALineOfOneStyleTakesOneQuadAndItalicsAChangingTextAndAPageOneAGlyph) {
    Gui::Component& root = Show(R"({"children": []})");
    const auto triangles = [&](const TextField& field) {
        size_t count = 0;
        for (const Drawing::Run& run : field.GetTextDisplay().GetDrawing().Runs()) count += run.indices.size() / 3;
        return count;
    };
    const auto show = [&](bool italic) {
        const auto name = std::make_shared<TextField>();
        name->SetFormat({.size = 22, .color = {0.96f, 0.92f, 0.82f, 1}, .italic = italic});
        name->SetText("Plate 50");
        root.AddChild(name);
        Frames(1);
        return name;
    };
    const auto name = show(false);
    EXPECT_EQ(triangles(*name), 2u);
    EXPECT_EQ(triangles(*show(true)), 14u);
    name->SetText("Plate 51");
    Frames(1);
    EXPECT_EQ(triangles(*name), 14u);
    // A page of text takes one a glyph as well: its lines' pictures would take far more than its glyphs.
    const auto page = std::make_shared<TextField>();
    page->SetText("ab\nab\nab\nab\nab");
    root.AddChild(page);
    Frames(1);
    EXPECT_EQ(triangles(*page), 20u);
    // A script's spacing may put the glyphs far apart, or past any number: they are drawn one by one.
    for (const float spacing : {2000.0f, 3e38f}) {
        const auto spaced = std::make_shared<TextField>();
        spaced->SetFormat({.size = 22, .letterSpacing = spacing});
        spaced->SetText("abc");
        root.AddChild(spaced);
        Frames(1);
        EXPECT_EQ(triangles(*spaced), 6u) << spacing;
    }
}

// Where the glyphs stand apart, the line's picture holds each one's coverage at its place; where they overlap, one
// over the other, as two quads would blend.
TEST(GlyphCache, ALineHoldsItsGlyphsAtTheirPlacesAndOverlapsAsOneOverTheOther) {
    const auto face = SystemFonts::Find("Noto Sans", false);
    ASSERT_TRUE(face);
    const auto shaped = face->Shape(U"Pl", 0, 2);
    GlyphCache& cache = GlyphCache::Instance();
    const CachedGlyph first = cache.Find(*face, shaped.at(0).id, 22, false, 0);
    const CachedGlyph second = cache.Find(*face, shaped.at(1).id, 22, false, 0);
    ASSERT_TRUE(first.page && second.page);
    const auto coverage = [](const CachedGlyph& glyph, Vector2 at) {
        const auto& page = static_cast<const ImageTexture&>(*glyph.page);
        const Vector2 texel = glyph.uv.Min() * Vector2(page.Width(), page.Height()) + (at - glyph.box.Min());
        if (at.x < glyph.box.x || at.y < glyph.box.y || at.x >= glyph.box.XMax() || at.y >= glyph.box.YMax()) return 0;
        return static_cast<int>(
            page.RawPixels()[static_cast<size_t>(texel.y) * page.Width() + static_cast<size_t>(texel.x)]);
    };
    for (const int gap : {30, 3}) {
        const std::vector<PlacedGlyph> glyphs{{shaped[0].id, 0, 0}, {shaped[1].id, gap, 0}};
        const CachedGlyph line = cache.FindLine(*face, glyphs, 22, false, 0);
        ASSERT_TRUE(line.page);
        int overlapping = 0;
        for (float y = line.box.y; y < line.box.YMax(); ++y) {
            for (float x = line.box.x; x < line.box.XMax(); ++x) {
                const int a = coverage(first, {x, y});
                const int b = coverage(second, {x - static_cast<float>(gap), y});
                overlapping += a > 0 && b > 0;
                ASSERT_EQ(coverage(line, {x, y}), a + b - (a * b + 127) / 255) << x << ", " << y << " at " << gap;
            }
        }
        EXPECT_EQ(overlapping > 0, gap == 3);
    }
    EXPECT_FALSE(
        cache.FindLine(*face, std::vector<PlacedGlyph>{{shaped[0].id, 0, 0}, {shaped[1].id, 9, 0}}, 400, false, 0)
            .page);
}

// Only a mapping that stays on the texel grid over the whole triangle reads texels: a picture a texel larger than its
// box drifts by a texel across it, and a texture that takes another size under the same widgets no longer matches.
TEST_F(GuiDrawing, ABatchOffTheTexelGridAnywhereIsFiltered) {
    Gui::Component& root = Show(R"({"children": []})");
    const auto texture = ImageTexture::FromImage({257, 257, Bytes(size_t{4} * 257 * 257, 0x80)});
    const auto image = std::make_shared<Gui::Image>();
    image->SetPicture(std::make_shared<Picture>(texture));
    image->SetSize({256, 256});
    root.AddChild(image);
    Frames(1);
    EXPECT_EQ(Stage::Instance().GetCanvas().BatchShaders(), std::vector{Shaders::kImageTop});

    image->SetSize({257, 257});
    Frames(1);
    EXPECT_EQ(Stage::Instance().GetCanvas().BatchShaders(), std::vector{Shaders::kImageTopTexel});
    texture->SetImage({128, 128, Bytes(size_t{4} * 128 * 128, 0x80)});
    Frames(1);
    EXPECT_EQ(Stage::Instance().GetCanvas().BatchShaders(), std::vector{Shaders::kImageTop});
}

// A display object that names a shader nobody has is drawn with the plain one, and says so once, not at every
// rebuild of the canvas.
TEST_F(GuiDrawing, AMissingShaderIsReportedOnceAcrossRebuilds) {
    Gui::Component& root = Show(R"({"children": []})");
    const auto image = std::make_shared<Gui::Image>();
    image->SetPicture(std::make_shared<Picture>(ImageTexture::Solid({1, 1, 1, 1})));
    image->SetSize({40, 40});
    image->SetShader("Gui/Nowhere");
    root.AddChild(image);
    for (int x = 0; x < 3; ++x) {
        image->SetPosition({static_cast<float>(x), 0});
        Frames(1);
    }
    EXPECT_EQ(log.Count("Gui/Nowhere"), 1);
    log.Clear();
}

// A script may try to nest widgets as deep as it likes: it is refused with an error past a bound, quickly, and what
// was built is drawn.
TEST_F(GuiDrawing, NestingPastTheBoundIsRefusedAndTheRestDrawn) {
    Gui::Component& root = Show(R"({"children": []})");
    std::shared_ptr<Gui::Component> parent = std::make_shared<Gui::Component>();
    root.AddChild(parent);
    const auto start = std::chrono::steady_clock::now();
    int depth = 2;
    for (; depth < 20'000; ++depth) {
        auto child = std::make_shared<Gui::Component>();
        try {
            parent->AddChild(child);
        } catch (const std::invalid_argument& refusal) {
            EXPECT_STREQ(refusal.what(), "Widgets cannot nest more than 256 deep");
            break;
        }
        parent = child;
    }
    EXPECT_LT(depth, 300);
    const auto graph = std::make_shared<Graph>();
    graph->SetSize({20, 20});
    graph->DrawRect(kRed);
    EXPECT_THROW(parent->AddChild(graph), std::invalid_argument);
    parent->Parent()->AddChild(graph);
    Frames(1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kNoStall);
    Expect({{10, 10, kRed}, {30, 30, kBlack}});
}

TEST_F(GuiDrawing, APolygonOfTooManyCornersIsRefusedAndOneOfManyDrawsQuickly) {
    Show(R"({"children": [{"name": "star", "graph": "rect", "size": [200, 200]}]})");
    Graph* star = &Get<Graph>("star");
    const auto corners = [](size_t count) {
        std::vector<Vector2> points;
        for (size_t i = 0; i < count; ++i) {
            const float angle = static_cast<float>(i) * 6.2831853f / static_cast<float>(count);
            const float radius = i % 2 == 0 ? 90.0f : 70.0f;
            points.emplace_back(100 + radius * std::cos(angle), 100 + radius * std::sin(angle));
        }
        return points;
    };
    EXPECT_THROW(star->DrawPolygon(kRed, corners(64'000)), std::invalid_argument);
    const auto start = std::chrono::steady_clock::now();
    star->DrawPolygon(kRed, corners(Graph::kMostPolygonCorners));
    Frames(1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kNoStall);
    Expect({{100, 100, kRed}, {100, 5, kBlack}});
}

TEST_F(GuiDrawing, AHugeTextIsCutAndALongOneLaidOutQuickly) {
    auto& field =
        *Show(R"({"children": [{"name": "t", "text": "", "width": 300, "fontSize": 12}]})").GetChild<TextField>("t");
    std::string text;
    while (text.size() + 10 <= TextField::kLongestText) text += "word word\n";
    std::string huge = "a";
    while (huge.size() < (16u << 20)) huge += "\u00e9";
    field.SetText(huge);
    EXPECT_EQ(log.Count("is cut to the"), 1);
    log.Clear();
    // Between two characters, each of two bytes after the first.
    EXPECT_EQ(field.Text().size(), TextField::kLongestText - 1);
    EXPECT_TRUE(field.Text().ends_with("\u00e9"));
    Frames(1);
    const auto start = std::chrono::steady_clock::now();
    field.SetText(text);
    Frames(1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kNoStall);
    EXPECT_EQ(field.Text(), text);
}

TEST_F(GuiDrawing, BatchesKeepTheOrderAndAnUnchangedFrameBuildsNothing) {
    Show(R"({"children": [
        {"name": "top", "image": "ui://Kit/blue", "size": [30, 30], "sortingOrder": 1},
        {"image": "ui://Kit/white", "size": [60, 60]},
        {"text": "HHHH", "fontSize": 40, "color": "#ff0000"},
        {"name": "clip", "movieClip": "ui://Kit/blink", "at": [200, 0], "playing": false},
        {"text": "H", "at": [200, 100]}]})");
    EXPECT_EQ(Count({0, 0, 30, 30}, kBlue), 900);
    EXPECT_GT(Count({30, 0, 30, 60}, kRed), 50);
    EXPECT_LE(Draws(), 3);

    const Canvas& canvas = Stage::Instance().GetCanvas();
    const int rebuilds = canvas.RebuildCount();
    Frames(3);
    EXPECT_EQ(canvas.RebuildCount(), rebuilds);

    Hear(Get<MovieClip>("clip").OnPlayEnd(), "end");
    Get<MovieClip>("clip").Play(1);
    Get("top").SetVisible(false);
    Frames(10);
    EXPECT_EQ(Count({0, 0, 30, 30}, kBlue), 0);
    Expect({{204, 4, kWhite}});
    EXPECT_EQ(heard, "end ");
}

TEST_F(GuiDrawing, RelationsFollowALiveResize) {
    Root& root = Root::Instance();
    root.SetContentScaleFactor({160, 120});
    Show(R"({"size": [160, 120], "children": [
        {"name": "corner", "graph": "rect", "at": [150, 110], "size": 10, "relations": ["right", "bottom"]},
        {"name": "beside", "graph": "rect", "at": [130, 110], "size": 10, "relations": {"corner": ["left"]}},
        {"name": "band", "graph": "rect", "at": [10, 0], "size": [140, 10], "relations": "width"},
        {"name": "half", "graph": "rect", "at": [0, 20], "size": [80, 10], "relations": "width%"}]})")
        .AddRelation(root, RelationType::Size);
    Expect({{319, 239, kWhite}, {299, 239, kBlack}});

    Screen::SetResolution(600, 360);
    Frames(2);
    EXPECT_EQ(root.ContentScaleFactor(), 3);
    EXPECT_EQ(root.Size(), Vector2(200, 120));
    EXPECT_EQ(Get("beside").X(), 170);
    EXPECT_EQ(Get("band").Width(), 180);
    EXPECT_EQ(Get("half").Width(), 100);
    Expect({{599, 359, kWhite}, {569, 359, kBlack}});

    root.SetContentScaleFactor({160, 120}, ScreenMatchMode::MatchWidth);
    EXPECT_EQ(root.Size(), Vector2(160, 96));
}

TEST_F(GuiDrawing, AModelDrawsBetweenTwoWidgetsAndTheCameraFiltersByLayer) {
    Show(R"({"children": [
        {"name": "back", "graph": "rect", "size": 100, "color": "#ff0000"},
        {"name": "holder", "graph": "empty", "at": [50, 50]},
        {"graph": "rect", "at": [50, 0], "size": [50, 100], "color": "#0000ff"}]})");
    const Handle<SceneObject> model = &AddQuad(Paint(kGreen), {0, 0, -20}, 60)->Owner();
    camera->SetCullingMask(0);
    Get<Graph>("holder").SetNativeObject(std::make_shared<SceneObjectWrapper>(model));
    Frame();
    Expect({{10, 50, kRed}, {40, 50, kGreen}, {60, 50, kBlue}});

    Get("back").Display()->SetLayer(9);
    Get("holder").Dispose();
    Frame();
    Expect({{40, 50, kBlack}, {60, 50, kBlue}});
    EXPECT_FALSE(model);
}

TEST_F(GuiDrawing, APanelIsDrawnAndTouchedInTheWorld) {
    const auto object = SceneObject::Create("Sign");
    camera->Owner().SetTag("MainCamera");
    const auto panel = object->AddComponent<Panel>();
    panel->SetUrl("ui://Kit/Button");
    const auto button = panel->Content();
    Hear(button->OnClick(), "click");
    Frame();
    // A world unit is 120 pixels, and the origin is the middle of the screen.
    Expect({{165, 125, kBlue}, {275, 150, kBlue}, {285, 150, kBlack}, {165, 115, kBlack}});
    Tap({270, 150});
    Tap({290, 150});
    EXPECT_EQ(heard, "click ");
    EXPECT_LT(glm::distance(button->LocalToGlobal({100, 30}), Vector2(280, 156)), 0.1f);

    Destroy(object);
    Frames(2);
    EXPECT_TRUE(button->IsDestroyed());
    Expect({{165, 125, kBlack}});
}

TEST_F(GuiDrawing, EveryScriptDrawsAndWrapsWhereItsLinesSay) {
    auto& field = *Show(R"({"children": [{"name": "t", "richText": "", "width": 150, "fontSize": 20}]})")
                       .GetChild<RichTextField>("t");
    for (const std::string text :
         {"The quick brown fox jumps over", "边境的领主们，集结你的军队，守卫城池。", "こんにちは、世界のみなさん。",
          "안녕하세요 세계 여러분 환영합니다", "Chào mừng đến với vùng đất", "ยินดีต้อนรับสู่ดินแดนชายแดนของเรา"}) {
        SCOPED_TRACE(text);
        field.SetText("[color=#00ff00]" + text + "[/color]");
        Frame();
        const Vector2 size = field.Size();
        const auto lines = UBBParser::GetUBBStrLine(field.Text(), field.LineStarts());
        ASSERT_GE(lines.size(), 2u);
        const float lineHeight = size.y / static_cast<float>(lines.size());
        EXPECT_EQ(Count({152, 0, 160, 240}, kBlack), 160 * 240);
        const int inkOfLastLine = Count({0, size.y - lineHeight, 150, lineHeight}, kGreen);
        EXPECT_GT(inkOfLastLine, 5);

        field.SetText(lines.back());
        Frame();
        EXPECT_EQ(field.LineStarts().size(), 1u);
        EXPECT_NEAR(Count({0, 0, 150, 100}, kGreen), inkOfLastLine, inkOfLastLine / 10);
    }
}

TEST_F(GuiDrawing, LinesBreakBetweenWordsAndNotBeforePunctuation) {
    auto& field =
        *Show(R"({"children": [{"name": "t", "text": "", "width": 84, "fontSize": 20}]})").GetChild<TextField>("t");
    const std::pair<std::string, std::vector<int>> cases[] = {
        {"one two three", {0, 8}},
        {"一二三四。五", {0, 3}},
        {"a\n😀\nb", {0, 2, 5}},
        {"ภาษาไทยง่ายมาก", {0, 7}},
        // A lone carriage return, the next-line control and the line and paragraph separators end a line as a line
        // feed does; a carriage return before a line feed ends one with it.
        {"a\rb\u2028c\u0085d\r\ne\u2029", {0, 2, 4, 6, 9, 11}},
    };
    for (const auto& [text, starts] : cases) {
        field.SetText(text);
        EXPECT_EQ(field.LineStarts(), starts) << text;
    }
    // A line end takes no room on its line, so that a line it ends is as wide as its text.
    field.SetText("a");
    const float width = field.TextSize().x;
    for (const std::string end : {"\n", "\r", "\u0085", "\u2028", "\u2029"}) {
        field.SetText("a" + end);
        EXPECT_EQ(field.TextSize().x, width) << end;
    }
}

// Scripts may set the process's locale. The shaper once took its language from the C library's locale at the first text
// of the process, and under a Romanian one drew every "ş" as "ș" from then on; it shapes in no locale's language.
TEST(FontFace, ShapesTheSameUnderAnyLocaleThatAScriptTakes) {
    const MadeLocale romanian("ro_RO");
    if (!romanian.Made() || !std::setlocale(LC_CTYPE, romanian.Name().c_str())) {
        GTEST_SKIP() << "no Romanian locale can be made here";
    }
    const auto face = SystemFonts::Find("Noto Sans", false);
    ASSERT_TRUE(face);
    const auto glyph = [&](std::u32string_view text) { return face->Shape(text, 0, text.size()).at(0).id; };
    EXPECT_NE(glyph(U"\u015F"), glyph(U"\u0219"));
}

// The settings' list of languages opens every CJK face, megabytes each, which no later screen may want again.
TEST(SystemFonts, AFaceThatNothingElseHoldsClosesAndOpensAnewWhileAHeldOneStays) {
    const auto held = SystemFonts::Find("Noto Sans", false);
    ASSERT_TRUE(held);
    const std::weak_ptr<FontFace> unheld = SystemFonts::Covering(U'\u4E2D', false);
    ASSERT_FALSE(unheld.expired()) << "no face covers CJK";
    const uint32_t unheldId = unheld.lock()->Id();
    EXPECT_FALSE(SystemFonts::Find("No Such Family", false));

    SystemFonts::LetUnusedGo();
    EXPECT_TRUE(unheld.expired());
    EXPECT_EQ(SystemFonts::Find("Noto Sans", false), held);
    EXPECT_EQ(SystemFonts::Covering(U'a', false), held);
    const auto again = SystemFonts::Covering(U'\u4E2D', false);
    ASSERT_TRUE(again);
    EXPECT_NE(again->Id(), unheldId);
    EXPECT_TRUE(again->Covers(U'\u4E2D'));
    EXPECT_FALSE(SystemFonts::Find("No Such Family", false));
}

// Flags are spelled with pairs of regional indicators, which the line breaker once stopped the process on, as it did
// on U+FFFF. A line may end between two flags and between a flag and a word, never inside a flag.
TEST(LineBreaks, FlagsBreakAroundAndNeverInsideAndNoCharacterStopsTheBreaker) {
    using enum LineBreak;
    const std::pair<std::u32string, std::vector<LineBreak>> cases[] = {
        {U"a \U0001F1F9\U0001F1ED\U0001F1EF\U0001F1F5\U0001F1EB b",
         {Forbidden, Allowed, Forbidden, Allowed, Forbidden, Allowed, Forbidden, Allowed, Allowed}},
        {U"\U0001F1F9", {Allowed}},
        {U"a\uFFFFb \uFFFF", {Forbidden, Forbidden, Forbidden, Allowed, Allowed}},
    };
    for (const auto& [text, breaks] : cases) EXPECT_EQ(FindLineBreaks(text), breaks) << text.size();
}

// The end of the text is a chance to break, and a line end there leaves an empty last line after it.
TEST(LineBreaks, EveryLineEndEndsALineThoughItEndsTheText) {
    using enum LineBreak;
    const std::pair<std::u32string, std::vector<LineBreak>> cases[] = {
        {U"a", {Allowed}},
        {U"a\r\n\r", {Forbidden, Forbidden, Required, Required}},
        {U"\n\v\f\u0085\u2028\u2029", {Required, Required, Required, Required, Required, Required}},
    };
    for (const auto& [text, breaks] : cases) EXPECT_EQ(FindLineBreaks(text), breaks) << text.size();
}

TEST_F(GuiDrawing, ATextOfFlagsWrapsBetweenThem) {
    auto& field =
        *Show(R"({"children": [{"name": "t", "text": "", "width": 60, "fontSize": 20}]})").GetChild<TextField>("t");
    field.SetText("Flags \U0001F1F9\U0001F1ED\U0001F1EF\U0001F1F5\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA \uFFFF end");
    Frame();
    ASSERT_GT(field.LineStarts().size(), 1u);
    // Each flag is four UTF-16 units, from the seventh on.
    for (const int start : field.LineStarts()) EXPECT_TRUE(start < 6 || (start - 6) % 4 == 0 || start > 22) << start;
}

// A keycap's frame comes from another face than its digit's. Shaped apart from the digit, it stood without width over
// the letter after it; it frames its digit, and the text makes room for it.
TEST_F(GuiDrawing, AKeycapFramesItsOwnDigit) {
    auto& field = *Show(R"({"children": [{"name": "t", "text": "", "fontSize": 40}]})").GetChild<TextField>("t");
    field.SetText("1");
    Frame();
    const float digit = field.TextSize().x;
    for (const char* keycap : {"1\u20E3", "1\uFE0F\u20E3", "#\uFE0F\u20E3"}) {
        field.SetText(keycap);
        Frame();
        const float width = std::ceil(field.TextSize().x);
        EXPECT_GT(width, digit + 4) << keycap;
        EXPECT_GT(Count({0, 0, width, 60}, kWhite), 0) << keycap;
        EXPECT_EQ(Count({width + 1, 0, 319 - width, 60}, kWhite), 0) << keycap;
    }
}

TEST_F(GuiDrawing, ATextInputShowsOnlyWhatFitsItsBox) {
    Show(R"({"children": [{"name": "in", "input": "WWWWWWWWWWWWWWWWWWWW", "at": [20, 20], "size": [60, 30]}]})");
    Frames(1);
    EXPECT_GT(Count({20, 20, 62, 30}, kWhite), 20);
    EXPECT_EQ(Count({82, 0, 238, 240}, kWhite), 0);

    // Typing at the end scrolls the text, still inside the box.
    Tap({50, 35});
    Press(Engine::Key::End);
    Type("M");
    EXPECT_GT(Count({20, 20, 62, 30}, kWhite), 20);
    EXPECT_EQ(Count({0, 0, 20, 240}, kWhite) + Count({82, 0, 238, 240}, kWhite), 0);
}

TEST_F(GuiDrawing, TextIsAlignedShrunkAndGivenPicturesAndLinks) {
    Show(R"({"children": [
        {"text": "H", "size": [100, 100], "align": "right", "verticalAlign": "bottom"},
        {"name": "shrunk", "text": "A very long title indeed", "at": [110, 0], "size": [80, 24], "autoSize": "shrink"},
        {"name": "rich", "richText": "[img]ui://Kit/blue[/img] see [url=map]the map[/url]", "at": [0, 120]}]})");
    EXPECT_GT(Count({75, 65, 25, 35}, kWhite), 20);
    EXPECT_EQ(Count({0, 0, 100, 100}, kWhite), Count({75, 65, 25, 35}, kWhite));
    EXPECT_LE(Get<TextField>("shrunk").TextSize().x, 80);
    EXPECT_LE(Get<TextField>("shrunk").TextSize().y, 24);
    EXPECT_NEAR(Count({0, 120, 100, 40}, kBlue), 28 * 28, 60);

    auto& rich = Get<RichTextField>("rich");
    rich.OnClickLink().Add(EventCallback([this](EventContext& context) { heard += context.link; }));
    const Rect link = rich.Links().at(0).boxes.at(0);
    Tap(rich.LocalToGlobal((link.Min() + link.Max()) / 2.0f));
    Tap({20, 135});
    EXPECT_EQ(heard, "map");
}

// A name from outside may be of any length, of several lines or of letters beyond the basic plane: a shrinking text
// that is still too large at its smallest size is cut after a whole letter, ends in an ellipsis, and stays in its box.
TEST_F(GuiDrawing, AShrinkingTextTooLargeEvenAtItsSmallestIsCutShortWithAnEllipsis) {
    std::string name, lines, emoji;
    while (name.size() < 4000) name += "Ardent Keep ";
    for (int line = 0; line < 40; ++line) lines += "Keep\n";
    while (emoji.size() < 4000) emoji += "\U0001D400\U0001D401";
    const struct {
        std::string_view what, text;
        bool singleLine;
        std::string_view starts;
    } cases[] = {{"a long name on one line", name, true, "Ardent Keep"},
                 {"a long name over lines", name, false, "Ardent Keep"},
                 {"a name of many lines", lines, true, "Keep"},
                 {"letters beyond the basic plane", emoji, true, "\U0001D400\U0001D401"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextDisplay display;
        display.SetSize({80, 24});
        display.SetContent(
            {.runs = {{.text = std::string(c.text), .format = {.size = 12}}}, .wraps = !c.singleLine, .shrinks = true});
        const TextLayout& layout = display.Layout();
        EXPECT_LE(layout.Size().x, 80);
        EXPECT_LE(layout.Size().y, 24);
        ASSERT_GE(layout.Runs().size(), 2u);
        EXPECT_EQ(layout.Runs().back().text, "\u2026");
        EXPECT_TRUE(layout.Runs().front().text.starts_with(c.starts)) << layout.Runs().front().text;
        EXPECT_TRUE(c.text.starts_with(layout.Runs().front().text));
        EXPECT_FALSE(layout.Runs().front().text.ends_with(" "));
        // A box that holds several lines of the smallest text shows them all.
        if (!c.singleLine) {
            EXPECT_GT(layout.Lines().size(), 1u);
        }

        Show(fmt::format(R"({{"children": [{{"name": "t", "text": "", "at": [100, 100], "size": [80, 24],
            "fontSize": 12, "autoSize": "shrink", "singleLine": {}}}]}})",
                         c.singleLine));
        Get<TextField>("t").SetText(std::string(c.text));
        Frames(1);
        EXPECT_GT(Count({100, 100, 80, 24}, kBlack), 0);
        EXPECT_LT(Count({100, 100, 80, 24}, kBlack), 80 * 24);
        EXPECT_EQ(Count({0, 0, 320, 100}, kBlack), 320 * 100);
        EXPECT_EQ(Count({0, 124, 320, 116}, kBlack), 320 * 116);
        EXPECT_EQ(Count({180, 100, 140, 24}, kBlack), 140 * 24);
        EXPECT_EQ(Count({0, 100, 100, 24}, kBlack), 100 * 24);
    }
}

// A box lower than one line of the smallest text, as a script may size it, fits no cut: each is tried in turn, and the
// letters still to try are kept apart from the layouts that the tries replace.
TEST(TextDisplayCut, ABoxLowerThanALineTriesEveryCutAndKeepsTheLast) {
    for (const bool wraps : {false, true}) {
        SCOPED_TRACE(wraps ? "wrapping" : "on one line");
        TextDisplay display;
        display.SetSize({80, 3});
        display.SetContent(
            {.runs = {{.text = "Ardent Keep of the North", .format = {.size = 12}}}, .wraps = wraps, .shrinks = true});
        const TextLayout& layout = display.Layout();
        ASSERT_GE(layout.Runs().size(), 2u);
        EXPECT_EQ(layout.Runs().back().text, "\u2026");
        EXPECT_TRUE(std::string_view("Ardent Keep of the North").starts_with(layout.Runs().front().text));
        EXPECT_LE(layout.Size().x, 80);
    }
}

// A name from a server may be written right to left, alone or beside digits and Latin words. Each case lists the
// indices of its letters from the left edge of the line to the right, as a reader of its script expects them: the
// line takes the direction of its first strong letter, and digits and Latin words keep theirs within it.
TEST_F(GuiDrawing, RightToLeftNamesStandInTheOrderTheirReadersExpect) {
    const struct {
        std::string_view what, text;
        std::vector<int> fromTheLeft;
    } cases[] = {
        {"a Latin name", "Ardent Keep", {0, 1, 2, 3, 4, 5, 7, 8, 9, 10}},
        {"an Arabic name of two words",
         "\u0642\u0644\u0639\u0629 \u0627\u0644\u0646\u0633\u0631",
         {9, 8, 7, 6, 5, 3, 2, 1, 0}},
        {"a Hebrew name", "\u05E7\u05E8\u05DF \u05D0\u05D5\u05E8", {6, 5, 4, 2, 1, 0}},
        {"an Arabic name and a number", "\u0642\u0644\u0639\u0629 12", {5, 6, 3, 2, 1, 0}},
        {"an Arabic name and a number with a separator in it", "\u0642\u0644\u0639\u0629 1,5", {5, 6, 7, 3, 2, 1, 0}},
        {"a Latin name, a number and an Arabic word",
         "Keep 12 \u0642\u0644\u0639\u0629",
         {0, 1, 2, 3, 5, 6, 11, 10, 9, 8}},
        {"a Latin word before an Arabic name",
         "Keep \u0642\u0644\u0639\u0629 \u0627\u0644\u0646\u0633\u0631",
         {0, 1, 2, 3, 14, 13, 12, 11, 10, 8, 7, 6, 5}},
        {"an Arabic word before Latin words",
         "\u0642\u0644\u0639\u0629 Ardent Keep",
         {5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 3, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextDisplay display;
        display.SetContent({.runs = {{.text = std::string(c.text), .format = {.size = 20}}}, .wraps = false});
        const TextLayout& layout = display.Layout();
        ASSERT_EQ(layout.Lines().size(), 1u);
        std::vector<std::pair<float, int>> seen;
        for (const auto& cluster : layout.ClustersOf(layout.Lines()[0]))
            if (!cluster.isBlank) seen.emplace_back(cluster.x, cluster.charIndex);
        std::ranges::sort(seen);
        std::vector<int> fromTheLeft;
        for (const auto& [x, index] : seen) fromTheLeft.push_back(index);
        // A face may join letters into one cluster, which then stands at its first letter's index.
        std::vector<int> expected;
        std::ranges::copy_if(c.fromTheLeft, std::back_inserter(expected),
                             [&](int index) { return std::ranges::find(fromTheLeft, index) != fromTheLeft.end(); });
        EXPECT_EQ(fromTheLeft, expected);
    }

    // The caret before the first letter stands at the right, and a touch there finds it; wrapped, the first word
    // leads the first line; cut short, the ellipsis ends the name at its left.
    const std::string keep = "\u0642\u0644\u0639\u0629 \u0627\u0644\u0646\u0633\u0631";
    TextDisplay one;
    one.SetContent({.runs = {{.text = keep, .format = {.size = 20}}}, .wraps = false});
    const TextLayout& layout = one.Layout();
    const float width = layout.Size().x;
    EXPECT_NEAR(layout.CaretAt(0).x, width, 0.5f);
    EXPECT_NEAR(layout.CaretAt(10).x, 0, 0.5f);
    EXPECT_GT(layout.CaretAt(4).x, layout.CaretAt(5).x);
    EXPECT_EQ(layout.IndexAt({width - 1, 10}), 0);
    EXPECT_EQ(layout.IndexAt({1, 10}), 10);
    EXPECT_EQ(layout.IndexAt({width + 50, 10}), 0);
    ASSERT_EQ(layout.BoxesOf(0, 4).size(), 1u);
    EXPECT_NEAR(layout.BoxesOf(0, 4)[0].XMax(), width, 0.5f);

    TextDisplay wrapped;
    wrapped.SetSize({width * 0.7f, 200});
    wrapped.SetContent({.runs = {{.text = keep, .format = {.size = 20}}}, .wraps = true});
    ASSERT_EQ(wrapped.Layout().Lines().size(), 2u);
    EXPECT_EQ(wrapped.Layout().Lines()[1].charIndex, 5);

    std::string longName;
    while (longName.size() < 2000) longName += keep + " ";
    for (const bool wraps : {true, false}) {
        SCOPED_TRACE(wraps ? "cut over lines" : "cut on one line");
        TextDisplay cut;
        cut.SetSize({80, 24});
        cut.SetContent({.runs = {{.text = longName, .format = {.size = 12}}}, .wraps = wraps, .shrinks = true});
        const TextLayout& shown = cut.Layout();
        EXPECT_LE(shown.Size().x, 80);
        ASSERT_EQ(shown.Runs().size(), 2u);
        ASSERT_EQ(shown.Runs().back().text, "\u2026");
        EXPECT_TRUE(shown.Runs().front().text.starts_with(keep)) << shown.Runs().front().text;
        float leftmost = 1e9f;
        int atLeft = -1;
        for (const auto& cluster : shown.ClustersOf(shown.Lines().back()))
            if (cluster.x < leftmost) std::tie(leftmost, atLeft) = std::pair(cluster.x, cluster.charIndex);
        EXPECT_EQ(atLeft, shown.ClustersOf(shown.Lines().back()).back().charIndex);
    }

    // Joined, a word's first letter takes its initial form, not the one it has alone.
    TextDisplay word, letter;
    word.SetContent({.runs = {{.text = "\u0642\u0644\u0639\u0629", .format = {.size = 20}}}, .wraps = false});
    letter.SetContent({.runs = {{.text = "\u0642", .format = {.size = 20}}}});
    const auto firstOf = [](const TextLayout& layout) {
        for (const auto& cluster : layout.ClustersOf(layout.Lines()[0]))
            if (cluster.charIndex == 0) return layout.GlyphsOf(cluster)[0].id;
        return 0u;
    };
    EXPECT_NE(firstOf(word.Layout()), firstOf(letter.Layout()));
}

TEST(UBBParser, CutsMarkupIntoLinesThatStandAlone) {
    struct Case {
        std::string text;
        std::vector<int> starts;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"[color=#ff0000]abcdef[/color]", {0, 3}, {"[color=#ff0000]abc[/color]", "[color=#ff0000]def[/color]"}},
        {"[B][i]ab[/b]cd[/i]e", {0, 1}, {"[b][i]a[/i][/b]", "[b][i]bcd[/i]e"}},
        {"a\\[b[]c[x]", {0, 2, 5}, {"a[", "b[]", "c[x]"}},
        {"中😀文", {0, 3}, {"中😀", "文"}},
        {"ab[cd", {0, 1}, {"a", "b[cd"}},
    };
    for (const Case& c : cases) EXPECT_EQ(UBBParser::GetUBBStrLine(c.text, c.starts), c.lines) << c.text;
}

// Each line repeats the tags open across it, so thousands of both would come to hundreds of megabytes.
TEST(UBBParser, LinesThatWouldTakeTooMuchAreRefused) {
    std::string text;
    for (int tag = 0; tag < 5000; ++tag) text += "[b]";
    std::vector<int> starts;
    for (int line = 0; line < 8000; ++line) {
        starts.push_back(2 * line);
        text += "a\n";
    }
    EXPECT_THROW(UBBParser::GetUBBStrLine(text, starts), std::length_error);
    starts.resize(20);
    EXPECT_EQ(UBBParser::GetUBBStrLine(text, starts).size(), 20u);
}

}  // namespace
