#pragma once

#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/ComponentType.h"
#include "engine/scene/Transform.h"

namespace Engine {

/// A named node of the scene's tree that carries components. Owned by the scene; hold it by `Handle`.
///
/// Searches take any base class or interface, go in the order of adding, and walk the tree in pre-order from the
/// object itself, whose own components count whether or not it is active.
///
///     Handle<SceneObject> mill = SceneObject::Create("Mill");
///     mill->GetTransform().SetPosition({4, 0, 2});
///     Handle<Lantern> lantern = mill->AddComponent<Lantern>();  // its OnCreate runs here
///     mill->Destroy();  // gone at the end of the frame; `lantern` and `mill` are then false
///
/// Spread over SceneObject.cpp and SceneObjectCloning.cpp (copies).
class SceneObject final : public Entity {
public:
    /// An active object at its parent's origin.
    static Handle<SceneObject> Create(std::string name = {}, Handle<Transform> parent = nullptr);
    /// The root of a tree that lies outside the scene and is never active, so that no hook runs in it: the original
    /// that a template's instances are cloned from. Its maker destroys it.
    static Handle<SceneObject> CreatePrototype(std::string name);

    /// A deep copy of this object under the same name. Reflected fields are copied, and those that point into the
    /// copied tree point into the copy; only then do hooks run. The handle is empty if a hook destroyed the copy.
    Handle<SceneObject> Instantiate(Handle<Transform> parent = nullptr, bool keepWorldPose = false) const;
    Handle<SceneObject> Instantiate(const Vector3& position, const Quaternion& rotation,
                                    Handle<Transform> parent = nullptr) const;

    /// Destroys its components and descendants too.
    void DestroyNow() override;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name);
    /// Empty for none.
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag);
    int Layer() const { return m_layer; }
    /// A layer outside 0 to 31 is refused with a logged error.
    void SetLayer(int layer);
    /// Puts this object and every one below it on a layer, parents first in child order, each refusal logged.
    void SetLayerOfTree(int layer);

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    /// Runs the hooks of the whole subtree before it returns.
    void SetActive(bool active);
    /// Its destruction, or an ancestor's, has begun and it is still in its destroy hooks. A hook may still move it out
    /// of a dying tree, which spares it.
    bool IsBeingDestroyed() const;
    bool IsDestroyDue() const override;

    /// Whether `Scene::Load` spares the object. It counts only on a root.
    bool SurvivesSceneLoad() const { return m_survivesSceneLoad; }
    void SetSurvivesSceneLoad(bool survives) { m_survivesSceneLoad = survives; }

    Transform& GetTransform() const { return *m_transform; }

    /// The handle is empty if the component destroyed itself in a hook.
    template <class T, class... Args>
    Handle<T> AddComponent(Args&&... args) {
        const ComponentType& type = ComponentType::Of<T>();
        PrepareFor(type);
        const Handle<T> component = new T(std::forward<Args>(args)...);
        Adopt(*component, type).Refresh();
        return component;
    }
    /// Empty, with a logged error, for a name that no `ComponentClass` registered.
    Handle<Component> AddComponent(std::string_view className);
    template <class T>
    Handle<T> GetOrAddComponent() {
        const Handle<T> existing = GetComponent<T>();
        return existing ? existing : AddComponent<T>();
    }

    template <class T>
    Handle<T> GetComponent() const {
        return As<T>(FindComponent(&Is<T>));
    }
    /// By the name of its exact class.
    Handle<Component> GetComponent(std::string_view className) const;
    template <class T>
    std::vector<Handle<T>> GetComponents() const {
        return As<T>(m_components);
    }
    /// The same into `into`, which is cleared first: a caller that keeps it from call to call allocates nothing.
    template <class T>
    void GetComponents(std::vector<Handle<T>>& into) const {
        into.clear();
        for (Component* component : m_components) {
            if (const Handle<T> match = As<T>(component)) into.push_back(match);
        }
    }
    template <class T>
    Handle<T> GetComponentInParent(bool includeInactive = false) const {
        return As<T>(FindInParents(&Is<T>, includeInactive));
    }
    template <class T>
    Handle<T> GetComponentInChildren(bool includeInactive = false) const {
        return As<T>(FindInChildren(&Is<T>, includeInactive));
    }
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Component*> found;
        CollectComponents(includeInactive, found);
        return As<T>(found);
    }

    /// Offers `Component::OnMessage` to every component of an active object, and says whether any knew the name.
    bool SendMessage(std::string_view method, const Value& argument);

private:
    friend class Component;
    friend class Transform;
    friend class Cloner;

    using Filter = bool (*)(Component*);
    using Place = std::list<SceneObject*>::iterator;

    template <class T>
    static bool Is(Component* component) {
        return dynamic_cast<T*>(component) != nullptr;
    }
    template <class T>
    static Handle<T> As(Component* component) {
        return Handle<Component>(component).template As<T>();
    }
    template <class T>
    static std::vector<Handle<T>> As(const std::vector<Component*>& components) {
        std::vector<Handle<T>> matches;
        for (Component* component : components) {
            if (const Handle<T> match = As<T>(component)) matches.push_back(match);
        }
        return matches;
    }

    /// Not yet active: `RefreshActive` brings it to life.
    SceneObject(std::string name, Transform* parent, bool prototype);

    void AttachTo(Transform* parent);
    void Detach();
    void PrepareFor(const ComponentType& type);
    Component& Adopt(Component& component, const ComponentType& type);

    Component* FindComponent(Filter filter) const;
    Component* FindInParents(Filter filter, bool includeInactive) const;
    Component* FindInChildren(Filter filter, bool includeInactive) const;
    void CollectComponents(bool includeInactive, std::vector<Component*>& found) const;
    /// Visits this object and its descendants, parents first, until `visit` answers false.
    template <class Visit>
    void WalkTree(bool includeInactive, Visit visit) const;

    void RefreshActive();
    void PropagateActive(std::vector<Component*>& affected);
    void RunDestroyHooks();
    void RetireTree();
    void RetireAlone();

    std::string m_name;
    std::string m_tag;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_survivesSceneLoad = false;
    bool m_prototype;
    bool m_ending = false;
    Transform* m_transform;
    std::vector<Component*> m_components;
    /// Where the scene's indices hold this object.
    Place m_amongRoots, m_amongNamesakes, m_amongTagged;
};

template <class T>
Handle<T> Component::GetComponent() const {
    return m_owner->GetComponent<T>();
}
template <class T>
std::vector<Handle<T>> Component::GetComponents() const {
    return m_owner->GetComponents<T>();
}
template <class T>
Handle<T> Component::GetComponentInParent(bool includeInactive) const {
    return m_owner->GetComponentInParent<T>(includeInactive);
}
template <class T>
Handle<T> Component::GetComponentInChildren(bool includeInactive) const {
    return m_owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<Handle<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return m_owner->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace Engine
