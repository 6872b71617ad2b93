#include "client/scenes/show/CampShow.h"

#include "client/framework/events/EventDispatch.h"
#include "client/framework/events/LuaCall.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/platform/quality/ResolutionSetMode.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/scenes/show/CharacterAction.h"
#include "engine/graphics/Camera.h"
#include "engine/motion/Animator.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using Engine::Handle;
using Engine::SceneObject;
using Hzn::Framework::Managers::PendingRead;
using Hzn::Framework::Managers::ResourceLoader;

const std::shared_ptr<CampShow>& CampShow::Instance() {
    static const std::shared_ptr<CampShow> instance = std::make_shared<CampShow>();
    return instance;
}

void CampShow::Ready() {
    Util::RaiseLuaEvent(LuaEventConst::MODEL_LOADED_FINISHED);
}

void CampShow::InitCampShow(const std::string& newRootPath, const std::string& bgPath,
                            const std::optional<std::string>& newTargetPath) {
    // A root that the scripts destroyed stands until the frame ends; its display is over all the same, and this
    // request is for a new one.
    if (rootGo && !Standing()) onDispose();
    rootPath = newRootPath;
    m_bgPath = bgPath;
    targetPath = newTargetPath;
    isShow = true;
    m_stop = false;
    // Each time, as the bus may have been made again since the first display.
    EventDispatch& bus = EventDispatch::Instance();
    bus.RemoveEvent(EventConst::RETURN_LOGIN, this, &CampShow::OnReturnLogin);
    bus.AddEvent(EventConst::RETURN_LOGIN, this, &CampShow::OnReturnLogin);
    if (Standing()) return Ready();
    // The scripts take a display down by destroying its root; what that one still waits for belongs to no display now.
    m_bgRequest.End();
    m_soldierRequest.End();
    // The root on its way serves a second request for the same root; another root takes its place.
    if (m_rootRequest.IsWaiting() && m_rootReading == rootPath) return;
    m_rootReading = rootPath;
    const int request = ResourceLoader::ReadSimpleRes<SceneObject>(
        nullptr, rootPath, ForThisRead(m_rootRequest, &CampShow::ShowSceneLoaded));
    if (request == 0) ShowSceneLoaded(nullptr, 0);
    m_rootRequest.Asked(request);
}

void CampShow::ShowSceneLoaded(Handle<SceneObject> root, int /*reqID*/) {
    m_rootRequest.End();
    if (!root) return;
    ResourceLoader::AddLifeRef(root, rootPath);
    rootGo = root;
    m_bgParent = root->GetTransform().Find("bg");
    targetParent = root->GetTransform().Find("Target");
    root->SetName(std::string(kRootName));
    const Handle<SceneManager> scenes = SceneManager::Instance();
    root->GetTransform().SetParent(scenes ? &scenes->m_sceneRoot->GetTransform() : nullptr, false);
    root->GetTransform().SetPosition(Engine::Vector3(0));
    if (m_stop) return onDispose();
    if (!m_bgGo) {
        m_bgReading = m_bgPath;
        const int request = ResourceLoader::ReadSimpleRes<SceneObject>(
            nullptr, m_bgPath, ForThisRead(m_bgRequest, &CampShow::BackgroundLoaded));
        if (request == 0) BackgroundLoaded(nullptr, 0);
        m_bgRequest.Asked(request);
    }
    if (!targetGo && targetPath && !targetPath->empty()) {
        m_soldierReading = *targetPath;
        const int request = ResourceLoader::ReadSimpleRes<SceneObject>(
            nullptr, *targetPath, ForThisRead(m_soldierRequest, &CampShow::SoldierLoaded));
        if (request == 0) SoldierLoaded(nullptr, 0);
        m_soldierRequest.Asked(request);
        return;
    }
    Ready();
}

Hzn::Framework::Managers::ReadCallback<SceneObject> CampShow::ForThisRead(PendingRead& pending, Arrival arrived) {
    // A read that fails answers with no id: without the ticket, the failure of a taken-down display's read would pass
    // for the answer to the one that the display built since asked for.
    return {this, [this, &pending, arrived, ticket = pending.Begin()](Handle<SceneObject> instance, int reqID) {
                if (!pending.Holds(ticket)) return Engine::Destroy(instance);
                (this->*arrived)(instance, reqID);
            }};
}

bool CampShow::Current(PendingRead& pending, int reqID) {
    // A refused read answers at once with 0.
    if (!pending.IsWaiting() || !pending.Answers(reqID)) return false;
    pending.End();
    return true;
}

void CampShow::BackgroundLoaded(Handle<SceneObject> background, int reqID) {
    // A late background of a display already taken down must not take down, or join, the one built since.
    if (!Current(m_bgRequest, reqID)) {
        if (background) background->Destroy();
        return;
    }
    if (!background) return;
    if (m_stop || !Standing()) {
        background->Destroy();
        // The scripts hear of the display's end from its soldier, whichever of the two came first.
        const PendingRead soldier = m_soldierRequest;
        onDispose();
        m_soldierRequest = soldier;
        return;
    }
    ResourceLoader::AddLifeRef(background, m_bgReading);
    background->GetTransform().SetParent(PartOrRoot(m_bgParent), false);
    m_bgGo = background;
    for (const Handle<Engine::Camera>& camera : rootGo->GetComponentsInChildren<Engine::Camera>()) {
        if (camera->Owner().Tag() == Engine::Camera::kMainTag) ResolutionSetMode::SetCameraViewPortRect(camera);
    }
}

void CampShow::SoldierLoaded(Handle<SceneObject> soldier, int reqID) {
    if (!Current(m_soldierRequest, reqID)) {
        if (soldier) soldier->Destroy();
        return;
    }
    if (soldier && (m_stop || !Standing())) {
        soldier->Destroy();
        onDispose();
        // The scripts wait for the display's end either way.
        return Ready();
    }
    if (soldier) {
        ResourceLoader::AddLifeRef(soldier, m_soldierReading);
        soldier->GetTransform().SetParent(PartOrRoot(targetParent), false);
        targetGo = soldier;
        if (const auto animator = soldier->GetComponentInChildren<Engine::Animator>()) {
            animator->Owner().GetOrAddComponent<CharacterAction>()->Init(animator, nullptr);
        }
    }
    Ready();
}

bool CampShow::Standing() const {
    return rootGo && !rootGo->IsDestroyDue();
}

Handle<Engine::Transform> CampShow::PartOrRoot(const Handle<Engine::Transform>& part) const {
    // Whatever the display shows is under its root, which the scripts destroy to take it down: at the top of the scene
    // it would outlive the display.
    if (part) return part;
    return rootGo ? &rootGo->GetTransform() : nullptr;
}

void CampShow::OnReturnLogin() {
    m_stop = true;
    onDispose();
    // The return to login abandons the reads under way, so a root still on its way never comes: the next game's camp
    // reads its own. One that answers all the same belongs to no display.
    m_rootRequest.End();
}

void CampShow::onDispose() {
    isShow = false;
    if (rootGo) rootGo->Destroy();
    rootGo = nullptr;
    m_bgGo = nullptr;
    m_bgParent = nullptr;
    targetParent = nullptr;
    targetGo = nullptr;
    m_bgPath.clear();
    targetPath.reset();
    m_bgRequest.End();
    m_soldierRequest.End();
}

}  // namespace GameFramework
