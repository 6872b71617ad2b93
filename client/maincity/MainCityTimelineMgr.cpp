#include "client/maincity/MainCityTimelineMgr.h"

#include <algorithm>

#include "client/camera/CameraController.h"
#include "client/camera/RootTouchHelper.h"
#include "client/camera/TouchCameraRig.h"
#include "client/data/language/LanguageFontManager.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/scriptapi/LuaHelperCamera.h"
#include "client/maincity/CityReads.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/ui/shell/UIManager.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/LodGroup.h"
#include "engine/gui/controls/Controls.h"
#include "engine/motion/CameraBrain.h"
#include "engine/motion/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace GameFramework {
namespace {

constexpr const char* kTouchLock = "MainCityTimeLine";
constexpr float kTouchLockMargin = 1;
constexpr double kSkipMargin = 0.01;

Handle<Camera> MainCamera() {
    return CameraController::Instance().mainCamera();
}

/// Whether an object below a timeline's own shows once the timeline is shown: the template leaves it and each object
/// above it active.
bool ShowsWith(const SceneObject& object, const SceneObject& timeline) {
    for (Handle<Transform> node = &object.GetTransform(); node && &node->Owner() != &timeline; node = node->Parent()) {
        if (!node->Owner().ActiveSelf()) return false;
    }
    return true;
}

/// The first director that is switched on and shows with the timeline. Any other stays at its start, and the play,
/// whose clock waits for it to move, would never end.
Handle<Director> DirectorThatPlays(const SceneObject& timeline) {
    for (const Handle<Director>& director : timeline.GetComponentsInChildren<Director>(true)) {
        if (director->Enabled() && ShowsWith(director->Owner(), timeline)) return director;
    }
    return nullptr;
}

}  // namespace

void MainCityTimelineMgr::LoadTimeLine(const std::string& path, Action complete, Action failed) {
    // One on its way for a scene that lies hidden is held too.
    if (m_timeLine || m_playIng || m_heldBy) return;
    m_LODGroups.clear();
    ++m_reading;
    const auto arrive = [this, path, complete, failed](Handle<SceneObject> timeline) {
        --m_reading;
        const Handle<Director> director = timeline ? DirectorThatPlays(*timeline) : nullptr;
        if (!director || m_timeLine) {
            // A play that waits goes on waiting for a read still to come, if there is one.
            if (m_reading == 0) m_askedPlay.reset();
            // Nothing is left to hold for the scene that hid while it was read.
            if (m_reading == 0 && !m_timeLine) m_heldBy = nullptr;
            if (!timeline) return failed();
            // Another load that was on its way came first: this one is refused as a load while a timeline is held
            // is, but whoever waits on its failure hears of it.
            if (m_timeLine) {
                Destroy(timeline);
                return failed();
            }
            // Without a director that plays it could never end, and held, it would stop every later load: it is
            // refused as a missing template is.
            const bool hasOne = static_cast<bool>(timeline->GetComponentInChildren<Director>(true));
            Debug::LogError("The timeline \"" + path + "\" has no director" +
                            (hasOne ? " that is switched on where it shows" : "") + ", and cannot play");
            Destroy(timeline);
            return failed();
        }
        m_timeLine = timeline;
        Hzn::Framework::Managers::ResourceLoader::AddLifeRef(timeline, path);
        timeline->SetActive(false);
        m_playableDirector = director;
        BindTracks();
        if (!m_askedPlay) return complete();
        // Come while its scene lies hidden, the play waiting for it waits on until the scene shows. A play that the
        // completion asks for goes first, as it does with the scene shown, where the completion plays at once.
        if (m_heldBy) {
            std::optional<AskedPlay> earlier = std::exchange(m_askedPlay, std::nullopt);
            Log::Guard(complete);
            if (!m_askedPlay) m_askedPlay = std::move(earlier);
            return;
        }
        // A late answer, with a play waiting for it: a load callback that fails is reported, and the play still
        // follows.
        Log::Guard(complete);
        PlayAsked();
    };
    CityReads::Read(nullptr, path, CityReads::Timing::Sync, {&m_loads, arrive});
}

void MainCityTimelineMgr::PlayAsked() {
    const std::optional<AskedPlay> asked = std::exchange(m_askedPlay, std::nullopt);
    if (asked) {
        PlayTimeLine(asked->complete, asked->isCtrlCamera, asked->isCanSkip, asked->aheadEndTime, asked->aheadComplete);
    }
}

void MainCityTimelineMgr::BindTracks() {
    for (const std::shared_ptr<TimelineTrack>& track : m_playableDirector->Outputs()) {
        const std::string& name = track->streamName;
        const bool rebinds = name.find("rebind_") != std::string::npos;
        if (!rebinds && name.find("lod_") == std::string::npos) continue;
        const std::string target = name.substr(name.find('_') + 1);
        // A target that is missing leaves the track unbound, so that it drives nothing.
        const Handle<SceneObject> object = target.empty() ? nullptr : Scene::Find(target);
        if (!object) continue;
        if (rebinds) {
            m_playableDirector->SetBinding(track, object);
        } else if (const Handle<LodGroup> group = object->GetComponentInChildren<LodGroup>()) {
            group->ForceLevel(1);
            m_LODGroups.push_back(group);
        }
    }
}

void MainCityTimelineMgr::PlayTimeLine(Action complete, bool isCtrlCamera, bool isCanSkip, double aheadEndTime,
                                       Action aheadComplete) {
    // Asked for while the timeline is still being read, or while its scene lies hidden (as the load's own callback
    // asks when a late read comes under a scene laid over it), the play waits: it follows the read, or the scene's
    // showing. The first one asked for is kept.
    const bool waits = (!m_timeLine && m_reading > 0) || (m_heldBy && m_timeLine && !m_hasPlay);
    if (waits) {
        if (!m_askedPlay) {
            m_askedPlay =
                AskedPlay{std::move(complete), isCtrlCamera, isCanSkip, aheadEndTime, std::move(aheadComplete)};
        }
        return;
    }
    if (!m_timeLine || !m_playableDirector || m_playIng) return;
    // A play that `Reset` cut short is still subscribed.
    EventDispatch::Instance().RemoveEvent(EventConst::RETURN_LOGIN, this, &MainCityTimelineMgr::OnReturnLogin);
    EventDispatch::Instance().AddEvent(EventConst::RETURN_LOGIN, this, &MainCityTimelineMgr::OnReturnLogin);
    m_playIng = m_hasPlay = true;
    m_completeCallback = std::move(complete);
    m_aheadEndTime = aheadEndTime;
    m_aheadCompleteCallback = std::move(aheadComplete);
    m_isTimelineCtrlCamera = isCtrlCamera && MainCamera();
    if (MainCamera()) MainCamera()->Owner().GetOrAddComponent<CameraBrain>()->SetEnabled(true);
    m_LoopEndTime = m_playableDirector->Duration();
    if (m_isTimelineCtrlCamera) TakeCamera(isCanSkip);

    m_timeLine->SetActive(true);
    UIManager::ShowHUDLayer(false);
    m_playableDirector->Evaluate();
    m_playableDirector->Play();
}

void MainCityTimelineMgr::TakeCamera(bool isCanSkip) {
    m_cameraTakenFrom = {MainCamera()->GetTransform().Position(), MainCamera()->GetTransform().EulerAngles()};
    m_CameraFov = MainCamera()->FieldOfView();
    m_farClipPlane = MainCamera()->FarClip();
    m_nearClipPlane = MainCamera()->NearClip();
    CameraController::Instance().SetTouchCameraEnabled(false);
    CameraController::Instance().SetTouchEnabled(false);
    m_locksTouch = !isCanSkip;
    if (m_locksTouch) LockTouch();
}

std::optional<MainCityTimelineMgr::CameraPose> MainCityTimelineMgr::CameraTakenFrom() const {
    if (!m_hasPlay || !m_isTimelineCtrlCamera) return std::nullopt;
    return m_cameraTakenFrom;
}

void MainCityTimelineMgr::LockTouch() {
    const double left = std::max(m_LoopEndTime - m_playableTime, 0.0);
    RootTouchHelper::SetRootTouchable(kTouchLock, false, static_cast<float>(left) + kTouchLockMargin);
}

void MainCityTimelineMgr::ReturnCamera() {
    CameraController& cameras = CameraController::Instance();
    cameras.SetTouchCameraEnabled(true);
    cameras.SetTouchEnabled(true);
    MainCamera()->SetFieldOfView(m_CameraFov);
    MainCamera()->SetFarClip(m_farClipPlane);
    MainCamera()->SetNearClip(m_nearClipPlane);
    if (cameras.TouchCamera) cameras.TouchCamera->ResetPeakZoom();
    RootTouchHelper::SetRootTouchable(kTouchLock, true, 0);
}

void MainCityTimelineMgr::Update() {
    if (!m_playIng || !m_playableDirector || m_heldBy) return;
    // The city and the world map both step it when the one lies over the other.
    const int frame = Time::FrameCount();
    if (frame == m_steppedFrame) return;
    m_steppedFrame = frame;
    const double directed = m_playableDirector->GetTime();
    if (directed > 0 && directed != m_playableTime) {
        m_playableTime = directed;
    } else if (m_playableTime > 0) {
        m_playableTime += Time::Delta();
    }

    if (m_actionTimeIndex < std::ssize(m_actionTimeArr) && m_playableTime >= m_actionTimeArr[m_actionTimeIndex]) {
        // A copy: the action may end the play, which forgets it. One that fails costs the play no step.
        const Delegate<void(int)> action = m_actionTimeCallback;
        Log::Guard([&action, index = m_actionTimeIndex++] { action(index); });
    }
    // Each of these callbacks may end the play.
    if (m_playableDirector && m_playableTime >= m_LoopEndTime - m_aheadEndTime) CompleteAhead();
    if (!m_playableDirector || m_playableTime < m_LoopEndTime) return;
    if (m_LoopTime > 0) {
        PlayTimeLineByTime();
    } else {
        EndTimeLine(true);
    }
}

void MainCityTimelineMgr::Hold(const SceneBase& scene, bool hold) {
    if (hold ? m_heldBy || (!m_timeLine && m_reading == 0) : m_heldBy != &scene) return;
    // One loaded and not played yet is held too, and so is one still being read: it is the scene's, which plays it
    // when it shows.
    m_heldBy = hold ? &scene : nullptr;
    if (!hold && m_timeLine && m_askedPlay) return PlayAsked();
    if (!m_hasPlay || !m_playableDirector) return;
    // A play that the scripts paused stays paused.
    if (m_playIng) hold ? m_playableDirector->Pause() : m_playableDirector->Resume();
    const Handle<Camera> camera = MainCamera();
    const Handle<CameraBrain> brain = camera ? camera->GetComponent<CameraBrain>() : nullptr;
    if (brain) brain->SetEnabled(!hold);
    // The scene above has the touches, and its UI is not the play's to lock; shown again, the rest of the play takes
    // the touches back, which the scene's own camera set-up may have given the player, and locks the UI for the time
    // left.
    if (!m_isTimelineCtrlCamera) return;
    if (!hold) {
        CameraController::Instance().SetTouchCameraEnabled(false);
        CameraController::Instance().SetTouchEnabled(false);
    }
    if (!m_locksTouch) return;
    if (hold) {
        RootTouchHelper::SetRootTouchable(kTouchLock, true, 0);
    } else {
        LockTouch();
    }
}

void MainCityTimelineMgr::CompleteAhead() {
    // A time that is no number is none, as a negative one is.
    if (!(m_aheadEndTime >= 0)) return;
    m_aheadEndTime = -1;
    // The scripts' failure costs the play neither the end that comes in the same frame nor its completion.
    Log::Guard(m_aheadCompleteCallback);
}

void MainCityTimelineMgr::SkipTimeline() {
    if (m_playIng && m_playableDirector) m_playableDirector->SetTime(m_playableDirector->Duration() - kSkipMargin);
}

void MainCityTimelineMgr::PauseTimeLine(bool pause) {
    if (m_playableTime == 0 || !m_playableDirector) return;
    m_playIng = !pause;
    // Held, the director stands still whatever the scripts ask; letting go of the play resumes it, unless paused.
    if (m_heldBy) return;
    if (pause) {
        m_playableDirector->Pause();
    } else {
        m_playableDirector->Resume();
    }
}

void MainCityTimelineMgr::SetLoopTime(double start, double end, Action onLoop) {
    if (!m_playableDirector) return;
    m_LoopTime = start;
    if (end > 0) m_LoopEndTime = end;
    m_LoopCallback = std::move(onLoop);
}

void MainCityTimelineMgr::PlayTimeLineByTime() {
    if (!m_playableDirector || m_LoopTime <= 0) return;
    m_playableTime = m_playableDirector->initialTime = m_LoopTime;
    m_playableDirector->SetTime(m_LoopTime);
    PauseTimeLine(false);
    m_LoopCallback();
}

void MainCityTimelineMgr::EndTimeLine(bool destroyBlend) {
    ForgetTimedActions();
    m_playableDirector = nullptr;
    m_playableTime = 0;
    m_playIng = m_hasPlay = false;
    m_heldBy = nullptr;
    if (m_timeLine) m_timeLine->SetActive(false);
    Destroy(std::exchange(m_timeLine, {}));
    ReleaseLevelsOfDetail();
    // A play gives the camera back and calls back once. An end after it, such as the world map's reset of its timeline
    // makes, has neither left, and would otherwise put back a field of view saved long ago.
    const bool returnCamera = std::exchange(m_isTimelineCtrlCamera, false);
    if (const Handle<Camera> camera = MainCamera()) {
        if (returnCamera) ReturnCamera();
        const Handle<CameraBrain> brain = camera->GetComponent<CameraBrain>();
        if (brain) brain->SetEnabled(false);
        // At once, so that a play which the completion starts gets a new one.
        if (destroyBlend) DestroyNow(brain);
    }
    UIManager::ShowHUDLayer(true);
    EventDispatch::Instance().RemoveEvent(EventConst::RETURN_LOGIN, this, &MainCityTimelineMgr::OnReturnLogin);
    const Action complete = std::exchange(m_completeCallback, {});
    CompleteAhead();
    complete();
}

void MainCityTimelineMgr::Reset() {
    ForgetTimedActions();
    m_loads.End();
    m_reading = 0;
    m_askedPlay.reset();
    Destroy(std::exchange(m_timeLine, {}));
    // They are held only while the timeline is.
    ReleaseLevelsOfDetail();
    m_playableDirector = nullptr;
    m_playableTime = 0;
    m_playIng = false;
    m_heldBy = nullptr;
    m_LoopTime = 0;
}

void MainCityTimelineMgr::Abandon() {
    if (m_hasPlay) {
        m_completeCallback = {};
        m_aheadCompleteCallback = {};
        m_aheadEndTime = -1;
        const bool tookCamera = m_isTimelineCtrlCamera;
        EndTimeLine(true);
        // Left where the play had it, the camera's pose would be kept as the player's, and the scene seen again from
        // the middle of the cut-scene.
        if (const Handle<Camera> camera = MainCamera(); camera && tookCamera) {
            camera->GetTransform().SetPosition(m_cameraTakenFrom.position);
            camera->GetTransform().SetEulerAngles(m_cameraTakenFrom.angles);
        }
    }
    Reset();
}

void MainCityTimelineMgr::ReleaseLevelsOfDetail() {
    for (const Handle<LodGroup>& group : std::exchange(m_LODGroups, {})) {
        if (group) group->ForceLevel(-1);
    }
}

void MainCityTimelineMgr::DoActionByTime(std::vector<int> seconds, Delegate<void(int)> action) {
    m_actionTimeArr = std::move(seconds);
    m_actionTimeCallback = std::move(action);
    m_actionTimeIndex = 0;
}

void MainCityTimelineMgr::ForgetTimedActions() {
    m_actionTimeArr.clear();
    m_actionTimeCallback = {};
    m_actionTimeIndex = 0;
}

void MainCityTimelineMgr::SetTrackBinding(const std::string& trackName, Handle<SceneObject> object) {
    if (m_timeLine) m_playableDirector = m_timeLine->GetComponentInChildren<Director>(true);
    if (m_playableDirector) m_playableDirector->SetBinding(trackName, object);
}

Handle<Transform> MainCityTimelineMgr::GetTimeLineObject(const std::string& name) const {
    // A descendant: the empty path would answer the story's own object.
    return m_timeLine && !name.empty() ? m_timeLine->GetTransform().Find(name) : nullptr;
}

void MainCityTimelineMgr::SetTimelinePosition(const Vector3& position) {
    // The story's shots hang beneath its root: a place that is no number would take the camera nowhere with them.
    if (m_timeLine &&
        Tool::LuaHelper::AreCameraNumbers("OuterCityTimeLinePosition", {position.x, position.y, position.z}))
        m_timeLine->GetTransform().SetLocalPosition(position);
}

void MainCityTimelineMgr::ResetMainCamera(const Vector3& rotation, const Vector3& position) {
    // Taken, a pose that is no number would leave the camera nowhere for good.
    if (!MainCamera() || !Tool::LuaHelper::AreCameraNumbers("ResetMainCamera", {rotation.x, rotation.y, rotation.z,
                                                                                position.x, position.y, position.z}))
        return;
    if (rotation != Vector3(0)) MainCamera()->GetTransform().SetEulerAngles(rotation);
    if (position != Vector3(0)) MainCamera()->GetTransform().SetPosition(position);
}

void MainCityTimelineMgr::SetCanvasTxt(const std::string& name, const std::optional<std::string>& text,
                                       int fontLanguageId) {
    const Handle<Transform> label = text ? GetTimeLineObject("Canvas/" + name) : nullptr;
    const Handle<Gui::TextControl> control = label ? label->GetComponent<Gui::TextControl>() : nullptr;
    if (!control) return;
    std::string font =
        Data::LanguageFontManager::Instance()->GetReplaceFontName(static_cast<Data::LanguageId>(fontLanguageId));
    if (!font.empty()) control->SetFontName(std::move(font));
    control->SetText(*text);
}

}  // namespace GameFramework
