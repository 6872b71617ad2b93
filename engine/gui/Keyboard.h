#pragma once

#include <optional>
#include <string>

namespace Engine::Gui {

/// An on-screen keyboard. While the stage has one, a text input opens it on gaining the focus and polls it every frame.
class Keyboard {
public:
    virtual ~Keyboard() = default;

    /// Whether the player has finished. The input then submits and loses the focus.
    virtual bool done() = 0;
    /// True when GetInput gives only what was typed since the last call, to be put in at the caret; false when it gives
    /// the whole text.
    virtual bool supportsCaret() = 0;
    /// Nothing when there is no news.
    virtual std::optional<std::string> GetInput() = 0;
    virtual void Open(const std::string& text, bool autocorrection, bool multiline, bool secure, bool alert,
                      const std::string& placeholder, int keyboardType) = 0;
    virtual void Close() = 0;
};

/// The device's own keyboard. Its keys and its input method's text reach the focused input as keystrokes, so all that
/// it has to do is ask for them.
class DeviceKeyboard final : public Keyboard {
public:
    bool done() override { return !m_isOpen; }
    bool supportsCaret() override { return true; }
    std::optional<std::string> GetInput() override { return std::nullopt; }
    void Open(const std::string& text, bool autocorrection, bool multiline, bool secure, bool alert,
              const std::string& placeholder, int keyboardType) override;
    void Close() override;

private:
    bool m_isOpen = false;
};

}  // namespace Engine::Gui
