#pragma once

#include <memory>

#include "engine/gui/Keyboard.h"

namespace ZEB::KeyBoard {

class FieldMobileInput;

/// The stage's keyboard on a touch screen. For each use it chooses between Android's native edit box, for the inputs
/// that ask for it, and the device's own keyboard.
class KeyboardAdapter final : public Engine::Gui::Keyboard {
public:
    /// Has every touch screen use one from now on, and adds the object that hears the plug-in.
    static void Install();

    bool done() override { return Current().done(); }
    bool supportsCaret() override { return Current().supportsCaret(); }
    std::optional<std::string> GetInput() override { return Current().GetInput(); }
    void Open(const std::string& text, bool autocorrection, bool multiline, bool secure, bool alert,
              const std::string& placeholder, int keyboardType) override;
    void Close() override;

    /// Empties the native edit box, if that is in use.
    void ClearInputField();

private:
    Keyboard& Current();

    std::shared_ptr<FieldMobileInput> m_androidKeyBoard;
    Engine::Gui::DeviceKeyboard m_engineKeyBoard;
    Keyboard* m_currentKeyBoard = nullptr;
};

}  // namespace ZEB::KeyBoard
