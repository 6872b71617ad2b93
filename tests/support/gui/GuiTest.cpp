/*
 * Runs gui components on a 320 by 240 screen with a small painted kit and injected input. Show
 * wraps a component's JSON in a package, puts it on the root and draws it; the input helpers then
 * inject an event and run frames, so that its effect is in the picture and in the heard words when
 * they return. Points and boxes count y from the top, while input and picture count it from the
 * bottom, so FromTop and Pixel convert.
 */
#include "tests/support/gui/GuiTest.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/graphics/ImageTexture.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Value.h"
#include "engine/system/Screen.h"

namespace Testing {

using namespace Engine;
using namespace Engine::Gui;

namespace {

// The atlas is three tiles side by side, 36 by 12 pixels; the kit's atlas size and sprite boxes
// are written out for this value and must change with it.
constexpr int kTile = 12;

// Sprite boxes are x, y, width and height in the atlas: blue starts at 14, two pixels inside the
// second tile (12 to 23), and white at 26, two inside the third. The frame's slice of 4 matches
// the green middle of the first tile.
constexpr std::string_view kKit = R"({
    "atlas": {"kind": "atlas", "size": [36, 12]},
    "frame": {"kind": "image", "size": [12, 12], "slice": 4, "sprites": [["atlas", 0, 0, 12, 12]]},
    "blue": {"kind": "image", "size": [8, 8], "sprites": [["atlas", 14, 2, 8, 8]]},
    "white": {"kind": "image", "size": [8, 4], "sprites": [["atlas", 26, 2, 8, 4]]},
    "blink": {"kind": "movieClip", "size": [8, 8], "interval": 0.1,
              "sprites": [["atlas", 14, 2, 8, 8], ["atlas", 26, 2, 8, 8]]},
    "Button": {"kind": "component", "extends": "button", "size": [100, 30], "controllers": {"button": ["up", "down"]},
               "children": [
                   {"graph": "rect", "size": "parent", "color": "#0000ff", "pages": {"button": {"down": {"color": "#ff0000"}}}},
                   {"name": "title", "text": "", "at": [30, 0], "fontSize": 16}]},
    "Menu": {"kind": "component", "size": [100, 30],
             "children": [{"name": "list", "list": "Button", "size": "parent", "scroll": "vertical"}]},
    "Card": {"kind": "component", "size": [40, 40], "children": [{"name": "face", "image": "frame", "size": "parent"}]}
})";

// Integers are tested before numbers in general, since is_number holds for them too and would turn
// them into doubles. Arrays and objects recurse, and ordered_json keeps an object's keys as
// written. A null has no items and becomes an empty record.
Value ToValue(const nlohmann::ordered_json& json) {
    if (json.is_boolean()) return json.get<bool>();
    if (json.is_number_integer()) return json.get<int64_t>();
    if (json.is_number()) return json.get<double>();
    if (json.is_string()) return json.get<std::string>();
    Value::List list;
    Value::Record record;
    for (const auto& item : json.items()) {
        if (json.is_array())
            list.push_back(ToValue(item.value()));
        else
            record.emplace_back(item.key(), ToValue(item.value()));
    }
    return json.is_array() ? Value(list) : Value(record);
}

// Paints the same atlas whatever name is asked for, so that packages need no image files.
std::shared_ptr<Object> PaintAtlas(const std::string&, const std::string&, const std::type_info&, DestroyMethod&) {
    const auto atlas = std::make_shared<ImageTexture>(3 * kTile, kTile);
    atlas->SetFilter(TextureFilter::Point);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            // Pixels 4 to 7 both ways are green inside a red border 4 wide, so a test can tell a
            // stretched middle from its edges.
            atlas->SetPixel(x, y, x / 4 == 1 && y / 4 == 1 ? kGreen : kRed);
            atlas->SetPixel(x + kTile, y, kBlue);
            atlas->SetPixel(x + 2 * kTile, y, kWhite);
        }
    }
    return atlas;
}

// On a screen 240 high, a point 10 from the top becomes 230 from the bottom.
Vector2 FromTop(Vector2 point) {
    return {point.x, static_cast<float>(Screen::Height()) - point.y};
}

}  // namespace

GuiTest::GuiTest() : DrawingTest(320, 240) {
    // Takes the UI layer's bit out of the mask, so this camera does not draw that layer.
    camera->SetCullingMask(~(1u << Layers::kUi));
    Stage::Instance();
    AddPackage("Kit", "kit00001", kKit);
}

GuiTest::~GuiTest() {
    // Comparing with an empty list, rather than checking a count, prints the logged errors when a
    // test fails.
    EXPECT_EQ(log.Errors(), std::vector<std::string>());
    Input::Reset();
}

std::shared_ptr<Package> GuiTest::AddPackage(const std::string& name, const std::string& id, std::string_view items) {
    const Value::Record description{
        {"name", name}, {"id", id}, {"items", ToValue(nlohmann::ordered_json::parse(items))}};
    return Package::AddPackage(Package::Encode(description), &PaintAtlas);
}

Gui::Component& GuiTest::Show(std::string_view component) {
    Package::RemovePackage("View");
    // The component's opening brace is cut off so that its entries follow the kind: {"size": [9,
    // 9]} becomes {"Main": {"kind": "component", "size": [9, 9]}}. The text must therefore begin
    // with the brace and hold at least one entry, or the JSON does not parse.
    AddPackage("View", "view0001", fmt::format(R"({{"Main": {{"kind": "component", {}}})", component.substr(1)));
    view = Package::CreateObject<Gui::Component>("View", "Main");
    Root::Instance().AddChild(view);
    Frame();
    return *view;
}

void GuiTest::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

Color GuiTest::Pixel(int x, int y) const {
    return std::bit_cast<Color32>(picture.At(x, picture.height - 1 - y));
}

int GuiTest::Count(const Rect& box, const Color& color) const {
    int count = 0;
    // The far edges are left out: a box from 10 with width 5 covers pixels 10 to 14. A pixel
    // counts when its RGB distance is under 0.3, which allows for blending yet keeps red and blue,
    // 1.41 apart, distinct.
    for (int y = Math::RoundToInt(box.y); y < Math::RoundToInt(box.YMax()); ++y) {
        for (int x = Math::RoundToInt(box.x); x < Math::RoundToInt(box.XMax()); ++x)
            count += glm::distance(Vector3(Pixel(x, y).ToVector()), Vector3(color.ToVector())) < 0.3f;
    }
    return count;
}

void GuiTest::Down(Vector2 at, int finger) {
    Input::Inject::TouchDown(finger, FromTop(at));
    Frame();
    // A finger that comes down just after one has left waits a frame for the screen to be seen without it.
    if (std::ranges::none_of(Input::Touches(), [&](const Touch& touch) { return touch.fingerId == finger; })) Frame();
}

void GuiTest::Move(Vector2 to, int finger) {
    Input::Inject::TouchMove(finger, FromTop(to));
    Frame();
}

void GuiTest::Up(int finger) {
    Input::Inject::TouchUp(finger);
    Frame();
}

// Press and release get a frame each, so that the key is seen held for one frame.
void GuiTest::Press(Key key) {
    Input::Inject::KeyDown(key);
    Frame();
    Input::Inject::KeyUp(key);
    Frame();
}

void GuiTest::Type(const std::string& text) {
    Input::Inject::Text(text);
    Frame();
}

void GuiTest::Tap(Vector2 at) {
    Down(at);
    Up();
}

// The moves are even and end exactly on the target: from 0 to 30 in 3 frames they go to 10, 20 and
// 30. The release takes a further frame. With 0 frames the finger lifts where it came down.
void GuiTest::Drag(Vector2 from, Vector2 to, int frames) {
    Down(from);
    for (int i = 1; i <= frames; ++i) Move(glm::mix(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    Up();
}

void GuiTest::Hear(EventListener& listener, std::string word) {
    // The word is copied into the callback, but the test is held by pointer, so the listener must
    // not fire once the test is gone. Hearing a, then b, leaves "a b " with its trailing space.
    listener.Add(Callback([this, word] { heard += word + " "; }));
}

}  // namespace Testing
