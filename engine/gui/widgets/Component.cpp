/*
 * Keeps a list of child widgets and, beside it, the display objects that draw them, and runs
 * layout on a ticker instead of at each change. The child list stays sorted by sorting order,
 * which ClampIndex relies on. Adding and removing first settle the list and the parent pointer and
 * only then touch the display tree, because that can run listeners which change the tree again.
 * Scrolling inserts an extra container between the component and its children's displays.
 */
#include "engine/gui/widgets/Component.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/gui/TreeDepth.h"
#include "engine/gui/UIConfig.h"
#include "engine/gui/widgets/Controller.h"
#include "engine/gui/widgets/Properties.h"
#include "engine/gui/widgets/ScrollPane.h"
#include "engine/gui/widgets/Transition.h"

namespace Engine::Gui {

constexpr auto NamesOf(ChildrenRenderOrder) {
    return std::array{"ascending", "descending", "arch"};
}

constexpr auto NamesOf(ScrollAxes) {
    return std::array{"none", "horizontal", "vertical", "both"};
}

namespace {

// Lets the depth check walk a tree of mixed widgets; one that is no component has no list and ends
// the walk.
const std::vector<std::shared_ptr<Widget>>* ChildrenOf(const Widget& widget) {
    const auto* component = dynamic_cast<const Component*>(&widget);
    return component ? &component->Children() : nullptr;
}

}  // namespace

Component::Component()
    : Widget(std::make_shared<Container>("Component")),
      m_content(SharedFrom(&GetContainer())),
      m_layoutTicker(*this, Ticker::Phase::Layout, [this](float) {
          // While set, InvalidateLayout does nothing, so children that the layout moves cannot
          // schedule another one.
          m_isLayingOut = true;
          Log::Guard([this] { Layout(); });
          m_isLayingOut = false;
      }) {}

Component::~Component() {
    if (m_scrollPane) m_scrollPane->Release();
    // Others may still own a child, and its raw parent pointer would dangle.
    for (const auto& child : m_children) child->m_parent = nullptr;
}

void Component::OnDispose() {
    // Emptying the member first means that code run by a disposal finds no half-disposed list, and
    // the loop walks a list that nobody else can change.
    for (const auto& transition : std::exchange(m_transitions, {})) transition->Dispose();
    for (const auto& controller : std::exchange(m_controllers, {})) controller->RemoveAllListeners();
    if (m_scrollPane) m_scrollPane->Release();
    RemoveChildren(true);
    // Comes after the children, since removing each one calls InvalidateLayout.
    m_layoutTicker.Stop();
}

std::shared_ptr<Widget> Component::GetChildAt(int index) const {
    if (index < 0 || index >= ChildCount())
        throw std::out_of_range(fmt::format("\"{}\" has no child {}", Name(), index));
    return m_children[index];
}

std::shared_ptr<Widget> Component::FindChild(std::string_view name) const {
    // The whole name is tried first, so a child actually named "a.b" wins over child "b" inside
    // "a". Otherwise the first dot splits the name and the rest is looked up one level down.
    if (const auto found = std::ranges::find(m_children, name, &Widget::Name); found != m_children.end()) return *found;
    const size_t dot = name.find('.');
    const auto outer = dot == std::string_view::npos ? nullptr : GetChild<Component>(name.substr(0, dot));
    return outer ? outer->FindChild(name.substr(dot + 1)) : nullptr;
}

int Component::IndexOf(const Widget& child) const {
    const auto found = std::ranges::find(m_children, &child, &std::shared_ptr<Widget>::get);
    return found == m_children.end() ? -1 : static_cast<int>(found - m_children.begin());
}

bool Component::IsAncestorOf(const Widget& widget) const {
    // Starts at the parent, so a component is not its own ancestor; AddChildAt checks for that
    // case separately.
    const Component* ancestor = widget.Parent();
    while (ancestor && ancestor != this) ancestor = ancestor->Parent();
    return ancestor != nullptr;
}

int Component::ClampIndex(const Widget& child, int index) const {
    // Needs the children sorted. With orders 0, 0, 5, 5, a child of order 0 may go to 0 through 2,
    // so index 4 becomes 2. A child of order 3 has no equals and can only go to 2.
    const auto equals = std::ranges::equal_range(m_children, child.SortingOrder(), {}, &Widget::SortingOrder);
    return Math::Clamp(index, static_cast<int>(equals.begin() - m_children.begin()),
                       static_cast<int>(equals.end() - m_children.begin()));
}

void Component::AddChild(std::shared_ptr<Widget> child) {
    AddChildAt(std::move(child), ChildCount());
}

void Component::AddChildAt(std::shared_ptr<Widget> child, int index) {
    const auto* container = dynamic_cast<const Component*>(child.get());
    if (!child || container == this || (container && container->IsAncestorOf(*this)))
        throw std::invalid_argument("A child must be a widget that does not contain its parent");
    // Adds the levels above this component to those of the child's whole subtree. Moving a child
    // within the same parent cannot deepen the tree, so it is exempt.
    if (child->m_parent != this && LevelsAbove(*this) + LevelsBelow<const Widget>(*child, ChildrenOf) > kDeepestNesting)
        throw std::invalid_argument(fmt::format("Widgets cannot nest more than {} deep", kDeepestNesting));
    if (child->m_parent == this) {
        SetChildIndex(*child, index);
        return;
    }
    // Leaving the old parent may run listeners that release this component; the reference keeps it
    // alive until the end.
    const auto keepAlive = weak_from_this().lock();
    child->RemoveFromParent();
    // Those listeners may also have disposed of either widget or given the child a new parent, in
    // which case the call is dropped.
    if (IsDestroyed() || child->m_disposing || child->m_parent) return;

    index = ClampIndex(*child, index);
    m_children.insert(m_children.begin() + index, child);
    child->m_parent = this;
    if (child->m_relations) child->m_relations->Rebase();
    InvalidateLayout();
    OnChildAdded(index);
    // Last, as it tells the game's listeners when the child comes on stage.
    m_content->AddChildAt(child->Display(), index);
    OrderDisplays();
}

void Component::SetChildIndex(Widget& child, int index) {
    const int old = IndexOf(child);
    if (old < 0) throw std::invalid_argument(fmt::format("\"{}\" is not a child of \"{}\"", child.Name(), Name()));
    // Keeps the child alive while it is out of the list. The index counts the list without it:
    // moving A to 2 in A, B, C gives B, C, A.
    const std::shared_ptr<Widget> moved = m_children[old];
    m_children.erase(m_children.begin() + old);
    index = ClampIndex(child, index);
    m_children.insert(m_children.begin() + index, moved);
    if (index != old) {
        m_content->AddChildAt(child.Display(), index);
        InvalidateLayout();
    }
    OrderDisplays();
}

void Component::RemoveChild(Widget& child, bool dispose) {
    if (const int index = IndexOf(child); index >= 0) RemoveChildAt(index, dispose);
}

void Component::RemoveChildAt(int index, bool dispose) {
    const auto keepAlive = weak_from_this().lock();
    // Throws for a bad index before anything changes. Afterwards this reference keeps the child
    // alive, as the list may have held the last one.
    const std::shared_ptr<Widget> child = GetChildAt(index);
    m_children.erase(m_children.begin() + index);
    child->m_parent = nullptr;
    if (child->m_relations) child->m_relations->Rebase();
    child->SetGroup(nullptr);
    InvalidateLayout();
    OnChildRemoved(index);
    m_content->RemoveChild(*child->Display());
    OrderDisplays();
    if (dispose) child->Dispose();
}

void Component::RemoveChildren(bool dispose) {
    const auto keepAlive = weak_from_this().lock();
    // Works on a copy because removal can run listeners that change the list. A child they have
    // already removed is skipped by RemoveChild.
    const auto children = m_children;
    for (auto child = children.rbegin(); child != children.rend(); ++child) RemoveChild(**child, dispose);
}

void Component::OrderDisplays() {
    if (m_renderOrder != ChildrenRenderOrder::Ascending) {
        // Adding a display again moves it to the top, so the loop adds them in drawing order. An
        // arch of 5 with apex 2 gives 0, 1, 4, 3, 2, with child 2 on top; descending is the case
        // of apex 0.
        const int apex = m_renderOrder == ChildrenRenderOrder::Arch ? Math::Clamp(m_apexIndex, 0, ChildCount()) : 0;
        for (int i = 0; i < ChildCount(); ++i)
            m_content->AddChild(m_children[i < apex ? i : ChildCount() - 1 - (i - apex)]->Display());
    }
    OnChildrenReordered();
}

void Component::SetRenderOrder(ChildrenRenderOrder order) {
    m_renderOrder = order;
    // Restores ascending order first, because OrderDisplays moves nothing in that mode.
    for (const auto& child : m_children) m_content->AddChild(child->Display());
    OrderDisplays();
}

void Component::SetApexIndex(int index) {
    m_apexIndex = index;
    OrderDisplays();
}

std::shared_ptr<Controller> Component::GetController(std::string_view name) const {
    const auto found = std::ranges::find(m_controllers, name, &Controller::Name);
    return found == m_controllers.end() ? nullptr : *found;
}

std::shared_ptr<Transition> Component::GetTransition(std::string_view name) const {
    const auto found = std::ranges::find(m_transitions, name, &Transition::Name);
    return found == m_transitions.end() ? nullptr : *found;
}

void Component::AddController(std::shared_ptr<Controller> controller) {
    m_controllers.push_back(std::move(controller));
}

void Component::AddTransition(std::shared_ptr<Transition> transition) {
    m_transitions.push_back(std::move(transition));
}

void Component::SetClips(bool clips) {
    // The rectangle is a snapshot of the current size, which is why OnSizeChanged sets it again.
    GetContainer().SetClipRect(clips ? std::optional(Rect::FromCorners({0, 0}, Size())) : std::nullopt);
}

ScrollAxes Component::Scroll() const {
    return m_scrollPane ? m_scrollPane->axes : ScrollAxes::None;
}

void Component::SetScroll(ScrollAxes axes) {
    if (!m_scrollPane && axes != ScrollAxes::None) {
        // Gives the children a container of their own, so that they can scroll while the clip
        // stays on the outer one. It is made once and remains when the axes go back to none.
        m_content = std::make_shared<Container>("Content");
        GetContainer().AddChild(m_content);
        for (const auto& child : std::vector(m_children)) m_content->AddChild(child->Display());
        m_scrollPane = std::make_shared<ScrollPane>(*this);
        SetClips(true);
        SetOpaque(true);
        OrderDisplays();
    }
    if (m_scrollPane) m_scrollPane->axes = axes;
    InvalidateLayout();
}

void Component::InvalidateLayout() {
    if (HasLayout() && !m_isLayingOut && !IsDestroyed()) m_layoutTicker.Start();
}

void Component::Layout() {
    // Starts at zero, so children that lie wholly left of or above the origin do not make the size
    // negative. Far corners at (100, 40) and (60, 90) give (100, 90); hidden children do not
    // count.
    Vector2 reach(0, 0);
    for (const auto& child : m_children) {
        if (child->IsShown()) reach = glm::max(reach, child->Box().Max());
    }
    m_scrollPane->SetContentSize(reach);
}

void Component::OnSizeChanged() {
    SetClips(Clips());
    InvalidateLayout();
}

void Component::OnEvent(EventContext& context) {
    Widget::OnEvent(context);
    if (m_scrollPane) m_scrollPane->HandleInput(context);

    // The flag travels with the event, so only the first clickable component to handle a click
    // plays a sound. It is tested last, so that one which is not clickable does not use it up.
    if (context.type == EventType::Click && IsClickable() && !std::exchange(context.hasSounded, true)) {
        UIConfig::PlaySound(sound.empty() ? id : sound);
    } else if (context.type == EventType::AddedToStage || context.type == EventType::RemovedFromStage) {
        // Iterates over a copy, as a transition may run code that changes the list.
        for (const auto& transition : std::vector(m_transitions))
            transition->OnStageChanged(context.type == EventType::AddedToStage);
    }
}

const PropertyTable& Component::Properties() const {
    [[maybe_unused]] static const auto paneOf = [](Component& component) -> ScrollPane& {
        // These settings act on the scroll pane, which exists only once "scroll" has been applied,
        // so their order in the data matters.
        if (!component.m_scrollPane) throw FormatError("needs \"scroll\" before it");
        return *component.m_scrollPane;
    };
    static const auto select = [](Component& component, const Value& pages) {
        // One setting can switch several controllers, as each member pairs a controller's name
        // with a page.
        for (const auto& [name, page] : pages.Members()) {
            const auto controller = component.GetController(name);
            if (!controller) throw FormatError(fmt::format("there is no controller \"{}\"", name));
            controller->SetSelectedIndex(controller->PageFrom(page));
        }
    };
    static const PropertyTable table{
        &Widget::Properties(),
        {
            Accessors("opaque", &Component::Opaque, &Component::SetOpaque),
            Accessors("clip", &Component::Clips, &Component::SetClips),
            Accessors("scroll", &Component::Scroll, &Component::SetScroll),
            Accessors("renderOrder", &Component::RenderOrder, &Component::SetRenderOrder),
            Accessors("apex", &Component::ApexIndex, &Component::SetApexIndex),
            Member("sound", &Component::sound),
            Setting<Component>("scrollBar", [](auto& c, auto& value) { paneOf(c).SetBarColor(ColorFrom(value)); }),
            Setting<Component>("bounce", [](auto& c, auto& value) { paneOf(c).bounces = value.AsBool(); }),
            Setting<Component>("select", select),
        }};
    return table;
}

}  // namespace Engine::Gui
