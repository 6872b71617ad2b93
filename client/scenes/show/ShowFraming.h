#pragma once

#include "client/scenes/show/OrbitInertia.h"
#include "engine/base/Math.h"
#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace GameFramework {

/// The parts of a show set that its framing moves. The show owns them and hands them over with every call; any may be
/// missing, and what needs a missing part does nothing.
struct ShowRig {
    /// The show camera, moved with the look point and turned towards it.
    Engine::Handle<Engine::Transform> camera;
    /// The model's look point: where the camera looks, raised and lowered by the zoom.
    Engine::Handle<Engine::Transform> look;
    /// The set's point that the camera orbits.
    Engine::Handle<Engine::Transform> pivot;
    /// The model, turned towards the camera in the side position.
    Engine::Handle<Engine::SceneObject> model;
};

/// How the hero show frames its model: the authored centre and side positions and the timed move between them, the
/// zoom that raises the look point within its range (by steps or by pinch), and the orbit round the pivot by drag with
/// its coast. It holds only numbers and works on the rig it is given. The show owns it, asks it only after its own
/// guards (a playing timeline, a walking hero, a touch on the interface), and tells the scripts what it did.
class ShowFraming {
public:
    static constexpr int kCenter = 1;
    static constexpr int kSide = -1;

    /// The scripts' framing numbers: camera height and distance per unit of zoom, the zoom's range, the camera and
    /// look positions of the centre and side framings, and the field of view.
    void Configure(float pcy, float ly, float pd, Engine::Vector3 scp, Engine::Vector3 slp, Engine::Vector3 icp,
                   Engine::Vector3 ilp, float fieldView);
    bool Configured() const { return m_InitConfig; }
    float FieldView() const { return m_FieldView; }
    int CenterState() const { return m_CenterState; }
    bool IsMoving() const { return m_MoveIng; }
    float ZoomTarget() const { return m_CurrentTarget; }

    /// Starts the timed move to `state`, the centre or the side.
    void StartMove(const ShowRig& rig, int state);
    /// One frame of a move; true on the frame that ends it.
    bool StepMove(const ShowRig& rig, float deltaTime);
    /// Puts the rig at once where a move to the centre (true) or the side would end, the zoom at its bottom.
    void Place(const ShowRig& rig, bool centerOrLeft);
    /// A timeline takes the camera: any move stops, and the framing counts as centred.
    void StopAtCenter();
    /// Forgets the configuration, the zoom and any move; leaving also returns to the centre.
    void Clear(bool isLeave);

    /// Raises the look point by `move` steps of zoom, within its range.
    void Zoom(const ShowRig& rig, float move);
    void PinchStart(Engine::Vector3 p1, Engine::Vector3 p2);
    /// Zooms by the change of the fingers' horizontal spread; not during a move or in the side framing.
    void Pinch(const ShowRig& rig, Engine::Vector3 p1, Engine::Vector3 p2);

    void DragStart(float x) { m_orbit.Start(x); }
    /// Orbits the camera and look point for the finger at `x`; not during a move.
    void Drag(const ShowRig& rig, float x);
    void DragStop(const ShowRig& rig);
    /// One frame of the coast after a drag.
    void Coast(const ShowRig& rig, float deltaTime);
    /// Ends the coast and forgets the last drag step.
    void HaltOrbit() { m_orbit.Halt(); }

    /// Screen pixels per design pixel of the interface; 1 where there is none.
    static float ContentScale();

private:
    void getMoveTargeInfo(const ShowRig& rig, int type);
    void SetScaleTarget(const ShowRig& rig);
    static void OrbitBy(const ShowRig& rig, float degrees);
    static bool Whole(const ShowRig& rig) { return rig.camera && rig.look && rig.pivot; }

    bool m_InitConfig = false;
    float m_FieldView = 40;
    float m_Offset_CP_Y = 0.09f;
    float m_Offest_LP_Y = 0.42f;
    float m_Offset_CP_D = 1.7f;
    Engine::Vector3 m_sc_pos{0}, m_sc_look_pos{0}, m_ic_pos{0}, m_ic_look_pos{0};
    /// Seconds.
    float m_MoveTime = 0.3f;
    bool m_MoveIng = false;
    int m_CenterState = kCenter;
    Engine::Vector3 m_deltaLpos{0}, m_curMoveDir{0}, m_tarMoveDir{0};
    float m_moveUseTime = 0;
    Engine::Vector3 m_startLPos{0};
    int modeRotateDirection = 1;
    /// Degrees that a move turns the model.
    int modeRotateAngle = 25;
    float m_Max_LY = 0, m_Min_LY = 0, m_CurrentTarget = 0;
    /// Look height per pixel of pinch.
    float m_PinchToLY = 0.001f;
    Engine::Vector3 m_LastFPoint1{0}, m_LastFPoint2{0};
    OrbitInertia m_orbit;
};

}  // namespace GameFramework
