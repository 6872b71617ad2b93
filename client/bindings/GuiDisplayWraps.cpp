#include "client/bindings/GuiWraps.h"
#include "engine/graphics/Camera.h"
#include "engine/gui/Panel.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/display/StageCamera.h"
#include "engine/gui/widgets/Component.h"
#include "engine/gui/widgets/Controller.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace Engine::Gui;
using namespace Engine::Script;
using Engine::Handle;
using Engine::Vector2;

namespace GuiWraps {
namespace {

EventCallback Method(const LuaFunction& function, const LuaTable& self) {
    return Convert<EventCallback>::FromScript(LuaDelegate::Create(kSignature<void(EventContext&)>, function, self));
}

/// A listener's function takes a script function, a delegate of either type, or a function with its `self`.
template <class Operation>
void CallbackFunction(ScopeBinder& scope, std::string_view name, Operation) {
    scope.Function(
        name, [](EventListener& self, EventCallback callback) { Operation{}(self, std::move(callback)); },
        [](EventListener& self, Callback callback) { Operation{}(self, std::move(callback)); },
        [](EventListener& self, LuaFunction function, LuaTable table) { Operation{}(self, Method(function, table)); });
}

template <class F, class... Arguments>
void Monitor(ScopeBinder& scope, const std::string& name, Engine::Event<Arguments...> Stage::*event) {
    scope.Function("Add" + name, [event](Stage& self, F handler) { (self.*event).Add(std::move(handler)); })
        .Function("Remove" + name, [event](Stage& self, F handler) { (self.*event).Remove(handler); });
}

void RegisterDisplayObject(Binder& lua) {
    ScopeBinder scope = lua.Class<DisplayObject, EventDispatcher>("DisplayObject");
    scope.Variable("name", &DisplayObject::Name, &DisplayObject::SetName)
        .Variable("sceneObject", &DisplayObject::GetSceneObject)
        .Variable("transform", &DisplayObject::GetTransform)
        .Variable("owner", &DisplayObject::Owner)
        .Variable("parent", [](DisplayObject& self) { return self.Parent() ? SharedFrom(self.Parent()) : nullptr; })
        .Variable("onStage", &DisplayObject::OnStage)
        .Variable("position", &DisplayObject::Position, &DisplayObject::SetPosition)
        .Variable("size", &DisplayObject::Size, &DisplayObject::SetSize)
        .Variable("pivot", &DisplayObject::Pivot, &DisplayObject::SetPivot)
        .Variable("scale", &DisplayObject::Scale, &DisplayObject::SetScale)
        .Variable("rotation", &DisplayObject::Rotation, &DisplayObject::SetRotation)
        .Variable("alpha", &DisplayObject::Alpha, &DisplayObject::SetAlpha)
        .Variable("grayed", &DisplayObject::Grayed, &DisplayObject::SetGrayed)
        .Variable("visible", &DisplayObject::Visible, &DisplayObject::SetVisible)
        .Variable("touchable", &DisplayObject::Touchable, &DisplayObject::SetTouchable)
        .Variable("layer", &DisplayObject::Layer, &DisplayObject::SetLayer)
        .Variable("shader", &DisplayObject::GetShader, &DisplayObject::SetShader)
        .Variable("RefPackName", &DisplayObject::RefPackName, &DisplayObject::SetRefPackName)
        .Function("RemoveFromParent", &DisplayObject::RemoveFromParent)
        .Function("LocalToGlobal", &DisplayObject::LocalToGlobal)
        .Function("GlobalToLocal", &DisplayObject::GlobalToLocal)
        .Function("LocalToWorld", &DisplayObject::LocalToWorld);
    Disposable<DisplayObject>(scope);
    TouchListeners(scope);
}

void RegisterContainer(Binder& lua) {
    lua.Class<Container, DisplayObject>("Container")
        .New(Construct<Container>)
        .Variable("childCount", &Container::ChildCount)
        .Variable("opaque", &Container::Opaque, &Container::SetOpaque)
        .Variable("clipRect", &Container::ClipRect, &Container::SetClipRect)
        .Variable("renderMode", &Container::GetRenderMode, &Container::SetRenderMode)
        .Variable("renderCamera", &Container::RenderCamera, &Container::SetRenderCamera)
        .Function("GetChildAt", &Container::ChildAt)
        .Function("AddChild", [](Container& self, DisplayObject& child) { self.AddChild(SharedFrom(&child)); })
        .Function("AddChildAt",
                  [](Container& self, DisplayObject& child, int index) { self.AddChildAt(SharedFrom(&child), index); })
        .Function("RemoveChild", &Container::RemoveChild)
        .Function("IsAncestorOf", &Container::IsAncestorOf);
}

void RegisterStage(Binder& lua) {
    ScopeBinder scope = lua.Class<Stage, Container>("Stage");
    scope.Variable("Instance", [] { return SharedFrom(&Stage::Instance()); })
        .Variable("isTouchOnUI", &Stage::IsTouchOnUI)
        .Variable("touchCount", &Stage::TouchCount)
        .Variable("touchIds", &Stage::TouchIds)
        .Variable("touchPosition", Overload<>(&Stage::TouchPosition))
        .Variable("touchTarget", &Stage::TouchTarget)
        .Variable("touchScreen", &Stage::TouchScreen, &Stage::SetTouchScreen)
        .Variable("focus", &Stage::Focus, TakesNil<&Stage::SetFocus>)
        .Variable("MultiTouchEnabled", &Stage::MultiTouchEnabled, &Stage::SetMultiTouchEnabled)
        .Variable("monitorInputAreaHeight", &Stage::monitorInputAreaHeight)
        .Variable("_tolvarBoardHeight", &Stage::tolvarBoardHeight)
        .Variable("touchMore", &Stage::touchMore)
        .Variable("test", &Stage::test)
        .Function("GetTouchPosition", Overload<int>(&Stage::TouchPosition))
        .Function("ObjectAt", &Stage::ObjectAt)
        .Function("CancelClick", &Stage::CancelClick);
    Monitor<MonitorUIClickEventHandler>(scope, "ClickMonitor", &Stage::m_monitorUIClickEvent);
    Monitor<PassInputAreaHeightValueHandler>(scope, "InputAreaMonitor", &Stage::m_passInputAreaHeightValueEvent);
    Listener(scope, "onResized", EventType::SizeChanged);
}

}  // namespace

void Listener(ScopeBinder& scope, std::string_view name, EventType type) {
    scope.Variable(name, [type](EventDispatcher& self) { return SharedFrom(&self.On(type)); });
}

void TouchListeners(ScopeBinder& scope) {
    Listener(scope, "onClick", EventType::Click);
    Listener(scope, "onTouchBegin", EventType::TouchBegin);
    Listener(scope, "onTouchMove", EventType::TouchMove);
    Listener(scope, "onTouchEnd", EventType::TouchEnd);
    Listener(scope, "onRollOver", EventType::RollOver);
    Listener(scope, "onRollOut", EventType::RollOut);
    Listener(scope, "onMouseWheel", EventType::MouseWheel);
    Listener(scope, "onKeyDown", EventType::KeyDown);
    Listener(scope, "onClickLink", EventType::ClickLink);
    Listener(scope, "onAddedToStage", EventType::AddedToStage);
    Listener(scope, "onRemovedFromStage", EventType::RemovedFromStage);
}

void RegisterEvents(Binder& lua) {
    lua.Class<EventContext>("EventContext")
        .ReadOnly("sender", &EventContext::sender)
        .ReadOnly("initiator", &EventContext::initiator)
        .ReadOnly("input", &EventContext::input)
        .ReadOnly("item", &EventContext::item)
        .ReadOnly("link", &EventContext::link)
        .ReadOnly("data", &EventContext::data)
        .Function("StopPropagation", &EventContext::StopPropagation)
        .Function("PreventDefault", &EventContext::PreventDefault);

    lua.Class<EventDispatcher>("EventDispatcher").Function("RemoveAllListeners", &EventDispatcher::RemoveAllListeners);

    ScopeBinder listener = lua.Class<EventListener>("EventListener");
    CallbackFunction(listener, "Add", [](EventListener& self, auto callback) { self.Add(std::move(callback)); });
    CallbackFunction(listener, "Set", [](EventListener& self, auto callback) { self.Set(std::move(callback)); });
    CallbackFunction(listener, "Remove", [](EventListener& self, auto callback) { self.Remove(callback); });
    listener.Variable("isEmpty", &EventListener::IsEmpty)
        .Function("Clear", &EventListener::Clear)
        .Function("Call", &EventListener::Call);

    lua.Class<InputEvent>("InputEvent")
        .ReadOnly("position", &InputEvent::position)
        .ReadOnly("touchId", &InputEvent::touchId)
        .ReadOnly("clickCount", &InputEvent::clickCount)
        .ReadOnly("wheelDelta", &InputEvent::wheelDelta)
        .Variable("key", [](const InputEvent& self) { return static_cast<int>(self.key); })
        .ReadOnly("shift", &InputEvent::shift)
        .ReadOnly("control", &InputEvent::control);
}

const Wrap kEvents("Gui", "Events", &RegisterEvents);

void RegisterDisplay(Binder& lua) {
    RegisterDisplayObject(lua);
    RegisterContainer(lua);
    RegisterStage(lua);

    lua.Class<StageCamera, Engine::ScriptComponent>("StageCamera").Variable("Main", &StageCamera::Main);

    lua.Class<Panel, Engine::ScriptComponent>("Panel")
        .Function("AddTo", [](Engine::SceneObject& object) { return object.AddComponent<Panel>(); })
        .Function("Of", [](Engine::SceneObject& object) { return object.GetComponent<Panel>(); })
        .Variable("url", &Panel::Url, &Panel::SetUrl)
        .Variable("content", &Panel::Content)
        .Variable("container", &Panel::GetContainer);

    ScopeBinder controller = lua.Class<Controller, EventDispatcher>("Controller");
    controller.Variable("name", &Controller::Name)
        .Variable("pageCount", &Controller::PageCount)
        .Variable("selectedIndex", &Controller::SelectedIndex, &Controller::SetSelectedIndex)
        .Variable("selectedPage", &Controller::SelectedPage, &Controller::SetSelectedPage)
        .Variable("previousIndex", &Controller::PreviousIndex)
        .Function("IndexOf", &Controller::IndexOf);
    Listener(controller, "onChanged", EventType::Changed);
}

const Wrap kDisplay("Gui", "Display", &RegisterDisplay);

}  // namespace GuiWraps
