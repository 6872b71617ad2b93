#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneState.h"

namespace Engine {

SceneObject::SceneObject(std::string name, Transform* parent, bool prototype)
    : m_name(std::move(name)), m_prototype(prototype), m_transform(new Transform) {
    m_amongNamesakes = SceneState::Get().byName.Add(m_name, this);
    Adopt(*m_transform, ComponentType::Of<Transform>());
    AttachTo(parent);
}

Handle<SceneObject> SceneObject::Create(std::string name, Handle<Transform> parent) {
    auto* object = new SceneObject(std::move(name), parent.Get(), false);
    object->RefreshActive();
    return object;
}

Handle<SceneObject> SceneObject::CreatePrototype(std::string name) {
    return new SceneObject(std::move(name), nullptr, true);
}

void SceneObject::SetName(std::string name) {
    if (IsDestroyed()) return;
    ObjectIndex& index = SceneState::Get().byName;
    index.Remove(m_name, m_amongNamesakes);
    m_name = std::move(name);
    m_amongNamesakes = index.Add(m_name, this);
}

void SceneObject::SetTag(std::string tag) {
    if (IsDestroyed()) return;
    ObjectIndex& index = SceneState::Get().byTag;
    if (!m_tag.empty()) index.Remove(m_tag, m_amongTagged);
    m_tag = std::move(tag);
    if (!m_tag.empty()) m_amongTagged = index.Add(m_tag, this);
}

void SceneObject::SetLayer(int layer) {
    if (!Layers::IsValid(layer)) return Log::Error("\"{}\" cannot be put on layer {}", m_name, layer);
    m_layer = layer;
}

void SceneObject::SetActive(bool active) {
    m_activeSelf = active;
    RefreshActive();
}

void SceneObject::AttachTo(Transform* parent) {
    m_transform->m_parent = parent;
    if (parent) {
        parent->m_children.push_back(m_transform);
    } else if (!m_prototype) {
        auto& roots = SceneState::Get().roots;
        m_amongRoots = roots.insert(roots.end(), this);
    }
}

void SceneObject::Detach() {
    if (Transform* parent = std::exchange(m_transform->m_parent, nullptr)) {
        std::erase(parent->m_children, m_transform);
    } else if (!m_prototype) {
        SceneState::Get().roots.erase(m_amongRoots);
    }
}

void SceneObject::PrepareFor(const ComponentType& type) {
    if (type.addRequired) type.addRequired(*this);
    if (IsDestroyed()) ThrowEmptyHandle();
}

Component& SceneObject::Adopt(Component& component, const ComponentType& type) {
    component.m_owner = this;
    component.m_transform = m_transform;
    component.m_type = &type;
    m_components.push_back(&component);
    return component;
}

Handle<Component> SceneObject::AddComponent(std::string_view className) {
    const ComponentType* type = ComponentType::Find(className);
    if (!type || !type->construct) {
        Log::Error("There is no component class \"{}\" to add to \"{}\"", className, m_name);
        return nullptr;
    }
    PrepareFor(*type);
    const Handle<Component> component = type->construct();
    Adopt(*component, *type).Refresh();
    return component;
}

Handle<Component> SceneObject::GetComponent(std::string_view className) const {
    const ComponentType* registered = ComponentType::Find(className);
    for (Component* component : m_components) {
        if (component->m_type == registered || component->m_type->name == className) return component;
    }
    return nullptr;
}

Component* SceneObject::FindComponent(Filter filter) const {
    const auto found = std::ranges::find_if(m_components, filter);
    return found == m_components.end() ? nullptr : *found;
}

Component* SceneObject::FindInParents(Filter filter, bool includeInactive) const {
    for (const Transform* at = m_transform; at; at = at->m_parent) {
        if (at != m_transform && !includeInactive && !at->Owner().m_activeInHierarchy) continue;
        if (Component* found = at->Owner().FindComponent(filter)) return found;
    }
    return nullptr;
}

Component* SceneObject::FindInChildren(Filter filter, bool includeInactive) const {
    if (Component* found = FindComponent(filter)) return found;
    for (const Transform* child : m_transform->m_children) {
        if (!includeInactive && !child->Owner().m_activeSelf) continue;
        if (Component* found = child->Owner().FindInChildren(filter, includeInactive)) return found;
    }
    return nullptr;
}

void SceneObject::CollectComponents(bool includeInactive, std::vector<Component*>& found) const {
    found.insert(found.end(), m_components.begin(), m_components.end());
    for (const Transform* child : m_transform->m_children) {
        if (includeInactive || child->Owner().m_activeSelf) child->Owner().CollectComponents(includeInactive, found);
    }
}

bool SceneObject::SendMessage(std::string_view method, const Value& argument) {
    bool known = false;
    for (Component* component : std::vector(m_components)) {
        if (!m_activeInHierarchy || component->IsDestroyed()) continue;
        if (!Log::Guard([&] { known |= component->OnMessage(method, argument); })) known = true;
    }
    return known;
}

void SceneObject::RefreshActive() {
    // Every flag is settled before the first hook runs, and each component looks again when its turn comes.
    std::vector<Component*> affected;
    PropagateActive(affected);
    const auto order = [](const Component* component) { return component->m_type->executionOrder; };
    if (!std::ranges::is_sorted(affected, {}, order)) std::ranges::stable_sort(affected, {}, order);
    for (Component* component : affected) component->Refresh();
}

void SceneObject::PropagateActive(std::vector<Component*>& affected) {
    const Transform* parent = m_transform->m_parent;
    const bool active = m_activeSelf && !m_prototype && !m_ending && (!parent || parent->Owner().m_activeInHierarchy);
    if (std::exchange(m_activeInHierarchy, active) == active) return;
    affected.insert(affected.end(), m_components.begin() + 1, m_components.end());  // The transform has no hooks.
    for (const Transform* child : m_transform->m_children) child->Owner().PropagateActive(affected);
}

void SceneObject::DestroyNow() {
    if (std::exchange(m_ending, true)) return;
    RefreshActive();
    RunDestroyHooks();
    if (IsDestroyed()) return;  // A hook destroyed an ancestor.
    Detach();
    RetireTree();
}

void SceneObject::RunDestroyHooks() {
    m_ending = true;
    for (Component* component : std::vector(m_components)) component->RunDestroyHooks();
    for (const Transform* child : std::vector(m_transform->m_children)) {
        if (child->m_parent == m_transform) child->Owner().RunDestroyHooks();
    }
}

void SceneObject::RetireTree() {
    for (Transform* child : std::exchange(m_transform->m_children, {})) {
        child->m_parent = nullptr;
        child->Owner().RetireTree();
    }
    for (Component* component : std::exchange(m_components, {})) component->Retire();
    SetTag({});
    SceneState::Get().byName.Remove(m_name, m_amongNamesakes);
    m_ending = true;
    Retire();
}

}  // namespace Engine
