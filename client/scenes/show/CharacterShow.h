#pragma once

#include <memory>
#include <string>

#include "client/data/records/LightingRecords.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/resources/manager/PendingRead.h"
#include "engine/base/Math.h"

namespace Engine {
class Animator;
class Camera;
class Director;
class SceneObject;
class Transform;
namespace Gui {
class EventContext;
}
}  // namespace Engine

namespace GameFramework {

class AvatarBloom;
class CharacterAction;
class CharacterLookatShowCamera;
class LightingAmbient;

/// The hero display scene: one show set (its own camera, lights, backgrounds and an anchor) with one character model at
/// a time under the anchor, framed in a centre or side position and turned by touch. Everything is asked for by the
/// scripts, and reported back to them as named events. The unlock scene derives from it.
///
/// The scene owns the set, the model, the backgrounds and the level-up effect, and destroys them on leaving; reads
/// that arrive after leaving find `m_curCharacterID` 0 and destroy what they bring.
class CharacterShow : public SceneBase {
public:
    static constexpr int CENTER = 1;
    static constexpr int LEFT = -1;
    static constexpr std::string_view kShowSetPath = "Prefabs/Scene/Show/Show_2D";
    static constexpr std::string_view kLevelUpPath = "Prefabs/Effect/Character/sfx_3d_commander_level_up";
    static constexpr std::string_view kLoadLock = "CharacterShow_Load";
    static constexpr std::string_view kMoveLock = "CharacterShow_Move";
    /// The one hero whose body carries an effect switched by its states.
    static constexpr int kEffectCharacter = 200028;

    CharacterShow();

    bool isFastSwitchIn() const override { return true; }
    void InitController() override;
    void Update() override;

    // The scripts' requests.
    void SetCharacterShow(int characterID, bool charactorChange);
    void SetCharacterBGShow(const std::string& bgIndex, const std::string& ambientColor, Engine::Vector3 rotation);
    void PlayTimeLine();
    void EnableCamera(bool show);
    Engine::Vector2 GetCharacterCenterPosition() const;
    void PlayUpAction();
    void OnCloseShowUI();
    void ChangeEffectActivity(bool activity);

    // Framing and rotation.
    void SetScalceConfig(float pcy, float ly, float pd, Engine::Vector3 scp, Engine::Vector3 slp, Engine::Vector3 icp,
                         Engine::Vector3 ilp, float fieldView);
    void MoveToScreen(int state);
    void MoveToScreenInSubView(int state);
    void OnInitCameraPos(bool centerOrLeft);
    void DoScale(float move);
    void SetCharacterRotateLastPos(Engine::Vector2 pos) { lastPos_X = pos.x; }
    bool IsCharacterRotate() const { return isCharacterRotate; }
    void SetIsCharacterRotate(bool rotate) { isCharacterRotate = rotate; }

    /// The stage's touch events, with the number of fingers down and the touch position in stage pixels.
    void OnTouchBegin(int touchCount, Engine::Vector2 position);
    void OnTouchEnd();
    /// One rotation step with the finger at `touchX`, `touchCount` fingers down.
    void RotateStep(int touchCount, float touchX);

    // Gesture handlers with the touch input controller's signatures. Nothing subscribes them: orbiting, pinch zoom and
    // the tap action are offered for a caller that wants them, and the orbit inertia runs only after their drags.
    void OnDragStart(Engine::Vector3 pos, bool isLongTap);
    void OnDragUpdate(Engine::Vector3 start, Engine::Vector3 current, Engine::Vector3 correction);
    void OnDragStop(Engine::Vector3 position, Engine::Vector3 momentum);
    void OnPinchStart(Engine::Vector3 p1, Engine::Vector3 p2);
    void OnPinchUpdate(Engine::Vector3 p1, Engine::Vector3 p2);
    void OnInputClick(Engine::Vector3 position, bool isDoubleClick, bool isLongTap);
    /// Jumps a playing timeline to its end.
    void spikPlay();

    // Read by tests and by the scripts' helpers.
    Engine::Handle<Engine::SceneObject> ShowRoot() const { return m_showRoot; }
    Engine::Handle<Engine::SceneObject> ShowCharacter() const { return m_showCharacter; }
    Engine::Handle<Engine::SceneObject> CurrentBackground() const { return m_goCurrBG; }
    int CurrentCharacterID() const { return m_curCharacterID; }
    int LoadingCharacterID() const { return m_loadingCharacterID; }
    int CenterState() const { return m_CenterState; }
    bool IsMoving() const { return m_MoveIng; }
    bool IsSpringingBack() const { return characterReboundAniPlay; }
    float ZoomTarget() const { return m_CurrentTarget; }
    /// The camera that the framing moves; empty until the set has arrived.
    Engine::Handle<Engine::Transform> FramingCamera() const { return m_CamerTransform; }
    bool SceneInit() const { return m_sceneInit; }

protected:
    void OnEnterScene() override;
    void OnShowScene() override;
    void SetObjectsLightmap() override;
    void OnLeaveScene() override;

    virtual void OnUpdateCharacterRotate();
    virtual void AddCharacter(int characterID, bool isEnterScene);
    virtual void ChangeBg(const std::string& bgIndex);
    virtual void onShowCharacterLoaded(Engine::Handle<Engine::SceneObject> gb, int reqID);
    virtual Engine::Handle<Engine::Transform> GetBodyTransform();
    virtual void SetBodyPos(Engine::Handle<Engine::Transform> /*body*/) {}
    virtual void onTimeLineLoaded(Engine::Handle<Engine::SceneObject> timeLine, int reqID);

    void ShowSceneLoaded(Engine::Handle<Engine::SceneObject> instance, int reqID);
    /// Makes a loaded set the show's own, under the scene's root, and finds its camera and target. A set that answers
    /// after the scene was left, or when the show has one already, is destroyed instead, and the answer is false.
    bool AdoptSet(const Engine::Handle<Engine::SceneObject>& instance, bool left, std::string_view path);
    void SetObjectLightmap(Engine::Transform& child);
    void InitPostEffectsDofForZeb(Engine::Handle<Engine::Transform> body);
    void InitSkinSSSTaPostEffect(Engine::Handle<Engine::Transform> body);
    void ReleaseSkinSSSTaPostEffect();
    void ReleaseEffectsSSS();
    void clearShowInfo(bool isLeave);
    /// What leaving does in both scenes: gives the cameras back and destroys the set, the model and its timeline.
    void ReleaseShowSet();
    void ChangeAmbientColor(const std::string& ambientColor);
    void ChangeLightRotation(Engine::Vector3 rotation);
    void onLevelUpLoaded(Engine::Handle<Engine::SceneObject> effect, int reqID);
    void TakeMainCameraTag();
    void FitShowCamera();
    Engine::Handle<Engine::Transform> LightNode(std::string_view name) const;
    /// The transform at `path` below an object, or none when either is missing.
    static Engine::Handle<Engine::Transform> Child(const Engine::Handle<Engine::SceneObject>& object,
                                                   std::string_view path);
    /// A weak pointer to this scene, for callbacks that may run after it has left.
    std::weak_ptr<CharacterShow> Weak();

    // Framing steps.
    void getMoveTargeInfo(int type);
    void onUpdateCheckPlay();
    void onDoMoveIng(float deltaTime);
    void onUpdateMoveIng(float deltaTime);
    void onUpdateAround(float deltaTime);
    void OrbitBy(float degrees);
    bool WalkingIn() const;
    static bool TouchingUi();
    void onUpdateRebound(float deltaTime);
    void SetScaleTarget();
    void InitCharacterRotate();
    void SubscribeStageTouches(bool subscribe);
    void OnStageTouchBegin();
    void OnStageTouchEnd();

    bool m_sceneInit = false;
    /// Left since the last entry: a show set that answers now belongs to no entry.
    bool m_leftScene = false;
    Engine::Handle<Engine::SceneObject> m_showRoot;
    Engine::Handle<Engine::SceneObject> m_showCharacter;
    Engine::Handle<Engine::Transform> m_transBGRoot;
    Engine::Handle<Engine::SceneObject> m_goCurrBG;
    int m_curCharacterID = 0;
    Engine::Handle<Engine::Transform> m_targetCharacter;
    int m_loadingCharacterID = 0;
    bool m_InitConfig = false;
    std::string m_LastModlePath;
    Engine::Handle<Engine::SceneObject> m_timeLine;
    Engine::Handle<Engine::Director> m_playableDirector;
    Engine::Handle<Engine::Transform> m_RotateAround;
    Engine::Handle<Engine::Transform> m_LookPoint;
    Engine::Handle<Engine::Transform> m_CamerTransform;
    bool m_playIng = false;
    float m_EndTime = 0;
    Engine::Handle<Engine::Camera> m_ShowCamer;
    Engine::Handle<Engine::Animator> m_Animator;

    float m_FieldView = 40;
    float m_Offset_CP_Y = 0.09f;
    float m_Offest_LP_Y = 0.42f;
    float m_Offset_CP_D = 1.7f;
    Engine::Vector3 m_sc_pos{0}, m_sc_look_pos{0}, m_ic_pos{0}, m_ic_look_pos{0};
    float m_MoveTime = 0.3f;
    float SCREEN_WIDTH = 0;
    bool m_MoveIng = false;
    int m_CenterState = CENTER;
    Engine::Vector3 m_deltaLpos{0}, m_curMoveDir{0}, m_tarMoveDir{0};
    float m_moveUseTime = 0;
    Engine::Vector3 m_startLPos{0};
    bool m_onCharactorChange = false;
    int modeRotateDirection = 1;
    int modeRotateAngle = 25;
    float m_Max_LY = 0, m_Min_LY = 0, m_CurrentTarget = 0;
    float m_PinchToLY = 0.001f;
    Engine::Vector3 m_LastFPoint1{0}, m_LastFPoint2{0};
    float m_LastPosX = 10000;
    float m_LastAroundStep = 0, m_SubAroundStep = 0;
    int m_LastAround_Dir = 1;
    bool m_IsDragStopIng = false;
    float m_MaxRound = 35;
    float m_SubAroundTime = 0.8f;

    Engine::Handle<CharacterLookatShowCamera> pLookAtShow;
    Engine::Handle<CharacterAction> m_CharacterAction;
    float m_FarBlurScaleF = 0, m_FarBlurScaleT = 2, m_deltaFarBlurScale = 0;
    Data::LightmapsByObject lightmapData;
    Engine::Handle<Engine::SceneObject> sfx_3d_commander_level_up;
    Engine::Handle<Engine::Transform> m_Footsteps;
    Engine::Handle<AvatarBloom> _avatarBloom;
    Engine::Handle<LightingAmbient> m_LightingAmbient;

    bool isCharacterRotate = false;
    float lastPos_X = -1;
    float characterRotateSpeed = 200;
    bool characterReboundAniPlay = false;
    float reboundSpeed = 400;
    int reboundDirection = 1;
    float reboundTimeProgress = 0;

    std::string m_loading_bgIndex, m_loading_ambientColor;
    Engine::Vector3 m_loading_rotation{0};
    bool haveLoadingBg = false;

private:
    bool m_touchesSubscribed = false;
    /// The model read that is out.
    Hzn::Framework::Managers::PendingRead m_characterRequest;
    /// Whether a level-up read is out; a second request while it is doesn't start another.
    int m_levelUpRequest = 0;
};

}  // namespace GameFramework
