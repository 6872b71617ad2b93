/*
 * Runs a native edit box by JSON messages. CreateTextEdit starts the plug-in and a routine that
 * builds the box step by step; Execute sends each message under this box's id, and Send hands the
 * plug-in's messages to the virtual hooks. isDone tells the outside that editing has ended,
 * whether by DestroyTextEdit or by the keyboard hiding.
 */
#include "client/ui/keyboard/MobileInput.h"

#include <nlohmann/json.hpp>

#include "client/framework/boot/GameStart.h"
#include "client/ui/keyboard/ConstParameter.h"
#include "client/ui/keyboard/Plugins.h"
#include "engine/system/Screen.h"

namespace ZEB::KeyBoard {

using namespace ConstParameter;
using namespace Engine;

namespace {

/// The plug-in takes fractions as text, to seven digits.
std::string Number(float value) {
    return fmt::format("{:.7G}", value);
}

// Each channel gets a key of its own: the default background gives back_color_r as 1 and
// back_color_a as 0.5.
void AddColor(Json& data, const std::string& name, const Color& color) {
    data[name + "_r"] = Number(color.r);
    data[name + "_g"] = Number(color.g);
    data[name + "_b"] = Number(color.b);
    data[name + "_a"] = Number(color.a);
}

}  // namespace

void MobileInput::CreateTextEdit() {
    // The same object may open many times but must subscribe once, or it would handle each
    // keyboard event repeatedly.
    if (!std::exchange(m_isListening, true))
        Plugins::Instance().OnShowKeyboard.Add({this, &MobileInput::OnShowKeyboard});
    Plugins::Init();
    isDone = false;
    // An opening still under way is stopped, so that the steps of two never mix.
    m_opening.Stop();
    // The routine holds a shared pointer, which keeps this object alive between frames. An object
    // not held by shared_ptr makes shared_from_this throw.
    m_opening = GameFramework::GameStart::Instance()->StartRoutine(OpenOverFrames(shared_from_this()));
}

// The look is settled before the box is created, and the box exists before it gets text and focus.
// The text is read two frames after the start, so a change made meanwhile is included.
Routine MobileInput::OpenOverFrames(std::shared_ptr<MobileInput> self) {
    self->PrepareNativeEdit();
    co_await NextFrame();
    self->CreateNativeEdit();
    co_await NextFrame();
    self->SetTextNative(self->GetText());
    co_await NextFrame();
    self->id = Plugins::Instance().Register(self);
    co_await NextFrame();
    self->SetFocus(true);
}

void MobileInput::DestroyTextEdit() {
    // Stopped first, so that no later step of the opening reaches a plug-in that has been
    // destroyed.
    m_opening.Stop();
    isDone = true;
    Plugins::Destroy();
}

void MobileInput::CreateNativeEdit() {
    const Rect rect = GetScreenRectFromRectTransform();
    const Vector2 screen(Screen::Width(), Screen::Height());
    // Position and size go out as fractions of the screen: an x of 270 on a screen 1080 wide is
    // sent as 0.25.
    Json data = {{"msg", CREATE},
                 {"x", Number(rect.x / screen.x)},
                 {"y", "-1"},
                 {"width", Number(rect.width / screen.x)},
                 {"height", Number(rect.height / screen.y)},
                 {"character_limit", m_config.CharacterLimit}};
    AddColor(data, "text_color", m_config.TextColor);
    AddColor(data, "back_color", m_config.BackgroundColor);
    data.update({{"font_size", Number(m_config.FontSize)},
                 {"content_type", m_config.ContentType},
                 {"align", m_config.Align},
                 {"with_done_button", true},
                 {"with_clear_button", true},
                 {"placeholder", m_config.Placeholder}});
    AddColor(data, "placeholder_color", m_config.PlaceholderColor);
    data.update({{"multiline", m_config.Multiline},
                 {"input_type", m_config.InputType},
                 {"keyboard_type", m_config.KeyboardType},
                 {"return_key_type", "Done"}});
    Execute(data);
}

void MobileInput::Execute(const Json& data) const {
    Plugins::Execute(id, data);
}

void MobileInput::SetTextNative(const std::string& text) const {
    Execute({{"msg", SET_TEXT}, {"text", text}});
}

void MobileInput::SetFocus(bool isFocus) const {
    Execute({{"msg", SET_FOCUS}, {"is_focus", isFocus}});
}

void MobileInput::ForceSendKeydownAndroid(const std::string& key) const {
    Execute({{"msg", ANDROID_KEY_DOWN}, {"key", key}});
}

// A message with no msg, or an unknown one, is dropped. A missing text field throws, which
// Plugins::OnData catches and logs.
void MobileInput::Send(const Json& data) {
    const std::string msg = data.value("msg", "");
    if (msg == TEXT_CHANGE) return OnTextChange(OrbitkitV4::AsText(data.at("text")));
    if (msg == READY) return Ready();
    if (msg == ON_FOCUS || msg == ON_UNFOCUS) return OnFocusChanged(msg == ON_FOCUS);
    if (msg == TEXT_END_EDIT) return OnTextEditEnd(OrbitkitV4::AsText(data.at("text")));
    if (msg == RETURN_PRESSED) return OnReturnPressed();
}

// Showing the keyboard doesn't clear isDone; CreateTextEdit does that.
void MobileInput::OnShowKeyboard(bool show, int) {
    if (!show) isDone = true;
}

}  // namespace ZEB::KeyBoard
