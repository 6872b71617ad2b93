/*
 * Builds the widgets behind the text, slider, toggle, dropdown and scroll controls, and lays the
 * controls' own fields out on them in `Show`. The slider, toggle and dropdown setters store the
 * new value, refresh, and raise `valueChanged` last and only for a real change, so a listener
 * already reads the new state. A drag on the slider's widget comes back through `SetValue` and so
 * takes the same path. The dropdown's open list is a widget of its own, shown by the root, which
 * `OnUpdate` has to watch.
 */
#include "engine/gui/controls/Controls.h"

#include <utility>

#include "engine/gui/widgets/Graph.h"
#include "engine/gui/widgets/Root.h"
#include "engine/gui/widgets/ScrollPane.h"
#include "engine/gui/widgets/Slider.h"
#include "engine/gui/widgets/TextField.h"
#include "engine/scene/Fields.h"
#include "engine/system/Input.h"

namespace Engine::Gui {
namespace {

const ComponentClass<TextControl> kText;
const ComponentClass<SliderControl> kSlider;
const ComponentClass<ToggleControl> kToggle;
const ComponentClass<DropdownControl> kDropdown;
const ComponentClass<ScrollControl> kScroll;

const Color kPlateColor{0.12f, 0.13f, 0.16f, 0.9f};
const Color kAccentColor{0.91f, 0.72f, 0.29f, 1};
constexpr float kCornerRadius = 6;
constexpr float kMargin = 8;

// The cast is unchecked: the widget must exist and really be a `Gui::Component`.
Gui::Component& AsComponent(const std::shared_ptr<Widget>& widget) {
    return static_cast<Gui::Component&>(*widget);
}

// The returned reference lasts only as long as the parent keeps the child.
template <class T>
T& Add(Gui::Component& parent, const Rect& box) {
    const auto child = std::make_shared<T>();
    if constexpr (std::is_same_v<T, TextField>) child->SetAutoSize(AutoSizeType::Shrink);
    child->SetPosition(box.Min());
    child->SetSize(box.Size());
    parent.AddChild(child);
    return *child;
}

Graph& AddPlate(Gui::Component& parent, const Rect& box, const Color& color) {
    Graph& plate = Add<Graph>(parent, box);
    plate.DrawRect(color, kCornerRadius);
    // The parent takes the touches, so that its parts can be replaced under a finger.
    plate.SetTouchable(false);
    return plate;
}

/// From `left` to the parent's right edge.
void AddCaption(Gui::Component& parent, float left, const std::string& text) {
    // In a parent 200 wide with `left` 30, the text starts at 38 and is 154 wide, which leaves a
    // margin of 8 at both ends.
    auto& caption = Add<TextField>(parent, {left + kMargin, 0, parent.Width() - left - 2 * kMargin, parent.Height()});
    caption.SetVerticalAlign(VerticalAlign::Middle);
    caption.SetTouchable(false);
    caption.SetText(text);
}

class PlainSlider : public Slider {
public:
    /// Makes the parts anew when its size has changed.
    void Dress() {
        // The size is recorded by the same call that compares it. The initial -1, -1 matches no
        // real size, so the first call builds the parts.
        if (std::exchange(m_dressedAt, Size()) == Size()) return;
        RemoveChildren(true);
        // Half a height is left free at each end: a slider of 200 by 24 gets a track 176 wide that
        // starts at 12.
        const Rect track{Height() / 2, Height() / 3, Width() - Height(), Height() / 3};
        AddPlate(*this, track, kPlateColor);
        AddPlate(*this, track, kAccentColor).SetName("bar");
        auto& grip = Add<Graph>(*this, {0, Height() / 8, Height() * 3 / 4, Height() * 3 / 4});
        grip.DrawEllipse({1, 1, 1, 1});
        grip.SetName("grip");
        // `RemoveChildren` has dropped the parts bound before, so binding is done again, once the
        // new ones are in place and named.
        BindParts();
    }

private:
    Vector2 m_dressedAt{-1, -1};
};

}  // namespace

void TextControl::SetText(std::string text) {
    m_text = std::move(text);
    Refresh();
}

void TextControl::SetFontName(std::string name) {
    m_format.font = std::move(name);
    Refresh();
}

void TextControl::Reflect(Fields& fields) {
    Control::Reflect(fields);
    fields("text", m_text);
    fields("font", m_format.font);
    fields("fontSize", m_format.size);
    fields("color", m_format.color);
    fields("align", m_format.align, "Left Center Right");
    fields("outline", m_format.outline);
}

std::shared_ptr<Widget> TextControl::MakeWidget() {
    const auto field = std::make_shared<TextField>();
    // A text too long for its box, as a script's or a translation's may be, is made smaller and then cut short rather
    // than run down the screen.
    field->SetAutoSize(AutoSizeType::Shrink);
    field->SetTouchable(false);
    return field;
}

void TextControl::Show() {
    static_cast<TextField&>(*GetWidget()).SetFormat(m_format);
    GetWidget()->SetText(m_text);
}

void SliderControl::SetValue(float value) {
    value = Math::Clamp(value, m_min, m_max);
    const bool changed = std::exchange(m_value, value) != value;
    // Refreshes even when the value is the same, because `SetRange` relies on it to show new
    // limits.
    Refresh();
    if (changed) valueChanged.Raise(value);
}

void SliderControl::SetRange(float min, float max) {
    m_min = min;
    m_max = max;
    // Clamps the old value anew: 0.8 under a new range of 0 to 0.5 becomes 0.5, and `valueChanged`
    // is raised.
    SetValue(m_value);
}

void SliderControl::Reflect(Fields& fields) {
    Control::Reflect(fields);
    fields("value", m_value);
    fields("min", m_min);
    fields("max", m_max);
}

std::shared_ptr<Widget> SliderControl::MakeWidget() {
    const auto slider = std::make_shared<PlainSlider>();
    slider->OnChanged().Add(this,
                            [this] { SetValue(static_cast<float>(static_cast<Slider&>(*GetWidget()).GetValue())); });
    return slider;
}

void SliderControl::Show() {
    auto& slider = static_cast<PlainSlider&>(*GetWidget());
    // The parts must exist before the values are set, and the range goes in before the value that
    // is measured against it.
    slider.Dress();
    slider.SetMin(m_min);
    slider.SetMax(m_max);
    slider.SetValue(m_value);
}

void ToggleControl::SetIsOn(bool isOn) {
    if (std::exchange(m_isOn, isOn) == isOn) return;
    Refresh();
    valueChanged.Raise(isOn);
}

void ToggleControl::Reflect(Fields& fields) {
    Control::Reflect(fields);
    fields("isOn", m_isOn);
    fields("label", m_label);
}

void ToggleControl::Show() {
    Gui::Component& face = AsComponent(GetWidget());
    const float side = face.Height();
    face.RemoveChildren(true);
    AddPlate(face, {0, 0, side, side}, kPlateColor);
    // The mark is centred: with a side of 30 it is 18 wide and starts at 6.
    if (m_isOn) AddPlate(face, {side / 5, side / 5, side * 3 / 5, side * 3 / 5}, kAccentColor);
    AddCaption(face, side, m_label);
}

void DropdownControl::SetIndex(int index) {
    // The range is tested first, so a bad index never reaches the exchange that stores it.
    if (index < 0 || index >= std::ssize(m_options) || std::exchange(m_index, index) == index) return;
    Refresh();
    valueChanged.Raise(index);
}

void DropdownControl::SetOptions(std::vector<std::string> options) {
    // The index stays as it was. If it now lies past the end, `Show` draws an empty caption.
    m_options = std::move(options);
    Refresh();
}

void DropdownControl::Reflect(Fields& fields) {
    Control::Reflect(fields);
    fields("options", m_options);
    fields("index", m_index);
}

void DropdownControl::OnDisable() {
    CloseList();
    Control::OnDisable();
}

void DropdownControl::OnUpdate() {
    Control::OnUpdate();
    // The root hides the list when something outside it is touched.
    if (m_list && !m_list->Parent()) m_dismissedList = m_list;
    if (m_list && (!m_list->Parent() || Input::WasPressed(Key::Escape))) CloseList();
}

void DropdownControl::Show() {
    Gui::Component& face = AsComponent(GetWidget());
    face.RemoveChildren(true);
    AddPlate(face, {0, 0, face.Width(), face.Height()}, kPlateColor);
    AddCaption(face, 0, m_index >= 0 && m_index < std::ssize(m_options) ? m_options[m_index] : "");
}

void DropdownControl::OnActivated() {
    if (m_list || !IsActiveAndEnabled()) return;
    m_dismissedList = nullptr;
    m_list = std::make_shared<Gui::Component>();
    Gui::Component& list = AsComponent(m_list);
    const Vector2 row = Box().Size();
    // With rows 30 high, four options make a list 120 high, and the option at index 2 starts at
    // 60.
    list.SetSize({row.x, row.y * std::ssize(m_options)});
    AddPlate(list, {0, 0, list.Width(), list.Height()}, kPlateColor);
    for (int index = 0; index < std::ssize(m_options); ++index) {
        auto& option = Add<Gui::Component>(list, {0, row.y * index, row.x, row.y});
        // The plate and the caption let touches through, so the row itself must take them.
        option.SetOpaque(true);
        AddCaption(option, 0, m_options[index]);
        option.Display()->OnClick().Add(this, [this, index] {
            // Choosing the current option again raises no event, but the list closes all the same.
            SetIndex(index);
            CloseList();
        });
    }
    Root::Instance().ShowPopup(m_list, GetWidget());
}

bool DropdownControl::TakesClick() const {
    // A quick tap hides the list and clicks in one frame, before the list has been closed.
    const std::shared_ptr<Widget>& list = m_list ? m_list : m_dismissedList;
    return !list || !Root::Instance().WasJustDismissed(*list);
}

void DropdownControl::CloseList() {
    if (!m_list) return;
    // `m_list` is emptied before anything else runs, so a nested `CloseList` returns at once and a
    // listener to `Select` finds no list open.
    std::exchange(m_list, nullptr)->Dispose();
    Send(ControlEvent::Select);
}

std::shared_ptr<Widget> ScrollControl::MakeWidget() {
    const auto view = std::make_shared<Gui::Component>();
    // Must come before `GetScrollPane`, whose result is used at once.
    view->SetScroll(ScrollAxes::Both);
    view->GetScrollPane()->OnScroll().Add(
        this, [this] { valueChanged.Raise(AsComponent(GetWidget()).GetScrollPane()->Fraction()); });
    return view;
}

}  // namespace Engine::Gui
