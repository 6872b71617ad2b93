#pragma once

#include "engine/gui/widgets/Component.h"

namespace Engine::Gui {

class ShapeDisplay;

/// Moves a component's children under its box, by touch, wheel or call. A flick glides on, and the content springs
/// back when it is pulled past an end. It is harmless to touch once its component has ended.
class ScrollPane : public EventDispatcher {
public:
    explicit ScrollPane(Component& owner);

    bool IsDestroyed() const override { return !m_owner; }

    ScrollAxes axes = ScrollAxes::Vertical;
    /// Whether touches and the wheel move it.
    bool touchEffect = true;
    bool bounces = true;
    bool inertia = true;

    /// How far the content has moved left and up.
    Vector2 Position() const { return m_position; }
    void SetPosition(Vector2 position, bool animated = false);
    /// The same from 0 to 1.
    Vector2 Fraction();
    void SetFraction(Vector2 fraction, bool animated = false);
    void ScrollTop(bool animated = false);
    void ScrollBottom(bool animated = false);
    /// Moves as little as will show a box of the content, or with `atStart` brings it to the top left.
    void ScrollToView(const Rect& box, bool animated = false, bool atStart = false);

    Vector2 ViewSize() const { return m_owner ? m_owner->Size() : Vector2(0, 0); }
    Vector2 ContentSize();
    bool IsDragged() const { return m_touch && m_touch->isDragging; }
    void StopMoving();

    /// Of the thin bar that shows the position while the content is larger than the view. Clear at first.
    void SetBarColor(const Color& color);

    EventListener& OnScroll() { return On(EventType::Scroll); }
    /// A drag, glide or animated move has come to rest.
    EventListener& OnScrollEnd() { return On(EventType::ScrollEnd); }

    // For its component.

    void SetContentSize(Vector2 size);
    /// Content before the view has grown by this much, and the view stays on what it shows.
    void Compensate(Vector2 growth);
    void HandleInput(EventContext& context);
    void Release();

private:
    struct Touch {
        int id;
        Vector2 start;
        Vector2 startPosition;
        Vector2 lastFramePosition;
        bool isDragging = false;
    };

    Vector2 Mask() const;
    Vector2 Range() const;
    Vector2 Clamp(Vector2 position) const { return glm::clamp(position, Vector2(0, 0), Range()); }
    void MoveTo(Vector2 position);
    void Drag(EventContext& context);
    void Advance(float seconds);
    Vector2 Glide(float seconds);
    void PlaceBar();

    Component* m_owner;
    Vector2 m_position{0, 0};
    Vector2 m_contentSize{0, 0};
    /// Design units a second.
    Vector2 m_velocity{0, 0};
    std::optional<Vector2> m_destination;
    std::optional<Touch> m_touch;
    std::shared_ptr<ShapeDisplay> m_bar;
    Ticker m_ticker{*this, Ticker::Phase::Animation, [this](float seconds) { Advance(seconds); }};
};

}  // namespace Engine::Gui
