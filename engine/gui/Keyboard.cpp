/*
 * Opening and closing flip one flag, which done() reports inverted, and switch the system's text
 * entry along with it.
 */
#include "engine/gui/Keyboard.h"

#include "engine/system/Input.h"

namespace Engine::Gui {

void DeviceKeyboard::Open(const std::string&, bool, bool, bool, bool, const std::string&, int) {
    m_isOpen = true;
    Input::SetTextEntry(true);
}

void DeviceKeyboard::Close() {
    m_isOpen = false;
    Input::SetTextEntry(false);
}

}  // namespace Engine::Gui
