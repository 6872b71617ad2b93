#pragma once

#include "client/framework/events/Action.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"

namespace GameFramework {

/// A move of the city's camera, as a script describes it.
struct CamInfo : Engine::Object {
    /// Touch stays off afterwards.
    bool isInBuild = false;
    Engine::Vector3 camPos;
    /// Euler angles.
    Engine::Vector3 camRot;
    /// Jumps instead of moving.
    bool isSoon = false;
    float duration = 0;
    Action callback;
    /// Called instead when the move is interrupted.
    Action errCallBack;
    /// Zero or less leaves the field of view alone.
    float camFov = 0;
};

}  // namespace GameFramework
