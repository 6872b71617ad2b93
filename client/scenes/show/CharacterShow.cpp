#include "client/scenes/show/CharacterShow.h"

#include <cmath>
#include <utility>

#include "client/camera/CameraController.h"
#include "client/camera/RootTouchHelper.h"
#include "client/camera/TouchCameraRig.h"
#include "client/camera/TouchInputController.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/events/LuaCall.h"
#include "client/platform/quality/ResolutionSetMode.h"
#include "client/render/posteffects/AvatarBloom.h"
#include "client/render/posteffects/SkinSSSTaPostEffect.h"
#include "client/render/shadows/ConmmanderLightController.h"
#include "client/render/shadows/LightingAmbient.h"
#include "client/render/shadows/RzShadowCaster.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/scenes/show/CharacterAction.h"
#include "client/scenes/show/CharacterLookatShowCamera.h"
#include "client/scenes/show/ShowClock.h"
#include "engine/base/Color.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Text.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/gui/widgets/Root.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Director.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Screen.h"

namespace GameFramework {

using Engine::Destroy;
using Engine::Handle;
using Engine::SceneObject;
using Engine::Transform;

using Hzn::Framework::Managers::ResourceLoader;

namespace {

constexpr float kLoadLockTime = 3;

/// The first child of that name that is not going at the end of this frame, as one that a request of this frame
/// replaced is.
Handle<SceneObject> StandingChild(const Transform& parent, std::string_view name) {
    for (const Handle<Transform>& child : parent.Children()) {
        if (child && child->Name() == name && !child->Owner().IsDestroyDue()) return &child->Owner();
    }
    return nullptr;
}

/// What the engine calls real-time shadows; the dynamic shadow brings them back for the device's quality.
void RealtimeShadowsOff() {
    Engine::Lighting::Current().shadows = Engine::ShadowQuality::Off;
}

}  // namespace

CharacterShow::CharacterShow() = default;

Handle<Transform> CharacterShow::Child(const Handle<SceneObject>& object, std::string_view path) {
    return object ? object->GetTransform().Find(path) : nullptr;
}

std::weak_ptr<CharacterShow> CharacterShow::Weak() {
    return std::static_pointer_cast<CharacterShow>(shared_from_this());
}

void CharacterShow::InitController() {
    m_sceneInit = false;
    m_curCharacterID = 0;
}

void CharacterShow::OnEnterScene() {
    m_hidden = false;
    m_leftScene = false;
    m_inVisit = true;
    HoldShadows();
    CameraController& cameras = CameraController::Instance();
    if (cameras.TouchCamera) cameras.TouchCamera->SetEnabled(false);
    if (!m_showRoot) {
        const int request = ResourceLoader::ReadSimpleResSync<SceneObject>(nullptr, kShowSetPath,
                                                                           {this, &CharacterShow::ShowSceneLoaded});
        if (request == 0) ShowSceneLoaded(nullptr, 0);
    }
    InitCharacterRotate();
    m_turn.SetEnabled(true);
}

bool CharacterShow::AdoptSet(const Handle<SceneObject>& instance, bool left, std::string_view path) {
    if (!instance) return false;
    if (left || m_showRoot) {
        instance->Destroy();
        return false;
    }
    ResourceLoader::AddLifeRef(instance, std::string(path));
    m_showRoot = instance;
    instance->GetTransform().SetParent(rootTrn, false);
    if (const Handle<Transform> camera = Child(instance, "ShowCamera")) {
        m_ShowCamer = camera->Owner().GetComponent<Engine::Camera>();
        m_CamerTransform = camera;
    }
    m_targetCharacter = Child(instance, "Target");
    return true;
}

void CharacterShow::ShowSceneLoaded(Handle<SceneObject> instance, int /*reqID*/) {
    if (!instance && !m_leftScene && !m_sceneInit) {
        // Nothing can be shown, and heroes asked for are only remembered; but the loading screen must not wait for
        // ever.
        Debug::LogError(std::string("The hero show opens without its set \"") + std::string(kShowSetPath) + "\"");
        return EnterOver();
    }
    // Even this read may answer after the scene was left; and one set is all a show stands on.
    if (!AdoptSet(instance, m_leftScene, kShowSetPath)) return;
    if (const Handle<Transform> camera = Child(instance, "ShowCamera")) {
        _avatarBloom = camera->Owner().GetOrAddComponent<AvatarBloom>();
    }
    FitShowCamera();
    m_RotateAround = Child(instance, "roundPoint");
    m_transBGRoot = Child(instance, "BG_Root");
    if (m_transBGRoot && m_transBGRoot->ChildCount() > 0) m_goCurrBG = &m_transBGRoot->Child(0)->Owner();
    if (const Handle<Transform> light = Child(instance, "light/Directional light"))
        m_LightingAmbient = light->Owner().GetComponent<LightingAmbient>();
    CameraController& cameras = CameraController::Instance();
    if (cameras.InputController) cameras.InputController->SetEnabled(true);
    TakeMainCameraTag();
    SetObjectsLightmap();
    if (m_sceneInit) return;
    m_sceneInit = true;
    if (haveLoadingBg) {
        haveLoadingBg = false;
        SetCharacterBGShow(m_loading_bgIndex, m_loading_ambientColor, m_loading_rotation);
    }
    if (std::exchange(m_heroAsked, false)) {
        // A framing that the scripts sent after asking for the hero is for that hero: the request came first.
        const ShowFraming framing = m_framing;
        AddCharacter(m_loadingCharacterID, false);
        if (framing.Configured() && !m_framing.Configured()) m_framing = framing;
    }
    EnterOver();
}

void CharacterShow::TakeMainCameraTag() {
    // The client's one main camera outlives every scene, where a show set brings a camera of its own. When that one is
    // tagged as the main camera, it is the scene's main camera while the show is up: the hero's own shadow fits what
    // it sees, and the scenery measures its detail levels from it. The shared camera keeps drawing and taking
    // touches; leaving gives it the tag back. A set that comes while the show is hidden takes it when shown.
    if (Hidden() || !m_ShowCamer || m_ShowCamer->Owner().Tag() != Engine::Camera::kMainTag) return;
    m_mainCamera.TakeMainCamera(MainCameraHold::Taken::Tag);
}

void CharacterShow::FitShowCamera() {
    if (m_ShowCamer) ResolutionSetMode::SetCameraViewPortRect(m_ShowCamer);
}

void CharacterShow::SetObjectsLightmap() {
    const Handle<Transform> builds = Child(m_showRoot, "Show_model/show_build01");
    if (!builds) return;
    for (const Handle<Transform>& child : builds->Children()) {
        if (child) SetObjectLightmap(*child);
    }
}

void CharacterShow::SetObjectLightmap(Transform& child) {
    const auto found = lightmapData.find(child.Owner().Name());
    if (found == lightmapData.end() || found->second.empty()) return;
    // The bake numbers the meshes alone: other renderers among them would shift every entry after theirs.
    const auto renderers = child.Owner().GetComponentsInChildren<Engine::MeshRenderer>();
    if (renderers.empty()) return;
    Data::ApplyLightmapEntries(found->second, renderers);
}

void CharacterShow::OnHideScene() {
    // The scene laid over the show draws with the client's own main camera and casts its own shadows; the show takes
    // them again when it is shown.
    m_hidden = true;
    m_mainCamera.GiveBack();
    m_heldShadows.Release(HeldShadows::Restore::Reach);
    SceneBase::OnHideScene();
}

void CharacterShow::OnShowScene() {
    m_hidden = false;
    HoldShadows();
    TakeMainCameraTag();
    CameraController& cameras = CameraController::Instance();
    if (cameras.TouchCamera) cameras.TouchCamera->SetEnabled(false);
    if (m_ShowCamer) {
        FitShowCamera();
        // The body as the scene finds it: the unlock's hero may be a body itself.
        if (m_showCharacter) InitPostEffectsDofForZeb(GetBodyTransform());
    }
    m_turn.SetEnabled(true);
    SceneBase::OnShowScene();
}

void CharacterShow::SetCharacterShow(int characterID, bool charactorChange) {
    m_onCharactorChange = charactorChange;
    if (m_sceneInit) {
        AddCharacter(characterID, false);
    } else {
        m_loadingCharacterID = characterID;
        // The set answers late while another read loads its bundle, and the scripts ask for their hero as the scene
        // enters: the hero is shown as soon as the set has come, as it would have been had the set come at once.
        m_heroAsked = m_inVisit;
        if (m_heroAsked) m_framing.Clear(false);
    }
}

void CharacterShow::AddCharacter(int characterID, bool isEnterScene) {
    ShowSetAgain();
    if (characterID != m_curCharacterID || isEnterScene) {
        if (Engine::Gui::Root::Exists()) SCREEN_WIDTH = Engine::Gui::Root::Instance().Width();
        const std::string path = PathConverterManager::Instance()->GetResourceFullPath(characterID);
        // An id without a path is a model that can't be read, never a reuse of the one shown.
        if (path != m_LastModlePath || path.empty()) return ReadModel(characterID, path);
        // The model still on its way serves this hero too, and its arrival tells the scripts: told now, they would
        // frame a hero who is not there yet.
        if (m_characterRequest.IsWaiting()) return;
        if (m_CharacterAction) m_CharacterAction->RestActionCfg();
    } else {
        if (!m_showCharacter) {
            // The model on its way answers for this request. Without one, the model could not be read, and a request
            // left unanswered would keep the scripts waiting: it is read again, and may be readable now.
            if (characterID != 0 && !m_characterRequest.IsWaiting()) ReadModel(characterID, m_LastModlePath);
            return;
        }
        if (m_CharacterAction) m_CharacterAction->RestActionCfg();
        if (!m_framing.Configured()) return onShowCharacterLoaded(m_showCharacter, 0);
    }
    TellCharacterLoaded();
    Util::RaiseLuaEvent("C_MOVE_COMPLETE", 1);
}

void CharacterShow::ShowSetAgain() {
    if (!m_showRoot) return;
    m_showRoot->SetActive(true);
    if (sfx_3d_commander_level_up) {
        sfx_3d_commander_level_up->GetTransform().SetParent(&m_showRoot->GetTransform(), true);
        sfx_3d_commander_level_up->SetActive(false);
    }
}

void CharacterShow::ReadModel(int characterID, const std::string& path) {
    ReleaseSkinSSSTaPostEffect();
    if (!Covered()) RealtimeShadowsOff();
    m_curCharacterID = characterID;
    m_LastModlePath = path;
    DropModel();
    RootTouchHelper::SetRootTouchable(std::string(kLoadLock), false, kLoadLockTime);
    // A read that fails answers with no id, and so would pass for the answer to a read asked for after it.
    const int ticket = m_characterRequest.Begin();
    const auto arrive = [this, ticket](Handle<SceneObject> gb, int reqID) {
        if (!m_characterRequest.Holds(ticket)) return Destroy(gb);
        onShowCharacterLoaded(gb, reqID);
    };
    const int request = ResourceLoader::ReadSimpleRes<SceneObject>(nullptr, path, {this, arrive});
    // A refused read never calls back; it counts as an arrival of nothing.
    if (request == 0) return onShowCharacterLoaded(nullptr, 0);
    m_characterRequest.Asked(request);
}

void CharacterShow::DropModel() {
    if (m_CharacterAction) {
        m_CharacterAction->Dispose();
        m_CharacterAction->Destroy();
        m_CharacterAction = nullptr;
    }
    if (m_targetCharacter) {
        for (const Handle<Transform>& child : m_targetCharacter->Children()) {
            if (child) child->Owner().Destroy();
        }
    }
    // Also the one that a set without its anchor left standing at the top of the scene.
    Destroy(m_showCharacter);
    m_showCharacter = nullptr;
    clearShowInfo(false);
}

void CharacterShow::onShowCharacterLoaded(Handle<SceneObject> gb, int reqID) {
    // A model read for an earlier request, which a newer one has replaced, is not the one wanted.
    if (!m_characterRequest.Answers(reqID)) return Destroy(gb);
    m_characterRequest.End();
    RootTouchHelper::SetRootTouchable(std::string(kLoadLock), true, 0);
    m_Animator = nullptr;
    if (m_curCharacterID == 0) return Destroy(gb);
    m_showCharacter = gb;
    if (gb) {
        ResourceLoader::AddLifeRef(gb, m_LastModlePath);
        gb->GetTransform().SetParent(m_targetCharacter, false);
        if (const Handle<Transform> look = Child(gb, "lookpoint")) m_LookPoint = look;
        if (const Handle<Transform> body = Child(gb, "body")) SetUpBody(body);
    }
    onTimeLineLoaded(nullptr, 0);
}

void CharacterShow::SetUpBody(Handle<Transform> body) {
    m_Footsteps = body->Find("Bip001/Bip001 Footsteps");
    if (m_Footsteps && sfx_3d_commander_level_up) {
        Transform& effect = sfx_3d_commander_level_up->GetTransform();
        effect.SetParent(m_Footsteps, true);
        sfx_3d_commander_level_up->SetActive(false);
        effect.SetLocalPosition(Engine::Vector3(0));
        effect.SetLocalEulerAngles({90, 0, 0});
    }
    // Hidden, the show leaves the light and the shadows to the scene above; showing it again sets them.
    if (!Covered()) InitPostEffectsDofForZeb(body);
    m_Animator = body->Owner().GetComponent<Engine::Animator>();
    m_CharacterAction = body->Owner().GetOrAddComponent<CharacterAction>();
    if (m_Animator) {
        m_Animator->Play("Walk");
        m_Animator->Update(0);
    }
    SetBodyPos(body);
    m_CharacterAction->InitCharacterSecne(Weak());
    m_CharacterAction->Init(m_Animator, pLookAtShow);
}

void CharacterShow::onTimeLineLoaded(Handle<SceneObject> timeLine, int /*reqID*/) {
    if (m_curCharacterID == 0) return Destroy(timeLine);
    m_timeLine = timeLine;
    m_playableDirector = timeLine ? timeLine->GetComponentInChildren<Engine::Director>(true) : nullptr;
    TellCharacterLoaded();
    if (m_LookPoint && m_framing.Configured()) {
        if (m_ShowCamer) m_ShowCamer->SetFieldOfView(m_framing.FieldView());
        MoveToScreen(m_framing.CenterState() == CENTER ? CENTER : LEFT);
        return;
    }
    Util::RaiseLuaEvent("C_MOVE_COMPLETE", 1);
}

void CharacterShow::TellCharacterLoaded() {
    Util::TellScripts("C_CHARACTER_LOAD_COMPLETE");
}

Handle<Transform> CharacterShow::GetBodyTransform() {
    return Child(m_showCharacter, "body");
}

Handle<Transform> CharacterShow::LightNode(std::string_view name) const {
    const Handle<Transform> light = Child(m_showRoot, "light");
    return light ? light->Find(name) : nullptr;
}

void CharacterShow::InitPostEffectsDofForZeb(Handle<Transform> body) {
    const Handle<Transform> key = LightNode("Directional light"), second = LightNode("Point light");
    ImageEffects::ConmmanderLightController::UpdateLightBuffer(key.Get(), second.Get());
    ReleaseSkinSSSTaPostEffect();
    RealtimeShadowsOff();
    InitSkinSSSTaPostEffect(body);
    RzShadowCaster::ChangeShadowQuality();
}

void CharacterShow::HoldShadows() {
    m_heldShadows.Hold({this, &CharacterShow::OnLevelChosen});
}

void CharacterShow::OnLevelChosen() {
    // Without a hero, what casts here (a display laid on the stage) sets its own.
    if (const Handle<Transform> body = m_showCharacter ? GetBodyTransform() : nullptr) InitPostEffectsDofForZeb(body);
}

void CharacterShow::InitSkinSSSTaPostEffect(Handle<Transform> body) {
    if (!body || !m_ShowCamer) return;
    for (const Handle<SkinSSSTaPostEffect>& skin : body->GetComponentsInChildren<SkinSSSTaPostEffect>(true))
        skin->CreateCommandBuffers(m_ShowCamer);
}

void CharacterShow::ReleaseSkinSSSTaPostEffect() {
    const Handle<Transform> body = GetBodyTransform();
    if (!body) return;
    for (const Handle<SkinSSSTaPostEffect>& skin : body->GetComponentsInChildren<SkinSSSTaPostEffect>(true))
        skin->ClearSubsurfaceBuffer();
}

void CharacterShow::ReleaseEffectsSSS() {
    ReleaseSkinSSSTaPostEffect();
    RealtimeShadowsOff();
}

void CharacterShow::SetCharacterBGShow(const std::string& bgIndex, const std::string& ambientColor,
                                       Engine::Vector3 rotation) {
    if (!m_sceneInit) {
        m_loading_bgIndex = bgIndex;
        m_loading_ambientColor = ambientColor;
        m_loading_rotation = rotation;
        haveLoadingBg = true;
        return;
    }
    ChangeBg(bgIndex);
    ChangeAmbientColor(ambientColor);
    ChangeLightRotation(rotation);
}

void CharacterShow::ChangeBg(const std::string& bgIndex) {
    if (!m_showRoot) return;
    const size_t slash = bgIndex.rfind('/');
    const std::string name = slash == std::string::npos ? bgIndex : bgIndex.substr(slash + 1);
    m_bgWanted = bgIndex;
    if (m_goCurrBG && m_goCurrBG->Name() == name) return;
    // A path that ends without a name finds no child (a lookup of nothing would answer the backgrounds' own node).
    if (m_transBGRoot && !name.empty()) {
        if (const Handle<SceneObject> existing = StandingChild(*m_transBGRoot, name)) {
            if (existing != m_goCurrBG) Destroy(m_goCurrBG);
            m_goCurrBG = existing;
            return;
        }
    }
    const auto arrive = [this, bgIndex](Handle<SceneObject> instance, int) {
        if (!instance) return;
        if (!m_transBGRoot || bgIndex != m_bgWanted) return instance->Destroy();
        Destroy(m_goCurrBG);
        ResourceLoader::AddLifeRef(instance, bgIndex);
        m_goCurrBG = instance;
        instance->GetTransform().SetParent(m_transBGRoot, true);
    };
    ResourceLoader::ReadSimpleResSync<SceneObject>(nullptr, bgIndex, {this, arrive});
}

void CharacterShow::ChangeAmbientColor(const std::string& ambientColor) {
    if (m_LightingAmbient) m_LightingAmbient->SetAmbientColor(ambientColor);
}

void CharacterShow::ChangeLightRotation(Engine::Vector3 rotation) {
    // The key light would shine from nowhere until the scripts turned it again.
    if (!Engine::Math::IsFinite(rotation)) {
        return Debug::LogWarning("SetCharacterBGShow: a light angle that is no number is refused; the light stays");
    }
    if (const Handle<Transform> light = LightNode("Directional light"))
        light->SetRotation(Engine::Math::FromEuler(rotation));
}

void CharacterShow::ChangeEffectActivity(bool activity) {
    if (m_curCharacterID != kEffectCharacter || !m_showCharacter) return;
    const Handle<Transform> effect = Child(m_showCharacter, "body/eff_commander28_01");
    if (effect && effect->Owner().ActiveSelf() != activity) effect->Owner().SetActive(activity);
}

void CharacterShow::PlayUpAction() {
    if (m_CharacterAction) m_CharacterAction->PlayUpAction();
    if (sfx_3d_commander_level_up) {
        sfx_3d_commander_level_up->SetActive(false);
        sfx_3d_commander_level_up->SetActive(true);
        return;
    }
    if (m_levelUpRequest != 0) return;
    // An effect that comes after the display was left belongs to no visit: shown in the next, it would play there
    // unasked.
    const auto arrive = [this, visit = m_visits](Handle<SceneObject> effect, int reqID) {
        if (visit != m_visits) return Destroy(effect);
        onLevelUpLoaded(effect, reqID);
    };
    m_levelUpRequest = ResourceLoader::ReadSimpleRes<SceneObject>(nullptr, kLevelUpPath, {this, arrive});
}

void CharacterShow::onLevelUpLoaded(Handle<SceneObject> effect, int /*reqID*/) {
    m_levelUpRequest = 0;
    if (!effect) return;
    ResourceLoader::AddLifeRef(effect, kLevelUpPath);
    // Only one effect is kept; one that arrives after another is already shown, or after leaving, goes.
    if (!m_showRoot || sfx_3d_commander_level_up) return effect->Destroy();
    sfx_3d_commander_level_up = effect;
    Transform& transform = effect->GetTransform();
    if (m_Footsteps) {
        transform.SetParent(m_Footsteps, false);
        transform.SetLocalPosition(Engine::Vector3(0));
        transform.SetLocalEulerAngles({90, 0, 0});
    } else {
        transform.SetParent(&m_showRoot->GetTransform(), false);
        transform.SetLocalPosition(Engine::Vector3(0));
        transform.SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
    }
}

void CharacterShow::EnableCamera(bool show) {
    if (!m_showRoot || !m_ShowCamer) return;
    m_ShowCamer->SetEnabled(show);
    if (sfx_3d_commander_level_up) sfx_3d_commander_level_up->SetActive(false);
    if (!show) return;
    if (const Handle<Transform> body = GetBodyTransform()) {
        if (const auto animator = body->Owner().GetComponent<Engine::Animator>()) {
            animator->Play("Idle");
            animator->Update(0);
        }
    }
    FitShowCamera();
}

void CharacterShow::OnCloseShowUI() {
    if (m_showRoot) m_showRoot->SetActive(false);
}

Engine::Vector2 CharacterShow::GetCharacterCenterPosition() const {
    if (!m_RotateAround || !m_ShowCamer || !Engine::Gui::Root::Exists()) return Engine::Vector2(0);
    const Engine::Vector3 screen = m_ShowCamer->WorldToScreenPoint(m_RotateAround->Position());
    const float down = static_cast<float>(Engine::Screen::Height()) - screen.y;
    return Engine::Gui::Root::Instance().GlobalToLocal({screen.x, down});
}

void CharacterShow::clearShowInfo(bool isLeave) {
    m_Footsteps = nullptr;
    m_Animator = nullptr;
    m_LookPoint = nullptr;
    if (m_playableDirector) m_playableDirector->Destroy();
    Destroy(m_timeLine);
    m_playableDirector = nullptr;
    m_timeLine = nullptr;
    m_playIng = false;
    m_EndTime = 0;
    // A move cut short never ends, and would hold the interface until a tap of the player's let it go.
    if (m_framing.IsMoving()) RootTouchHelper::SetRootTouchable(std::string(kMoveLock), true, 0);
    m_framing.Clear(isLeave);
}

void CharacterShow::OnLeaveScene() {
    m_leftScene = true;
    ++m_visits;
    m_levelUpRequest = 0;
    // A background still on its way, or asked for before the set came, was asked for by this visit only.
    m_bgWanted.clear();
    haveLoadingBg = false;
    m_heroAsked = false;
    m_inVisit = false;
    Destroy(sfx_3d_commander_level_up);
    sfx_3d_commander_level_up = nullptr;
    m_loadingCharacterID = m_curCharacterID;
    ReleaseShowSet();
    m_transBGRoot = nullptr;
    m_goCurrBG = nullptr;
    LeaveOver();
    SubscribeStageTouches(false);
}

void CharacterShow::ReleaseShowSet() {
    // Left from under another scene, the show leaves it the shadows that it casts, and the touch that it set.
    const bool covered = Covered();
    if (covered) {
        ReleaseSkinSSSTaPostEffect();
    } else {
        ReleaseEffectsSSS();
    }
    m_heldShadows.Release(HeldShadows::Restore::Reach);
    m_mainCamera.GiveBack();
    CameraController& cameras = CameraController::Instance();
    if (pLookAtShow) pLookAtShow->characterNeckTrans = nullptr;
    pLookAtShow = nullptr;
    if (m_CharacterAction) m_CharacterAction->Dispose();
    m_CharacterAction = nullptr;
    m_LastModlePath.clear();
    clearShowInfo(true);
    if (m_targetCharacter) m_targetCharacter->Owner().Destroy();
    // A model that had no anchor to stand under goes too.
    Destroy(m_showCharacter);
    Destroy(m_showRoot);
    if (!covered) cameras.SetTouchCameraEnabled(true);
    m_sceneInit = false;
    m_ShowCamer = nullptr;
    m_targetCharacter = nullptr;
    m_RotateAround = nullptr;
    m_CamerTransform = nullptr;
    lightmapData.clear();
    m_showRoot = nullptr;
    m_showCharacter = nullptr;
    m_curCharacterID = 0;
}

void CharacterShow::PlayTimeLine() {
    if (!m_timeLine || m_playIng || !m_playableDirector) return;
    m_EndTime = RealNow() + static_cast<float>(m_playableDirector->Duration());
    m_playIng = true;
    m_timeLine->SetActive(true);
    m_framing.StopAtCenter();
    m_playableDirector->SetTime(0);
    m_playableDirector->Play();
}

void CharacterShow::Update() {
    const float deltaTime = Engine::Time::Delta();
    onUpdateCheckPlay();
    onUpdateMoveIng(deltaTime);
    onUpdateAround(deltaTime);
    OnUpdateCharacterRotate();
    onUpdateRebound(deltaTime);
}

void CharacterShow::onUpdateCheckPlay() {
    if (!m_playIng || RealNow() < m_EndTime) return;
    if (m_ShowCamer) m_ShowCamer->SetFieldOfView(m_framing.FieldView());
    m_playIng = false;
    if (m_timeLine) m_timeLine->SetActive(false);
    MoveToScreen(LEFT);
}

}  // namespace GameFramework
