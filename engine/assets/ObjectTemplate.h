#pragma once

#include <memory>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

class AssetReader;

/// A tree of objects to make copies of. It owns the original, a prototype in which no hook ever runs.
/// Instances outlive their template, although assets that they refer to may be destroyed with its bundle.
class ObjectTemplate : public Asset {
public:
    static constexpr std::string_view kKind = "template";

    /// Takes over a tree begun with `SceneObject::CreatePrototype`, and its name.
    explicit ObjectTemplate(Handle<SceneObject> prototype);
    ObjectTemplate(const ObjectTemplate&) = delete;
    ObjectTemplate& operator=(const ObjectTemplate&) = delete;
    ~ObjectTemplate() override;

    /// The stored form is one `Value`; docs/content.md describes it.
    static std::shared_ptr<ObjectTemplate> Read(AssetReader& reader);

    /// For looking at its components. Empty once the template is destroyed.
    Handle<SceneObject> Prototype() const { return m_prototype; }

    /// A copy in the scene, named as the template is. Empty once the template is destroyed.
    Handle<SceneObject> Instantiate(Handle<Transform> parent = nullptr, bool keepWorldPose = false) const;
    Handle<SceneObject> Instantiate(const Vector3& position, const Quaternion& rotation,
                                    Handle<Transform> parent = nullptr) const;

protected:
    void OnDestroy() override { DestroyNow(m_prototype); }

private:
    Handle<SceneObject> m_prototype;
};

}  // namespace Engine
