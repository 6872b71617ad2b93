/*
 * Turns the engine's touch list into plain values, reading it anew on request and keeping nothing
 * between calls. The order of that list decides which finger counts as the first.
 */
#include "client/camera/TouchWrapper.h"

#include <algorithm>

#include "engine/system/Input.h"

namespace Pannix::TouchWrapper {

using namespace Engine;

namespace {

WrappedTouch Wrap(const Touch& touch) {
    return {Vector3(touch.position, 0), touch.fingerId};
}

}  // namespace

int TouchCount() {
    return static_cast<int>(Input::Touches().size());
}

std::optional<WrappedTouch> Touch0() {
    // `front()` on an empty list is undefined, so the count is checked first.
    if (TouchCount() == 0) return std::nullopt;
    return Wrap(Input::Touches().front());
}

std::vector<WrappedTouch> GetTouchesFromInputTouches() {
    std::vector<WrappedTouch> touches;
    for (const Touch& touch : Input::Touches()) touches.push_back(Wrap(touch));
    return touches;
}

Vector2 GetAverageTouchPosFromInputTouches() {
    Vector2 sum(0);
    for (const Touch& touch : Input::Touches()) sum += touch.position;
    // Without touches the zero sum is returned undivided, as 0 / 0 would give NaN in both
    // coordinates.
    return TouchCount() == 0 ? sum : sum / static_cast<float>(TouchCount());
}

bool AnyCanceled() {
    // The wheel's fingers always leave so: theirs is no touch of the player's.
    return std::ranges::any_of(
        Input::Touches(), [](const Touch& touch) { return touch.phase == TouchPhase::Canceled && !touch.fromWheel; });
}

bool FirstJustLanded() {
    return TouchCount() > 0 && Input::Touches().front().phase == TouchPhase::Began;
}

}  // namespace Pannix::TouchWrapper
