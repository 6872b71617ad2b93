/*
 * Copies the settings of template colliders onto bones looked up by path near a named ancestor.
 * Enabling the component makes the first attempt and the physics step repeats it while the result
 * is false, so both share one flag and one cached ancestor.
 */
#include "client/scenes/show/SpringBoneInfo.h"

#include "engine/physics/SpringBones.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using Engine::Handle;
using Engine::Transform;

const Engine::ComponentClass<SpringBoneInfo> kRegistered;

void SpringBoneInfo::Reflect(Engine::Fields& fields) {
    fields("m_bip001", m_bip001);
    fields("m_PahtsList", m_PahtsList);
    fields("m_ColliderBasesList", m_ColliderBasesList);
}

void SpringBoneInfo::OnFixedUpdate() {
    if (!m_isInit) m_isInit = Attach();
}

Handle<Transform> SpringBoneInfo::FindTransUpwardsByName(Handle<Transform> trans, std::string_view name) {
    for (Handle<Transform> node = trans ? trans->Parent() : nullptr; node; node = node->Parent()) {
        if (node->Owner().Name() == name) return node;
    }
    return nullptr;
}

Handle<Transform> SpringBoneInfo::GetBipTrans() {
    // Only a successful search is kept: a null result is searched for again on the next call.
    if (!m_transBip001) m_transBip001 = FindTransUpwardsByName(GetTransform(), m_bip001);
    return m_transBip001;
}

bool SpringBoneInfo::Attach() {
    if (m_PahtsList.empty()) return true;
    const Handle<Transform> bip = GetBipTrans();
    if (!bip) return false;
    // Paths start from the skeleton node's parent, so they can also reach that node's siblings; a
    // node without a parent is itself the start.
    const Handle<Transform> base = bip->Parent() ? bip->Parent() : bip;
    for (size_t index = 0; index < m_PahtsList.size(); ++index) {
        const Handle<Transform> bone = base->Find(m_PahtsList[index]);
        // Bones before the missing one keep their colliders. If the third of three paths fails,
        // the next attempt starts again at index 0 and rewrites the first two.
        if (!bone) return false;
        // The template data promises one template per path; a shorter list places nothing for the rest.
        const Handle<Engine::SpringCollider> source =
            index < m_ColliderBasesList.size() ? m_ColliderBasesList[index] : nullptr;
        if (const auto capsule = source.As<Engine::SpringCapsuleCollider>()) {
            // Reusing an existing collider keeps repeated attempts from stacking duplicates on the
            // bone.
            const auto placed = bone->Owner().GetOrAddComponent<Engine::SpringCapsuleCollider>();
            placed->direction = capsule->direction;
            placed->center = capsule->center;
            placed->bound = capsule->bound;
            placed->radius = capsule->radius;
            placed->height = capsule->height;
        } else if (const auto plane = source.As<Engine::SpringPlaneCollider>()) {
            const auto placed = bone->Owner().GetOrAddComponent<Engine::SpringPlaneCollider>();
            placed->direction = plane->direction;
            placed->center = plane->center;
            placed->bound = plane->bound;
        }
    }
    return true;
}

}  // namespace GameFramework
