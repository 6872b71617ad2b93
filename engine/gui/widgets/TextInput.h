#pragma once

#include "engine/gui/Ticker.h"
#include "engine/gui/widgets/TextField.h"

namespace Engine {
struct Keystroke;
}

namespace Engine::Gui {

class Keyboard;
class ShapeDisplay;

/// Text that the player edits: by keys, clipboard and input method, or through the stage's keyboard when it has one.
/// A touch gives it the focus. Positions count UTF-16 units. It is one line at first.
class TextInput : public TextField {
public:
    TextInput();

    /// Puts the caret at the end, and raises no event.
    void SetText(const std::string& text) override;

    /// Shown, faintly, while the text is empty. May hold markup.
    const std::string& Prompt() const { return m_prompt; }
    void SetPrompt(const std::string& prompt);
    /// Shows dots, and cannot be copied from.
    bool IsPassword() const { return m_isPassword; }
    void SetPassword(bool isPassword);

    /// What the player may enter; 0 for no limit.
    int maxLength = 0;
    bool editable = true;
    /// Passed to the keyboard.
    int keyboardType = 0;
    /// Asks the game's keyboard for the device's native edit box.
    bool useTolvarKeyBoard = false;

    int CaretPosition() const { return m_caret; }
    void SetCaretPosition(int position) { Select(position, position); }
    /// The caret goes to `caret`. Both are clamped, and never part a character.
    void Select(int anchor, int caret);
    std::string SelectedText() const;
    /// As if it were typed.
    void ReplaceSelection(const std::string& text);

    bool IsFocused() const { return m_ticker.IsRunning(); }
    void RequestFocus();

    /// The player changed the text.
    EventListener& OnChanged() { return On(EventType::Changed); }
    /// Return in a single line, or the keyboard's "done".
    EventListener& OnSubmit() { return On(EventType::Submit); }
    EventListener& OnFocusIn() { return On(EventType::FocusIn); }
    EventListener& OnFocusOut() { return On(EventType::FocusOut); }

    /// For the stage.
    void HandleKeystroke(const Keystroke& keystroke);

protected:
    const PropertyTable& Properties() const override;
    std::vector<TextRun> MakeRuns() const override;
    void OnLayoutChanged() override { m_layoutTicker.Start(); }
    void OnEvent(EventContext& context) override;
    void OnDispose() override { EndEditing(); }

private:
    int Length() const;
    int Snap(int position) const;
    void Replace(int begin, int end, std::string text);
    void HandleShortcut(Key key);
    std::optional<int> CaretAfter(Key key, bool extends);
    int IndexUnder(Vector2 stagePoint);
    void BeginEditing();
    void EndEditing();
    void Advance(float seconds);
    void PollKeyboard();
    void PlaceMarks();
    std::shared_ptr<ShapeDisplay> AddMark(int index);

    std::string m_prompt;
    std::string m_composition;
    bool m_isPassword = false;
    int m_caret = 0;
    int m_anchor = 0;
    float m_blinkTime = 0;
    Vector2 m_scroll{0, 0};
    std::shared_ptr<Keyboard> m_keyboard;
    std::shared_ptr<ShapeDisplay> m_caretMark;
    std::vector<std::shared_ptr<ShapeDisplay>> m_selectionMarks;
    Ticker m_ticker{*this, Ticker::Phase::Animation, [this](float seconds) { Advance(seconds); }};
    Ticker m_layoutTicker{*this, Ticker::Phase::Layout, [this](float) { PlaceMarks(); }};
};

}  // namespace Engine::Gui
