/*
 * Exposes scroll panes, transitions, packages, windows, object pools, relations, timers and scene
 * object wrappers to scripts, with the enumerations they use. RegisterServices binds most of them,
 * partly through a helper per type, while RefCounter and ScreenMatchMode are bound through their
 * own Wrap objects. Where a native signature does not suit a script, a small lambda adapts it: it
 * fills in an omitted argument, picks one overload, or turns a reference into a shared pointer.
 */
#include "client/bindings/GuiWraps.h"
#include "engine/assets/Bundle.h"
#include "engine/gui/Timers.h"
#include "engine/gui/display/SceneObjectWrapper.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/List.h"
#include "engine/gui/widgets/Root.h"
#include "engine/gui/widgets/ScrollPane.h"
#include "engine/gui/widgets/Transition.h"
#include "engine/gui/widgets/Window.h"
#include "engine/scene/SceneObject.h"

using namespace Engine::Gui;
using Engine::Delegate;
using Engine::Vector2;
using Engine::Script::TakesNil;

namespace GuiWraps {
namespace {

// Adds a package whose resources come from a script's loader. Without a loader it does the same as
// the overload that takes just a path.
std::shared_ptr<Package> AddThrough(const std::string& path, Delegate<ResourceLoader> loader) {
    if (!loader) return Package::AddPackage(path);
    // The loader is captured by value, so the stored function does not depend on this call's
    // arguments. A script has no use for a std::type_info, so the loader receives the type's name
    // instead. `method` is handed on as the package's own reference, not as a local copy.
    return Package::AddPackage(
        path, [loader](const std::string& name, const std::string& extension, const std::type_info& type,
                       DestroyMethod& method) { return loader(name, extension, Engine::TypeName(type), method); });
}

// One adapter serves both directions, with the member function chosen at compile time. Leaving out
// `times` plays the transition once, but an explicit 0 is passed on as 0, because value_or
// replaces just a missing value.
template <void (Transition::*Play)(Callback, int, float)>
void PlayTransition(Transition& self, Callback onComplete, std::optional<int> times, float delay) {
    (self.*Play)(std::move(onComplete), times.value_or(1), delay);
}

void RegisterScrollPane(Binder& lua) {
    ScopeBinder scope = lua.Class<ScrollPane, EventDispatcher>("ScrollPane");
    // Assigning to position or fraction supplies a single value, so those setters go through
    // lambdas that pass just that. The functions SetPosition and SetFraction further down are
    // bound directly and take the full parameter list. ScrollToView accepts a widget and hands on
    // its Box().
    scope.Variable("touchEffect", &ScrollPane::touchEffect)
        .Variable("bounces", &ScrollPane::bounces)
        .Variable("inertia", &ScrollPane::inertia)
        .Variable("position", &ScrollPane::Position, [](ScrollPane& self, Vector2 to) { self.SetPosition(to); })
        .Variable("fraction", &ScrollPane::Fraction, [](ScrollPane& self, Vector2 to) { self.SetFraction(to); })
        .Variable("viewSize", &ScrollPane::ViewSize)
        .Variable("contentSize", &ScrollPane::ContentSize)
        .Variable("isDragged", &ScrollPane::IsDragged)
        .Function("SetPosition", &ScrollPane::SetPosition)
        .Function("SetFraction", &ScrollPane::SetFraction)
        .Function("ScrollTop", &ScrollPane::ScrollTop)
        .Function("ScrollBottom", &ScrollPane::ScrollBottom)
        .Function("ScrollToView", [](ScrollPane& self, Widget& child, bool animated,
                                     bool atStart) { self.ScrollToView(child.Box(), animated, atStart); })
        .Function("StopMoving", &ScrollPane::StopMoving);
    Listener(scope, "onScroll", EventType::Scroll);
    Listener(scope, "onScrollEnd", EventType::ScrollEnd);
}

void RegisterTransition(Binder& lua) {
    // Play and PlayReverse share the adapter above, with its default of one run. In Stop, an
    // omitted `toEnd` counts as true, so a script must pass false explicitly to stop without going
    // to the end.
    lua.Class<Transition>("Transition")
        .Variable("name", &Transition::Name)
        .Variable("duration", &Transition::Duration)
        .Variable("playing", &Transition::Playing)
        .Variable("paused", &Transition::paused)
        .Variable("timeScale", &Transition::timeScale)
        .Function("Play", &PlayTransition<&Transition::Play>)
        .Function("PlayReverse", &PlayTransition<&Transition::PlayReverse>)
        .Function("Stop", [](Transition& self, std::optional<bool> toEnd,
                             bool callCompletion) { self.Stop(toEnd.value_or(true), callCompletion); })
        .Function("SetHook", &Transition::SetHook)
        .Function("ClearHooks", &Transition::ClearHooks);
}

void RegisterPackage(Binder& lua) {
    // AddPackage has three forms: a path, a path with a loader, and two bundles with a name. The
    // native function is overloaded, so its bare address would be ambiguous; the first form uses a
    // lambda and the third uses Overload to select one signature. CreateObject uses a lambda to
    // fix the form with two strings. HasItem turns a null lookup into false, so a script can test
    // a URL without receiving the item.
    lua.Class<Package, RefCounter>("Package")
        .Function(
            "AddPackage", [](const std::string& path) { return Package::AddPackage(path); }, &AddThrough,
            TakesNil<Overload<Engine::Bundle&, const std::shared_ptr<Engine::Bundle>&, const std::string&>(
                &Package::AddPackage)>)
        .Function("RemovePackage", &Package::RemovePackage)
        .Function("RemoveAllPackages", &Package::RemoveAllPackages)
        .Function("GetPackages", &Package::GetPackages)
        .Function("GetById", &Package::GetById)
        .Function("GetByName", &Package::GetByName)
        .Function("GetItemUrl", &Package::GetItemUrl)
        .Function("HasItem", [](std::string_view url) { return Package::GetItemByUrl(url) != nullptr; })
        .Function("CreateObject", [](const std::string& package,
                                     const std::string& item) { return Package::CreateObject(package, item); })
        .Function("CreateObjectFromUrl", &Package::CreateObjectFromUrl)
        .Function("CreateObjectAsync", &Package::CreateObjectAsync)
        .Function("CreateObjectFromUrlAsync", &Package::CreateObjectFromUrlAsync)
        .Function("LoadAndAddPackageIfNotExist", &Package::LoadAndAddPackageIfNotExist)
        .Function("LoadAndAddPackageIfNotExistById", &Package::LoadAndAddPackageIfNotExistById)
        .Function("LoadAndAddPackageIfNotExistByUrl", &Package::LoadAndAddPackageIfNotExistByUrl)
        .Function("UnloadForce", &Package::UnloadForce)
        .Variable("dirty", &Package::dirty)
        .Variable("id", &Package::Id)
        .Variable("name", &Package::Name)
        .Variable("size", &Package::size)
        .Variable("totalSize", &Package::totalSize)
        .Variable("resSize", &Package::resSize);
}

// No constructor is bound, because a Relations object belongs to a widget and a script gets it
// from the widget's `relations` variable. The using enum stays inside this function, which keeps
// short names such as Left and Size out of the others.
void RegisterRelations(Binder& lua) {
    lua.Class<Relations>("Relations")
        .Variable("isEmpty", &Relations::IsEmpty)
        .Function("Add", &Relations::Add)
        .Function("Remove", &Relations::Remove)
        .Function("Contains", &Relations::Contains)
        .Function("ClearFor", &Relations::ClearFor)
        .Function("ClearAll", &Relations::ClearAll);

    using enum RelationType;
    // clang-format off
    lua.Enumeration<RelationType>("RelationType", {
        {"Left", Left}, {"Center", Center}, {"Right", Right}, {"Top", Top}, {"Middle", Middle}, {"Bottom", Bottom},
        {"LeftToRight", LeftToRight}, {"RightToLeft", RightToLeft},
        {"TopToBottom", TopToBottom}, {"BottomToTop", BottomToTop},
        {"Width", Width}, {"Height", Height}, {"Size", Size},
        {"StretchLeft", StretchLeft}, {"StretchRight", StretchRight},
        {"StretchTop", StretchTop}, {"StretchBottom", StretchBottom}});
    // clang-format on
}

}  // namespace

void RegisterServices(Binder& lua) {
    RegisterScrollPane(lua);
    RegisterTransition(lua);
    // Package names RefCounter as its base, and that class is bound by kRefCounter further down,
    // not by this function.
    RegisterPackage(lua);

    // Binds the plain Window, which a script can construct without a table. The variant with hooks
    // is ScriptedWindow, which has this class as its base. `isShowing` has no setter; the state
    // changes through Show, Hide and HideImmediately.
    lua.Class<Window, Component>("Window")
        .New(Construct<Window>)
        .Variable("contentPane", &Window::ContentPane, TakesNil<&Window::SetContentPane>)
        .Variable("modal", &Window::Modal, &Window::SetModal)
        .Variable("isShowing", &Window::IsShowing)
        .Function("Show", &Window::Show)
        .Function("Hide", &Window::Hide)
        .Function("HideImmediately", &Window::HideImmediately)
        .Function("BringToFront", &Window::BringToFront);

    // ReturnObject receives a widget reference from the script, but the pool takes a shared
    // pointer, so SharedFrom obtains one that shares the existing ownership.
    lua.Class<ObjectPool>("ObjectPool")
        .New(Construct<ObjectPool>)
        .Variable("count", &ObjectPool::Count)
        .Variable("initCallback", &ObjectPool::initCallback)
        .Function("GetObject", &ObjectPool::GetObject)
        .Function("ReturnObject", [](ObjectPool& self, Widget& widget) { self.ReturnObject(SharedFrom(&widget)); })
        .Function("Clear", &ObjectPool::Clear);

    RegisterRelations(lua);

    // No constructor is bound; scripts reach the timers through Instance.
    lua.Class<Timers>("Timers")
        .Variable("Instance", &Timers::Instance)
        .Function("Add", &Timers::Add)
        .Function("CallLater", &Timers::CallLater)
        .Function("AddUpdate", &Timers::AddUpdate)
        .Function("Exists", &Timers::Exists)
        .Function("Remove", &Timers::Remove);

    // A wrapper can be made empty or around a scene object, and `target` can be replaced later in
    // either case.
    lua.Class<SceneObjectWrapper, DisplayObject>("SceneObjectWrapper")
        .New(Construct<SceneObjectWrapper>, Construct<SceneObjectWrapper, Engine::Handle<Engine::SceneObject>>)
        .Variable("target", &SceneObjectWrapper::Target, &SceneObjectWrapper::SetTarget);

    using enum ChildrenRenderOrder;
    lua.Enumeration<ChildrenRenderOrder>("ChildrenRenderOrder",
                                         {{"Ascending", Ascending}, {"Descending", Descending}, {"Arch", Arch}});
}

const Wrap kServices("Gui", "Services", &RegisterServices);

// Scripts can construct a counter of their own as well as use the one that Package inherits.
// AddRef and SubRef change the count, so a holder should match each AddRef with one SubRef.
void RegisterRefCounter(Binder& lua) {
    lua.Class<RefCounter>("RefCounter")
        .New(Construct<RefCounter>)
        .Variable("refCount", &RefCounter::refCount)
        .Variable("zeroTm", &RefCounter::zeroTm)
        .Function("AddRef", &RefCounter::AddRef)
        .Function("SubRef", &RefCounter::SubRef);
}

const Wrap kRefCounter("Gui", "RefCounter", &RegisterRefCounter);

void RegisterScreenMatchMode(Binder& lua) {
    using enum ScreenMatchMode;
    lua.Enumeration<ScreenMatchMode>(
        "ScreenMatchMode",
        {{"MatchWidthOrHeight", MatchWidthOrHeight}, {"MatchWidth", MatchWidth}, {"MatchHeight", MatchHeight}});
}

// Placed under "Gui.ContentScaler", unlike the other groups here, which go directly under "Gui".
const Wrap kScreenMatchMode("Gui.ContentScaler", "ScreenMatchMode", &RegisterScreenMatchMode);

}  // namespace GuiWraps
