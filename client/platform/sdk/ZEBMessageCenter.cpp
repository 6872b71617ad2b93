/*
 * Turns messages sent by name to one scene object into events on EventDispatch, passing the JSON
 * text on unparsed. Init must have run for that object to exist.
 */
#include "client/platform/sdk/ZEBMessageCenter.h"

#include "client/framework/events/EventDispatch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Value.h"

namespace GameFramework::Agent {

void ZEBMessageCenter::Init() {
    auto object = Engine::Scene::Find(kObjectName);
    if (!object) {
        object = Engine::SceneObject::Create(kObjectName);
        object->AddComponent<ZEBMessageCenter>();
    }
    // Also set on an object that was already there, so repeated calls of Init end in the same
    // state.
    object->SetSurvivesSceneLoad(true);
}

void ZEBMessageCenter::onRequestPermissionsResult(const std::string& json) {
    EventDispatch::Instance().TriggerEvent(EventConst::REQUEST_PERMISSION_RESULT, json);
}

void ZEBMessageCenter::onIosUpdatePhotoResult(const std::string& json) {
    EventDispatch::Instance().TriggerEvent(EventConst::IOS_UPDATE_PHOTO_RESULT, json);
}

// Names are matched as text, so renaming a method here does not change what senders must use.
// False means that the name is unknown.
bool ZEBMessageCenter::OnMessage(std::string_view method, const Engine::Value& argument) {
    if (method == "onRequestPermissionsResult") {
        onRequestPermissionsResult(argument.AsText());
    } else if (method == "onIosUpdatePhotoResult") {
        onIosUpdatePhotoResult(argument.AsText());
    } else {
        return false;
    }
    return true;
}

}  // namespace GameFramework::Agent
