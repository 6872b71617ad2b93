#include "client/scenes/barrier/CombatBarrier.h"

#include "client/camera/CameraController.h"
#include "client/camera/TouchInputController.h"
#include "client/framework/boot/GameManager.h"
#include "client/framework/tools/Util.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/base/Text.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Texture.h"
#include "engine/gui/display/Stage.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using Engine::Handle;
using Engine::SceneObject;
using Hzn::Framework::Managers::ResourceLoader;

namespace {

/// Stage points are named by their number; another name gives no ID.
int IdOf(const std::string& name) {
    return Engine::Text::ParseExact<int>(name).value_or(0);
}

void RunSteps(Engine::Routine routine) {
    const Handle<GameManager> game = GameManager::Instance();
    if (!game) throw std::logic_error("the stage-select scene needs the game manager to run its steps");
    game->RunCoroutine(std::move(routine));
}

}  // namespace

void CombatBarrier::InitController() {
    m_mainCamera = nullptr;
    m_sceneInit = false;
}

void CombatBarrier::SetLayoutName(std::string name) {
    m_layoutName = name;
    loadingPath = std::move(name);
}

void CombatBarrier::OnEnterScene() {
    CameraController::Instance().SetTouchCameraEnabled(false);
    // A second entry finds its layout by the name first given, not by the rewritten path.
    if (!m_layoutName.empty()) loadingPath = m_layoutName;
    RunSteps(LoadSteps(std::static_pointer_cast<CombatBarrier>(shared_from_this()), m_visit));
}

Engine::Routine CombatBarrier::LoadSteps(std::weak_ptr<CombatBarrier> scene, int visit) {
    const auto current = [&scene, visit] {
        const auto self = scene.lock();
        return self && self->m_visit == visit ? self : nullptr;
    };
    if (const auto self = current()) self->LoadLightmap();
    co_await Engine::NextFrame();
    if (const auto self = current()) self->LoadLayout();
    co_await Engine::NextFrame();
    if (const auto self = current()) self->FinishLoading();
}

void CombatBarrier::LoadLightmap() {
    // Lit without a record: an old scene that hides after this one entered leaves the lightmap be.
    TakeLighting();
    if (!m_barrierLightmap || m_barrierLightmap->empty() || !m_barrierLightmap->front()) {
        m_barrierLightmap = std::make_shared<std::vector<std::shared_ptr<Engine::Texture>>>(1);
        const auto arrive = [this, lightmaps = m_barrierLightmap](std::shared_ptr<Engine::Texture> texture, int reqID) {
            // Late, it would light whichever scene is shown by then.
            if (!texture || !m_lightmapRequest.Answers(reqID)) return;
            m_lightmapRequest.End();
            lightmaps->at(0) = std::move(texture);
            if (LightingIsOwn()) Engine::Lighting::Current().lightmaps = *lightmaps;
        };
        m_lightmapRequest.Begin();
        m_lightmapRequest.Asked(ResourceLoader::ReadSimpleResSync<Engine::Texture>(
            m_barrierLightmap, std::string(kLightmapPrefix) + loadingPath, {this, arrive}));
    }
    Engine::Lighting::Current().lightmaps = *m_barrierLightmap;
}

void CombatBarrier::LoadLayout() {
    if (m_barrierRoot) return;
    loadingPath = std::string(kLayoutFolder) + loadingPath;
    const std::string path = loadingPath;
    // Kept, it would stand in for the layout of the next entry, whatever that names; and a failure answers with no
    // id, so only the ticket tells the failure of an earlier entry's read from this one's answer.
    const auto arrive = [this, path, ticket = m_layoutRequest.Begin()](Handle<SceneObject> layout, int reqID) {
        if (!m_layoutRequest.Holds(ticket) || !m_layoutRequest.Answers(reqID)) return Engine::Destroy(layout);
        m_layoutRequest.End();
        LayoutLoaded(layout, path);
    };
    m_layoutRequest.Asked(ResourceLoader::ReadSimpleResSync<SceneObject>(nullptr, path, {this, arrive}));
}

void CombatBarrier::LayoutLoaded(Handle<SceneObject> layout, const std::string& path) {
    if (!layout) return;
    m_barrierRoot = layout;
    layout->GetTransform().SetParent(rootTrn, false);
    ResourceLoader::AddLifeRef(layout, path);
    // The read answers late while another read is loading its bundle, after the steps have finished without it.
    if (m_sceneInit) TakeLayout();
}

void CombatBarrier::TakeLayout() {
    m_mainCamera = m_barrierRoot ? m_barrierRoot->GetComponentInChildren<Engine::Camera>() : nullptr;
    m_barrierPoint.clear();
    if (!m_barrierRoot) return;
    for (const Handle<Engine::Transform>& child : m_barrierRoot->GetTransform().Children()) {
        m_barrierPoint.push_back({nullptr, &child->Owner(), 0, IdOf(child->Owner().Name())});
    }
}

void CombatBarrier::FinishLoading() {
    TakeLayout();
    // Taps count from here: the layout and its points are all in place, or are taken when the layout comes.
    m_sceneInit = true;
    SubscribeTaps(true);
    EnterOver();
}

void CombatBarrier::SubscribeTaps(bool subscribe) {
    const Handle<Pannix::TouchInputController> input = CameraController::Instance().InputController;
    if (!input) return;
    input->OnInputClick.Remove(this, &CombatBarrier::OnBarrierTap);
    if (subscribe) input->OnInputClick.Add(this, &CombatBarrier::OnBarrierTap);
}

void CombatBarrier::OnBarrierTap(Engine::Vector3 screenPosition, bool /*isDoubleClick*/, bool /*isLongTap*/) {
    if (!m_sceneInit || !m_mainCamera) return;
    if (Engine::Gui::Stage::Exists() && Engine::Gui::Stage::Instance().IsTouchOnUI()) return;
    const auto hit = Engine::Physics::Raycast(m_mainCamera->ScreenPointToRay({screenPosition.x, screenPosition.y}));
    if (hit && hit->collider) BarrierPointClick(&hit->collider->Owner());
}

void CombatBarrier::BarrierPointClick(Handle<SceneObject> object) {
    for (BarrierData& point : m_barrierPoint) {
        if (point.m_barrierPoint != object) continue;
        if (point.m_barrieState == 0) point.m_barrieID = 0;
        return;
    }
}

void CombatBarrier::OnLeaveScene() {
    ++m_visit;
    CameraController::Instance().SetTouchCameraEnabled(true);
    RunSteps(UnloadSteps(std::static_pointer_cast<CombatBarrier>(shared_from_this())));
}

Engine::Routine CombatBarrier::UnloadSteps(std::weak_ptr<CombatBarrier> scene) {
    if (const auto self = scene.lock()) self->ClearLayout();
    co_await Engine::NextFrame();
    if (const auto self = scene.lock()) self->FinishUnloading();
}

void CombatBarrier::ClearLayout() {
    m_lightmapRequest.End();
    m_layoutRequest.End();
    // A scene that entered before this one left has lit itself.
    if (LightingIsOwn()) Engine::Lighting::Current().lightmaps.clear();
    // The array holds the lightmap's bundle; the next entry makes and reads another.
    m_barrierLightmap.reset();
    m_barrierPoint.clear();
    if (m_barrierRoot) m_barrierRoot->Destroy();
    m_barrierRoot = nullptr;
}

void CombatBarrier::FinishUnloading() {
    m_sceneInit = false;
    SubscribeTaps(false);
    Util::ClearMemory();
    LeaveOver();
}

}  // namespace GameFramework
