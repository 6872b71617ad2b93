/*
 * Lets the player edit a text, with a caret and a selection that are both counted in UTF-16 units.
 * Keys, paste and the keyboard's input all reach Replace, which filters and limits the new text,
 * stores it, moves the caret and raises Changed. FocusIn starts m_ticker, whose running is what
 * IsFocused reports; its ticks blink the caret, fetch the input method's composition and poll the
 * keyboard until EndEditing stops it. Changes of text or selection start m_layoutTicker, and
 * PlaceMarks then scrolls the text and places the caret and selection by its layout.
 */
#include "engine/gui/widgets/TextInput.h"

#include <utility>

#include "engine/base/Text.h"
#include "engine/gui/display/ShapeDisplay.h"
#include "engine/gui/display/Stage.h"
#include "engine/gui/text/UBBParser.h"
#include "engine/gui/widgets/Properties.h"
#include "engine/system/Device.h"
#include "engine/system/Input.h"
#include "engine/system/Screen.h"

namespace Engine::Gui {
namespace {

// PlaceMarks adds it to the overflow and the clip box too, so that a caret after the last
// character stays visible.
constexpr float kCaretWidth = 2;
constexpr float kBlinkPeriod = 1.0f;
constexpr float kPromptAlpha = 0.45f;
constexpr Color kSelectionColor{0.3f, 0.55f, 1, 0.45f};

int LengthOf(std::string_view text) {
    return static_cast<int>(Text::Utf16Length(text));
}

std::string Slice(std::string_view text, int begin, int end = std::numeric_limits<int>::max()) {
    return std::string(Text::Utf16Substring(text, begin, end - begin));
}

std::string Dots(int count) {
    std::string dots;
    for (int i = 0; i < count; ++i) dots += "\u2022";
    return dots;
}

}  // namespace

TextInput::TextInput() : TextField(std::make_shared<Container>("Input"), std::make_shared<TextDisplay>()) {
    Container& box = *Display()->AsContainer();
    box.SetOpaque(true);
    box.AddChild(SharedFrom(&GetTextDisplay()));
    // Index 1 puts the caret after the text at 0; selection marks later go in at 0, before the
    // text, so they lie behind it.
    m_caretMark = AddMark(1);
    m_caretMark->SetVisible(false);
    SetAutoSize(AutoSizeType::None);
    SetSingleLine(true);
    SetVerticalAlign(VerticalAlign::Middle);
}

std::shared_ptr<ShapeDisplay> TextInput::AddMark(int index) {
    auto mark = std::make_shared<ShapeDisplay>();
    mark->Edit().kind = ShapeKind::Rectangle;
    mark->Edit().color = kSelectionColor;
    Display()->AsContainer()->AddChildAt(mark, index);
    return mark;
}

int TextInput::Length() const {
    return LengthOf(Text());
}

// Measures the text before `position`, which clamps it to the text and moves it off the middle of
// a two-unit character.
int TextInput::Snap(int position) const {
    return LengthOf(Slice(Text(), 0, std::max(position, 0)));
}

void TextInput::SetText(const std::string& text) {
    // Set first: a text that is too long comes back into this method cut short, and the caret must
    // keep that shorter length.
    m_caret = m_anchor = LengthOf(text);
    TextField::SetText(text);
    // An equal text causes no Refresh, yet the caret may have moved.
    OnLayoutChanged();
}

void TextInput::SetPrompt(const std::string& prompt) {
    m_prompt = prompt;
    Refresh();
}

void TextInput::SetPassword(bool isPassword) {
    m_isPassword = isPassword;
    Refresh();
}

std::vector<TextRun> TextInput::MakeRuns() const {
    const std::string text = Text();
    TextFormat special = Format();
    if (text.empty() && m_composition.empty()) {
        special.color.a *= kPromptAlpha;
        return UBBParser::Parse(m_prompt, special);
    }
    // One dot for each UTF-16 unit, so caret positions fit the dots as they fit the text.
    if (m_isPassword) return {{.text = Dots(LengthOf(text) + LengthOf(m_composition)), .format = Format()}};
    if (m_composition.empty()) return {{.text = text, .format = Format()}};
    special.underline = true;
    return {{.text = Slice(text, 0, m_caret), .format = Format()},
            {.text = m_composition, .format = special},
            {.text = Slice(text, m_caret), .format = Format()}};
}

void TextInput::Select(int anchor, int caret) {
    m_anchor = Snap(anchor);
    m_caret = Snap(caret);
    m_blinkTime = 0;
    OnLayoutChanged();
}

std::string TextInput::SelectedText() const {
    return Slice(Text(), std::min(m_anchor, m_caret), std::max(m_anchor, m_caret));
}

void TextInput::ReplaceSelection(const std::string& text) {
    Replace(std::min(m_anchor, m_caret), std::max(m_anchor, m_caret), text);
}

void TextInput::Replace(int begin, int end, std::string text) {
    if (!editable) return;
    // Tabs and carriage returns go too, so a CR LF pair leaves just the LF in a field of several
    // lines. Bytes of multi-byte characters are 0x80 or more and stay.
    std::erase_if(text, [&](unsigned char byte) { return byte < ' ' && (byte != '\n' || SingleLine()); });
    // Nor any other line end: a field of one line keeps to one.
    if (SingleLine()) {
        for (const char* end : {"\u0085", "\u2028", "\u2029"}) text = Text::Replace(text, end, "");
    }
    // What is replaced makes room: with a limit of 10, a length of 8 and 3 units selected, 5 may
    // come in. A text already over the limit can still be deleted from.
    if (maxLength > 0) text = Slice(text, 0, std::max(0, maxLength - Length() + (end - begin)));

    const std::string before = Text();
    // The base version, since the override would send the caret to the end.
    TextField::SetText(Slice(before, 0, begin) + text + Slice(before, end));
    SetCaretPosition(begin + LengthOf(text));
    if (Text() != before) Dispatch(EventType::Changed);
}

void TextInput::HandleKeystroke(const Keystroke& keystroke) {
    const Key key = keystroke.key;
    if (!keystroke.text.empty()) {
        ReplaceSelection(keystroke.text);
    } else if (!m_composition.empty()) {
        // The keys are the input method's.
    } else if (keystroke.control && key >= Key::A && key <= Key::Z) {
        HandleShortcut(key);
    } else if (key == Key::Return) {
        SingleLine() ? Dispatch(EventType::Submit) : ReplaceSelection("\n");
    } else if ((key == Key::Backspace || key == Key::Delete) && m_anchor != m_caret) {
        ReplaceSelection({});
    } else if (key == Key::Backspace) {
        // One character and not a whole cluster, so that a mistyped tone mark can go alone.
        Replace(Snap(m_caret - 1), m_caret, {});
    } else if (key == Key::Delete) {
        Replace(m_caret, *CaretAfter(Key::Right, true), {});
    } else if (const auto caret = CaretAfter(key, keystroke.shift)) {
        Select(keystroke.shift ? m_anchor : *caret, *caret);
    }
}

void TextInput::HandleShortcut(Key key) {
    if (key == Key::A) {
        Select(0, Length());
    } else if (key == Key::V) {
        ReplaceSelection(Device::Clipboard());
    } else if ((key == Key::C || key == Key::X) && !m_isPassword && m_anchor != m_caret) {
        // In a field that is not editable, cut still copies, and Replace then leaves the text as
        // it is.
        Device::SetClipboard(SelectedText());
        if (key == Key::X) ReplaceSelection({});
    }
}

std::optional<int> TextInput::CaretAfter(Key key, bool extends) {
    const TextLayout& layout = GetTextDisplay().Layout();
    const Rect caret = layout.CaretAt(m_caret);
    // With 2 to 5 selected, Left without shift goes to 2 and Right to 5.
    const bool collapses = !extends && m_anchor != m_caret;
    const float far = std::numeric_limits<float>::max();
    switch (key) {
        case Key::Left:
            return collapses ? std::min(m_anchor, m_caret) : layout.PreviousCaret(m_caret);
        case Key::Right: {
            // A password shows two dots for a character of two units.
            const int next = layout.NextCaret(m_caret);
            // With an "a" before a two-unit character, the dots give 2 as the next position after
            // 1; Snap moves 2, so 3 is taken.
            return collapses ? std::max(m_anchor, m_caret) : Snap(Snap(next) == next ? next : next + 1);
        }
        case Key::Up:
            // Reaches past the line spacing: a caret at y 40 with a spacing of 4 looks at 35,
            // inside a line that ends at 36.
            return layout.IndexAt({caret.x, caret.y - Format().lineSpacing - 1});
        case Key::Down:
            return layout.IndexAt({caret.x, caret.YMax() + 1});
        case Key::Home:
            return layout.IndexAt({-far, caret.y});
        case Key::End:
            return layout.IndexAt({far, caret.y});
        default:
            return std::nullopt;
    }
}

int TextInput::IndexUnder(Vector2 stagePoint) {
    TextDisplay& text = GetTextDisplay();
    // The scroll is in the text display's own position, so GlobalToLocal already accounts for it.
    const Vector2 point = text.GlobalToLocal(stagePoint) - text.Origin();
    return text.Layout().IndexAt(point);
}

void TextInput::RequestFocus() {
    Stage::Instance().SetFocus(SharedFrom(this));
}

void TextInput::OnEvent(EventContext& context) {
    TextField::OnEvent(context);
    const InputEvent& input = context.input;
    if (context.type == EventType::TouchBegin) {
        const int index = IndexUnder(input.position);
        Select(input.shift ? m_anchor : index, index);
    } else if (context.type == EventType::TouchMove && IsFocused()) {
        Select(m_anchor, IndexUnder(input.position));
    } else if (context.type == EventType::Click && input.clickCount == 2) {
        Select(0, Length());
    } else if (context.type == EventType::FocusIn) {
        BeginEditing();
    } else if (context.type == EventType::FocusOut) {
        EndEditing();
    } else if (context.type == EventType::RemovedFromStage && IsFocused() && Stage::Exists()) {
        Stage::Instance().SetFocus(nullptr);
    }
}

void TextInput::BeginEditing() {
    m_ticker.Start();
    OnLayoutChanged();
    // A field that is not editable still takes the focus for selecting and copying, but opens no
    // keyboard.
    if (!editable) return;
    m_keyboard = Stage::Instance().GetKeyboard();
    if (!m_keyboard) m_keyboard = std::make_shared<DeviceKeyboard>();
    m_keyboard->Open(Text(), false, !SingleLine(), m_isPassword, false, m_prompt, keyboardType);
}

void TextInput::EndEditing() {
    m_ticker.Stop();
    m_anchor = m_caret;
    m_composition.clear();
    m_caretMark->SetVisible(false);
    Refresh();
    // Emptied before Close, so that anything Close sets off finds no keyboard here.
    if (const auto keyboard = std::exchange(m_keyboard, nullptr)) keyboard->Close();
}

void TextInput::Advance(float seconds) {
    m_blinkTime = std::fmod(m_blinkTime + seconds, kBlinkPeriod);
    m_caretMark->SetVisible(editable && m_blinkTime < kBlinkPeriod / 2);
    if (m_keyboard && m_composition != Input::Composition()) {
        m_composition = Input::Composition();
        Refresh();
    }
    PollKeyboard();
}

void TextInput::PollKeyboard() {
    // A copy, because a listener of Changed may drop the focus and so clear m_keyboard.
    const std::shared_ptr<Keyboard> keyboard = m_keyboard;
    if (!keyboard) return;
    if (const auto input = keyboard->GetInput(); input && keyboard->supportsCaret())
        ReplaceSelection(*input);
    else if (input && *input != Text())
        Replace(0, Length(), *input);

    if (IsFocused() && keyboard->done()) {
        if (SingleLine()) Dispatch(EventType::Submit);
        // A listener of Submit may have given the focus to another object, which must keep it.
        if (IsFocused()) Stage::Instance().SetFocus(nullptr);
    }
}

void TextInput::PlaceMarks() {
    TextDisplay& text = GetTextDisplay();
    const TextLayout& layout = text.Layout();
    Rect caret = layout.CaretAt(m_caret + LengthOf(m_composition));
    caret.width = kCaretWidth;

    // Text that overflows moves so that the caret stays in the box.
    const Vector2 overflow = glm::max(layout.Size() + Vector2(kCaretWidth, 0) - Size(), 0.0f);
    const Vector2 start = text.Origin();
    const Vector2 earliest(std::min(layout.Lines().front().box.x, 0.0f), std::min(start.y, 0.0f));
    // At least far enough to show the caret's far edge, at most to its near edge. In a box 100
    // wide with the caret at 130, the scroll goes from 0 to 132 - 100 = 32. Without focus the
    // start of the text shows.
    m_scroll = IsFocused() ? glm::min(glm::max(m_scroll, start + caret.Max() - Size()), start + caret.Min()) : earliest;
    m_scroll = glm::clamp(m_scroll, earliest, earliest + overflow);
    m_scroll.y = SingleLine() ? 0 : m_scroll.y;
    text.SetPosition({-m_scroll, 0});
    Display()->AsContainer()->SetClipRect(Rect{0, 0, Width() + kCaretWidth, Height()});

    const auto place = [&](ShapeDisplay& mark, const Rect& box) {
        mark.SetPosition({box.Min() + start - m_scroll, 0});
        mark.SetSize(box.Size());
    };
    place(*m_caretMark, caret);
    m_caretMark->Edit().color = Format().color;

    const std::vector<Rect> boxes = layout.BoxesOf(std::min(m_anchor, m_caret), std::max(m_anchor, m_caret));
    // Marks are reused: three boxes after one add two marks, and one box after three gives the two
    // spare ones an empty box.
    for (size_t i = 0; i < std::max(boxes.size(), m_selectionMarks.size()); ++i) {
        if (i == m_selectionMarks.size()) m_selectionMarks.push_back(AddMark(0));
        place(*m_selectionMarks[i], i < boxes.size() ? boxes[i] : Rect());
    }

    if (IsFocused()) {
        Rect area = LocalRectToGlobal(Rect::FromCorners({0, 0}, Size()));
        // Turns y to count from the bottom: on a screen 1080 high, a field from 100 to 140 gets
        // 940.
        area.y = static_cast<float>(Screen::Height()) - area.YMax();
        Input::SetTextEntryArea(area);
    }
}

const PropertyTable& TextInput::Properties() const {
    // The prompt and password go through setters because they change what is drawn; a new
    // maxLength is just read by the next Replace and cuts nothing already there.
    static const PropertyTable table{&TextField::Properties(),
                                     {
                                         Accessors("prompt", &TextInput::Prompt, &TextInput::SetPrompt),
                                         Accessors("password", &TextInput::IsPassword, &TextInput::SetPassword),
                                         Member("maxLength", &TextInput::maxLength),
                                         Member("editable", &TextInput::editable),
                                         Member("keyboardType", &TextInput::keyboardType),
                                     }};
    return table;
}

}  // namespace Engine::Gui
