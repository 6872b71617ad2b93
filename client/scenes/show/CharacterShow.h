#pragma once

#include <memory>
#include <string>

#include "client/camera/MainCameraHold.h"
#include "client/data/records/LightingRecords.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/render/shadows/HeldShadows.h"
#include "client/resources/manager/PendingRead.h"
#include "client/scenes/show/FingerTurn.h"
#include "client/scenes/show/ShowFraming.h"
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
/// scripts, and reported back to them as named events. The unlock scene derives from it. The framing and orbit are a
/// `ShowFraming`, the turn by finger a `FingerTurn`; the show holds both, keeps the guards that depend on its own state
/// and answers for them under the names the scripts know.
///
/// The scene owns the set, the model, the backgrounds and the level-up effect, and destroys them on leaving; reads
/// that arrive after leaving find `m_curCharacterID` 0 and destroy what they bring.
class CharacterShow : public SceneBase {
public:
    static constexpr int CENTER = ShowFraming::kCenter;
    static constexpr int LEFT = ShowFraming::kSide;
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

    // ---- The scripts' requests (CharacterShow.cpp)
    void SetCharacterShow(int characterID, bool charactorChange);
    void SetCharacterBGShow(const std::string& bgIndex, const std::string& ambientColor, Engine::Vector3 rotation);
    void PlayTimeLine();
    void EnableCamera(bool show);
    Engine::Vector2 GetCharacterCenterPosition() const;
    void PlayUpAction();
    void OnCloseShowUI();
    void ChangeEffectActivity(bool activity);

    // ---- Framing and rotation, through `m_framing` and `m_turn` (CharacterShowFraming.cpp)
    void SetScalceConfig(float pcy, float ly, float pd, Engine::Vector3 scp, Engine::Vector3 slp, Engine::Vector3 icp,
                         Engine::Vector3 ilp, float fieldView);
    void MoveToScreen(int state);
    void MoveToScreenInSubView(int state);
    void OnInitCameraPos(bool centerOrLeft);
    void DoScale(float move);
    void SetCharacterRotateLastPos(Engine::Vector2 pos) { m_turn.SetLastX(pos.x); }
    bool IsCharacterRotate() const { return m_turn.Enabled(); }
    void SetIsCharacterRotate(bool rotate) { m_turn.SetEnabled(rotate); }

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
    int CenterState() const { return m_framing.CenterState(); }
    bool IsMoving() const { return m_framing.IsMoving(); }
    bool FramingConfigured() const { return m_framing.Configured(); }
    bool IsSpringingBack() const { return m_turn.IsSpringingBack(); }
    float ZoomTarget() const { return m_framing.ZoomTarget(); }
    /// The camera that the framing moves; empty until the set has arrived.
    Engine::Handle<Engine::Transform> FramingCamera() const { return m_CamerTransform; }
    bool SceneInit() const { return m_sceneInit; }

protected:
    void OnEnterScene() override;
    void OnShowScene() override;
    void OnHideScene() override;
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
    /// Takes the scene's shadows for the stage, and from the first time on hears the quality while it holds them.
    void HoldShadows();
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
    /// Tells the scripts that the hero has come. A handler's error is logged: what follows the news (the framing, the
    /// end of the move, the unlock's timeline) is the scene's own and must not be lost with it.
    static void TellCharacterLoaded();
    Engine::Handle<Engine::Transform> LightNode(std::string_view name) const;
    /// The transform at `path` below an object, or none when either is missing.
    static Engine::Handle<Engine::Transform> Child(const Engine::Handle<Engine::SceneObject>& object,
                                                   std::string_view path);
    /// Laid under another scene, which has the light and the shadows meanwhile; also while it is left from there.
    bool Hidden() const { return m_hidden; }
    /// Hidden, or with a scene entered over it that it has not yet been hidden under (a switch of the mode that enters
    /// the new scene first): the shadows are that scene's.
    bool Covered() const { return Hidden() || (m_heldShadows.Held() && !m_heldShadows.OnTop()); }
    /// A weak pointer to this scene, for callbacks that may run after it has left.
    std::weak_ptr<CharacterShow> Weak();

    // Per-frame steps and guards; all but the first in CharacterShowFraming.cpp.
    void onUpdateCheckPlay();
    void onUpdateMoveIng(float deltaTime);
    void onUpdateAround(float deltaTime);
    bool WalkingIn() const;
    static bool TouchingUi();
    void onUpdateRebound(float deltaTime);
    void InitCharacterRotate();
    void SubscribeStageTouches(bool subscribe);
    /// A level chosen while the stage is up sets every scene's shadows and skin as the level gives them; the stage
    /// sets its own again, as it does when its hero stands.
    void OnLevelChosen();
    void OnStageTouchBegin(Engine::Gui::EventContext& context);
    void OnStageTouchEnd(Engine::Gui::EventContext& context);

    bool m_sceneInit = false;
    /// The shadows' reach and resolution that the hero's own shadow replaces, taken on entering and given back on
    /// leaving.
    HeldShadows m_heldShadows;
    /// The main camera's tag, which the set's own camera takes when it is tagged so; the unlock's set takes the
    /// camera altogether.
    MainCameraHold m_mainCamera;
    /// Hidden since it was last entered or shown.
    bool m_hidden = false;
    /// Left since the last entry: a show set that answers now belongs to no entry.
    bool m_leftScene = false;
    /// Between entering and leaving.
    bool m_inVisit = false;
    /// A hero asked for in this visit before its set had come, shown once it comes.
    bool m_heroAsked = false;
    Engine::Handle<Engine::SceneObject> m_showRoot;
    Engine::Handle<Engine::SceneObject> m_showCharacter;
    Engine::Handle<Engine::Transform> m_transBGRoot;
    Engine::Handle<Engine::SceneObject> m_goCurrBG;
    /// The background asked for last. A read answers late while another loads its bundle, and then must not replace
    /// one asked for after it.
    std::string m_bgWanted;
    int m_curCharacterID = 0;
    Engine::Handle<Engine::Transform> m_targetCharacter;
    int m_loadingCharacterID = 0;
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

    /// Noted when a new hero is asked for; nothing reads it.
    float SCREEN_WIDTH = 0;
    /// The change flag of the last hero request, cleared by a side move; nothing else reads it.
    bool m_onCharactorChange = false;

    Engine::Handle<CharacterLookatShowCamera> pLookAtShow;
    Engine::Handle<CharacterAction> m_CharacterAction;
    float m_FarBlurScaleF = 0, m_FarBlurScaleT = 2, m_deltaFarBlurScale = 0;
    Data::LightmapsByObject lightmapData;
    Engine::Handle<Engine::SceneObject> sfx_3d_commander_level_up;
    Engine::Handle<Engine::Transform> m_Footsteps;
    Engine::Handle<AvatarBloom> _avatarBloom;
    Engine::Handle<LightingAmbient> m_LightingAmbient;

    std::string m_loading_bgIndex, m_loading_ambientColor;
    Engine::Vector3 m_loading_rotation{0};
    bool haveLoadingBg = false;

private:
    /// The set's parts that the framing moves, as they stand now.
    ShowRig Rig() const { return {m_CamerTransform, m_LookPoint, m_RotateAround, m_showCharacter}; }
    /// The steps of `AddCharacter`: the set shown again with the level-up effect back in it; a new model read in place
    /// of the one shown, which goes with its action and show state.
    void ShowSetAgain();
    void ReadModel(int characterID, const std::string& path);
    void DropModel();
    /// A model's "body", when it comes: the level-up effect at its feet, its light, its animator and action.
    void SetUpBody(Engine::Handle<Engine::Transform> body);

    ShowFraming m_framing;
    FingerTurn m_turn;
    /// The stage's id of the finger that the turn follows, the one that came down alone, or -1: a second finger
    /// neither moves the hero nor, lifted, ends the turn.
    int m_turnFinger = -1;
    bool m_touchesSubscribed = false;
    /// The model read that is out.
    Hzn::Framework::Managers::PendingRead m_characterRequest;
    /// Whether a level-up read is out; a second request while it is doesn't start another.
    int m_levelUpRequest = 0;
    /// Counts the times the display was left: a level-up read that answers for an earlier visit is dropped.
    int m_visits = 0;
};

}  // namespace GameFramework
