#include "client/scenes/show/CharacterUnlock.h"

#include "client/camera/CameraController.h"
#include "client/camera/TouchCameraRig.h"
#include "client/data/records/Formatter.h"
#include "client/data/records/SceneRecords.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/tools/Util.h"
#include "client/platform/quality/ResolutionSetMode.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/scenes/show/CharacterAction.h"
#include "client/scenes/show/CharacterLookatShowCamera.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Text.h"
#include "engine/graphics/Camera.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Director.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using Engine::Handle;
using Engine::SceneObject;
using Engine::Transform;
using Hzn::Framework::Managers::ResourceLoader;

namespace {

/// Shows the set's camera once the frame in which the hero was placed has been drawn.
Engine::Routine DelayEnableShowCamera(Handle<Engine::Camera> camera) {
    co_await Engine::EndOfFrame();
    if (camera) camera->Owner().SetActive(true);
}

}  // namespace

void CharacterUnlock::SetLoadIds(int characterID, int timeLineId) {
    m_loadingCharacterID = characterID;
    m_loadingTimeLineID = timeLineId;
}

void CharacterUnlock::SetLoadingDetailType(int /*detail*/) {
    sceneDetailLoadingType = -1;
}

void CharacterUnlock::InitController() {
    m_sceneInit = false;
    m_curCharacterID = 0;
}

std::string CharacterUnlock::ModelPathOf(const std::string& timeLinePath) {
    return Engine::Text::Replace(timeLinePath, "_shell", "_high_in");
}

void CharacterUnlock::ReadSettings() {
    // Even this read answers late while another loads its bundle: after leaving, the settings would light the scene
    // that followed, and after the set, they must still reach its objects.
    const auto arrive = [this, entry = m_entry](std::shared_ptr<Engine::TextAsset> file, int) {
        if (entry != m_entry) return;
        if (!file) return Debug::LogError(std::string("没有找到加载资源->") + std::string(kSettingsPath));
        try {
            const auto info = Data::Deserialize<Data::CharacterShowSceneInfo>(file->Data());
            if (info.lighting) SetLightingData(std::make_shared<const Data::scene_lighting>(*info.lighting));
            lightmapData = info.lightmapData;
        } catch (const Data::RecordError& error) {
            Debug::LogError(std::string("unreadable ") + std::string(kSettingsPath) + ": " + error.what());
        }
        if (m_showRoot) SetObjectsLightmap();
    };
    const int request = ResourceLoader::ReadSimpleResSync<Engine::TextAsset>(nullptr, kSettingsPath, {this, arrive});
    if (request == 0) arrive(nullptr, 0);
}

Hzn::Framework::Managers::ReadCallback<SceneObject> CharacterUnlock::ForThisEntry(Arrival arrived) {
    return {this, [this, arrived, entry = m_entry](Handle<SceneObject> instance, int reqID) {
                if (entry != m_entry) {
                    if (instance) instance->Destroy();
                    return;
                }
                (this->*arrived)(instance, reqID);
            }};
}

void CharacterUnlock::OnEnterScene() {
    m_hidden = false;
    m_left = false;
    ++m_entry;
    HoldShadows();
    ReadSettings();
    CameraController& cameras = CameraController::Instance();
    if (cameras.TouchCamera) cameras.TouchCamera->SetEnabled(false);
    if (!m_showRoot) {
        const int request = ResourceLoader::ReadSimpleRes<SceneObject>(
            nullptr, kSetPath, ForThisEntry(&CharacterUnlock::UnlockSceneLoaded));
        if (request == 0) UnlockSceneLoaded(nullptr, 0);
    }
    SetIsCharacterRotate(false);
}

void CharacterUnlock::OnHideScene() {
    // Switched off with the scene, the timeline stops; shown again, it goes on from where it was.
    m_hiddenTimeline.Hold(m_playableDirector);
    CharacterShow::OnHideScene();
}

void CharacterUnlock::OnShowScene() {
    CharacterShow::OnShowScene();
    SetIsCharacterRotate(false);
    // Hiding gave the scene above the main camera, which the hero's set takes the place of again.
    if (m_mainCameraOff) m_mainCamera.TakeMainCamera(MainCameraHold::Taken::Camera);
    m_hiddenTimeline.Resume(m_playableDirector);
}

void CharacterUnlock::EnterWithout(std::string_view what) {
    // After leaving, what arrives late or not at all no longer matters.
    if (m_left) return;
    Debug::LogError(std::string("The unlock scene opens without its hero, as it has no ") + std::string(what));
    if (m_sceneInit) return;
    m_sceneInit = true;
    EnterOver();
}

void CharacterUnlock::UnlockSceneLoaded(Handle<SceneObject> instance, int /*reqID*/) {
    if (!instance) return EnterWithout(std::string("set \"") + std::string(kSetPath) + "\"");
    // One set at a time; kept, a set of a left scene would stop the next entry from loading its timeline.
    if (!AdoptSet(instance, m_left, kSetPath)) return;
    SetObjectsLightmap();
    LoadTimeLine(m_loadingTimeLineID);
}

void CharacterUnlock::LoadTimeLine(int timeLineId) {
    mTimeLinePath = PathConverterManager::Instance()->GetResourceFullPath(timeLineId);
    const int request = ResourceLoader::ReadSimpleRes<SceneObject>(nullptr, mTimeLinePath,
                                                                   ForThisEntry(&CharacterUnlock::onTimeLineLoaded));
    if (request == 0) onTimeLineLoaded(nullptr, 0);
}

void CharacterUnlock::onTimeLineLoaded(Handle<SceneObject> timeLine, int /*reqID*/) {
    if (timeLine && (m_left || !m_showRoot)) return timeLine->Destroy();
    m_timeLine = timeLine;
    if (!timeLine) return EnterWithout("timeline \"" + mTimeLinePath + "\"");
    timeLine->GetTransform().SetParent(m_targetCharacter, false);
    ResourceLoader::AddLifeRef(timeLine, mTimeLinePath);
    const Handle<Transform> commander = Child(timeLine, "commander");
    if (!commander) return EnterWithout("\"commander\" in its timeline");
    m_playableDirector = commander->Owner().GetComponent<Engine::Director>();
    if (m_playableDirector) m_playableDirector->Pause();
    if (commander->Find("target")) return AddCharacter(m_loadingCharacterID, true);
    // The timeline carries its own hero.
    m_LastModlePath.clear();
    if (const Handle<Transform> body = commander->Find("body")) return onShowCharacterLoaded(&body->Owner(), 0);
    EnterWithout("\"commander/target\" nor \"commander/body\" in its timeline");
}

void CharacterUnlock::AddCharacter(int characterID, bool /*isEnterScene*/) {
    const std::string path = ModelPathOf(mTimeLinePath);
    m_curCharacterID = characterID;
    m_LastModlePath = path;
    // Read as the model, the timeline itself would stand, playing, inside its own "commander/target".
    if (path == mTimeLinePath) return EnterWithout("model: its timeline's path \"" + path + "\" has no \"_shell\"");
    const int request = ResourceLoader::ReadSimpleRes<SceneObject>(
        nullptr, path, ForThisEntry(&CharacterUnlock::onShowCharacterLoaded));
    if (request == 0) onShowCharacterLoaded(nullptr, 0);
}

Handle<Transform> CharacterUnlock::GetBodyTransform() {
    if (!m_showCharacter) return nullptr;
    const Handle<Transform> body = m_showCharacter->GetTransform().Find("body");
    return body ? body : &m_showCharacter->GetTransform();
}

void CharacterUnlock::SetBodyPos(Handle<Transform> body) {
    if (!body) return;
    body->SetLocalPosition({0, 0, body->LocalPosition().z});
    body->SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
}

void CharacterUnlock::onShowCharacterLoaded(Handle<SceneObject> gb, int /*reqID*/) {
    // A model that arrives after leaving, or for a timeline already gone, is not placed: placed, it would switch off
    // the main camera of the scene that followed.
    if (gb && (m_left || (!m_LastModlePath.empty() && (!m_timeLine || !m_showRoot)))) return gb->Destroy();
    m_showCharacter = gb;
    if (!gb) return EnterWithout("model \"" + m_LastModlePath + "\"");
    if (!m_LastModlePath.empty()) {
        ResourceLoader::AddLifeRef(gb, m_LastModlePath);
        gb->GetTransform().SetParent(Child(m_timeLine, "commander/target"), false);
    }
    if (const Handle<Transform> body = GetBodyTransform()) {
        m_Animator = body->Owner().GetComponent<Engine::Animator>();
        m_CharacterAction = body->Owner().GetOrAddComponent<CharacterAction>();
        InitPostEffectsDofForZeb(body);
        SetBodyPos(body);
        m_CharacterAction->Init(m_Animator, nullptr);
    }
    if (!m_sceneInit) {
        if (const Handle<GameManager> game = GameManager::Instance())
            game->RunCoroutine(DelayEnableShowCamera(m_ShowCamer));
        m_mainCamera.TakeMainCamera(MainCameraHold::Taken::Camera);
        m_mainCameraOff = true;
        m_sceneInit = true;
        EnterOver();
        FitShowCamera();
    }
    // Held paused by a handler's error, the timeline would never end the scene.
    TellCharacterLoaded();
    if (m_playableDirector) m_playableDirector->Resume();
}

void CharacterUnlock::OnLeaveScene() {
    m_loadingTimeLineID = 0;
    m_playableDirector = nullptr;
    m_mainCameraOff = false;
    m_hiddenTimeline.Forget();
    ReleaseShowSet();
    m_timeLine = nullptr;
    m_left = true;
    ++m_entry;
    Util::ClearMemory();
    LeaveOver();
}

}  // namespace GameFramework
