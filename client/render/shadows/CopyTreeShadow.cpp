/*
 * Copies the objects below this one and reshapes the copies as shadows. CopyTree fills
 * treeShodowObjects, CopyTreeData works on what that list holds, and DestroyTreeData removes the
 * copies and empties it, so CopyTree has to run first.
 */
#include "client/render/shadows/CopyTreeShadow.h"

#include "client/render/InstancingData.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;

namespace {
const ComponentClass<CopyTreeShadow> kRegistered;
}

void CopyTreeShadow::Reflect(Fields& fields) {
    fields("treeShodowObjects", treeShodowObjects);
    fields("eulerAngle", eulerAngle);
    fields("positionOffest", positionOffest);
    fields("scaleOffest", scaleOffest);
    fields("showColor", showColor);
    fields("shadowMaterial", shadowMaterial);
}

void CopyTreeShadow::CopyTree() {
    // Earlier copies sit below this object too, so they must be gone before the children are
    // gathered, or they would be copied as sources.
    for (const Handle<SceneObject>& copy : treeShodowObjects) {
        if (copy) copy->DestroyNow();
    }
    treeShodowObjects.clear();
    const std::string& own = Owner().Name();
    for (const Handle<Transform>& transform : GetComponentsInChildren<Transform>(false)) {
        // Leaves out this object itself. The test goes by name, so a child of the same name is
        // skipped as well.
        if (transform->Owner().Name() == own) continue;
        treeShodowObjects.push_back(transform->Owner().Instantiate(&GetTransform(), true));
    }
}

void CopyTreeShadow::CopyTreeData() {
    for (const Handle<SceneObject>& copy : treeShodowObjects) {
        if (!copy) continue;
        Transform& transform = copy->GetTransform();
        transform.SetEulerAngles(eulerAngle);
        // Position and scale are added to what the copy has, so a second run moves it again: an
        // offset of 1 applied twice gives 2.
        transform.SetPosition(transform.Position() + positionOffest);
        transform.SetLocalScale(transform.LocalScale() + scaleOffest);
        if (const auto data = copy->GetComponent<InstancingData>()) data->color = showColor;
        const auto renderer = copy->GetComponent<MeshRenderer>();
        if (renderer && shadowMaterial) renderer->SetSharedMaterial(shadowMaterial);
    }
}

void CopyTreeShadow::DestroyTreeData() {
    for (const Handle<SceneObject>& copy : treeShodowObjects) {
        if (copy) copy->DestroyNow();
    }
    treeShodowObjects.clear();
}

}  // namespace GameFramework
