#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client/resources/manager/AssetRead.h"
#include "client/resources/manager/PendingRead.h"
#include "engine/base/Object.h"
#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace GameFramework {

/// A camp display assembled from three assets the scripts name: a root with its camera, an animated background and a
/// soldier model. It tells the scripts (MODEL_LOADED_FINISHED) when the display is ready. One instance lives for the
/// whole run; a stop flag makes loads still under way take the whole display down instead of attaching. A return to
/// login takes the display down too.
class CampShow : public Engine::Object {
public:
    static constexpr std::string_view kRootName = "CampShow";

    static const std::shared_ptr<CampShow>& Instance();

    /// Loads the root when there is none; with one, tells the scripts at once and changes nothing.
    void InitCampShow(const std::string& rootPath, const std::string& bgPath,
                      const std::optional<std::string>& targetPath);
    void SetCampShowLoadStop(bool stop) { m_stop = stop; }

    bool IsShow() const { return isShow; }
    Engine::Handle<Engine::SceneObject> Root() const { return rootGo; }
    Engine::Handle<Engine::SceneObject> Background() const { return m_bgGo; }
    Engine::Handle<Engine::SceneObject> Soldier() const { return targetGo; }

protected:
    void ShowSceneLoaded(Engine::Handle<Engine::SceneObject> root, int reqID);
    void BackgroundLoaded(Engine::Handle<Engine::SceneObject> background, int reqID);
    void SoldierLoaded(Engine::Handle<Engine::SceneObject> soldier, int reqID);
    void onDispose();
    static void Ready();
    /// The game that asked for the display has ended: it goes, and so does whatever of it is still on its way.
    void OnReturnLogin();

private:
    /// Whether the display's root stands and is not going at the end of this frame.
    bool Standing() const;
    /// Whether an arrival answers the read now wanted; one for a display already taken down does not.
    static bool Current(Hzn::Framework::Managers::PendingRead& pending, int reqID);
    /// Where an arrival goes: the root's part for it, or the root itself when it lacks that part.
    Engine::Handle<Engine::Transform> PartOrRoot(const Engine::Handle<Engine::Transform>& part) const;
    using Arrival = void (CampShow::*)(Engine::Handle<Engine::SceneObject>, int);
    /// Begins waiting on `pending`, and gives the callback of that read, which hands its answer to `arrived` while
    /// `pending` still waits for it, and destroys it after.
    Hzn::Framework::Managers::ReadCallback<Engine::SceneObject> ForThisRead(
        Hzn::Framework::Managers::PendingRead& pending, Arrival arrived);

protected:
    Engine::Handle<Engine::SceneObject> targetGo;
    bool isShow = false;
    Engine::Handle<Engine::SceneObject> rootGo;
    Engine::Handle<Engine::SceneObject> m_bgGo;
    Engine::Handle<Engine::Transform> m_bgParent;
    Engine::Handle<Engine::Transform> targetParent;
    std::string rootPath;
    std::string m_bgPath;
    std::optional<std::string> targetPath;
    bool m_stop = false;
    /// The root read under way; a second request meanwhile keeps to one root.
    Hzn::Framework::Managers::PendingRead m_rootRequest;
    /// The path of the root read under way.
    std::string m_rootReading;
    /// The background and soldier reads under way, and their paths: a request meanwhile may name others, but what
    /// comes keeps the bundle that it was read from.
    Hzn::Framework::Managers::PendingRead m_bgRequest;
    Hzn::Framework::Managers::PendingRead m_soldierRequest;
    std::string m_bgReading;
    std::string m_soldierReading;
};

}  // namespace GameFramework
