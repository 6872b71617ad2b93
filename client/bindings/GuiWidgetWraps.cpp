/*
 * Exposes the base Widget and the simple widgets to scripts: images, loaders, movie clips, text,
 * graphs and groups, along with the layout enumerations. Helpers such as WidgetGeometry,
 * PictureMembers and Properties take a ScopeBinder by reference and add a set of members to it, so
 * a class is built up in several steps. Named properties travel as a generic Value: ToProperty
 * converts on writing and FromProperty on reading. The simple widgets name Widget or one of its
 * subclasses as their base, so the common members are bound once.
 */
#include "client/bindings/GuiWraps.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/Tweener.h"
#include "engine/gui/packages/ObjectFactory.h"
#include "engine/gui/widgets/Component.h"
#include "engine/gui/widgets/Graph.h"
#include "engine/gui/widgets/Group.h"
#include "engine/gui/widgets/List.h"
#include "engine/gui/widgets/Loader.h"
#include "engine/gui/widgets/MovieClip.h"
#include "engine/gui/widgets/RichTextField.h"
#include "engine/gui/widgets/TextInput.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Value.h"

using namespace Engine::Gui;
using namespace Engine::Script;
using Engine::Color;
using Engine::Value;
using Engine::Vector2;

namespace GuiWraps {
namespace {

/// No property is deeper than a list of pairs; this also ends a table that contains itself.
constexpr int kDeepestProperty = 2;

// Converts a script value to a property by testing types in turn, with text as the last resort.
// For {{1, 2}, {3, 4}} the outer table is at depth 0, the pairs at depth 1 and the numbers at
// depth 2, which gives a list of two lists. Bools, numbers, vectors and colours are matched before
// the depth test, so they still convert properly at depth 2.
Value ToProperty(const LuaValue& value, int depth = 0) {
    if (value.IsBool()) return value.ToBool();
    if (value.IsNumber()) return value.ToNumber();
    // A vector is stored as a plain list of x and y, the same form as a script table {x, y}.
    if (const auto* pair = value.As<Vector2>()) return Value::List{pair->x, pair->y};
    if (const auto* color = value.As<Color>()) return Value::List{color->r, color->g, color->b, color->a};
    const LuaTable table = value.ToTable();
    // A value that is not a table becomes text here, and so does a table at depth 2. For a table t
    // whose one element is t itself, the recursion passes depths 0 and 1 and stops here, giving a
    // list in a list around one text.
    if (!table || depth == kDeepestProperty) return value.ToText();
    Value::List items;
    // Elements are copied in order and without keys, so the result is a plain list.
    for (const LuaValue& element : table.Elements()) items.push_back(ToProperty(element, depth + 1));
    return items;
}

// Converts a property back to a script value. This is not an exact inverse of ToProperty: a
// Vector2(3, 4) that was stored as a list comes back as the array {3, 4}, not as a Vector2.
LuaValue FromProperty(const Value& value) {
    if (value.IsBool()) return value.AsBool();
    if (value.IsNumber()) return value.AsNumber();
    if (value.IsText()) return value.AsText();
    // Whatever is not a bool, number or text is read as a list, so a value without items gives an
    // empty array.
    LuaValues items;
    for (const Value& item : value.Items()) items.push_back(FromProperty(item));
    return LuaValue::Array(items);
}

// Adds the members that Image and Loader share through PictureWidget. The colour, fill amount and
// shader have typed accessors, while the four names given to Properties go through the generic
// property path and its conversions.
void PictureMembers(ScopeBinder& scope) {
    scope.Variable("color", &PictureWidget::GetColor, &PictureWidget::SetColor)
        .Variable("fillAmount", &PictureWidget::FillAmount, &PictureWidget::SetFillAmount)
        .Variable("shader", &PictureWidget::GetShader, &PictureWidget::SetShader);
    Properties(scope, {"fillMethod", "fillReversed", "flipX", "flipY"});
}

/// The texture stays the script's.
template <class T>
void TextureMember(ScopeBinder& scope) {
    // Reads and writes a texture on a widget that really holds a Picture. A widget without a
    // picture reads as nil instead of dereferencing a null pointer.
    scope.Variable(
        "texture", [](T& self) { return self.GetPicture() ? self.GetPicture()->NativeTexture() : nullptr; },
        [](T& self, OrNil<std::shared_ptr<Engine::Texture>> texture) {
            // Assigning a texture wraps it in a new Picture, and assigning nil removes the
            // picture. The wrapper must be tested before `value` is used.
            self.SetPicture(texture ? std::make_shared<Picture>(texture.value) : nullptr);
        });
}

void WidgetGeometry(ScopeBinder& scope) {
    // `pivot` has no setter as a variable because SetPivot also needs the asAnchor flag, so
    // scripts call the function instead. `relations` is returned by reference from the widget, and
    // SharedFrom turns it into a shared pointer for the script. The Tween functions at the end are
    // Tweener's own, bound as methods of the widget, so the widget becomes their first argument.
    scope.Variable("x", &Widget::X, &Widget::SetX)
        .Variable("y", &Widget::Y, &Widget::SetY)
        .Variable("z", &Widget::Z, &Widget::SetZ)
        .Variable("position", &Widget::Position, &Widget::SetPosition)
        .Variable("width", &Widget::Width, &Widget::SetWidth)
        .Variable("height", &Widget::Height, &Widget::SetHeight)
        .Variable("size", &Widget::Size, &Widget::SetSize)
        .Variable("actualSize", &Widget::ActualSize)
        .Variable("sourceSize", &Widget::SourceSize)
        .Variable("pivot", &Widget::Pivot)
        .Variable("scale", &Widget::Scale, &Widget::SetScale)
        .Variable("rotation", &Widget::Rotation, &Widget::SetRotation)
        .Variable("relations", [](Widget& self) { return SharedFrom(&self.GetRelations()); })
        .Function("SetPosition",
                  [](Widget& self, float x, float y) {
                      // The braces build the vector from two numbers, so a script need not create
                      // a Vector2 first. SetSize, SetScale and SetPivot below do the same.
                      self.SetPosition({x, y});
                  })
        .Function("SetSize",
                  [](Widget& self, float width, float height) {
                      self.SetSize({width, height});
                  })
        .Function("SetScale",
                  [](Widget& self, float x, float y) {
                      self.SetScale({x, y});
                  })
        .Function("SetPivot",
                  [](Widget& self, float x, float y, bool asAnchor) {
                      self.SetPivot({x, y}, asAnchor);
                  })
        .Function("AddRelation", &Widget::AddRelation)
        .Function("Center", &Widget::Center)
        .Function("MakeFullScreen", &Widget::MakeFullScreen)
        .Function("LocalToGlobal", &Widget::LocalToGlobal)
        .Function("GlobalToLocal", &Widget::GlobalToLocal)
        .Function("LocalToRoot", &Widget::LocalToRoot)
        .Function("RootToLocal", &Widget::RootToLocal)
        .Function("WorldToLocal", &Widget::WorldToLocal)
        .Function("TweenMove", &Tweener::Move)
        .Function("TweenResize", &Tweener::Resize)
        .Function("TweenScale", &Tweener::Scale)
        .Function("TweenRotate", &Tweener::Rotate)
        .Function("TweenFade", &Tweener::Fade);
}

void RegisterPictures(Binder& lua) {
    ScopeBinder image = lua.Class<Image, Widget>("Image").New(Construct<Image>);
    PictureMembers(image);
    TextureMember<Image>(image);

    ScopeBinder loader = lua.Class<Loader, Widget>("Loader");
    // Loaders are created through ObjectFactory, not through Construct as the image and the movie
    // clip are, so the factory decides which object a script gets.
    loader.New(&ObjectFactory::NewLoader)
        .Variable("url", &Loader::Url, &Loader::SetUrl)
        .Variable("content", &Loader::Content)
        .Variable("hasFailed", &Loader::HasFailed)
        .Variable("fill", &Loader::Fill, &Loader::SetFill)
        .Variable("align", &Loader::Align, &Loader::SetAlign)
        .Variable("verticalAlign", &Loader::GetVerticalAlign, &Loader::SetVerticalAlign)
        .Variable("autoSize", &Loader::AutoSize, &Loader::SetAutoSize);
    PictureMembers(loader);
    TextureMember<Loader>(loader);

    // Image is the base here, so the picture members and `texture` are not added a second time.
    ScopeBinder clip = lua.Class<MovieClip, Image>("MovieClip");
    clip.New(Construct<MovieClip>)
        .Variable("frame", &MovieClip::Frame, &MovieClip::SetFrame)
        .Variable("frameCount", &MovieClip::FrameCount)
        .Variable("playing", &MovieClip::Playing, &MovieClip::SetPlaying)
        .Variable("timeScale", &MovieClip::timeScale)
        .Function("Play", &MovieClip::Play);
    Listener(clip, "onPlayEnd", EventType::PlayEnd);
}

void RegisterText(Binder& lua) {
    lua.ValueType<TextFormat>("TextFormat")
        .Variable("font", &TextFormat::font)
        .Variable("size", &TextFormat::size)
        .Variable("color", &TextFormat::color)
        .Variable("bold", &TextFormat::bold)
        .Variable("italic", &TextFormat::italic)
        .Variable("underline", &TextFormat::underline)
        .Variable("align", &TextFormat::align)
        .Variable("lineSpacing", &TextFormat::lineSpacing)
        .Variable("letterSpacing", &TextFormat::letterSpacing)
        .Variable("outline", &TextFormat::outline)
        .Variable("outlineColor", &TextFormat::outlineColor)
        .Variable("shadowOffset", &TextFormat::shadowOffset)
        .Variable("shadowColor", &TextFormat::shadowColor);

    ScopeBinder field = lua.Class<TextField, Widget>("TextField");
    // `align` is stored inside the text format and has no accessor of its own on the field, so a
    // pair of lambdas reads and writes it there.
    field.New(Construct<TextField>)
        .Variable("format", &TextField::Format, &TextField::SetFormat)
        .Variable("color", &TextField::GetColor, &TextField::SetColor)
        .Variable(
            "align", [](TextField& self) { return self.Format().align; },
            [](TextField& self, HorizontalAlign align) {
                // The format is copied, changed and set again as a whole, so the change passes
                // through SetFormat like any other. The remaining fields keep their values.
                TextFormat format = self.Format();
                format.align = align;
                self.SetFormat(format);
            })
        .Variable("verticalAlign", &TextField::GetVerticalAlign, &TextField::SetVerticalAlign)
        .Variable("autoSize", &TextField::AutoSize, &TextField::SetAutoSize)
        .Variable("singleLine", &TextField::SingleLine, &TextField::SetSingleLine)
        .Variable("ubb", &TextField::UbbEnabled, &TextField::SetUbbEnabled)
        .Variable("textSize", &TextField::TextSize)
        .Variable("lineStarts", &TextField::LineStarts);
    // These go by name through GetProperty and SetProperty, so the accepted value types are those
    // ToProperty can convert.
    Properties(field, {"fontSize", "bold", "outline"});

    lua.Class<RichTextField, TextField>("RichTextField")
        .New(Construct<RichTextField>)
        .Function("GetLinkBoxes", [](RichTextField& self, std::string_view target) {
            // Finds the first link whose target equals the text. If several links share a target,
            // the boxes of the later ones are not included.
            const auto found = std::ranges::find(self.Links(), target, &RichTextField::Link::target);
            // An unknown target gives an empty vector rather than an error. A found link's boxes
            // are copied, so the result stays valid when the field's links change.
            return found == self.Links().end() ? std::vector<Engine::Rect>() : found->boxes;
        });

    // TextField is the base, so format, colour and alignment come from there and just the editing
    // members are added. The caret can be set directly, but `selectedText` and `focused` are
    // read-only; they change through functions such as Select, ReplaceSelection and RequestFocus.
    ScopeBinder input = lua.Class<TextInput, TextField>("TextInput");
    input.New(Construct<TextInput>)
        .Variable("prompt", &TextInput::Prompt, &TextInput::SetPrompt)
        .Variable("password", &TextInput::IsPassword, &TextInput::SetPassword)
        .Variable("maxLength", &TextInput::maxLength)
        .Variable("editable", &TextInput::editable)
        .Variable("keyboardType", &TextInput::keyboardType)
        .Variable("useTolvarKeyBoard", &TextInput::useTolvarKeyBoard)
        .Variable("caretPosition", &TextInput::CaretPosition, &TextInput::SetCaretPosition)
        .Variable("selectedText", &TextInput::SelectedText)
        .Variable("focused", &TextInput::IsFocused)
        .Function("Select", &TextInput::Select)
        .Function("ReplaceSelection", &TextInput::ReplaceSelection)
        .Function("RequestFocus", &TextInput::RequestFocus);
    Listener(input, "onChanged", EventType::Changed);
    Listener(input, "onSubmit", EventType::Submit);
    Listener(input, "onFocusIn", EventType::FocusIn);
    Listener(input, "onFocusOut", EventType::FocusOut);
}

}  // namespace

// Adds a readable and writable variable for each key, backed by the widget's property of the same
// name. It lies outside the unnamed namespace, so it can be called from other source files. The
// scope must belong to a Widget type, because both lambdas take a Widget as self.
void Properties(ScopeBinder& scope, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        // The lambdas keep the pointer and not a copy of the characters, so a key must outlive the
        // binding. String literals do; the buffer of a temporary string would leave the pointer
        // dangling.
        scope.Variable(
            key, [key](Widget& self) { return FromProperty(self.GetProperty(key)); },
            [key](Widget& self, LuaValue value) { self.SetProperty(key, ToProperty(value)); });
    }
}

void RegisterWidget(Binder& lua) {
    ScopeBinder scope = lua.Class<Widget, EventDispatcher>("Widget");
    // A widget without a parent gives nil for `parent`; otherwise SharedFrom turns the raw pointer
    // into a shared one. StartDrag replaces an omitted touch id with -1. Get and Set reach a
    // property by a name chosen at run time and use the same conversions as Properties, so Set
    // with a Vector2 followed by Get returns a two-element array.
    scope.Variable("name", &Widget::Name, &Widget::SetName)
        .Variable("id", &Widget::id)
        .Variable("data", &Widget::data)
        .Variable("text", &Widget::Text, &Widget::SetText)
        .Variable("icon", &Widget::Icon, &Widget::SetIcon)
        .Variable("resourceUrl", &Widget::ResourceUrl)
        .Variable("display", &Widget::Display)
        .Variable("sceneObject", &Widget::GetSceneObject)
        .Variable("parent", [](Widget& self) { return self.Parent() ? SharedFrom(self.Parent()) : nullptr; })
        .Variable("group", &Widget::GetGroup, TakesNil<&Widget::SetGroup>)
        .Variable("onStage", &Widget::OnStage)
        .Variable("alpha", &Widget::Alpha, &Widget::SetAlpha)
        .Variable("visible", &Widget::Visible, &Widget::SetVisible)
        .Variable("isShown", &Widget::IsShown)
        .Variable("touchable", &Widget::Touchable, &Widget::SetTouchable)
        .Variable("grayed", &Widget::Grayed, &Widget::SetGrayed)
        .Variable("enabled", &Widget::Enabled, &Widget::SetEnabled)
        .Variable("sortingOrder", &Widget::SortingOrder, &Widget::SetSortingOrder)
        .Variable("draggable", &Widget::draggable)
        .Variable("dragging", &Widget::IsDragging)
        .Function("StartDrag", [](Widget& self, std::optional<int> touchId) { self.StartDrag(touchId.value_or(-1)); })
        .Function("StopDrag", &Widget::StopDrag)
        .Function("RemoveFromParent", &Widget::RemoveFromParent)
        .Function("Get", [](Widget& self, std::string_view key) { return FromProperty(self.GetProperty(key)); })
        .Function("Set",
                  [](Widget& self, std::string_view key, LuaValue value) { self.SetProperty(key, ToProperty(value)); });
    // The remaining members are added to the same scope, which is why it is kept in a variable.
    WidgetGeometry(scope);
    Disposable<Widget>(scope);
    TouchListeners(scope);
    Listener(scope, "onPositionChanged", EventType::PositionChanged);
    Listener(scope, "onSizeChanged", EventType::SizeChanged);
    Listener(scope, "onDragStart", EventType::DragStart);
    Listener(scope, "onDragMove", EventType::DragMove);
    Listener(scope, "onDragEnd", EventType::DragEnd);
    Listener(scope, "onDrop", EventType::Drop);
}

const Wrap kWidget("Gui", "Widget", &RegisterWidget);

// Binds the widgets that build on the Widget class bound by kWidget above. Pictures and text have
// helper functions of their own but belong to this same Wrap.
void RegisterLeaves(Binder& lua) {
    lua.Class<Graph, Widget>("Graph")
        .New(Construct<Graph>)
        .Variable("color", &Graph::GetColor, &Graph::SetColor)
        .Variable("nativeObject", &Graph::NativeObject, TakesNil<&Graph::SetNativeObject>)
        .Function("DrawRect", &Graph::DrawRect)
        .Function("DrawEllipse", &Graph::DrawEllipse)
        .Function("DrawPolygon", &Graph::DrawPolygon)
        .Function("SetLine", &Graph::SetLine)
        .Function("Clear", &Graph::Clear);

    // `members` has no setter, since a widget joins or leaves a group through its own `group`
    // variable.
    lua.Class<Group, Widget>("Group").New(Construct<Group>).Variable("members", &Group::Members);

    RegisterPictures(lua);
    RegisterText(lua);
}

const Wrap kLeaves("Gui", "Leaves", &RegisterLeaves);

// The enumerators are written with their type because names repeat between these enumerations:
// None belongs to both AutoSizeType and FillType, so a using enum for both in this function would
// conflict.
void RegisterLayoutEnumerations(Binder& lua) {
    // clang-format off
    lua.Enumeration<ListLayout>("ListLayout", {
        {"Column", ListLayout::Column}, {"Row", ListLayout::Row},
        {"WrapRows", ListLayout::WrapRows}, {"WrapColumns", ListLayout::WrapColumns}});
    lua.Enumeration<AutoSizeType>("AutoSizeType", {
        {"None", AutoSizeType::None}, {"Both", AutoSizeType::Both},
        {"Height", AutoSizeType::Height}, {"Shrink", AutoSizeType::Shrink}});
    lua.Enumeration<HorizontalAlign>("HorizontalAlign", {
        {"Left", HorizontalAlign::Left}, {"Center", HorizontalAlign::Center}, {"Right", HorizontalAlign::Right}});
    lua.Enumeration<VerticalAlign>("VerticalAlign", {
        {"Top", VerticalAlign::Top}, {"Middle", VerticalAlign::Middle}, {"Bottom", VerticalAlign::Bottom}});
    lua.Enumeration<FillType>("FillType", {
        {"None", FillType::None}, {"Scale", FillType::Scale}, {"MatchHeight", FillType::MatchHeight},
        {"MatchWidth", FillType::MatchWidth}, {"Stretch", FillType::Stretch}, {"Cover", FillType::Cover}});
    // clang-format on
}

const Wrap kLayoutEnumerations("Gui", "LayoutEnumerations", &RegisterLayoutEnumerations);

}  // namespace GuiWraps
