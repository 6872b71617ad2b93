#pragma once

#include <array>

#include "engine/gui/Keyboard.h"
#include "engine/gui/display/Container.h"

namespace Engine {
struct Touch;
}

namespace Engine::Gui {

class Root;

using MonitorUIClickEventHandler = Delegate<void(std::shared_ptr<DisplayObject>)>;
using PassInputAreaHeightValueHandler = Delegate<void(float)>;

/// The top of the display tree: as large as the screen, with a pixel for its unit. Each frame it turns input into
/// events before any script updates, and hands the tree to the renderer after the last.
///
/// It is made on first use, with its camera and the root widget, and ends with the scene. A touch that meets nothing
/// lands on the stage itself.
///
/// Spread over Stage.cpp and StageInput.cpp (touches and the mouse).
class Stage : public Container {
public:
    static constexpr int kTouchSlots = 5;

    static Stage& Instance();
    static bool Exists() { return Current() != nullptr; }
    /// Null before the first use.
    static Stage* Current();

    Stage();
    ~Stage() override;

    Root& GetRoot() { return *m_root; }

    /// The screen changed its size; the root has already followed.
    EventListener& OnResized() { return On(EventType::SizeChanged); }
    EventListener& OnKeyDown() { return On(EventType::KeyDown); }

    // Touches. The mouse is touch 0.

    int TouchCount() const;
    std::vector<int> TouchIds() const;
    /// Of the touch that moved last, or of the mouse.
    Vector2 TouchPosition() const { return m_touchPosition; }
    /// The same for an id that is not down.
    Vector2 TouchPosition(int touchId) const;
    /// What lies under the latest touch, or under the mouse; none for the bare stage.
    std::shared_ptr<DisplayObject> TouchTarget() const { return m_touchTarget.lock(); }
    /// Whether any touch of this frame, or else the mouse, is over something touchable.
    bool IsTouchOnUI() const { return m_touchIsOnUI; }
    /// None for the bare stage.
    std::shared_ptr<DisplayObject> ObjectAt(Vector2 point);

    /// The touch will not end in a click.
    void CancelClick(int touchId);
    bool MayClick(int touchId);
    /// Sends the moves and the end of a touch to something that its beginning did not reach.
    void CaptureTouch(int touchId, const std::shared_ptr<EventDispatcher>& captor);

    /// While off, only the first finger counts. Switching it off cancels the touches that are down.
    bool MultiTouchEnabled() const { return m_multiTouch; }
    void SetMultiTouchEnabled(bool enabled);

    // Typing.

    /// The text input that keystrokes go to, if any.
    std::shared_ptr<Widget> Focus() const { return m_focus.lock(); }
    void SetFocus(const std::shared_ptr<Widget>& widget);

    /// A touch screen has no hovering, and types through a keyboard that `touchKeyboardFactory` makes.
    /// Starts on for the phone profiles.
    bool TouchScreen() const { return m_touchScreen; }
    void SetTouchScreen(bool touchScreen);
    /// Set it before the stage is made. Without one, a touch screen gets a DeviceKeyboard.
    static inline Delegate<std::shared_ptr<Keyboard>()> touchKeyboardFactory;
    const std::shared_ptr<Keyboard>& GetKeyboard() const { return m_keyboard; }
    void SetKeyboard(std::shared_ptr<Keyboard> keyboard);

    // Monitors and aids.

    /// Gets the target of every click, the stage included, before the click is dispatched.
    Event<std::shared_ptr<DisplayObject>> m_monitorUIClickEvent;
    /// Gets the height left visible above the on-screen keyboard every frame while `monitorInputAreaHeight` is on:
    /// UIConfig::visibleHeight where that is set, else the screen's.
    Event<float> m_passInputAreaHeightValueEvent;
    bool monitorInputAreaHeight = false;
    /// The keyboard's height, which scripts share with one another here.
    int tolvarBoardHeight = 0;
    /// Left Control and left Shift are holding a second finger down, so that a mouse can pinch.
    bool touchMore = false;
    /// Taken off the root whenever no key is held.
    std::shared_ptr<Widget> test;

    /// The two halves of its frame, which the scene calls.
    void Update();
    void Render();

    void Dispose() override;

private:
    struct TouchSlot {
        static constexpr int kFree = -1;

        int id = kFree;
        Vector2 start{0, 0};
        Vector2 position{0, 0};
        Route route;
        bool mayClick = false;
    };

    void Start();
    void FollowScreen();
    void HandleTouches();
    void HandleTouch(const Touch& touch);
    void BeginTouch(const TouchSlot& slot, DisplayObject& target);
    void MoveTouch(TouchSlot& slot);
    void EndTouch(TouchSlot& slot);
    void Click(const TouchSlot& touch, DisplayObject& under);
    void HandleMouse();
    void Hover(Route route);
    void HandleKeys();
    void SimulateSecondTouch();
    void ResetTouches();
    TouchSlot* FindSlot(int touchId);
    /// What lies under a point, which may be the stage; noted as the touch target.
    std::shared_ptr<DisplayObject> Aim(Vector2 point);
    std::shared_ptr<EventContext> MakeContext(EventType type, int touchId, Vector2 position) const;

    std::shared_ptr<Root> m_root;
    std::array<TouchSlot, kTouchSlots> m_touches;
    Vector2 m_touchPosition{0, 0};
    std::weak_ptr<DisplayObject> m_touchTarget;
    bool m_touchIsOnUI = false;
    bool m_multiTouch = true;
    bool m_touchScreen = false;
    Route m_hovered;
    struct {
        float time = -1;
        Vector2 position{0, 0};
        int count = 0;
    } m_lastClick;
    std::weak_ptr<Widget> m_focus;
    std::shared_ptr<Keyboard> m_keyboard;
};

}  // namespace Engine::Gui
