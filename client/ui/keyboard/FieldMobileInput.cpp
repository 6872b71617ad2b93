/*
 * Ties a touched text input to a native edit box. Opening remembers the input under the touch, and
 * the base class then reads its font, rectangle and text over the next frames. Edits come back
 * through OnTextChange and are written into that input. The input is held weakly, so the methods
 * that use it lock it first and fall back to an empty result when it is gone.
 */
#include "client/ui/keyboard/FieldMobileInput.h"

#include <nlohmann/json.hpp>

#include "client/ui/keyboard/ConstParameter.h"
#include "client/ui/shell/UIManager.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/widgets/TextInput.h"
#include "engine/system/Screen.h"

namespace ZEB::KeyBoard {

using namespace Engine;
using GameFramework::UIManager;

namespace {

constexpr float kExtraFontSize = 7;

}  // namespace

std::shared_ptr<Gui::TextInput> FieldMobileInput::TouchedInput() {
    const auto target = Gui::Stage::Instance().TouchTarget();
    return target ? std::dynamic_pointer_cast<Gui::TextInput>(target->Owner()) : nullptr;
}

// The arguments are ignored, since text and look come from the input itself. It must be stored
// before CreateTextEdit, whose routine reads it.
void FieldMobileInput::Open(const std::string&, bool, bool, bool, bool, const std::string&, int) {
    m_textInput = TouchedInput();
    CreateTextEdit();
}

void FieldMobileInput::Close() {
    // The box is removed before DestroyTextEdit, which shuts the plug-in down.
    Execute({{"msg", ConstParameter::REMOVE}, {"text", ""}});
    DestroyTextEdit();
    m_textInput.reset();
}

std::optional<std::string> FieldMobileInput::GetInput() {
    const auto input = m_textInput.lock();
    if (!input) return std::nullopt;
    // The input stops a caret at its end.
    input->SetCaretPosition(static_cast<int>(input->Text().size()));
    return input->Text();
}

void FieldMobileInput::OnTextChange(const std::string& text) {
    const auto input = m_textInput.lock();
    if (!input) return;
    input->SetText(text);
    input->Dispatch(Gui::EventType::Changed);
}

std::string FieldMobileInput::GetText() const {
    const auto input = m_textInput.lock();
    return input ? input->Text() : "";
}

Rect FieldMobileInput::GetScreenRectFromRectTransform() const {
    const auto input = m_textInput.lock();
    if (!input) return {};
    const Vector2 start(1, 0);
    // Subtracting two converted points gives the size with the stage's scale in it: at scale 2, an
    // input of 100 by 20 gives 200 by 40.
    const Vector2 corner = input->LocalToGlobal(start), size = input->LocalToGlobal(start + input->Size()) - corner;
    return {corner.x, corner.y, size.x, size.y};
}

void FieldMobileInput::PrepareNativeEdit() {
    m_config = {};
    const auto input = m_textInput.lock();
    if (!input) return;
    const Vector2 stage(Screen::Width(), Screen::Height());
    // The shorter side of the screen sets the scale. At ratio 2 a format size of 23 becomes 2 *
    // (23 + 7) = 60 pixels.
    const float ratio = stage.x >= stage.y ? stage.y / UIManager::kDesignHeight : stage.x / UIManager::kDesignWidth;
    const Gui::TextFormat& format = input->Format();
    m_config.FontSize = ratio * (static_cast<float>(format.size) + kExtraFontSize);
    using enum Gui::HorizontalAlign;
    m_config.Align = format.align == Center ? "Center" : format.align == Right ? "Right" : "Left";
}

}  // namespace ZEB::KeyBoard
