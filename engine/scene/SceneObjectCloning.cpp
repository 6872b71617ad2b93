// Copying an object and its tree, with the references inside it pointed at the copy.
#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

/// One run of `SceneObject::Instantiate`. The copy is complete, but no hook has run in it yet.
class Cloner {
public:
    Cloner(const SceneObject& original, Transform* parent) {
        if (original.IsDestroyed()) ThrowEmptyHandle();
        // Built apart and attached afterwards, since the parent may lie inside the tree being copied.
        m_root = CopyTree(original, nullptr);
        m_root->Detach();
        m_root->AttachTo(parent);
        for (const auto& [from, to] : m_components) Fields::Of(*to).CopyFrom(Fields::Of(*from), m_copies);
        // Only now, so that a hook may read the other components.
        for (const auto& [from, to] : m_components) Log::Guard([to = to] { to->OnFieldsChanged(); });
    }

    Transform& Root() const { return m_root->GetTransform(); }

    Handle<SceneObject> Activate() const {
        m_root->RefreshActive();
        return m_root;
    }

private:
    /// Parents before children, in a loop rather than by recursion: a script may nest objects as deep as it likes.
    SceneObject* CopyTree(const SceneObject& original, Transform* parent) {
        SceneObject* root = nullptr;
        std::vector<std::pair<const SceneObject*, Transform*>> pending{{&original, parent}};
        while (!pending.empty()) {
            const auto [from, to] = pending.back();
            pending.pop_back();
            SceneObject* copy = CopyObject(*from, to);
            if (!root) root = copy;
            const std::vector<Handle<Transform>> children = from->GetTransform().Children();
            for (auto child = children.rbegin(); child != children.rend(); ++child) {
                pending.emplace_back(&(*child)->Owner(), &copy->GetTransform());
            }
        }
        return root;
    }

    SceneObject* CopyObject(const SceneObject& original, Transform* parent) {
        auto* copy = new SceneObject(original.m_name, parent, false);
        copy->SetTag(original.m_tag);
        copy->m_layer = original.m_layer;
        copy->m_activeSelf = original.m_activeSelf;
        m_copies[&original] = copy;

        Transform& from = original.GetTransform();
        Transform& to = copy->GetTransform();
        to.CopyLocalPose(from);
        m_copies[&from] = &to;

        for (Component* component : original.m_components) {
            if (component != &from && component->Type().construct) CopyComponent(*component, *copy);
        }
        return copy;
    }

    void CopyComponent(Component& original, SceneObject& owner) {
        Component& copy = owner.Adopt(*original.Type().construct(), original.Type());
        if (const auto* behaviour = dynamic_cast<Behaviour*>(&original)) {
            static_cast<Behaviour&>(copy).SetEnabled(behaviour->Enabled());
        }
        m_copies[&original] = &copy;
        m_components.emplace_back(&original, &copy);
    }

    SceneObject* m_root;
    EntityCopies m_copies;
    std::vector<std::pair<Component*, Component*>> m_components;
};

Handle<SceneObject> SceneObject::Instantiate(Handle<Transform> parent, bool keepWorldPose) const {
    const Cloner cloner(*this, parent.Get());
    if (keepWorldPose) {
        cloner.Root().SetPosition(m_transform->Position());
        cloner.Root().SetRotation(m_transform->Rotation());
        cloner.Root().SetScale(m_transform->Scale());
    }
    return cloner.Activate();
}

Handle<SceneObject> SceneObject::Instantiate(const Vector3& position, const Quaternion& rotation,
                                             Handle<Transform> parent) const {
    const Cloner cloner(*this, parent.Get());
    cloner.Root().SetPosition(position);
    cloner.Root().SetRotation(rotation);
    return cloner.Activate();
}

}  // namespace Engine
