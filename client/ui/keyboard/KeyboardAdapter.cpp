/*
 * Passes the stage's keyboard calls on to one of two keyboards. The first call of a use makes the
 * choice from the input touched at that moment, and the choice holds until Close.
 */
#include "client/ui/keyboard/KeyboardAdapter.h"

#include "client/ui/keyboard/FieldMobileInput.h"
#include "client/ui/keyboard/Plugins.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/widgets/TextInput.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/Device.h"

namespace ZEB::KeyBoard {

using namespace Engine;

void KeyboardAdapter::Install() {
    Gui::Stage::touchKeyboardFactory = [] { return std::make_shared<KeyboardAdapter>(); };
    SceneObject::Create()->AddComponent<SDKCallbackBridge>();
}

// The native box is made on first need and then reused, so its subscription to the plug-in is made
// once too.
Gui::Keyboard& KeyboardAdapter::Current() {
    if (m_currentKeyBoard) return *m_currentKeyBoard;
    const auto input = FieldMobileInput::TouchedInput();
    if (Device::IsAndroid() && input && input->useTolvarKeyBoard) {
        if (!m_androidKeyBoard) m_androidKeyBoard = std::make_shared<FieldMobileInput>();
        m_currentKeyBoard = m_androidKeyBoard.get();
    } else {
        m_currentKeyBoard = &m_engineKeyBoard;
    }
    return *m_currentKeyBoard;
}

void KeyboardAdapter::Open(const std::string& text, bool autocorrection, bool multiline, bool secure, bool alert,
                           const std::string& placeholder, int keyboardType) {
    Current().Open(text, autocorrection, multiline, secure, alert, placeholder, keyboardType);
}

void KeyboardAdapter::Close() {
    // The choice is cleared before the keyboard closes, so the next call chooses afresh. With
    // nothing chosen, nothing is closed.
    if (Keyboard* keyboard = std::exchange(m_currentKeyBoard, nullptr)) keyboard->Close();
}

void KeyboardAdapter::ClearInputField() {
    // Without the first test, two null pointers would compare equal and the call would go through
    // null.
    if (m_androidKeyBoard && m_currentKeyBoard == m_androidKeyBoard.get()) m_androidKeyBoard->ClearInputTextField();
}

}  // namespace ZEB::KeyBoard
