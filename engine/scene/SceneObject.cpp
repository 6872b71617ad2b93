/*
 * Builds, changes and tears down the objects of the scene tree. Links between parents and children
 * run through the transforms, while `SceneState` lists objects as roots, by name and by tag; these
 * entries must be kept in step with the object. Changes of activity go through `RefreshActive`,
 * which first settles the flags of the tree and then lets the affected components react.
 * Destruction marks the object, deactivates its tree, runs the destroy hooks, detaches it and
 * retires children before parents.
 */
#include "engine/scene/SceneObject.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneState.h"

namespace Engine {

SceneObject::SceneObject(std::string name, Transform* parent, bool prototype)
    : m_name(std::move(name)), m_prototype(prototype), m_transform(new Transform) {
    m_amongNamesakes = SceneState::Get().byName.Add(m_name, this);
    // The transform must be adopted first: `PropagateActive` skips the component at index 0 on the
    // strength of it.
    Adopt(*m_transform, ComponentType::Of<Transform>());
    AttachTo(parent);
}

Handle<SceneObject> SceneObject::Create(std::string name, Handle<Transform> parent) {
    auto* object = new SceneObject(std::move(name), parent.Get(), false);
    // The constructor doesn't work out whether the object is active; this does, and leaves it
    // inactive below an inactive parent. `CreatePrototype` omits the step because a prototype is
    // never active.
    object->RefreshActive();
    return object;
}

Handle<SceneObject> SceneObject::CreatePrototype(std::string name) {
    return new SceneObject(std::move(name), nullptr, true);
}

void SceneObject::SetName(std::string name) {
    if (IsDestroyed()) return;
    ObjectIndex& index = SceneState::Get().byName;
    // The entry is removed under the old name, so this has to precede the change of `m_name`.
    index.Remove(m_name, m_amongNamesakes);
    m_name = std::move(name);
    m_amongNamesakes = index.Add(m_name, this);
}

void SceneObject::SetTag(std::string tag) {
    if (IsDestroyed()) return;
    ObjectIndex& index = SceneState::Get().byTag;
    // An empty tag has no entry in the index, so `m_amongTagged` is meaningful only while `m_tag`
    // isn't empty.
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
        // The position is kept so that `Detach` can erase the root without a search. This needs a
        // container whose iterators survive other insertions and removals.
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
    // Adding the required components may run hooks that destroy this object, and nothing may be
    // adopted after that.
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
    // The component is adopted before `Refresh`, so that its hooks find their owner. If they
    // destroy it, the caller gets an empty handle.
    Adopt(*component, *type).Refresh();
    return component;
}

Handle<Component> SceneObject::GetComponent(std::string_view className) const {
    const ComponentType* registered = ComponentType::Find(className);
    for (Component* component : m_components) {
        // The comparison by name finds components whose type object is not the one that `Find`
        // returned, also when that is null.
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
        // The starting object is searched even when inactive. An inactive ancestor is passed over,
        // but the climb goes on above it.
        if (at != m_transform && !includeInactive && !at->Owner().m_activeInHierarchy) continue;
        if (Component* found = at->Owner().FindComponent(filter)) return found;
    }
    return nullptr;
}

// The walks of the hierarchy below go depth first, parents before children, in loops rather than by recursion: a
// script may nest objects as deep as it likes.

template <class Visit>
void SceneObject::WalkTree(bool includeInactive, Visit visit) const {
    // Children are pushed in reverse so that the first is popped first: a root with children A and
    // B, where A has a child C, is visited as root, A, C, B. Leaving out an inactive child leaves
    // out everything below it, while the starting object is not tested. A `visit` that returns
    // false ends the whole walk.
    std::vector<const SceneObject*> pending{this};
    while (!pending.empty()) {
        const SceneObject& object = *pending.back();
        pending.pop_back();
        if (!visit(object)) return;
        const std::vector<Transform*>& children = object.m_transform->m_children;
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            if (includeInactive || (*child)->Owner().m_activeSelf) pending.push_back(&(*child)->Owner());
        }
    }
}

void SceneObject::SetLayerOfTree(int layer) {
    WalkTree(/*includeInactive=*/true, [layer](const SceneObject& object) {
        // `WalkTree` hands out const objects because the searches share it; this method isn't
        // const, so its tree may be changed. An invalid layer is logged once for each object.
        const_cast<SceneObject&>(object).SetLayer(layer);
        return true;
    });
}

Component* SceneObject::FindInChildren(Filter filter, bool includeInactive) const {
    Component* found = nullptr;
    WalkTree(includeInactive, [&](const SceneObject& object) { return !(found = object.FindComponent(filter)); });
    return found;
}

void SceneObject::CollectComponents(bool includeInactive, std::vector<Component*>& found) const {
    WalkTree(includeInactive, [&](const SceneObject& object) {
        found.insert(found.end(), object.m_components.begin(), object.m_components.end());
        return true;
    });
}

bool SceneObject::SendMessage(std::string_view method, const Value& argument) {
    bool known = false;
    // A copy, because a message may add or remove components. Activity and destruction are checked
    // again at each turn for the same reason.
    for (Component* component : std::vector(m_components)) {
        if (!m_activeInHierarchy || component->IsDestroyed()) continue;
        // A component that throws counts as having known the message.
        if (!Log::Guard([&] { known |= component->OnMessage(method, argument); })) known = true;
    }
    return known;
}

void SceneObject::RefreshActive() {
    // Every flag is settled before the first hook runs, and each component looks again when its turn comes.
    std::vector<Component*> affected;
    PropagateActive(affected);
    const auto order = [](const Component* component) { return component->m_type->executionOrder; };
    // The sort is stable, so components of equal order keep parents before children. The check
    // spares the usual sorted case the sort and its buffer.
    if (!std::ranges::is_sorted(affected, {}, order)) std::ranges::stable_sort(affected, {}, order);
    for (Component* component : affected) component->Refresh();
}

void SceneObject::PropagateActive(std::vector<Component*>& affected) {
    // Parents before children, in a loop rather than by recursion: a script may nest objects as deep as it likes.
    std::vector<SceneObject*> pending{this};
    while (!pending.empty()) {
        SceneObject& object = *pending.back();
        pending.pop_back();
        const Transform* parent = object.m_transform->m_parent;
        const bool active = object.m_activeSelf && !object.m_prototype && !object.m_ending &&
                            (!parent || parent->Owner().m_activeInHierarchy);
        // A child's flag depends on its own state and its parent's flag. If this flag stays the
        // same, nothing below can change through it, and the subtree is skipped.
        if (std::exchange(object.m_activeInHierarchy, active) == active) continue;
        // The transform has no hooks.
        affected.insert(affected.end(), object.m_components.begin() + 1, object.m_components.end());
        const std::vector<Transform*>& children = object.m_transform->m_children;
        for (auto child = children.rbegin(); child != children.rend(); ++child) pending.push_back(&(*child)->Owner());
    }
}

bool SceneObject::IsBeingDestroyed() const {
    // `m_ending` stays set after destruction, so without this check a destroyed object would still
    // count as being destroyed.
    if (IsDestroyed()) return false;
    for (const Transform* at = m_transform; at; at = at->m_parent) {
        if (at->Owner().m_ending) return true;
    }
    return false;
}

bool SceneObject::IsDestroyDue() const {
    if (IsDestroyed()) return true;
    // Destroying an object destroys everything below it.
    for (const Transform* at = m_transform; at; at = at->m_parent) {
        const SceneObject& object = at->Owner();
        // The qualified call asks for the object's own due state; an unqualified one would begin
        // this walk again for each ancestor.
        if (object.m_ending || object.Entity::IsDestroyDue()) return true;
    }
    return false;
}

void SceneObject::DestroyNow() {
    // A hook that destroys this object again returns here. The mark also makes the `RefreshActive`
    // below turn the whole tree inactive before the first destroy hook runs.
    if (std::exchange(m_ending, true)) return;
    RefreshActive();
    RunDestroyHooks();
    if (IsDestroyed()) return;  // A hook destroyed an ancestor.
    Detach();
    RetireTree();
}

void SceneObject::RunDestroyHooks() {
    // A hook may move or destroy what is still to come, so each child is looked at only when its turn comes. Memory
    // is freed only between frames, so a child destroyed meanwhile can still be asked.
    std::vector<std::pair<SceneObject*, const Transform*>> pending{{this, nullptr}};
    while (!pending.empty()) {
        const auto [object, parent] = pending.back();
        pending.pop_back();
        // A child that was moved to another parent is spared. One that was destroyed has lost its
        // parent link and fails the same test.
        if (parent && object->m_transform->m_parent != parent) continue;
        object->m_ending = true;
        for (Component* component : std::vector(object->m_components)) component->RunDestroyHooks();
        // The children are read after the object's own hooks, so those that a hook attached are
        // included.
        const std::vector<Transform*>& children = object->m_transform->m_children;
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            pending.emplace_back(&(*child)->Owner(), object->m_transform);
        }
    }
}

void SceneObject::RetireTree() {
    // Children before their parent, in the order they stood.
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> pending{this};
    while (!pending.empty()) {
        SceneObject* object = pending.back();
        pending.pop_back();
        order.push_back(object);
        // Both directions of the link are cleared, so retired objects no longer refer to each
        // other through the tree. With children A and B, `order` becomes root, B, A, and the
        // reversed walk retires A, B, root.
        for (Transform* child : std::exchange(object->m_transform->m_children, {})) {
            child->m_parent = nullptr;
            pending.push_back(&child->Owner());
        }
    }
    for (auto object = order.rbegin(); object != order.rend(); ++object) (*object)->RetireAlone();
}

void SceneObject::RetireAlone() {
    for (Component* component : std::exchange(m_components, {})) component->Retire();
    // This must precede `Retire`: `SetTag` does nothing on a destroyed object, and the index would
    // keep its pointer.
    SetTag({});
    SceneState::Get().byName.Remove(m_name, m_amongNamesakes);
    // A child attached after its parent's turn in `RunDestroyHooks` hasn't been marked yet.
    m_ending = true;
    Retire();
}

}  // namespace Engine
