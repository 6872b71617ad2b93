/*
 * Keeps a widget's box, appearance, ties and drag, and passes what can be seen on to its display
 * object. A change of position or size is stored first, then placed on the display, and then told
 * to the subclass, the parent's layout, the relations that follow this widget and the listeners,
 * in that order. Shifts made by layout are summed apart, so that properties set by key keep their
 * designed values. Callbacks may drop the last owner, so the methods that call out hold a
 * reference to the widget first.
 */
#include "engine/gui/widgets/Widget.h"

#include <utility>

#include "engine/graphics/Camera.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/packages/PackageItem.h"
#include "engine/gui/widgets/Group.h"
#include "engine/gui/widgets/Properties.h"
#include "engine/gui/widgets/Root.h"
#include "engine/system/Screen.h"

namespace Engine::Gui {
namespace {

/// Pixels that a touch must travel before it drags.
constexpr float kDragThreshold = 8;

}  // namespace

Widget::Widget() : Widget(std::make_shared<DisplayObject>("Widget")) {}

Widget::Widget(std::shared_ptr<DisplayObject> display) : m_display(std::move(display)) {
    // A raw pointer back, which the destructor must clear because others may still share the
    // display object.
    m_display->m_widget = this;
}

// Does only the part of Dispose that works here: shared_from_this would throw, and OnDispose would
// no longer reach a subclass. The pointer back is cleared before the display is disposed, so that
// nothing reaches a half-destroyed widget through it.
Widget::~Widget() {
    Untie();
    m_display->m_widget = nullptr;
    m_display->Dispose();
}

void Widget::Dispose() {
    // Set at the start, so that a Dispose called from a callback below returns at once.
    // IsDestroyed turns true only after the widget has left its parent.
    if (std::exchange(m_disposing, true)) return;
    // The parent may hold the last reference, which RemoveFromParent lets go.
    const auto keepAlive = shared_from_this();
    RemoveFromParent();
    m_disposed = true;
    OnDispose();
    Untie();
    StopDrag();
    RemoveAllListeners();
    data.reset();
    m_display->Dispose();
}

// Cuts ties both ways: those this widget has to others, and those others have to it. Followers are
// raw pointers, so none may be left when the widget goes. The loop relies on ClearFor taking the
// follower off m_followers.
void Widget::Untie() {
    m_untied = true;
    if (m_relations) m_relations->Release();
    while (!m_followers.empty()) m_followers.back()->ClearFor(*this);
}

Relations& Widget::GetRelations() {
    if (!m_relations) {
        m_relations = std::make_shared<Relations>(*this);
        if (m_untied) m_relations->Release();
    }
    return *m_relations;
}

void Widget::SetName(const std::string& name) {
    m_name = name;
    m_display->SetName(name);
}

std::string Widget::ResourceUrl() const {
    return m_display->packageItem() ? m_display->packageItem()->Url() : std::string();
}

Vector2 Widget::SourceSize() const {
    return m_display->packageItem() ? m_display->packageItem()->size : Vector2(0, 0);
}

void Widget::RemoveFromParent() {
    if (m_parent) m_parent->RemoveChild(*this);
}

void Widget::SetGroup(const std::shared_ptr<Group>& group) {
    // IsShown and ShownAlpha climb the same chain and would never return from a circle. The check
    // comes before the change, so a throw leaves the old group in place.
    for (auto outer = group; outer; outer = outer->GetGroup()) {
        if (outer.get() == this) throw std::invalid_argument("A group cannot be a member of itself");
    }
    m_group = group;
    RefreshAppearance();
}

void Widget::SetPosition(Vector2 position) {
    // Not a number is no place: taking it would set relations chasing a change that never compares equal.
    if (position == m_position || glm::any(glm::isnan(position))) return;
    // Unlike shared_from_this, this gives null rather than throwing while a constructor is still
    // running.
    const auto keepAlive = weak_from_this().lock();
    // The new position is stored before anyone is told, so a callback that sets the same one again
    // ends at the equality test. From (10, 5) to (14, 5), `by` is (4, 0).
    const Vector2 by = position - std::exchange(m_position, position);
    PlaceDisplay();
    OnMoved(by);
    AnnounceBox(EventType::PositionChanged);
}

void Widget::SetZ(float z) {
    m_z = z;
    PlaceDisplay();
}

void Widget::SetSize(Vector2 size) {
    // Kept even when negative, so that a widget which relations squeeze to nothing grows back to its old size.
    if (size == m_size || glm::any(glm::isnan(size))) return;
    const auto keepAlive = weak_from_this().lock();
    const Vector2 growth = size - std::exchange(m_size, size);
    // The display never gets less than zero: a width of -5 stays in m_size and is shown as 0.
    m_display->SetSize(glm::max(size, 0.0f));
    // With the pivot as anchor the corner depends on the size, so a resize alone moves the
    // display.
    PlaceDisplay();
    if (!m_disposed && m_relations) m_relations->KeepEdges(growth);
    OnSizeChanged();
    AnnounceBox(EventType::SizeChanged);
}

Rect Widget::Box() const {
    // With a pivot of 0.5 as anchor, position (100, 50) and size (40, 20) put the corner at (80,
    // 40).
    const Vector2 corner = m_pivotIsAnchor ? m_position - Pivot() * m_size : m_position;
    return {corner.x, corner.y, m_size.x, m_size.y};
}

void Widget::SetPivot(Vector2 pivot, bool asAnchor) {
    m_pivotIsAnchor = asAnchor;
    // Before PlaceDisplay, because Box reads the pivot back from the display. The position keeps
    // its numbers, so a change of anchor moves the box instead.
    m_display->SetPivot(pivot);
    PlaceDisplay();
}

void Widget::PlaceDisplay() {
    m_display->SetPosition({Box().Min(), m_z});
}

void Widget::ShiftBox(Vector2 move, Vector2 resize) {
    // `move` is meant for the corner, which growth about an anchor pulls back by pivot times
    // growth. For a pivot of 0.5 and 20 more in width the position moves 10 further, and the
    // corner stays put.
    if (m_pivotIsAnchor) move += Pivot() * resize;
    m_layoutMove += move;
    m_layoutResize += resize;
    SetSize(m_size + resize);
    SetPosition(m_position + move);
}

void Widget::AnnounceBox(EventType type) {
    if (m_parent) m_parent->InvalidateLayout();
    // Following can tie or untie widgets, so the loop walks a copy and looks each follower up in
    // the live list before calling it. One that has gone meanwhile may be a dangling pointer.
    for (Relations* follower : std::vector(m_followers)) {
        if (std::ranges::find(m_followers, follower) != m_followers.end()) follower->Follow(*this);
    }
    if (HasListener(type)) Dispatch(type);
}

void Widget::SetAlpha(float alpha) {
    m_alpha = alpha;
    RefreshAppearance();
}

void Widget::SetVisible(bool visible) {
    if (std::exchange(m_visible, visible) != visible) RefreshAppearance();
}

bool Widget::IsShown() const {
    const auto group = GetGroup();
    return m_visible && m_hidingPages == 0 && (!group || group->IsShown());
}

// Alphas multiply up through the groups: 0.5 in a group of 0.5 shows as 0.25.
float Widget::ShownAlpha() const {
    const auto group = GetGroup();
    return m_alpha * (group ? group->ShownAlpha() : 1);
}

void Widget::RefreshAppearance() {
    m_display->SetAlpha(ShownAlpha());
    // Only on a change, since the game may have switched the scene object itself.
    if (const bool shown = IsShown(); std::exchange(m_wasShown, shown) != shown) {
        if (m_parent) m_parent->InvalidateLayout();
        m_display->SetVisible(shown);
    }
}

void Widget::SetEnabled(bool enabled) {
    SetTouchable(enabled);
    SetGrayed(!enabled);
}

void Widget::SetSortingOrder(int order) {
    order = std::max(order, 0);
    // The new order is already stored when the parent is asked to place the widget again.
    if (std::exchange(m_sortingOrder, order) != order && m_parent)
        m_parent->SetChildIndex(*this, m_parent->ChildCount());
}

void Widget::AddRelation(Widget& target, RelationType type, bool proportional) {
    GetRelations().Add(target, type, proportional);
}

void Widget::Center(bool keep) {
    Widget& frame = m_parent ? static_cast<Widget&>(*m_parent) : Root::Instance();
    // The last two terms are the anchor's offset from the corner, or zero without one. In a frame
    // 101 wide, a widget of 40 gets its corner at 30, and with a centred anchor its position is
    // 50.
    SetPosition(glm::floor((frame.Size() - m_size) / 2.0f) + m_position - Box().Min());
    if (keep) {
        AddRelation(frame, RelationType::Center);
        AddRelation(frame, RelationType::Middle);
    }
}

void Widget::MakeFullScreen() {
    SetSize(Root::Instance().Size());
}

Rect Widget::LocalRectToGlobal(const Rect& rect) const {
    const Vector2 first = LocalToGlobal(rect.Min());
    const Vector2 second = LocalToGlobal(rect.Max());
    // Sorted again, since a negative scale or a half turn swaps the corners.
    return Rect::FromCorners(glm::min(first, second), glm::max(first, second));
}

Vector2 Widget::LocalToRoot(Vector2 point) const {
    return Root::Instance().GlobalToLocal(LocalToGlobal(point));
}

Vector2 Widget::RootToLocal(Vector2 point) const {
    return GlobalToLocal(Root::Instance().LocalToGlobal(point));
}

Vector2 Widget::WorldToLocal(const Vector3& point, Handle<Camera> camera) const {
    const Vector3 onScreen = (camera ? camera : Camera::Main())->WorldToScreenPoint(point);
    // The camera's y counts from the bottom and global points from the top: at a height of 720,
    // 700 becomes 20.
    return GlobalToLocal({onScreen.x, static_cast<float>(Screen::Height()) - onScreen.y});
}

void Widget::StartDrag(int touchId) {
    Stage& stage = Stage::Instance();
    if (const std::vector<int> down = stage.TouchIds(); touchId < 0 && !down.empty()) touchId = down.front();
    // Moving from the outset, so there is neither a threshold nor a DragStart event, unlike a drag
    // that begins by touch.
    m_drag = {touchId, stage.TouchPosition(touchId), m_position, true};
    stage.CaptureTouch(touchId, SharedFrom(this));
    stage.CancelClick(touchId);
}

void Widget::ContinueDrag(const InputEvent& input) {
    if (!m_drag->isMoving) {
        if (glm::distance(input.position, m_drag->touchStart) < kDragThreshold) return;
        Stage::Instance().CancelClick(input.touchId);
        const auto start = std::make_shared<EventContext>(EventType::DragStart);
        start->input = input;
        Dispatch(start);
        if (start->IsDefaultPrevented()) StopDrag();
        // A DragStart listener may also have called StopDrag or Dispose, either of which empties
        // m_drag.
        if (!m_drag) return;
        m_drag->isMoving = true;
    }
    // Both points go through the parent's space, so the widget keeps up with the finger under
    // scaling: at a scale of 2, 20 pixels are 10 units. Counting from the start of the touch adds
    // up no rounding, and makes good the distance that the threshold held back.
    if (const Container* space = m_display->Parent())
        SetPosition(m_drag->widgetStart + space->GlobalToLocal(input.position) -
                    space->GlobalToLocal(m_drag->touchStart));
    Dispatch(EventType::DragMove);
}

void Widget::OnEvent(EventContext& context) {
    const InputEvent& input = context.input;
    // Only a candidate until ContinueDrag sees it pass the threshold.
    if (context.type == EventType::TouchBegin && draggable && !IsDragging())
        m_drag = {input.touchId, input.position, m_position, false};
    if (!m_drag || m_drag->touchId != input.touchId) return;
    if (context.type == EventType::TouchMove) {
        ContinueDrag(input);
        context.isClaimed = true;
    } else if (context.type == EventType::TouchEnd && std::exchange(m_drag, std::nullopt)->isMoving) {
        // The drag was cleared in the condition above, so listeners find IsDragging false and may
        // start another. A touch that never passed the threshold ends without this event.
        const auto end = std::make_shared<EventContext>(EventType::DragEnd);
        end->input = input;
        Dispatch(end);
    }
}

Value Widget::GetProperty(std::string_view key) const {
    const Property* property = Properties().Find(key);
    // A property that can only be set has no getter, and is refused like an unknown key.
    if (!property || !property->get)
        throw FormatError(fmt::format("\"{}\" is not a property that pages and transitions can change", key));
    return property->get(*this);
}

void Widget::SetProperty(std::string_view key, const Value& value) {
    const Property* property = Properties().Find(key);
    if (!property) throw FormatError(fmt::format("\"{}\" is not a property of this kind of widget", key));
    try {
        property->set(*this, value);
    } catch (const FormatError& error) {
        // Thrown anew to name the key, which the setter's own message need not know. Other
        // exceptions pass unchanged.
        throw FormatError(fmt::format("\"{}\": {}", key, error.what()));
    }
}

const PropertyTable& Widget::Properties() const {
    const auto place = [](std::string_view name, int axis) {
        // Reading takes the layout's shift off and writing puts it back. A widget designed at x
        // 100 and shifted by 30 lies at 130 but reads 100; writing 120 puts it at 150.
        return Property{name, [axis](const Widget& w) { return Value((w.m_position - w.m_layoutMove)[axis]); },
                        [axis](Widget& w, const Value& value) {
                            Vector2 position = w.m_position;
                            // The other axis keeps its present value, shift included.
                            position[axis] = value.AsFloat() + w.m_layoutMove[axis];
                            w.SetPosition(position);
                        }};
    };
    const auto extent = [](std::string_view name, int axis) {
        return Property{name, [axis](const Widget& w) { return Value((w.m_size - w.m_layoutResize)[axis]); },
                        [axis](Widget& w, const Value& value) {
                            Vector2 size = w.m_size;
                            size[axis] = value.AsFloat() + w.m_layoutResize[axis];
                            w.SetSize(size);
                        }};
    };
    // Built once and shared between widgets, so its functions take the widget as an argument and
    // must not capture `this`.
    static const PropertyTable table{
        nullptr,
        {
            {"at", [](const Widget& w) { return ToValue(w.m_position - w.m_layoutMove); },
             [](Widget& w, const Value& value) { w.SetPosition(PairFrom(value) + w.m_layoutMove); }},
            {"size", [](const Widget& w) { return ToValue(w.m_size - w.m_layoutResize); },
             [](Widget& w, const Value& value) { w.SetSize(PairFrom(value) + w.m_layoutResize); }},
            place("x", 0),
            place("y", 1),
            extent("width", 0),
            extent("height", 1),
            Setting<Widget>("pivot", [](Widget& w, const Value& value) { w.SetPivot(PairFrom(value), false); }),
            Setting<Widget>("anchor", [](Widget& w, const Value& value) { w.SetPivot(PairFrom(value), true); }),
            Setting<Widget>("shader", [](Widget& w, const Value& value) { w.m_display->SetShader(value.AsText()); }),
            Accessors("name", &Widget::Name, &Widget::SetName),
            Member("id", &Widget::id),
            Accessors("z", &Widget::Z, &Widget::SetZ),
            Accessors("scale", &Widget::Scale, &Widget::SetScale),
            Accessors("rotation", &Widget::Rotation, &Widget::SetRotation),
            Accessors("alpha", &Widget::Alpha, &Widget::SetAlpha),
            Accessors("visible", &Widget::Visible, &Widget::SetVisible),
            Accessors("touchable", &Widget::Touchable, &Widget::SetTouchable),
            Accessors("grayed", &Widget::Grayed, &Widget::SetGrayed),
            Accessors("enabled", &Widget::Enabled, &Widget::SetEnabled),
            Accessors("sortingOrder", &Widget::SortingOrder, &Widget::SetSortingOrder),
            Member("draggable", &Widget::draggable),
        }};
    return table;
}

}  // namespace Engine::Gui
