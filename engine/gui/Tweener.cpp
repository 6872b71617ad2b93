/*
 * Drives a four-part value between two ends from the progress of an engine tween. To makes the
 * tween and hooks it up, and Change adds a widget and a setter for the calls that animate a
 * widget's property. Each step checks the target, works out the value, applies it and then tells
 * the update callback. Settings go through Forward, which reaches the tween only while it is
 * active.
 */
#include "engine/gui/Tweener.h"

#include <utility>

#include "engine/gui/widgets/Widget.h"
#include "engine/motion/Tween.h"

namespace Engine::Gui {

std::shared_ptr<Tweener> Tweener::To(Vector4 from, Vector4 to, float duration) {
    const auto self = std::make_shared<Tweener>();
    self->m_value = self->m_from = from;
    self->m_to = to;
    // The hooks hold the tweener by shared pointer, so a caller may drop the result and the
    // animation still runs. The tweener holds the tween only weakly, so the two don't keep each
    // other alive.
    Tween& tween = Tweens::Custom(nullptr, duration, [self](float progress) { self->Step(progress); });
    tween.SetEase(Ease::QuadOut).SetUnscaled(true);
    tween.OnStart([self] { self->HasLostTarget() ? void() : self->m_onStart(self); });
    tween.OnComplete([self] { self->Complete(); });
    tween.OnKill([self] { self->ForgetCallbacks(); });
    self->m_tween = SharedFrom(&tween);
    return self;
}

std::shared_ptr<Tweener> Tweener::DelayedCall(float delay) {
    // A tween of no length that goes from zero to zero; only its delay takes time. The caller's
    // work belongs in OnComplete.
    return SharedFrom(&To(Vector4(0), Vector4(0), 0)->SetDelay(delay));
}

std::shared_ptr<Tweener> Tweener::Change(Widget& widget, Vector4 from, Vector4 to, float duration, Setter setter) {
    const auto tweener = To(from, to, duration);
    // The target must be set as well as the setter, because Step applies a value only when it has
    // both.
    tweener->SetTarget(widget).m_setter = setter;
    return tweener;
}

std::shared_ptr<Tweener> Tweener::Move(Widget& widget, Vector2 to, float duration) {
    // The position travels in the first two parts and the other two stay 0. Single numbers, as in
    // Rotate and Fade, use x alone.
    return Change(widget, {widget.Position(), 0, 0}, {to, 0, 0}, duration,
                  [](Widget& target, Vector4 value) { target.SetPosition(value); });
}

std::shared_ptr<Tweener> Tweener::Resize(Widget& widget, Vector2 to, float duration) {
    return Change(widget, {widget.Size(), 0, 0}, {to, 0, 0}, duration,
                  [](Widget& target, Vector4 value) { target.SetSize(value); });
}

std::shared_ptr<Tweener> Tweener::Scale(Widget& widget, Vector2 to, float duration) {
    return Change(widget, {widget.Scale(), 0, 0}, {to, 0, 0}, duration,
                  [](Widget& target, Vector4 value) { target.SetScale(value); });
}

std::shared_ptr<Tweener> Tweener::Rotate(Widget& widget, float to, float duration) {
    return Change(widget, {widget.Rotation(), 0, 0, 0}, {to, 0, 0, 0}, duration,
                  [](Widget& target, Vector4 value) { target.SetRotation(value.x); });
}

std::shared_ptr<Tweener> Tweener::Fade(Widget& widget, float to, float duration) {
    return Change(widget, {widget.Alpha(), 0, 0, 0}, {to, 0, 0, 0}, duration,
                  [](Widget& target, Vector4 value) { target.SetAlpha(value.x); });
}

bool Tweener::IsTweening(const Widget& target) {
    // Tweens are looked up by the widget's address, the same pointer that SetTarget hands to the
    // tween.
    return !Tweens::OfKey(&target).empty();
}

void Tweener::KillAll(const Widget& target, bool complete) {
    Tweens::StopAllOfKey(&target, complete);
}

template <class Function, class... Arguments>
Tweener& Tweener::Forward(Function function, Arguments... arguments) {
    // On a tween that has ended or gone, the setting is dropped silently and the chain of calls
    // goes on.
    if (const auto tween = m_tween.lock(); tween && tween->IsActive()) std::invoke(function, *tween, arguments...);
    return *this;
}

Tweener& Tweener::SetEase(Ease ease) {
    return Forward(&Tween::SetEase, ease);
}

Tweener& Tweener::SetDelay(float seconds) {
    return Forward(&Tween::SetDelay, seconds);
}

Tweener& Tweener::SetRepeat(int count, bool yoyo) {
    return Forward(&Tween::SetRepeat, count, yoyo);
}

Tweener& Tweener::SetTimeScale(float scale) {
    return Forward(&Tween::SetSpeed, scale);
}

Tweener& Tweener::SetUnscaled(bool unscaled) {
    return Forward(&Tween::SetUnscaled, unscaled);
}

Tweener& Tweener::SetPaused(bool paused) {
    return Forward(&Tween::SetPaused, paused);
}

Tweener& Tweener::SetTarget(Widget& target) {
    // Held weakly, so that an animation doesn't keep its widget alive. The watcher passed below
    // lets the tween follow the widget's lifetime too.
    m_target = SharedFrom(&target);
    return Forward(&Tween::SetTarget, &target, Lifetime::Watcher(m_target));
}

Tweener& Tweener::OnStart(TweenerCallback callback) {
    m_onStart = std::move(callback);
    return *this;
}

Tweener& Tweener::OnUpdate(TweenerCallback callback) {
    m_onUpdate = std::move(callback);
    return *this;
}

Tweener& Tweener::OnComplete(TweenerCallback callback) {
    m_onComplete = std::move(callback);
    return *this;
}

void Tweener::Seek(float seconds) {
    Forward(&Tween::Seek, seconds);
}

void Tweener::Kill(bool complete) {
    Forward(&Tween::Stop, complete);
}

bool Tweener::IsActive() const {
    const auto tween = m_tween.lock();
    return tween && tween->IsActive();
}

bool Tweener::HasLostTarget() {
    const auto target = Target();
    // Only a widget that is destroyed but still held somewhere counts as lost here. No target at
    // all, or one already freed, gives null and returns false.
    if (!target || !target->IsDestroyed()) return false;
    Kill();
    return true;
}

void Tweener::Step(float progress) {
    if (HasLostTarget()) return;
    // The end value is taken as it is at progress 1, so rounding in the mix can't leave the value
    // just short of it.
    const Vector4 value = progress == 1 ? m_to : glm::mix(m_from, m_to, progress);
    // Going from 0 to 10, steps at progress 0.25 and 0.5 give 2.5 and 5, so the second delta is
    // 2.5.
    m_delta = value - std::exchange(m_value, value);
    // The setter runs before the update callback, which therefore finds the widget already
    // changed.
    if (const auto target = Target(); target && m_setter) m_setter(*target, value);
    m_onUpdate(SharedFrom(this));
}

void Tweener::Complete() {
    // Copied out because ForgetCallbacks clears the member. The completed flag is also set before
    // the call, so IsCompleted is true inside it; a lost target gets neither.
    const TweenerCallback callback = m_onComplete;
    ForgetCallbacks();
    m_completed = !HasLostTarget();
    if (m_completed) callback(SharedFrom(this));
}

// A script's callback tends to hold its tweener, and neither could be collected.
void Tweener::ForgetCallbacks() {
    m_onStart = m_onUpdate = m_onComplete = nullptr;
}

}  // namespace Engine::Gui
