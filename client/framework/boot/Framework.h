#pragma once

#include <array>

#include "client/framework/boot/ManagerType.h"
#include "client/framework/boot/Singleton.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

/// The registry of the managers. It passes the two moments that concern them all, entering the game and returning to
/// the login screen, from the event bus to each in turn. Main thread only.
class Framework final : public Singleton<Framework> {
public:
    /// Subscribes to the two moments and adds the game and UI managers.
    void PreStartUp();
    /// Adds the other eight.
    void StartUp();

    /// The manager in a slot, which is added to the host object if the slot is empty.
    template <class T>
    Engine::Handle<T> AddManager(ManagerType type) {
        if (!GetManagerObject(type)) AddManager(type, AppGameManager()->AddComponent<T>());
        return GetManager<T>(type);
    }

    /// Does nothing when the slot is taken.
    void AddManager(ManagerType type, Engine::Handle<Engine::Component> manager);
    /// Destroys the manager in a slot.
    void RemoveManager(ManagerType type);

    Engine::Handle<Engine::Component> GetManagerObject(ManagerType type) const;

    /// Empty for an empty slot. Throws `std::bad_cast` when the slot holds another class.
    template <class T>
    Engine::Handle<T> GetManager(ManagerType type) const {
        const Engine::Handle<Engine::Component> manager = GetManagerObject(type);
        return manager ? Engine::Handle<T>(&dynamic_cast<T&>(*manager)) : Engine::Handle<T>();
    }

    /// The object "GameManager", of which every manager is a component. It is made when the scene lacks it.
    Engine::Handle<Engine::SceneObject> AppGameManager();

    void RegisterEvent();
    void RemoveEvent();
    /// From the first slot to the last. What a manager throws stops the rest.
    void OnEnterGame();
    /// From the last slot to the first, so that the network goes down while Lua is still there.
    void OnReturnLogin();

private:
    Engine::Handle<Engine::Component>& Slot(ManagerType type) { return m_Managers.at(static_cast<size_t>(type)); }

    std::array<Engine::Handle<Engine::Component>, static_cast<size_t>(ManagerType::Max)> m_Managers;
    Engine::Handle<Engine::SceneObject> m_GameManager;
};

}  // namespace GameFramework
