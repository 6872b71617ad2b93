#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/motion/Ease.h"
#include "engine/scene/Handle.h"

namespace Engine {

class SceneObject;

/// Something that a tween changes, for when a lambda would not do.
class TweenProperty {
public:
    virtual ~TweenProperty() = default;

    /// Once, when the delay is over: the moment to read a start value.
    virtual void Prepare() {}
    virtual void Step(float progress) = 0;
};

/// A change spread over game time, made by the functions of `Tweens` and stepped in the frame's animation phase.
/// The engine keeps it while it runs; keep its `Id`, or a `SharedFrom` it, to come back to it later. Its callbacks may
/// start and stop any tween, and what they throw is logged.
///
///     Tweens::Position(monster, 2, target).SetDelay(0.3f).OnComplete(arrived).Id();
class Tween final : public Object {
public:
    using Callback = std::function<void()>;

    /// Never 0, so that 0 can stand for none.
    int Id() const { return m_id; }
    /// False once it has completed or been stopped.
    bool IsActive() const { return m_state != State::Ended; }
    bool IsCompleted() const { return m_completed; }
    bool IsPaused() const { return m_paused; }
    float Duration() const { return m_duration; }
    /// Seconds run so far, the delay included.
    float Elapsed() const { return static_cast<float>(m_elapsed); }

    /// Linear unless set.
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetDuration(float seconds);
    /// Plays `count` more times, or for ever when it is negative; with `yoyo` every other pass runs backwards.
    Tween& SetRepeat(int count, bool yoyo = false);
    /// Multiplies the passing of time for this tween.
    Tween& SetSpeed(float speed);
    /// Ignores the global time scale.
    Tween& SetUnscaled(bool unscaled);
    Tween& SetPaused(bool paused);
    /// For a target that is no scene object: `key` names it to `Tweens::OfKey`, and the tween ends with `life`.
    Tween& SetTarget(const void* key, std::optional<Lifetime::Watcher> life = std::nullopt);

    /// When the delay is over, before the first step.
    Tween& OnStart(Callback callback);
    /// After the last step.
    Tween& OnComplete(Callback callback);
    /// When it is stopped unfinished. A tween that ends because its target has gone calls nothing.
    Tween& OnKill(Callback callback);

    /// Holds `next` back until this one completes, and stops it if this one is stopped. Returns `next`.
    Tween& Then(Tween& next);

    /// Jumps to that many seconds after the delay, and applies it.
    void Seek(float seconds);
    /// With `finish` it applies the end value and completes before returning.
    void Stop(bool finish = false);

private:
    friend class TweenRunner;

    /// `Released` lasts from the completion of the tween that held this one until the end of that frame.
    enum class State : uint8_t { Held, Released, Delayed, Running, Ended };

    /// Callbacks are apart from what each step reads, to keep that small.
    struct Handlers {
        Callback prepare, start, complete, kill;
        std::vector<std::weak_ptr<Tween>> followers;
    };

    bool TargetLives() const { return (!m_hasObject || m_object.IsAlive()) && !(m_life && m_life->expired()); }
    void Advance(float seconds);
    void Begin();
    void Apply(float time);
    float FinalTime() const;
    void Complete();
    void Abandon(bool tell);

    std::function<void(float)> m_step;
    double m_elapsed = 0;
    float m_duration = 0;
    float m_delay = 0;
    float m_speed = 1;
    int m_repeats = 0;
    Ease m_ease = Ease::Linear;
    State m_state = State::Delayed;
    bool m_yoyo = false;
    bool m_unscaled = false;
    bool m_paused = false;
    bool m_completed = false;
    bool m_hasObject = false;
    int m_id = 0;
    EntityId m_object;
    const void* m_key = nullptr;
    std::optional<Lifetime::Watcher> m_life;
    std::unique_ptr<Handlers> m_handlers = std::make_unique<Handlers>();
};

/// Each maker starts a tween that ends with `target`, or runs on its own when that is null. A reference that they
/// return lasts to the end of the frame.
namespace Tweens {

/// `step` gets the eased progress, from 0 to 1. Without one the tween is a plain delay.
Tween& Custom(Handle<SceneObject> target, float duration, std::function<void(float)> step);
Tween& Property(Handle<SceneObject> target, float duration, std::shared_ptr<TweenProperty> property);

/// For floats, vectors and colours.
template <class T, class Setter>
Tween& Value(Handle<SceneObject> target, float duration, T from, T to, Setter set) {
    return Custom(target, duration, [from, to, set](float t) { set(t == 1 ? to : Math::LerpUnclamped(from, to, t)); });
}

/// These go from where the object is when the delay is over. Angles turn the shorter way about each axis.
Tween& Position(Handle<SceneObject> target, float duration, const Vector3& to);
Tween& LocalPosition(Handle<SceneObject> target, float duration, const Vector3& to);
Tween& EulerAngles(Handle<SceneObject> target, float duration, const Vector3& to);

/// Null unless it is active.
std::shared_ptr<Tween> Find(int id);
/// Ids count up from 1 and start again after the largest int. For tests: the id that the next one follows.
void SetLastId(int id);
/// Says whether there was an active tween of that id.
bool Stop(int id, bool finish = false);

/// The active tweens of a scene object, or of a key given to `SetTarget`, oldest first.
std::vector<std::shared_ptr<Tween>> Of(Handle<SceneObject> target);
std::vector<std::shared_ptr<Tween>> OfKey(const void* key);
/// Tweens that the callbacks start meanwhile are left running.
void StopAll(Handle<SceneObject> target, bool finish = false);
void StopAllOfKey(const void* key, bool finish = false);

}  // namespace Tweens
}  // namespace Engine
