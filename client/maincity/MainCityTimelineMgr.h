#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/framework/boot/Singleton.h"
#include "client/framework/events/Action.h"
#include "engine/base/Math.h"
#include "engine/scene/Handle.h"

namespace Engine {
class Director;
class LodGroup;
class SceneObject;
class Transform;
}  // namespace Engine

namespace GameFramework {

class SceneBase;

/// The one player of cut-scenes, for the city and the world map. It holds one timeline at a time, and keeps a clock of
/// its own that runs on when the director holds or stalls. Times are seconds.
class MainCityTimelineMgr : public Singleton<MainCityTimelineMgr> {
public:
    /// Ignored while a timeline is held, or one is read for a scene that lies hidden. A track named "rebind_X" is bound
    /// to the scene's object X, and one named "lod_X" holds X at its second level of detail. `failed` runs in place of
    /// `complete` when there is no such asset, or when another load, on its way at the same time, arrived first.
    void LoadTimeLine(const std::string& path, Action complete = {}, Action failed = {});
    /// `aheadComplete` runs `aheadEndTime` before the end. Ignored unless a timeline is held and none is playing, or
    /// one is still being read: the first play asked for then follows once it has come, unless the load's own
    /// completion asks for one, which goes first. Asked for while the scene that holds the timeline lies hidden, it
    /// starts when that scene shows.
    void PlayTimeLine(Action complete, bool isCtrlCamera, bool isCanSkip, double aheadEndTime = 0,
                      Action aheadComplete = {});
    bool IsPlayIng() const { return m_playIng; }
    /// A play asked for that waits for its timeline to come, or for its scene to show.
    bool IsPlayWaiting() const { return m_askedPlay.has_value(); }
    /// A play belongs to the scene that shows it. Laid under another scene, that scene holds its play where it stands,
    /// takes the camera's blending off the main camera, which the scene above moves, and lets go of the touch lock of
    /// a play that may not be skipped; shown again, it plays the rest, with the camera and the touches taken again and
    /// locked for the time left. A timeline loaded and not played yet is held as it is, and so is one still being
    /// read, with the play asked for meanwhile, which starts when the scene shows. Nothing holds a play twice, and only
    /// the scene that held it lets it go.
    void Hold(const SceneBase& scene, bool hold);
    /// A play held by another scene than this one, which this one's leaving leaves alone.
    bool IsHeldByAnother(const SceneBase& scene) const { return m_heldBy && m_heldBy != &scene; }
    bool IsLoaded() const { return static_cast<bool>(m_timeLine); }
    struct CameraPose {
        Engine::Vector3 position{0};
        Engine::Vector3 angles{0};
    };
    /// Where the camera stood when the play under way took it; none without a play that has the camera.
    std::optional<CameraPose> CameraTakenFrom() const;
    /// The scene that is showing calls it every frame; a second call in a frame does nothing.
    void Update();
    void SkipTimeline();
    void PauseTimeLine(bool pause);
    /// An `end` of 0 or less keeps the timeline's own.
    void SetLoopTime(double start, double end, Action onLoop);
    /// Jumps back to the loop's start.
    void PlayTimeLineByTime();
    /// Gives the camera, the touches and the HUD back, and calls the completions.
    void EndTimeLine(bool destroyBlend);
    /// Drops the timeline without any of that, but for the levels of detail that it held.
    void Reset();
    /// For a scene that is left: a play under way ends as `EndTimeLine` ends it, but calls nothing back, since what it
    /// took (the HUD layer, the touches, the camera's blending) would otherwise stay taken in the scenes that follow.
    /// A play with the camera puts it back where it took it, as the completion that it does not call would have put it
    /// where the scripts want it. Then `Reset`.
    void Abandon();
    /// Calls `action` with the index of each of the ascending times as the clock reaches it, one a frame at most, until
    /// the play ends or is reset.
    void DoActionByTime(std::vector<int> seconds, Engine::Delegate<void(int)> action);

    void SetTrackBinding(const std::string& trackName, Engine::Handle<Engine::SceneObject> object);
    Engine::Handle<Engine::Transform> GetTimeLineObject(const std::string& name) const;
    void SetTimelinePosition(const Engine::Vector3& position);
    /// A zero vector leaves that part as it is.
    static void ResetMainCamera(const Engine::Vector3& rotation, const Engine::Vector3& position);
    void SetCanvasTxt(const std::string& name, const std::optional<std::string>& text, int fontLanguageId);

private:
    void BindTracks();
    /// The play asked for while the timeline was being read, if any.
    void PlayAsked();
    void TakeCamera(bool isCanSkip);
    /// For the rest of the play, and a second more.
    void LockTouch();
    void ReturnCamera();
    void CompleteAhead();
    /// The times of one play, set after its load: they would fire in the next play, which may be another scene's.
    void ForgetTimedActions();
    /// Gives the levels of detail that the tracks hold back to automatic selection.
    void ReleaseLevelsOfDetail();
    void OnReturnLogin() { m_playIng = false; }

    Engine::Handle<Engine::SceneObject> m_timeLine;
    Engine::Handle<Engine::Director> m_playableDirector;
    std::vector<Engine::Handle<Engine::LodGroup>> m_LODGroups;
    bool m_isTimelineCtrlCamera = false;
    /// The play, with the camera, may not be skipped, and locks the UI.
    bool m_locksTouch = false;
    /// 0 until the director has started.
    double m_playableTime = 0;
    bool m_playIng = false;
    /// From the start of a play to its end, paused or not.
    bool m_hasPlay = false;
    float m_CameraFov = 0;
    float m_farClipPlane = 0;
    float m_nearClipPlane = 0;
    /// Where the camera stood when the play took it, for a play cut short, which calls no completion to put it back.
    CameraPose m_cameraTakenFrom;
    Action m_completeCallback;
    /// Negative once it has passed.
    double m_aheadEndTime = -1;
    Action m_aheadCompleteCallback;
    /// 0 or less for no loop.
    double m_LoopTime = 0;
    double m_LoopEndTime = 0;
    Action m_LoopCallback;
    std::vector<int> m_actionTimeArr;
    Engine::Delegate<void(int)> m_actionTimeCallback;
    int m_actionTimeIndex = 0;
    /// The frame last stepped.
    int m_steppedFrame = -1;
    /// The scene that lies hidden in the middle of the play; only an address, never followed.
    const SceneBase* m_heldBy = nullptr;
    /// Ends with `Reset`, so that a timeline which arrives afterwards is dropped.
    Engine::Lifetime m_loads;
    /// Reads asked for and not yet come. A read counts as done when it returns, but one whose bundle another read is
    /// loading answers late: a play asked for meanwhile waits for it here, and follows once it comes.
    int m_reading = 0;
    struct AskedPlay {
        Action complete;
        bool isCtrlCamera;
        bool isCanSkip;
        double aheadEndTime;
        Action aheadComplete;
    };
    std::optional<AskedPlay> m_askedPlay;
};

}  // namespace GameFramework
