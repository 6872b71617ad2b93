#include "client/bindings/Wrap.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/ScriptComponent.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace {

Handle<SceneObject> Create(std::string name, Handle<Transform> parent) {
    return SceneObject::Create(std::move(name), parent);
}

/// Scripts let go of things in any order, so destroying what has already gone is no error.
void DestroyLater(Handle<Entity> entity, float delay) {
    Destroy(entity, delay);
}

Handle<Component> ComponentNamed(const SceneObject& object, std::string_view className) {
    return object.GetComponent(className);
}

Handle<Component> SiblingNamed(const Component& component, std::string_view className) {
    return component.Owner().GetComponent(className);
}

}  // namespace

namespace Engine_SceneObjectWrap {

void Register(Binder& lua) {
    lua.Class<SceneObject>("SceneObject")
        .Function("New", Create)
        .Function("Find", Scene::Find)
        .Function("FindWithTag", Scene::FindWithTag)
        .Function("FindAllWithTag", Scene::FindAllWithTag)
        .Function("LayerFromName", Layers::FromName)
        .Function("Instantiate", Overload<Handle<Transform>, bool>(&SceneObject::Instantiate))
        .Function("Destroy", DestroyLater)
        .Function("SetActive", &SceneObject::SetActive)
        .Function("AddComponent", [](SceneObject& self, std::string_view name) { return self.AddComponent(name); })
        .Function("GetComponent", ComponentNamed)
        .Variable("name", &SceneObject::Name, &SceneObject::SetName)
        .Variable("tag", &SceneObject::Tag, &SceneObject::SetTag)
        .Variable("layer", &SceneObject::Layer, &SceneObject::SetLayer)
        .Variable("activeSelf", &SceneObject::ActiveSelf)
        .Variable("activeInHierarchy", &SceneObject::ActiveInHierarchy)
        .Variable("survivesSceneLoad", &SceneObject::SurvivesSceneLoad, &SceneObject::SetSurvivesSceneLoad)
        .Variable("instanceId", &SceneObject::InstanceId)
        .Variable("transform", &SceneObject::GetTransform);
}

const Wrap kWrap("Engine", "SceneObject", &Register);

}  // namespace Engine_SceneObjectWrap

namespace Engine_TransformWrap {

void Register(Binder& lua) {
    lua.Class<Transform, Component>("Transform")
        .Function("SetParent",
                  [](Transform& self, Handle<Transform> parent, std::optional<bool> keepWorldPose) {
                      self.SetParent(parent, keepWorldPose.value_or(true));
                  })
        .Function("IsChildOf", &Transform::IsChildOf)
        .Function("Child", &Transform::Child)
        .Function("Children", &Transform::Children)
        .Function("Find", &Transform::Find)
        .Function("LookAt", [](Transform& self, Vector3 target,
                               std::optional<Vector3> up) { self.LookAt(target, up.value_or(Math::kUp)); })
        .Function("RotateAround", &Transform::RotateAround)
        .Function("Rotate", &Transform::Rotate)
        .Function("Translate", &Transform::Translate)
        .Function("TransformPoint", &Transform::TransformPoint)
        .Function("InverseTransformPoint", &Transform::InverseTransformPoint)
        .Function("TransformDirection", &Transform::TransformDirection)
        .Function("InverseTransformDirection", &Transform::InverseTransformDirection)
        .Variable("parent", &Transform::Parent,
                  [](Transform& self, Handle<Transform> parent) { self.SetParent(parent); })
        .Variable("root", &Transform::Root)
        .Variable("childCount", &Transform::ChildCount)
        .Variable("siblingIndex", &Transform::SiblingIndex, &Transform::SetSiblingIndex)
        .Variable("position", &Transform::Position, &Transform::SetPosition)
        .Variable("rotation", &Transform::Rotation, &Transform::SetRotation)
        .Variable("eulerAngles", &Transform::EulerAngles, &Transform::SetEulerAngles)
        .Variable("scale", &Transform::Scale, &Transform::SetScale)
        .Variable("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Variable("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
        .Variable("localEulerAngles", &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles)
        .Variable("localScale", &Transform::LocalScale, &Transform::SetLocalScale)
        .Variable("right", &Transform::Right)
        .Variable("up", &Transform::Up)
        .Variable("forward", &Transform::Forward, &Transform::SetForward)
        .Variable("localToWorld", &Transform::LocalToWorld)
        .Variable("worldToLocal", &Transform::WorldToLocal);
}

const Wrap kWrap("Engine", "Transform", &Register);

}  // namespace Engine_TransformWrap

namespace Engine_ScriptComponentWrap {

void Register(Binder& lua) {
    lua.Class<ScriptComponent, Behaviour>("ScriptComponent")
        .Function("StopAllRoutines", &ScriptComponent::StopAllRoutines)
        .Function("CancelCalls", &ScriptComponent::CancelCalls)
        .Function("CancelAllCalls", &ScriptComponent::CancelAllCalls)
        .Function("IsCallPending", &ScriptComponent::IsCallPending);
}

const Wrap kWrap("Engine", "ScriptComponent", &Register);

}  // namespace Engine_ScriptComponentWrap

namespace Engine_BehaviourWrap {

void Register(Binder& lua) {
    lua.Class<Behaviour, Component>("Behaviour")
        .Variable("enabled", &Behaviour::Enabled, &Behaviour::SetEnabled)
        .Variable("isActiveAndEnabled", &Behaviour::IsActiveAndEnabled);
}

const Wrap kWrap("Engine", "Behaviour", &Register);

}  // namespace Engine_BehaviourWrap

namespace Engine_ComponentWrap {

void Register(Binder& lua) {
    lua.Class<Component>("Component")
        .Function("GetComponent", SiblingNamed)
        .Function("Destroy", DestroyLater)
        .Variable("name", &Component::Name)
        .Variable("instanceId", &Component::InstanceId)
        .Variable("sceneObject", &Component::Owner)
        .Variable("transform", &Component::GetTransform);
}

const Wrap kWrap("Engine", "Component", &Register);

}  // namespace Engine_ComponentWrap
