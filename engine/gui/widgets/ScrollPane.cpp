/*
 * Scrolls a component's content by touch, wheel or call. Positions run from 0 to Range, and a pull
 * or throw may pass them for a while. A drag sets the position itself while Advance measures its
 * speed; after the release, Advance glides on at that speed, or nears m_destination if there is
 * one, until the content rests. Changes of position go through MoveTo, which moves the content and
 * the bar and then tells the owner and the listeners.
 */
#include "engine/gui/widgets/ScrollPane.h"

#include <utility>

#include "engine/gui/display/ShapeDisplay.h"
#include "engine/gui/display/Stage.h"

namespace Engine::Gui {
namespace {

// Design units.
constexpr float kDragThreshold = 10;
constexpr float kWheelStep = 90;
// Movement ends when the content is this near its resting place and also no faster than
// kRestSpeed.
constexpr float kRestDistance = 0.5f;
constexpr float kBarThickness = 5;
constexpr float kShortestBar = 24;

// Design units a second.
constexpr float kRestSpeed = 12;
constexpr float kCatchSpeed = 150;

// Rates of exponential decay, a second.
constexpr float kFriction = 3;
// Replaces kFriction on an axis that is past its end.
constexpr float kBraking = 30;
constexpr float kApproach = 14;

/// How much of a pull past the end the content follows.
constexpr float kOverscroll = 0.4f;
/// The weight of the latest thirtieth of a second in the speed of a drag, whatever the frames that it took.
constexpr float kSpeedSmoothing = 0.6f;

}  // namespace

ScrollPane::ScrollPane(Component& owner) : m_owner(&owner) {}

void ScrollPane::Release() {
    StopMoving();
    RemoveAllListeners();
    m_owner = nullptr;
}

// One for an axis that scrolls and zero for the other, so that multiplying drops movement which is
// not allowed.
Vector2 ScrollPane::Mask() const {
    return Vector2(axes == ScrollAxes::Horizontal || axes == ScrollAxes::Both,
                   axes == ScrollAxes::Vertical || axes == ScrollAxes::Both);
}

Vector2 ScrollPane::Range() const {
    // Content of 1000 in a view of 300 can scroll by 700; content that fits, by 0.
    return glm::max(m_contentSize - ViewSize(), 0.0f) * Mask();
}

Vector2 ScrollPane::ContentSize() {
    if (m_owner) m_owner->EnsureLayout();
    return m_contentSize;
}

void ScrollPane::SetContentSize(Vector2 size) {
    m_contentSize = size;
    // A running ticker brings the content into the new range by itself, and a jump here would cut
    // that short.
    if (!m_ticker.IsRunning()) MoveTo(Clamp(m_position));
    PlaceBar();
}

void ScrollPane::Compensate(Vector2 growth) {
    // The touch's positions shift along, so a drag goes on without a jump and the growth is not
    // measured as speed.
    if (m_touch) {
        m_touch->startPosition += growth;
        m_touch->lastFramePosition += growth;
    }
    MoveTo(m_position + growth);
}

void ScrollPane::SetPosition(Vector2 position, bool animated) {
    // Called for its effect: pending layout is done first, so that the range is right.
    ContentSize();
    StopMoving();
    if (animated) {
        // Kept unclamped, as Advance clamps it on each frame. That lets ScrollBottom aim at the
        // full content height, and a range that grows on the way is followed.
        m_destination = position;
        m_ticker.Start();
    } else {
        MoveTo(Clamp(position));
    }
}

Vector2 ScrollPane::Fraction() {
    ContentSize();
    // The tiny divisor gives 0 instead of 0/0 on an axis that cannot scroll.
    return Clamp(m_position) / glm::max(Range(), std::numeric_limits<float>::min());
}

void ScrollPane::SetFraction(Vector2 fraction, bool animated) {
    ContentSize();
    SetPosition(fraction * Range(), animated);
}

void ScrollPane::ScrollTop(bool animated) {
    SetPosition({m_position.x, 0}, animated);
}

void ScrollPane::ScrollBottom(bool animated) {
    SetPosition({m_position.x, ContentSize().y}, animated);
}

void ScrollPane::ScrollToView(const Rect& box, bool animated, bool atStart) {
    // Moves no farther than needed: in a view of 100 at position 0, a box from 150 to 180 leads to
    // 80, and from position 300 to 150. For a box larger than the view, its start wins.
    SetPosition(atStart ? box.Min() : glm::min(glm::max(m_position, box.Max() - ViewSize()), box.Min()), animated);
}

void ScrollPane::StopMoving() {
    m_touch.reset();
    m_destination.reset();
    m_velocity = {0, 0};
    m_ticker.Stop();
}

void ScrollPane::MoveTo(Vector2 position) {
    if (!m_owner || position == m_position) return;
    // A listener may let go of the pane or its owner, so both are held until the event is over.
    const auto keepAlive = std::pair(shared_from_this(), m_owner->shared_from_this());
    m_position = position;
    m_owner->m_content->SetPosition({-position, 0});
    PlaceBar();
    m_owner->OnScrolled();
    Dispatch(EventType::Scroll);
}

void ScrollPane::HandleInput(EventContext& context) {
    if (!m_owner || !touchEffect) return;
    const InputEvent& input = context.input;
    const bool isOurs = m_touch && m_touch->id == input.touchId;
    // Another finger may take over until the first has really begun to drag.
    if (context.type == EventType::TouchBegin && (isOurs || !IsDragged())) {
        // A touch that catches the gliding content is not a click on what happens to be under it.
        if (glm::length(m_velocity) > kCatchSpeed) Stage::Instance().CancelClick(input.touchId);
        m_velocity = {0, 0};
        m_destination.reset();
        m_touch = {input.touchId, m_owner->GlobalToLocal(input.position), m_position, m_position};
    } else if (context.type == EventType::TouchMove && isOurs) {
        Drag(context);
    } else if (context.type == EventType::TouchEnd && isOurs) {
        m_touch.reset();
        m_velocity *= inertia ? 1.0f : 0.0f;
    } else if (context.type == EventType::MouseWheel && Range() != Vector2(0, 0)) {
        // The wheel turns the horizontal axis where the vertical one has nowhere to go.
        const Vector2 along = Range().y > 0 ? Vector2(0, 1) : Vector2(1, 0);
        // Steps add to the destination, not to the place reached so far: two quick deltas of -1
        // from 0 aim at 180, if the range allows.
        SetPosition(Clamp(m_destination.value_or(m_position) - along * input.wheelDelta * kWheelStep), true);
        context.StopPropagation();
    }
}

void ScrollPane::Drag(EventContext& context) {
    const Vector2 point = m_owner->GlobalToLocal(context.input.position);
    if (!m_touch->isDragging) {
        const Vector2 travel = glm::abs(point - m_touch->start);
        const int axis = travel.x > travel.y ? 0 : 1;
        // A touch claimed elsewhere is given up for good.
        if (context.isClaimed) m_touch.reset();
        // The longer direction decides, so a mostly vertical drag is left unclaimed by a pane that
        // scrolls sideways.
        if (context.isClaimed || travel[axis] < kDragThreshold || Mask()[axis] == 0) return;
        m_touch->isDragging = true;
        Stage::Instance().CancelClick(m_touch->id);
        m_ticker.Start();
    }
    context.isClaimed = true;
    // Reckoned from where the touch began, so the part held back past an end does not add up.
    const Vector2 wanted = m_touch->startPosition + (m_touch->start - point) * Mask();
    // A pull to -50 shows -20 with bouncing, and 0 without.
    MoveTo(glm::mix(Clamp(wanted), wanted, bounces ? kOverscroll : 0));
}

void ScrollPane::Advance(float seconds) {
    if (m_touch) {
        const Vector2 step = m_position - std::exchange(m_touch->lastFramePosition, m_position);
        // A frame of 1/30 s weighs 0.6. Two of 1/60 s weigh about 0.37 each and leave the same 0.4
        // of the old speed.
        if (seconds > 0)
            m_velocity = glm::mix(m_velocity, step / seconds, 1 - std::pow(1 - kSpeedSmoothing, seconds * 30));
        return;
    }

    // After a tenth of a second about a quarter of the distance to the destination is left.
    const Vector2 next =
        m_destination ? glm::mix(Clamp(*m_destination), m_position, std::exp(-kApproach * seconds)) : Glide(seconds);
    const Vector2 rest = Clamp(m_destination.value_or(next));
    if (glm::distance(next, rest) > kRestDistance || glm::length(m_velocity) > kRestSpeed) {
        MoveTo(next);
        return;
    }
    // Stops before the last events, so that a movement started by a listener is not cancelled
    // here.
    StopMoving();
    MoveTo(rest);
    Dispatch(EventType::ScrollEnd);
}

// The speed decays at its rate all through the frame, so the content travels v (1 - e^(-rate t)) / rate: where a throw
// comes to rest does not hang on the frames.
Vector2 ScrollPane::Glide(float seconds) {
    // A throw at 600 units a second comes to rest after 600 / 3 = 200 if no end is in the way.
    const auto travel = [&](float rate) { return m_velocity * (-std::expm1(-rate * seconds) / rate); };
    Vector2 next = m_position + travel(kFriction);
    const Vector2 inside = Clamp(next);
    const Vector2 braked = m_position + travel(kBraking);
    for (int axis = 0; axis < 2; ++axis) {
        const bool isPastEnd = next[axis] != inside[axis];
        if (isPastEnd) next[axis] = braked[axis];
        m_velocity[axis] *= std::exp(-(isPastEnd ? kBraking : kFriction) * seconds);
        // Inside the range both ends of the blend are equal and nothing changes. Past it the
        // content is drawn back, or put at the end at once without bouncing.
        next[axis] = std::lerp(inside[axis], next[axis], bounces ? std::exp(-kApproach * seconds) : 0.0f);
    }
    return next;
}

void ScrollPane::SetBarColor(const Color& color) {
    if (!m_owner) return;
    if (!m_bar) {
        m_bar = std::make_shared<ShapeDisplay>();
        m_bar->SetTouchable(false);
        m_owner->GetContainer().AddChild(m_bar);
    }
    ShapeDisplay::Look& look = m_bar->Edit();
    look.kind = ShapeKind::Rectangle;
    look.color = color;
    look.radius = kBarThickness / 2;
    PlaceBar();
}

void ScrollPane::PlaceBar() {
    if (!m_bar) return;
    // There is one bar, and the vertical axis has first claim to it.
    const int axis = Range().y > 0 ? 1 : 0;
    m_bar->SetVisible(Range()[axis] > 0);
    if (Range()[axis] <= 0) return;
    const float track = ViewSize()[axis];
    Vector2 size(kBarThickness);
    // A view of 200 on content of 800 gets a bar of 50. Halfway through the range of 600 it stands
    // at 75, half of the 150 left free.
    size[axis] = std::max(track * track / m_contentSize[axis], kShortestBar);
    Vector2 corner = ViewSize() - size;
    // The clamped position keeps the bar inside the view while the content is pulled past its end.
    corner[axis] *= Clamp(m_position)[axis] / Range()[axis];
    m_bar->SetSize(size);
    m_bar->SetPosition({corner, 0});
}

}  // namespace Engine::Gui
