/*
 * Fills the table of managers and relays two bus events to them. PreStartUp subscribes and then
 * adds the first managers; StartUp adds the rest, all as components of one host object. Later the
 * bus calls OnEnterGame and OnReturnLogin, which walk the same table in opposite directions.
 */
#include "client/framework/boot/Framework.h"

#include "client/framework/boot/GameManager.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/lua/LuaManager.h"
#include "client/framework/lua/TimerManager.h"
#include "client/framework/scenes/SceneManager.h"
#include "client/network/NetworkManager.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/sprites/flipbook/SpriteAnimationManager.h"
#include "client/ui/shell/UIManager.h"
#include "engine/scene/Scene.h"

namespace GameFramework {
namespace {

constexpr const char* kHostName = "GameManager";

}  // namespace

void Framework::PreStartUp() {
    RegisterEvent();
    AddManager<GameManager>(ManagerType::Game);
    AddManager<UIManager>(ManagerType::UI);
}

// The order here is the order of construction. The walks below go by the numeric value of
// ManagerType instead, so moving a line here doesn't change when a manager hears of an event.
void Framework::StartUp() {
    AddManager<LuaManager>(ManagerType::Lua);
    AddManager<TimerManager>(ManagerType::Timer);
    AddManager<NetworkManager>(ManagerType::Network);
    AddManager<Hzn::Framework::Managers::ResourceMgr>(ManagerType::ResourceMgr);
    AddManager<PathConverterManager>(ManagerType::Resource);
    AddManager<DataManager>(ManagerType::Data);
    AddManager<SceneManager>(ManagerType::Scene);
    AddManager<SpriteAnimationManager>(ManagerType::SpriteAnim);
}

void Framework::AddManager(ManagerType type, Engine::Handle<Engine::Component> manager) {
    // A manager that comes second is not stored, and it isn't destroyed either: it stays with
    // whoever passed it.
    if (!Slot(type)) Slot(type) = manager;
}

void Framework::RemoveManager(ManagerType type) {
    // The slot is emptied before Destroy runs, so a lookup made meanwhile finds no manager there.
    // An empty slot is left as it is.
    if (const auto manager = std::exchange(Slot(type), {})) manager->Destroy();
}

Engine::Handle<Engine::Component> Framework::GetManagerObject(ManagerType type) const {
    return m_Managers.at(static_cast<size_t>(type));
}

Engine::Handle<Engine::SceneObject> Framework::AppGameManager() {
    // An existing object of that name is adopted before a new one is made, and the handle is kept
    // for later calls.
    if (!m_GameManager) m_GameManager = Engine::Scene::Find(kHostName);
    if (!m_GameManager) m_GameManager = Engine::SceneObject::Create(kHostName);
    return m_GameManager;
}

void Framework::RegisterEvent() {
    EventDispatch::Instance().AddEvent(EventConst::RETURN_LOGIN, this, &Framework::OnReturnLogin);
    EventDispatch::Instance().AddEvent(EventConst::LOGIN_LATER_UPDATE_FINISH, this, &Framework::OnEnterGame);
}

// Has to name the same event, object and method triples as RegisterEvent.
void Framework::RemoveEvent() {
    EventDispatch::Instance().RemoveEvent(EventConst::RETURN_LOGIN, this, &Framework::OnReturnLogin);
    EventDispatch::Instance().RemoveEvent(EventConst::LOGIN_LATER_UPDATE_FINISH, this, &Framework::OnEnterGame);
}

void Framework::OnEnterGame() {
    for (const auto& slot : m_Managers) {
        // The cast gives null for an empty slot and for a component that is no Manager, so both
        // are passed over.
        if (auto* manager = dynamic_cast<Manager*>(slot.Get())) manager->OnEnterGame();
    }
}

void Framework::OnReturnLogin() {
    for (auto slot = m_Managers.rbegin(); slot != m_Managers.rend(); ++slot) {
        if (auto* manager = dynamic_cast<Manager*>(slot->Get())) manager->OnReturnLogin();
    }
}

}  // namespace GameFramework
