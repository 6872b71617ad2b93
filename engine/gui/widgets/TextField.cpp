/*
 * Holds a text with its format and layout choices, and passes them to a TextDisplay that lays them
 * out. Setters store their value and call Refresh, which rebuilds the runs through the virtual
 * MakeRuns, replaces the display's content and then fits the box to the measured text where the
 * auto size asks for it. A change of size comes in through OnSizeChanged instead. Both paths end
 * in FitBox, whose call of OnLayoutChanged tells subclasses that the text may lie differently.
 */
#include "engine/gui/widgets/TextField.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/gui/text/UBBParser.h"
#include "engine/gui/widgets/Properties.h"

namespace Engine::Gui {

constexpr auto NamesOf(AutoSizeType) {
    return std::array{"none", "both", "height", "shrink"};
}

// One TextDisplay serves as both the widget's display object and its text; a subclass may pass a
// container and a text inside it instead.
TextField::TextField() : TextField(std::make_shared<TextDisplay>()) {}

TextField::TextField(std::shared_ptr<DisplayObject> display, std::shared_ptr<TextDisplay> text)
    : Widget(std::move(display)), m_textDisplay(std::move(text)) {}

void TextField::SetText(const std::string& text) {
    // Laying out takes time in proportion to the text, so that a huge one would hold the frame for seconds. Servers and
    // scripts both give texts, so a long one is cut, between two characters, rather than refused.
    if (text.size() > kLongestText) {
        // `end` is the first byte left out. If a three-byte character starts at 32767, byte 32768
        // continues it, so `end` steps back to 32767 and the whole character goes.
        size_t end = kLongestText;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        Log::Error("A text of {} bytes is cut to the {} that a text field holds", text.size(), kLongestText);
        // A virtual call, so an override such as TextInput's sees the cut text too.
        return SetText(text.substr(0, end));
    }
    if (std::exchange(m_text, text) != text) Refresh();
}

void TextField::SetFormat(const TextFormat& format) {
    if (std::exchange(m_format, format) != format) Refresh();
}

void TextField::SetColor(Color color) {
    if (std::exchange(m_format.color, color) != color) Refresh();
}

void TextField::SetVerticalAlign(VerticalAlign align) {
    m_verticalAlign = align;
    Refresh();
}

void TextField::SetAutoSize(AutoSizeType autoSize) {
    m_autoSize = autoSize;
    Refresh();
}

void TextField::SetSmallestSize(float size) {
    m_smallestSize = size;
    Refresh();
}

void TextField::SetSingleLine(bool singleLine) {
    m_singleLine = singleLine;
    Refresh();
}

void TextField::SetUbbEnabled(bool enabled) {
    m_ubbEnabled = enabled;
    Refresh();
}

std::vector<int> TextField::LineStarts() const {
    std::vector<int> starts;
    for (const TextLayout::Line& line : m_textDisplay->Layout().Lines()) starts.push_back(line.charIndex);
    return starts;
}

std::vector<TextRun> TextField::MakeRuns() const {
    if (m_ubbEnabled) return UBBParser::Parse(m_text, m_format);
    return {{.text = m_text, .format = m_format}};
}

void TextField::Refresh() {
    m_textDisplay->SetContent({.runs = MakeRuns(),
                               .format = m_format,
                               .verticalAlign = m_verticalAlign,
                               .wraps = !m_singleLine && m_autoSize != AutoSizeType::Both,
                               .shrinks = m_autoSize == AutoSizeType::Shrink,
                               .smallestSize = m_smallestSize});
    // Read after SetContent, so it measures the new text; 80.2 by 19.5 gives a box of 81 by 20.
    if (m_autoSize == AutoSizeType::Both) SetSize(glm::ceil(TextSize()));
    FitBox();
}

// A new width can wrap the text into more lines, so the height is fitted again after the text
// display has its size.
void TextField::OnSizeChanged() {
    m_textDisplay->SetSize(Display()->Size());
    FitBox();
}

void TextField::FitBox() {
    if (m_autoSize == AutoSizeType::Height) SetHeight(std::ceil(TextSize().y));
    OnLayoutChanged();
}

const PropertyTable& TextField::Properties() const {
    // Exposes one field of the format through the Format and SetFormat pair, so that a change to
    // it lays the text out anew.
    const auto format = [](std::string_view name, auto field) {
        return PartOf(name, &TextField::Format, &TextField::SetFormat, field);
    };
    static const PropertyTable table{
        &Widget::Properties(),
        {
            Accessors("text", &TextField::Text, &TextField::SetText),
            Accessors("verticalAlign", &TextField::GetVerticalAlign, &TextField::SetVerticalAlign),
            Accessors("autoSize", &TextField::AutoSize, &TextField::SetAutoSize),
            Accessors("smallestSize", &TextField::SmallestSize, &TextField::SetSmallestSize),
            Accessors("singleLine", &TextField::SingleLine, &TextField::SetSingleLine),
            Accessors("ubb", &TextField::UbbEnabled, &TextField::SetUbbEnabled),
            format("font", &TextFormat::font),
            format("fontSize", &TextFormat::size),
            format("color", &TextFormat::color),
            format("bold", &TextFormat::bold),
            format("italic", &TextFormat::italic),
            format("underline", &TextFormat::underline),
            format("align", &TextFormat::align),
            format("lineSpacing", &TextFormat::lineSpacing),
            format("letterSpacing", &TextFormat::letterSpacing),
            format("outline", &TextFormat::outline),
            format("outlineColor", &TextFormat::outlineColor),
            format("shadow", &TextFormat::shadowOffset),
            format("shadowColor", &TextFormat::shadowColor),
        }};
    return table;
}

}  // namespace Engine::Gui
