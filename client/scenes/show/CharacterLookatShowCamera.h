#pragma once

#include "engine/base/Math.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Transform;
}

namespace GameFramework {

/// Turns one neck bone towards this component's object, which stands at the show camera, while the camera is inside a
/// cone in front of the character; otherwise eases the neck back to its animated pose. A template sets the neck.
class CharacterLookatShowCamera : public Engine::ScriptComponent {
public:
    void LookCamera() { isLookCamera = true; }
    void LookForward() { isLookCamera = false; }

    /// One neck step of `deltaTime` seconds; the frame runs it after animation.
    void Step(float deltaTime);

    void Reflect(Engine::Fields& fields) override;
    void OnLateUpdate() override;

    Engine::Handle<Engine::Transform> characterNeckTrans;
    float maxLookAtAngle = 40;  ///< Degrees.
    float speed = 1;
    float rotateZ = 15;  ///< Degrees of roll, to which a neck parent named by a number adds.
    Engine::Quaternion currentRotation{1, 0, 0, 0};
    bool isLookCamera = true;
};

}  // namespace GameFramework
