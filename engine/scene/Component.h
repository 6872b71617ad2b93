#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Handle.h"

namespace Engine {

class Fields;
class SceneObject;
class Transform;
class Value;
struct ComponentType;

/// One aspect of a scene object. Made only by `SceneObject::AddComponent`, which has the hooks run; a constructor
/// cannot reach the owner yet. What a hook throws is logged.
///
/// To let templates name a class, register it in its source file: `const ComponentClass<Lantern> kRegistered;`.
/// One that needs frames derives from `ScriptComponent`:
///
///     class Lantern : public ScriptComponent {
///     protected:
///         void OnCreate() override { m_light = GetComponent<Light>(); }
///         void OnUpdate() override { if (m_light) m_light->SetIntensity(Flicker(Time::Now())); }
///     private:
///         Handle<Light> m_light;  // empty once the light is destroyed
///     };
class Component : public Entity {
public:
    SceneObject& Owner() const { return *m_owner; }
    Transform& GetTransform() const { return *m_transform; }
    /// The owner's.
    const std::string& Name() const;
    const ComponentType& Type() const { return *m_type; }

    /// The owner's searches; see `SceneObject`, whose header defines these.
    template <class T>
    Handle<T> GetComponent() const;
    template <class T>
    std::vector<Handle<T>> GetComponents() const;
    template <class T>
    Handle<T> GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    Handle<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const;

    void DestroyNow() override;
    bool IsDestroyDue() const override;

    /// Names the fields that templates set, clones copy and animations drive; see Fields.h.
    virtual void Reflect(Fields&) {}
    /// Something wrote to reflected fields: a template or a clone, before `OnCreate`, or an animation.
    virtual void OnFieldsChanged() {}

    /// Once, as soon as the owner is active in the hierarchy: inside `AddComponent`, `Instantiate` or `SetActive`.
    virtual void OnCreate() {}
    /// Only after `OnCreate`. Handles to the owner, its components and its relatives still hold.
    virtual void OnDestroy() {}
    /// A method called by name, as animation events and timeline signals do. Returns whether it knows the name.
    virtual bool OnMessage(std::string_view /*method*/, const Value& /*argument*/) { return false; }

protected:
    Component() = default;

    /// `OnCreate` has returned, and destruction has not begun.
    bool IsCreated() const { return m_stage == Stage::Created; }

private:
    friend class SceneObject;
    friend class ScriptComponent;

    enum class Stage : uint8_t { Dormant, Creating, Created, Ending };

    /// Runs the hooks that the owner's state now calls for.
    void Refresh();
    virtual void RefreshActivity() {}
    void RunDestroyHooks();

    SceneObject* m_owner = nullptr;
    Transform* m_transform = nullptr;
    const ComponentType* m_type = nullptr;
    Stage m_stage = Stage::Dormant;
};

}  // namespace Engine
