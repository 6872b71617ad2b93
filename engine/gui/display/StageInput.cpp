// Touches and the mouse turned into the stage's events, clicks and captures.
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/widgets/Root.h"
#include "engine/gui/widgets/TextInput.h"
#include "engine/system/Input.h"

namespace Engine::Gui {
namespace {

/// Pixels that a touch may stray and still click.
constexpr float kClickSlack = 50;
constexpr float kDoubleClickSeconds = 0.35f;

constexpr int kSimulatedSlot = 1;
/// No real finger has this id.
constexpr int kSimulatedTouchId = 1000;
const Vector2 kSimulatedPosition(200, 200);

// Route entries are weak, so one whose object has died locks to null and matches no live stop.
bool Contains(const EventDispatcher::Route& route, const std::shared_ptr<EventDispatcher>& stop) {
    return std::ranges::any_of(route, [&](const auto& other) { return other.lock() == stop; });
}

/// Events name the widget that they began in, rather than some part of its display.
std::shared_ptr<EventDispatcher> InitiatorOf(DisplayObject& target) {
    const auto widget = target.Owner();
    return widget ? std::static_pointer_cast<EventDispatcher>(widget) : SharedFrom(&target);
}

}  // namespace

// Asked for `TouchSlot::kFree`, it finds the first unused slot, which is how a new touch claims
// one. Null means that no slot has this id.
Stage::TouchSlot* Stage::FindSlot(int touchId) {
    const auto found = std::ranges::find(m_touches, touchId, &TouchSlot::id);
    return found == m_touches.end() ? nullptr : &*found;
}

std::vector<int> Stage::TouchIds() const {
    std::vector<int> ids;
    for (const TouchSlot& slot : m_touches) {
        if (slot.id != TouchSlot::kFree) ids.push_back(slot.id);
    }
    return ids;
}

int Stage::TouchCount() const {
    return static_cast<int>(TouchIds().size());
}

Vector2 Stage::TouchPosition(int touchId) const {
    const auto found = std::ranges::find(m_touches, touchId, &TouchSlot::id);
    // An unknown id gets the latest position handled. The free id is ruled out by hand, since it
    // would match an unused slot and return that slot's position.
    return found == m_touches.end() || touchId == TouchSlot::kFree ? m_touchPosition : found->position;
}

void Stage::CancelClick(int touchId) {
    if (TouchSlot* slot = FindSlot(touchId)) slot->mayClick = false;
}

bool Stage::MayClick(int touchId) {
    const TouchSlot* slot = FindSlot(touchId);
    return slot && slot->mayClick;
}

// The captor goes to the front of the route, so it hears the touch's later moves and its end
// wherever the finger is. One already on the route keeps its place and hears each event once.
void Stage::CaptureTouch(int touchId, const std::shared_ptr<EventDispatcher>& captor) {
    if (TouchSlot* slot = FindSlot(touchId); slot && !Contains(slot->route, captor))
        slot->route.insert(slot->route.begin(), captor);
}

void Stage::SetMultiTouchEnabled(bool enabled) {
    // Only a change from on to off ends the touches under way; setting the same value again does
    // nothing.
    if (std::exchange(m_multiTouch, enabled) && !enabled) ResetTouches();
}

// Cancelled rather than dropped, so that no button stays pressed.
void Stage::ResetTouches() {
    for (TouchSlot& slot : m_touches) {
        if (slot.id != TouchSlot::kFree) EndTouch(slot);
    }
}

// The flat stage is tried first, with y negated because screen y grows downwards and the stage
// lies below the origin. World roots are asked only if nothing was hit there, from the last in the
// list to the first.
std::shared_ptr<DisplayObject> Stage::ObjectAt(Vector2 point) {
    DisplayObject* hit = Visible() ? HitInside({point.x, -point.y, 0}, Math::kForward) : nullptr;
    const std::vector<Container*> roots = hit || !Touchable() ? std::vector<Container*>() : WorldRoots();
    for (auto root = roots.rbegin(); root != roots.rend() && !hit; ++root) {
        if (const auto ray = (*root)->RayThrough(point)) hit = (*root)->HitInside(ray->origin, ray->direction);
    }
    return hit ? SharedFrom(hit) : nullptr;
}

std::shared_ptr<DisplayObject> Stage::Aim(Vector2 point) {
    const auto target = ObjectAt(point);
    m_touchTarget = target;
    // Adds up over all touches of a frame and the mouse: one hit is enough. `HandleTouches` clears
    // it, so it has to run before `HandleMouse`, or the mouse's result would be lost.
    m_touchIsOnUI = m_touchIsOnUI || target;
    return target ? target : SharedFrom(this);
}

std::shared_ptr<EventContext> Stage::MakeContext(EventType type, int touchId, Vector2 position) const {
    auto context = std::make_shared<EventContext>(type);
    context->input = {.position = position,
                      .touchId = touchId,
                      .shift = Input::IsHeld(Key::LeftShift) || Input::IsHeld(Key::RightShift),
                      .control = Input::IsHeld(Key::LeftControl) || Input::IsHeld(Key::RightControl)};
    return context;
}

void Stage::HandleTouches() {
    m_touchIsOnUI = false;
    m_touchTarget.reset();
    const auto touches = Input::Touches();
    // A copy, because the handlers that run inside the loop could change the list being walked.
    for (const Touch& touch : std::vector(touches.begin(), touches.end())) {
        if (!touch.fromWheel) HandleTouch(touch);
    }
}

void Stage::HandleTouch(const Touch& touch) {
    // Input counts y from the bottom, the stage from the top: on a stage 1080 high, 1000 becomes
    // 80.
    const Vector2 position(touch.position.x, Size().y - touch.position.y);
    const auto under = Aim(position);
    TouchSlot* slot = FindSlot(touch.fingerId);
    const bool begins = !slot && touch.phase == TouchPhase::Began && (m_multiTouch || TouchCount() == 0);
    // With no slot free, `slot` stays null and the touch is ignored, here and in its later phases.
    if (begins && (slot = FindSlot(TouchSlot::kFree))) {
        m_touchPosition = position;
        *slot = {touch.fingerId, position, position, under->RouteUp(), true};
        BeginTouch(*slot, *under);
        return;
    }
    if (slot && std::exchange(slot->position, position) != position) MoveTouch(*slot);
    const bool ends = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    // The id is compared again because a handler of the move may have ended all touches, and a
    // freed slot must not end twice.
    if (slot && slot->id == touch.fingerId && ends) {
        // Ending clears the slot, so the click works from this copy. A cancelled touch ends too,
        // but never clicks.
        const TouchSlot ended = *slot;
        EndTouch(*slot);
        if (ended.mayClick && touch.phase == TouchPhase::Ended) Click(ended, *under);
    }
}

void Stage::BeginTouch(const TouchSlot& slot, DisplayObject& target) {
    const auto context = MakeContext(EventType::TouchBegin, slot.id, slot.position);
    context->initiator = InitiatorOf(target);
    // Copied before popups close and focus moves: handlers may capture the touch or free its slot
    // while the event is still on its way.
    const Route route = slot.route;
    m_root->DismissPopups(target);
    // A touch on anything but a text input passes null here, so the former input does not keep the
    // focus.
    SetFocus(std::dynamic_pointer_cast<TextInput>(target.Owner()));
    Bubble(route, context);
}

void Stage::MoveTouch(TouchSlot& slot) {
    m_touchPosition = slot.position;
    // Measured from the start, and never set back: a finger that strays 60 pixels and returns no
    // longer clicks.
    if (glm::distance(slot.position, slot.start) > kClickSlack) slot.mayClick = false;
    Bubble(Route(slot.route), MakeContext(EventType::TouchMove, slot.id, slot.position));
}

void Stage::EndTouch(TouchSlot& slot) {
    // The slot is freed before the event goes out, so handlers no longer count this touch, and one
    // that resets all touches cannot end it again.
    const TouchSlot ended = std::exchange(slot, {});
    m_touchPosition = ended.position;
    Bubble(ended.route, MakeContext(EventType::TouchEnd, ended.id, ended.position));
}

// The click goes to the innermost object in which the touch both began and ended.
void Stage::Click(const TouchSlot& touch, DisplayObject& under) {
    // Climbs from the object under the release until one is on the touch's route. Pressed on a
    // button's label and released on its icon, the button is clicked. With no common object, or
    // one that a handler took off the stage, the stage itself is.
    DisplayObject* common = &under;
    while (common && !Contains(touch.route, SharedFrom(common))) common = common->Parent();
    const auto target = SharedFrom(common && common->OnStage() ? common : this);

    // Only a first click can be followed by a second, so three quick clicks in one place count 1,
    // 2, 1.
    const bool repeats = m_lastClick.count == 1 && Time::Unscaled() - m_lastClick.time < kDoubleClickSeconds &&
                         glm::distance(m_lastClick.position, touch.position) < kClickSlack;
    m_lastClick = {Time::Unscaled(), touch.position, repeats ? 2 : 1};

    const auto context = MakeContext(EventType::Click, touch.id, touch.position);
    context->input.clickCount = m_lastClick.count;
    context->initiator = InitiatorOf(*target);
    // Taken before the monitors run, so the click keeps its path even if one of them moves the
    // target.
    const Route route = target->RouteUp();
    Log::Guard([&] { m_monitorUIClickEvent.Raise(target); });
    Bubble(route, context);
}

void Stage::SimulateSecondTouch() {
    TouchSlot& slot = m_touches[kSimulatedSlot];
    touchMore = Input::IsHeld(Key::LeftControl) && Input::IsHeld(Key::LeftShift);
    // The pretend finger has an empty route and may not click, so it adds to the touch count
    // without sending events. It takes the slot only when free, and gives it up only while it
    // holds its own id, so a real finger is never displaced.
    if (touchMore && slot.id == TouchSlot::kFree)
        slot = {kSimulatedTouchId, kSimulatedPosition, kSimulatedPosition, {}, false};
    else if (!touchMore && slot.id == kSimulatedTouchId)
        slot = {};
    if (test && !Input::IsAnyHeld()) m_root->RemoveChild(*test);
}

void Stage::HandleMouse() {
    const float wheel = Input::WheelDelta();
    const bool touches = std::ranges::any_of(Input::Touches(), [](const Touch& touch) { return !touch.fromWheel; });
    // The wheel shows as a pinch for a few frames, and for all of them the camera must know what lies under it.
    const bool pinches = !touches && !Input::Touches().empty();
    // A touch screen has no resting pointer, so whatever was hovered is rolled out.
    if (m_touchScreen && wheel == 0 && !pinches) {
        Hover({});
        return;
    }
    if (touches && wheel == 0) return;

    m_touchPosition = {Input::MousePosition().x, Size().y - Input::MousePosition().y};
    const auto under = Aim(m_touchPosition);
    const Route route = under->RouteUp();
    if (!m_touchScreen) Hover(route);
    if (wheel != 0) {
        const auto context = MakeContext(EventType::MouseWheel, -1, m_touchPosition);
        context->input.wheelDelta = wheel;
        Bubble(route, context);
    }
}

void Stage::Hover(Route route) {
    // Stored before any event goes out, so a handler that causes another hover starts from the new
    // route. Only the differences are announced: from icon, button, panel to label, button, panel,
    // the icon rolls out and the label over.
    const Route before = std::exchange(m_hovered, route);
    const auto announce = [](const Route& in, const Route& notIn, EventType type) {
        for (const auto& entry : in) {
            if (const auto stop = entry.lock(); stop && !Contains(notIn, stop)) stop->Dispatch(type);
        }
    };
    announce(before, route, EventType::RollOut);
    announce(route, before, EventType::RollOver);
}

void Stage::HandleKeys() {
    const auto keystrokes = Input::Keystrokes();
    for (const Keystroke& keystroke : std::vector(keystrokes.begin(), keystrokes.end())) {
        // Focus is read anew for each keystroke, since the one before may have moved it. The route
        // is fixed before the input handles the key, which may itself change focus.
        const auto input = std::dynamic_pointer_cast<TextInput>(Focus());
        const Route route = input && input->OnStage() ? input->Display()->RouteUp() : RouteUp();
        if (input && input->IsFocused()) input->HandleKeystroke(keystroke);
        // A keystroke without a key carries only text for the input and raises no event.
        if (keystroke.key != Key::None) {
            const auto context = MakeContext(EventType::KeyDown, -1, m_touchPosition);
            context->input.key = keystroke.key;
            Bubble(route, context);
        }
    }
}

}  // namespace Engine::Gui
