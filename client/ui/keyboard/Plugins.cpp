/*
 * Carries JSON between the game and the Android plug-in. Outgoing calls are static calls on the
 * plug-in's class. Incoming ones reach the bridge's OnMessage, go through Plugins::OnData and end
 * in Dispatch, which raises an event or hands the message to the registered input. Exceptions on
 * the way in are logged and go no further.
 */
#include "client/ui/keyboard/Plugins.h"

#include <nlohmann/json.hpp>

#include "client/framework/boot/Debug.h"
#include "client/ui/keyboard/ConstParameter.h"
#include "client/ui/keyboard/MobileInput.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Value.h"
#include "engine/system/Native.h"
#include "engine/system/Screen.h"

namespace ZEB::KeyBoard {

using namespace OrbitkitV4;
namespace Native = Engine::Native;

void Plugins::Init() {
    Native::CallStatic(ANDROID_CLASS_MASK, "init");
}

void Plugins::Destroy() {
    Native::CallStatic(ANDROID_CLASS_MASK, "destroy");
}

// The data is taken by value, so adding the id leaves the caller's copy as it was. The id travels
// both as an argument and inside the JSON.
void Plugins::Execute(int id, Json data) {
    data["id"] = id;
    Native::CallStatic(ANDROID_CLASS_MASK, "execute", {id, WriteJson(data)});
}

// Held weakly: once the input is gone, its messages are dropped. With one receiver at a time, the
// id is the same for all.
int Plugins::Register(std::weak_ptr<MobileInput> input) {
    m_input = std::move(input);
    return 0;
}

void Plugins::OnData(const Json& message) {
    try {
        // The data field is itself JSON in text form, so it is parsed a second time.
        Dispatch(ParseJson(AsText(message.at("data"))));
    } catch (const std::exception& error) {
        Debug::LogErrorFormat("{0} plugin OnData error: {1}", "Plugins", error.what());
    }
}

void Plugins::Dispatch(const Json& data) {
    const std::string msg = data.value("msg", "");
    if (msg == KEYBOARD_PREPARE) return OnPrepareKeyboard.Raise();
    if (msg == ConstParameter::RETURN_PRESSED) return m_PassChatBottomReturnKeyPressEvent();
    if (msg == KEYBOARD_ACTION) {
        // The height comes as a share of the screen: 0.5 on a screen 2000 high gives 1000 pixels,
        // and 1.7 counts as 1.
        const float share = std::clamp(data.at("height").get<float>(), 0.0f, 1.0f);
        return OnShowKeyboard.Raise(data.at("show").get<bool>(),
                                    static_cast<int>(share * static_cast<float>(Engine::Screen::Height())));
    }
    if (const auto input = GetReceiver()) input->Send(data);
}

void Plugins::OnError(const Json& error) {
    Debug::LogErrorFormat("{0} plugin OnError: {1}", "Plugins", WriteJson(error));
}

void SDKCallbackBridge::OnCreate() {
    Owner().SetName("Plugins");
    // The plug-in finds this object by name, so it must outlast a change of scene.
    Owner().SetSurvivesSceneLoad(true);
}

void SDKCallbackBridge::OnDataReceive(const std::string& text) {
    try {
        Plugins::Instance().OnData(ParseJson(text));
    } catch (const std::exception& error) {
        Debug::LogErrorFormat("Plugins receive error: {0}, stack: {1}", error.what(), "OnDataReceive");
    }
}

void SDKCallbackBridge::textInputDone() {
    Plugins::Instance().m_PassChatBottomReturnKeyPressEvent();
}

bool SDKCallbackBridge::OnMessage(std::string_view method, const Engine::Value& argument) {
    if (method == "OnDataReceive") {
        OnDataReceive(argument.AsText());
    } else if (method == "textInputDone") {
        textInputDone();
    } else {
        return false;
    }
    return true;
}

}  // namespace ZEB::KeyBoard
