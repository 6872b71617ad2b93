/*
 * Exposes gestures, drag and drop, and tweens to scripts. GestureClass and DragDropClass bind what
 * related types share and return the scope, so the caller can add the members that differ. Script
 * values are converted on the way in: a missing touch id becomes -1, a drag agent may be text or a
 * component, and the ends of a tween are packed into a Vector4. Tween progress comes back as a
 * TweenValue, which offers the same four parts under several types.
 */
#include "client/bindings/GuiWraps.h"
#include "engine/gui/Tweener.h"
#include "engine/gui/gestures/DragDrop.h"
#include "engine/gui/gestures/LongPressGesture.h"
#include "engine/gui/gestures/PinchGesture.h"
#include "engine/gui/widgets/Component.h"
#include "engine/gui/widgets/Loader.h"
#include "engine/script/ArgumentError.h"

using namespace Engine::Gui;
using namespace Engine::Script;
using Engine::Color;
using Engine::Ease;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Vector4;

namespace GuiWraps {
namespace {

// Binds the members common to gestures for one type T. Scripts create a gesture through
// Gesture::Attach<T> rather than a plain constructor. The scope is a named variable because
// Disposable and Listener extend it after the chain ends.
template <class T>
ScopeBinder GestureClass(Binder& lua, std::string_view name) {
    ScopeBinder scope = lua.Class<T, EventDispatcher>(name);
    scope.New(&Gesture::Attach<T>)
        .Variable("host", &Gesture::Host)
        .Variable("enabled", &Gesture::Enabled, &Gesture::SetEnabled);
    Disposable<T>(scope);
    Listener(scope, "onBegin", EventType::GestureBegin);
    Listener(scope, "onAction", EventType::GestureAction);
    Listener(scope, "onEnd", EventType::GestureEnd);
    return scope;
}

// Instance and Agent are taken from T, while IsDragging and Cancel come from the shared DragDrop.
// StartDrag is left to the caller because the two managers accept different agents.
template <class T>
ScopeBinder DragDropClass(Binder& lua, std::string_view name) {
    return lua.Class<T>(name)
        .Variable("Instance", &T::Instance)
        .Variable("agent", &T::Agent)
        .Variable("dragging", &DragDrop::IsDragging)
        .Function("Cancel", &DragDrop::Cancel);
}

// Starts a drag whose agent is either a URL or a ready component. Text is tested first, and what
// remains must be an object that is a Component.
void DragComponent(DragDropComManager& self, std::shared_ptr<Widget> source, LuaValue agent, std::any data,
                   std::optional<int> touchId) {
    if (agent.IsText()) return self.StartDrag(source, agent.ToText(), std::move(data), touchId.value_or(-1));
    // The cast gives null for an object of another type and for a null pointer alike, so both end
    // in the argument error.
    auto* component = dynamic_cast<Component*>(agent.ToObject().AsObject());
    // The position counts self: self is 1, source is 2 and agent is 3.
    if (!component) ThrowArgumentError(3, "component or URL expected");
    self.StartDrag(source, *component, std::move(data), touchId.value_or(-1));
}

// Packs a script value into four parts and fills the unused ones with zero. Vector2(3, 4) becomes
// (3, 4, 0, 0), and the number 5 becomes (5, 0, 0, 0). When both ends of a tween have the same
// kind, the padding is zero at both ends and so does not change.
Vector4 PartsOf(const LuaValue& value) {
    if (const auto* vector = value.As<Vector2>()) return {*vector, 0, 0};
    if (const auto* vector = value.As<Vector3>()) return {*vector, 0};
    if (const auto* vector = value.As<Vector4>()) return *vector;
    if (const auto* color = value.As<Color>()) return {color->r, color->g, color->b, color->a};
    // What matched no vector or colour is read as a number, without a test of its type here.
    return {value.ToNumber(), 0, 0, 0};
}

/// Declares a function that takes a callback with or without the tweener.
template <Tweener& (Tweener::*Set)(TweenerCallback)>
void TweenerHook(ScopeBinder& scope, std::string_view name) {
    // Two overloads share one name: the native setter, whose callback receives the tweener, and a
    // lambda for callbacks without arguments.
    scope.Function(name, Set, [](Tweener& self, Callback callback) -> Tweener& {
        // The callback is captured by value because it runs after this call has returned. The
        // setter's own Tweener reference is passed back, so both overloads return the same thing.
        return (self.*Set)([callback](std::shared_ptr<Tweener>) { callback(); });
    });
}

void RegisterEaseType(Binder& lua) {
    using enum Ease;
    // clang-format off
    lua.Enumeration<Ease>("EaseType", {
        {"Linear", Linear},
        {"SineIn", SineIn}, {"SineOut", SineOut}, {"SineInOut", SineInOut},
        {"QuadIn", QuadIn}, {"QuadOut", QuadOut}, {"QuadInOut", QuadInOut},
        {"CubicIn", CubicIn}, {"CubicOut", CubicOut}, {"CubicInOut", CubicInOut},
        {"QuartIn", QuartIn}, {"QuartOut", QuartOut}, {"QuartInOut", QuartInOut},
        {"QuintIn", QuintIn}, {"QuintOut", QuintOut}, {"QuintInOut", QuintInOut},
        {"ExpoIn", ExpoIn}, {"ExpoOut", ExpoOut}, {"ExpoInOut", ExpoInOut},
        {"CircIn", CircIn}, {"CircOut", CircOut}, {"CircInOut", CircInOut},
        {"ElasticIn", ElasticIn}, {"ElasticOut", ElasticOut}, {"ElasticInOut", ElasticInOut},
        {"BackIn", BackIn}, {"BackOut", BackOut}, {"BackInOut", BackInOut},
        {"BounceIn", BounceIn}, {"BounceOut", BounceOut}, {"BounceInOut", BounceInOut}});
    // clang-format on
}

}  // namespace

void RegisterGestures(Binder& lua) {
    GestureClass<PinchGesture>(lua, "PinchGesture")
        .Variable("scale", &PinchGesture::Scale)
        .Variable("delta", &PinchGesture::Delta)
        .Variable("centre", &PinchGesture::Centre);

    GestureClass<LongPressGesture>(lua, "LongPressGesture")
        .Variable("trigger", &LongPressGesture::trigger)
        .Variable("interval", &LongPressGesture::interval)
        .Variable("once", &LongPressGesture::once)
        .Variable("radius", &LongPressGesture::radius);
}

const Wrap kGestures("Gui", "Gestures", &RegisterGestures);

void RegisterDragAndDrop(Binder& lua) {
    // The agent here is an icon given as a string. An omitted touch id becomes -1, as in
    // DragComponent, while an explicit 0 stays 0.
    DragDropClass<DragDropManager>(lua, "DragDropManager")
        .Function("StartDrag", [](DragDropManager& self, std::shared_ptr<Widget> source, const std::string& icon,
                                  std::any data, std::optional<int> touchId) {
            self.StartDrag(source, icon, std::move(data), touchId.value_or(-1));
        });

    DragDropClass<DragDropComManager>(lua, "DragDropComManager").Function("StartDrag", &DragComponent);
}

const Wrap kDragAndDrop("Gui", "DragAndDrop", &RegisterDragAndDrop);

void RegisterTweens(Binder& lua) {
    // To accepts whatever PartsOf can convert. IsTweening and Kill take a pointer and test it
    // before use, so a null target answers false or does nothing.
    lua.Library("Tween")
        .Function("To", [](LuaValue from, LuaValue to,
                           float duration) { return Tweener::To(PartsOf(from), PartsOf(to), duration); })
        .Function("DelayedCall", &Tweener::DelayedCall)
        .Function("IsTweening", [](Widget* target) { return target && Tweener::IsTweening(*target); })
        .Function("Kill", [](Widget* target, bool complete) { target ? Tweener::KillAll(*target, complete) : void(); });

    ScopeBinder tweener = lua.Class<Tweener>("Tweener");
    tweener.Variable("target", &Tweener::Target)
        .Variable("data", &Tweener::data)
        .Variable("value", &Tweener::CurrentValue)
        .Variable("startValue", &Tweener::StartValue)
        .Variable("endValue", &Tweener::EndValue)
        .Variable("deltaValue", &Tweener::DeltaValue)
        .Variable("active", &Tweener::IsActive)
        .Variable("completed", &Tweener::IsCompleted)
        .Function("SetEase", &Tweener::SetEase)
        .Function("SetDelay", &Tweener::SetDelay)
        .Function("SetRepeat", &Tweener::SetRepeat)
        .Function("SetTimeScale", &Tweener::SetTimeScale)
        .Function("SetUnscaled", &Tweener::SetUnscaled)
        .Function("SetPaused", &Tweener::SetPaused)
        .Function("SetTarget", &Tweener::SetTarget)
        .Function("Seek", &Tweener::Seek)
        .Function("Kill", &Tweener::Kill);
    // The scope has to be a named variable, as TweenerHook takes it by reference and adds to it.
    TweenerHook<&Tweener::OnStart>(tweener, "OnStart");
    TweenerHook<&Tweener::OnUpdate>(tweener, "OnUpdate");
    TweenerHook<&Tweener::OnComplete>(tweener, "OnComplete");

    RegisterEaseType(lua);

    // These are views of the same four parts, so a script should read the one that matches what it
    // gave to To. A number is found in x. A colour was packed with r in x, g in y, b in z and a in
    // w.
    lua.ValueType<TweenValue>("TweenValue")
        .Variable("x", [](const TweenValue& self) { return self.parts.x; })
        .Variable("y", [](const TweenValue& self) { return self.parts.y; })
        .Variable("z", [](const TweenValue& self) { return self.parts.z; })
        .Variable("w", [](const TweenValue& self) { return self.parts.w; })
        .Variable("vector2", [](const TweenValue& self) { return Vector2(self.parts); })
        .Variable("vector3", [](const TweenValue& self) { return Vector3(self.parts); })
        .Variable("vector4", [](const TweenValue& self) { return self.parts; })
        .Variable("color", [](const TweenValue& self) { return Color(self.parts); });
}

const Wrap kTweens("Gui", "Tweens", &RegisterTweens);

}  // namespace GuiWraps
