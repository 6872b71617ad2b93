/*
 * Keeps a prototype tree and copies it on request. The prototype is destroyed with the template or
 * earlier, in OnDestroy, after which the handle tests as empty and both Instantiate overloads
 * return an empty handle.
 */
#include "engine/assets/ObjectTemplate.h"

#include "engine/assets/AssetKind.h"
#include "engine/assets/TemplateBuilder.h"

namespace Engine {
namespace {

const AssetKind<ObjectTemplate> kRegistered;

}  // namespace

ObjectTemplate::ObjectTemplate(Handle<SceneObject> prototype) : m_prototype(prototype) {
    SetName(prototype->Name());
}

ObjectTemplate::~ObjectTemplate() {
    DestroyNow(m_prototype);
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::Read(AssetReader& reader) {
    return TemplateBuilder(reader).Build(Value::Read(reader));
}

Handle<SceneObject> ObjectTemplate::Instantiate(Handle<Transform> parent, bool keepWorldPose) const {
    if (!m_prototype) return nullptr;
    // The template may have been renamed since the last copy, so its present name is passed on to
    // the prototype before copying.
    m_prototype->SetName(Name());
    return m_prototype->Instantiate(parent, keepWorldPose);
}

Handle<SceneObject> ObjectTemplate::Instantiate(const Vector3& position, const Quaternion& rotation,
                                                Handle<Transform> parent) const {
    if (!m_prototype) return nullptr;
    m_prototype->SetName(Name());
    return m_prototype->Instantiate(position, rotation, parent);
}

}  // namespace Engine
