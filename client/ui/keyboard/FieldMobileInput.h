#pragma once

#include "client/ui/keyboard/MobileInput.h"
#include "engine/gui/Keyboard.h"

namespace Engine::Gui {
class TextInput;
}

namespace ZEB::KeyBoard {

/// A native edit box that serves as the toolkit's keyboard for the text input that was touched.
class FieldMobileInput final : public MobileInput, public Engine::Gui::Keyboard {
public:
    /// Null when the stage's touch is on something else.
    static std::shared_ptr<Engine::Gui::TextInput> TouchedInput();

    bool done() override { return isDone; }
    bool supportsCaret() override { return false; }
    std::optional<std::string> GetInput() override;
    void Open(const std::string& text, bool autocorrection, bool multiline, bool secure, bool alert,
              const std::string& placeholder, int keyboardType) override;
    void Close() override;

    void ClearInputTextField() const { SetTextNative({}); }

private:
    void OnTextChange(const std::string& text) override;
    std::string GetText() const override;
    Engine::Rect GetScreenRectFromRectTransform() const override;
    void PrepareNativeEdit() override;

    std::weak_ptr<Engine::Gui::TextInput> m_textInput;
};

}  // namespace ZEB::KeyBoard
