#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/system/Key.h"

namespace Engine::Gui {

class EventDispatcher;
class Widget;

/// The first seven bubble from their target up to the stage.
enum class EventType {
    TouchBegin,
    TouchMove,
    TouchEnd,
    Click,
    MouseWheel,
    KeyDown,
    ClickLink,
    RollOver,
    RollOut,
    FocusIn,
    FocusOut,
    AddedToStage,
    RemovedFromStage,
    PositionChanged,
    SizeChanged,
    Changed,
    Submit,
    ClickItem,
    Scroll,
    ScrollEnd,
    PlayEnd,
    DragStart,
    DragMove,
    DragEnd,
    Drop,
    GestureBegin,
    GestureAction,
    GestureEnd,
};

/// The touch, wheel turn or key behind an event.
struct InputEvent {
    /// Stage pixels from the top left.
    Vector2 position{0, 0};
    /// -1 for what is not a touch.
    int touchId = -1;
    /// 2 for the second click of a double click.
    int clickCount = 0;
    /// Notches; positive away from the player.
    float wheelDelta = 0;
    Key key = Key::None;
    bool shift = false;
    bool control = false;
};

/// One event on its way through its listeners.
class EventContext : public Object {
public:
    explicit EventContext(EventType eventType) : type(eventType) {}

    /// Keeps the event from bubbling further. The present sender's other listeners still run.
    void StopPropagation() { m_stopped = true; }
    bool IsStopped() const { return m_stopped; }

    /// Refuses what the event announces: a DragStart's drag.
    void PreventDefault() { m_prevented = true; }
    bool IsDefaultPrevented() const { return m_prevented; }

    EventType type;
    /// Whose listener is running.
    std::shared_ptr<EventDispatcher> sender;
    /// Where the event began.
    std::shared_ptr<EventDispatcher> initiator;
    InputEvent input;
    /// ClickItem: the item. Drop: the widget that the drag started from.
    std::shared_ptr<Widget> item;
    /// ClickLink: the link's target.
    std::string link;
    /// Drop: what the drag carries.
    std::any data;
    /// A click makes one sound, however many clickable widgets it bubbles through.
    bool hasSounded = false;
    /// TouchMove: something further in is being dragged, so the scroll panes around it stand still.
    bool isClaimed = false;

private:
    bool m_stopped = false;
    bool m_prevented = false;
};

using Callback = Delegate<void()>;
using EventCallback = Delegate<void(EventContext&)>;

/// The callbacks for one type of event, with or without the context, run in the order in which they were added.
/// Adding one that is already there moves it to the end. A callback's failure is logged.
class EventListener : public Object {
public:
    void Add(EventCallback callback);
    void Add(Callback callback);
    void Remove(const EventCallback& callback) { m_event.Remove(callback); }
    void Remove(const Callback& callback);

    /// A method or lambda, until `owner` ends.
    template <class Owner, class Function>
    void Add(Owner* owner, Function function) {
        Add(CallbackFor<Owner, Function>(owner, std::move(function)));
    }
    template <class Owner, class Method>
    void Remove(Owner* owner, Method method) {
        Remove(CallbackFor<Owner, Method>(owner, method));
    }

    /// Makes this the only callback.
    template <class... Parts>
    void Set(Parts&&... callback) {
        Clear();
        Add(std::forward<Parts>(callback)...);
    }
    void Clear() { m_event.Clear(); }
    bool IsEmpty() const { return !m_event.HasSubscriber(); }

    /// Dispatches the event on the listener's owner, as if it had happened.
    void Call();

private:
    friend class EventDispatcher;

    template <class Owner, class Function>
    using CallbackFor = std::conditional_t<std::is_invocable_v<Function, Owner*> || std::is_invocable_v<Function>,
                                           Callback, EventCallback>;

    EventDispatcher* m_owner = nullptr;
    EventType m_type{};
    Event<EventContext&> m_event;
};

/// Anything that raises events. Must be owned by a `std::shared_ptr`; it is kept alive while it dispatches.
class EventDispatcher : public Object {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher() override;

    EventListener& On(EventType type);
    bool HasListener(EventType type) const;
    void RemoveAllListeners();

    /// Raises an event on this object alone.
    void Dispatch(EventType type);
    void Dispatch(const std::shared_ptr<EventContext>& context);

    /// Raises an event on each in turn, until it is stopped. Those that are gone or disposed are passed over.
    using Route = std::vector<std::weak_ptr<EventDispatcher>>;
    static void Bubble(const Route& route, const std::shared_ptr<EventContext>& context);

protected:
    /// The object's own reaction, which comes before its listeners and cannot be cleared with them.
    virtual void OnEvent(EventContext&) {}

private:
    EventListener* Find(EventType type) const;

    std::vector<std::shared_ptr<EventListener>> m_listeners;
};

/// A dispatcher that touches can land on: a display object or a widget.
class TouchDispatcher : public EventDispatcher {
public:
    /// The moves and the end of a touch go to everything that its beginning bubbled through.
    EventListener& OnTouchBegin() { return On(EventType::TouchBegin); }
    EventListener& OnTouchMove() { return On(EventType::TouchMove); }
    EventListener& OnTouchEnd() { return On(EventType::TouchEnd); }
    EventListener& OnClick() { return On(EventType::Click); }
};

}  // namespace Engine::Gui
