#pragma once

#include <memory>

#include "client/framework/boot/Singleton.h"
#include "client/framework/events/Action.h"
#include "client/platform/orbitkit/Json.h"
#include "engine/base/Event.h"
#include "engine/scene/ScriptComponent.h"

namespace ZEB::KeyBoard {

using OrbitkitV4::Json;
class MobileInput;

/// The channel to and from Android's edit-box plug-in. One input at a time hears it.
class Plugins : public GameFramework::Singleton<Plugins> {
public:
    static constexpr const char* ANDROID_CLASS_MASK = "com.pellam.game.zeb.lindquorvale.keyboard.Plugin";
    static constexpr const char* KEYBOARD_PREPARE = "KEYBOARD_PREPARE";
    static constexpr const char* KEYBOARD_ACTION = "KEYBOARD_ACTION";

    /// These throw `Native::Error` where the plug-in is missing.
    static void Init();
    static void Destroy();
    static void Execute(int id, Json data);

    /// Takes the place of the last one. Returns its id.
    int Register(std::weak_ptr<MobileInput> input);
    std::shared_ptr<MobileInput> GetReceiver() const { return m_input.lock(); }

    void OnData(const Json& message);
    void OnError(const Json& error);

    Engine::Event<> OnPrepareKeyboard;
    /// Whether it shows, and its height in pixels.
    Engine::Event<bool, int> OnShowKeyboard;
    GameFramework::Action m_PassChatBottomReturnKeyPressEvent;

private:
    void Dispatch(const Json& data);

    std::weak_ptr<MobileInput> m_input;
};

/// Where the plug-in sends its messages: it names its object "Plugins".
class SDKCallbackBridge : public Engine::ScriptComponent {
public:
    void OnDataReceive(const std::string& text);
    void textInputDone();

    void OnCreate() override;
    bool OnMessage(std::string_view method, const Engine::Value& argument) override;
};

}  // namespace ZEB::KeyBoard
