#include "client/bindings/GuiWraps.h"
#include "engine/gui/widgets/ComboBox.h"
#include "engine/gui/widgets/Controller.h"
#include "engine/gui/widgets/List.h"
#include "engine/gui/widgets/PopupMenu.h"
#include "engine/gui/widgets/ProgressBar.h"
#include "engine/gui/widgets/Root.h"
#include "engine/gui/widgets/ScrollPane.h"
#include "engine/gui/widgets/Slider.h"
#include "engine/gui/widgets/TextField.h"
#include "engine/gui/widgets/Transition.h"
#include "engine/gui/widgets/Window.h"

using namespace Engine::Gui;
using Engine::Vector2;
using Engine::Script::OrNil;
using Engine::Script::TakesNil;

namespace GuiWraps {
namespace {

template <class T>
void ArrangementMember(ScopeBinder& scope, std::string_view name, T List::Arrangement::*member) {
    scope.Variable(
        name, [member](List& self) { return self.GetArrangement().*member; },
        [member](List& self, T value) {
            List::Arrangement arrangement = self.GetArrangement();
            arrangement.*member = value;
            self.SetArrangement(arrangement);
        });
}

void GaugeMembers(ScopeBinder& scope) {
    scope.Variable("value", &Gauge::GetValue, &Gauge::SetValue)
        .Variable("min", &Gauge::Min, &Gauge::SetMin)
        .Variable("max", &Gauge::Max, &Gauge::SetMax)
        .Variable("fraction", &Gauge::Fraction);
    Properties(scope, {"titleType"});
}

void RegisterComponent(Binder& lua) {
    ScopeBinder scope = lua.Class<Component, Widget>("Component");
    scope.New(Construct<Component>)
        .Variable("children", &Component::Children)
        .Variable("childCount", &Component::ChildCount)
        .Variable("opaque", &Component::Opaque, &Component::SetOpaque)
        .Variable("clip", &Component::Clips, &Component::SetClips)
        .Variable("scrollPane", &Component::GetScrollPane)
        .Variable("renderOrder", &Component::RenderOrder, &Component::SetRenderOrder)
        .Variable("apexIndex", &Component::ApexIndex, &Component::SetApexIndex)
        .Variable("sound", &Component::sound)
        .Function("GetChild", &Component::GetChild<Widget>)
        .Function("GetChildAt", &Component::GetChildAt)
        .Function("IndexOf", &Component::IndexOf)
        .Function("IsAncestorOf", &Component::IsAncestorOf)
        .Function("AddChild",
                  [](Component& self, std::shared_ptr<Widget> child) {
                      self.AddChild(child);
                      return child;
                  })
        .Function("AddChildAt", &Component::AddChildAt)
        .Function("SetChildIndex", &Component::SetChildIndex)
        .Function("RemoveChild", &Component::RemoveChild)
        .Function("RemoveChildAt", &Component::RemoveChildAt)
        .Function("RemoveChildren", &Component::RemoveChildren)
        .Function("GetController", &Component::GetController)
        .Function("GetTransition", &Component::GetTransition)
        .Function("EnsureLayout", &Component::EnsureLayout);
    Properties(scope, {"scroll"});
}

void RegisterList(Binder& lua) {
    ScopeBinder scope = lua.Class<List, Component>("List");
    scope.New(Construct<List>)
        .Variable("defaultItem", &List::defaultItem)
        .Variable("itemRenderer", &List::itemRenderer)
        .Variable("itemProvider", &List::itemProvider)
        .Variable("itemPositionOffset", &List::itemPositionOffset)
        .Variable("itemCount", &List::ItemCount, &List::SetItemCount)
        .Variable("isVirtual", &List::IsVirtual)
        .Variable("pool", [](List& self) { return SharedFrom(&self.Pool()); })
        .Variable("selectedIndex", &List::SelectedIndex, &List::SetSelectedIndex)
        .Variable("selectedIndices", &List::Selection)
        .Function("Refresh", &List::Refresh)
        .Function("SetVirtual", &List::SetVirtual)
        .Function("ChildIndexToItemIndex", &List::ChildIndexToItemIndex)
        .Function("ItemIndexToChildIndex", &List::ItemIndexToChildIndex)
        .Function("AddItemFromPool", &List::AddItemFromPool)
        .Function("RemoveChildToPoolAt", &List::RemoveChildToPoolAt)
        .Function("RemoveChildrenToPool", &List::RemoveChildrenToPool)
        .Function("AddSelection", &List::AddSelection)
        .Function("RemoveSelection", &List::RemoveSelection)
        .Function("ClearSelection", &List::ClearSelection)
        .Function("ScrollToView", &List::ScrollToView)
        .Function("ResizeToFit",
                  [](List& self, std::optional<int> count) { self.ResizeToFit(count.value_or(self.ItemCount())); });
    ArrangementMember(scope, "layout", &List::Arrangement::layout);
    ArrangementMember(scope, "gap", &List::Arrangement::gap);
    ArrangementMember(scope, "align", &List::Arrangement::align);
    ArrangementMember(scope, "verticalAlign", &List::Arrangement::verticalAlign);
    ArrangementMember(scope, "stretchItems", &List::Arrangement::stretchesItems);
    Properties(scope, {"selection"});
    Listener(scope, "onClickItem", EventType::ClickItem);
}

void RegisterRoot(Binder& lua) {
    lua.Class<Root, Component>("Root")
        .Variable("Instance", [] { return SharedFrom(&Root::Instance()); })
        .Variable("contentScaleFactor", &Root::ContentScaleFactor)
        .Variable("topWindow", &Root::TopWindow)
        .Variable("hasModalWindow", &Root::HasModalWindow)
        .Variable("hasPopup", &Root::HasPopup)
        .Function("SetContentScaleFactor",
                  [](Root& self, float width, float height, std::optional<ScreenMatchMode> mode) {
                      self.SetContentScaleFactor({width, height}, mode.value_or(ScreenMatchMode::MatchWidthOrHeight));
                  })
        .Function("CloseAllWindows", &Root::CloseAllWindows)
        .Function("ShowPopup",
                  [](Root& self, Widget& popup, OrNil<std::shared_ptr<Widget>> target) {
                      self.ShowPopup(SharedFrom(&popup), target);
                  })
        .Function("HidePopup", TakesNil<&Root::HidePopup>);
}

void RegisterButtons(Binder& lua) {
    lua.Class<Label, Component>("Label")
        .Variable("title", &Label::Title, &Label::SetTitle)
        .Variable("titleColor", &Label::TitleColor, &Label::SetTitleColor)
        .Variable("titleFontSize", &Label::TitleFontSize, &Label::SetTitleFontSize)
        .Variable("titleField", &Label::TitleField);

    ScopeBinder button = lua.Class<Button, Label>("Button");
    button.Variable("selected", &Button::Selected, &Button::SetSelected)
        .Variable("changesOnClick", &Button::changesOnClick)
        .Variable("linkedController", &Button::LinkedController)
        .Function("Link", [](Button& self, Controller& pages, int page) { self.Link(SharedFrom(&pages), page); })
        .Function("FireClick", &Button::FireClick);
    Properties(button, {"mode"});
    Listener(button, "onChanged", EventType::Changed);

    lua.Class<ComboBox, Button>("ComboBox")
        .Variable("items", &ComboBox::Items, &ComboBox::SetItems)
        .Variable("values", &ComboBox::values)
        .Variable("selectedIndex", &ComboBox::SelectedIndex, &ComboBox::SetSelectedIndex)
        .Variable("selectedValue", &ComboBox::SelectedValue, &ComboBox::SetSelectedValue)
        .Variable("dropdown", &ComboBox::dropdown)
        .Variable("visibleItemCount", &ComboBox::visibleItemCount);
}

}  // namespace

void RegisterComponents(Binder& lua) {
    RegisterComponent(lua);
    RegisterList(lua);
    RegisterRoot(lua);
    RegisterButtons(lua);

    ScopeBinder progress = lua.Class<ProgressBar, Component>("ProgressBar");
    progress.Function("TweenValue", &ProgressBar::TweenValue);
    GaugeMembers(progress);

    ScopeBinder slider = lua.Class<Slider, Component>("Slider");
    slider.Variable("wholeNumbers", &Slider::wholeNumbers);
    GaugeMembers(slider);
    Listener(slider, "onChanged", EventType::Changed);

    ScopeBinder menu = lua.Class<PopupMenu>("PopupMenu");
    menu.New([] { return PopupMenu::Create(); }, Overload<const std::string&>(&PopupMenu::Create))
        .Variable("itemCount", &PopupMenu::ItemCount)
        .Variable("visibleItemCount", &PopupMenu::visibleItemCount)
        .Variable("contentPane", &PopupMenu::ContentPane)
        .Variable("list", &PopupMenu::GetList)
        .Function("AddItem", &PopupMenu::AddItem)
        .Function("ClearItems", &PopupMenu::ClearItems)
        .Function("Show", TakesNil<&PopupMenu::Show>)
        .Function("Hide", &PopupMenu::Hide);
    Disposable<PopupMenu>(menu);
}

const Wrap kComponents("Gui", "Components", &RegisterComponents);

}  // namespace GuiWraps
