#include "tools/standins/platform/KeyboardPlugin.h"

#include <nlohmann/json.hpp>

#include "engine/system/Input.h"
#include "engine/system/Native.h"
#include "engine/system/Screen.h"

namespace StandIns {

using namespace Engine::Native;
using Json = nlohmann::json;

namespace {

constexpr float kShareOfScreen = 0.4f;

void Tell(const Json& data) {
    SendMessage("Plugins", "OnDataReceive", Json{{"data", data.dump()}}.dump());
}

void SetShown(bool show) {
    Engine::Input::SetTextEntry(show);
    Engine::Screen::SetKeyboardShare(show ? kShareOfScreen : 0);
    Tell({{"msg", "KEYBOARD_ACTION"}, {"show", show}, {"height", show ? kShareOfScreen : 0}});
}

}  // namespace

void KeyboardPlugin::Define() {
    Class::Define("com.pellam.game.zeb.lindquorvale.keyboard.Plugin")
        .StaticMethod("init",
                      [this](const Values&) {
                          m_journal.push_back("init");
                          return Value();
                      })
        .StaticMethod("destroy",
                      [this](const Values&) {
                          m_journal.push_back("destroy");
                          Engine::Input::SetTextEntry(false);
                          Engine::Screen::SetKeyboardShare(0);
                          return Value();
                      })
        .StaticMethod("execute", [this](const Values& arguments) {
            const Json command = Json::parse(m_journal.emplace_back(arguments.at(1).AsString()));
            if (command.at("msg") == "CREATE_EDIT") Tell({{"msg", "READY"}, {"id", command.at("id")}});
            if (command.at("msg") == "SET_FOCUS") SetShown(command.at("is_focus").get<bool>());
            return Value();
        });
}

void KeyboardPlugin::Type(const std::string& wholeText) {
    Tell({{"msg", "TEXT_CHANGE"}, {"id", 0}, {"text", wholeText}});
}

void KeyboardPlugin::Dismiss() {
    SetShown(false);
}

}  // namespace StandIns
