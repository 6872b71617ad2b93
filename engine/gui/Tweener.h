#pragma once

#include <any>
#include <memory>

#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/motion/Ease.h"

namespace Engine {
class Tween;
}

namespace Engine::Gui {

class Tweener;
class Widget;

using TweenerCallback = Delegate<void(std::shared_ptr<Tweener>)>;

/// A number, vector or colour on its way, in four parts.
struct TweenValue {
    Vector4 parts{0, 0, 0, 0};
};

/// The GUI's handle on an engine tween. It starts out in unscaled time and eased by `QuadOut`, and ends silently with
/// its target. The engine keeps it while it runs; afterwards its settings do nothing.
class Tweener : public Object {
public:
    static std::shared_ptr<Tweener> To(Vector4 from, Vector4 to, float duration);
    static std::shared_ptr<Tweener> DelayedCall(float delay);

    /// These go from where the widget is at the call.
    static std::shared_ptr<Tweener> Move(Widget& widget, Vector2 to, float duration);
    static std::shared_ptr<Tweener> Resize(Widget& widget, Vector2 to, float duration);
    static std::shared_ptr<Tweener> Scale(Widget& widget, Vector2 to, float duration);
    static std::shared_ptr<Tweener> Rotate(Widget& widget, float to, float duration);
    static std::shared_ptr<Tweener> Fade(Widget& widget, float to, float duration);

    static bool IsTweening(const Widget& target);
    static void KillAll(const Widget& target, bool complete = false);

    Tweener& SetEase(Ease ease);
    Tweener& SetDelay(float seconds);
    /// Plays `count` more times, or for ever when it is negative; with `yoyo` every other pass runs backwards.
    Tweener& SetRepeat(int count, bool yoyo = false);
    Tweener& SetTimeScale(float scale);
    Tweener& SetUnscaled(bool unscaled);
    Tweener& SetPaused(bool paused);
    Tweener& SetTarget(Widget& target);
    Tweener& OnStart(TweenerCallback callback);
    Tweener& OnUpdate(TweenerCallback callback);
    Tweener& OnComplete(TweenerCallback callback);

    void Seek(float seconds);
    /// With `complete` it gets to its end value and calls back first.
    void Kill(bool complete = false);
    bool IsActive() const;
    bool IsCompleted() const { return m_completed; }

    std::shared_ptr<Widget> Target() const { return m_target.lock(); }
    TweenValue StartValue() const { return {m_from}; }
    TweenValue EndValue() const { return {m_to}; }
    TweenValue CurrentValue() const { return {m_value}; }
    /// What the latest step added.
    TweenValue DeltaValue() const { return {m_delta}; }

    /// The game's own.
    std::any data;

private:
    using Setter = void (*)(Widget&, Vector4);

    static std::shared_ptr<Tweener> Change(Widget& widget, Vector4 from, Vector4 to, float duration, Setter setter);
    template <class Function, class... Arguments>
    Tweener& Forward(Function function, Arguments... arguments);
    /// Stops the tween if so.
    bool HasLostTarget();
    void Step(float progress);
    void Complete();
    void ForgetCallbacks();

    std::weak_ptr<Tween> m_tween;
    std::weak_ptr<Widget> m_target;
    Setter m_setter = nullptr;
    Vector4 m_from{0}, m_to{0}, m_value{0}, m_delta{0};
    TweenerCallback m_onStart, m_onUpdate, m_onComplete;
    bool m_completed = false;
};

}  // namespace Engine::Gui
