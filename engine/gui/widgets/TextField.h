#pragma once

#include "engine/gui/display/TextDisplay.h"
#include "engine/gui/widgets/Widget.h"

namespace Engine::Gui {

enum class AutoSizeType {
    /// The box stays, and the text wraps in it.
    None,
    /// The box follows the text, which does not wrap.
    Both,
    /// The width stays, and the height follows the wrapped text.
    Height,
    /// The box stays, and the text gets smaller until it fits.
    Shrink,
};

/// Text in a box.
class TextField : public Widget {
public:
    TextField();

    std::string Text() const override { return m_text; }
    static constexpr size_t kLongestText = 32'768;
    /// A text of more than `kLongestText` bytes is cut short, with an error logged.
    void SetText(const std::string& text) override;

    const TextFormat& Format() const { return m_format; }
    void SetFormat(const TextFormat& format);
    Color GetColor() const { return m_format.color; }
    void SetColor(Color color);
    VerticalAlign GetVerticalAlign() const { return m_verticalAlign; }
    void SetVerticalAlign(VerticalAlign align);
    AutoSizeType AutoSize() const { return m_autoSize; }
    void SetAutoSize(AutoSizeType autoSize);
    /// With `AutoSizeType::Shrink`, the font size below which the text is cut short with an ellipsis instead; 0 lets it
    /// shrink to a small share of its own size.
    float SmallestSize() const { return m_smallestSize; }
    void SetSmallestSize(float size);
    /// Does not wrap.
    bool SingleLine() const { return m_singleLine; }
    void SetSingleLine(bool singleLine);
    /// Reads the text as markup; see UBBParser. Pictures and links need a RichTextField.
    bool UbbEnabled() const { return m_ubbEnabled; }
    void SetUbbEnabled(bool enabled);

    /// What the drawn text measures.
    Vector2 TextSize() const { return m_textDisplay->Layout().Size(); }
    /// Where each drawn line begins in the plain text, in UTF-16 units.
    std::vector<int> LineStarts() const;

    TextDisplay& GetTextDisplay() const { return *m_textDisplay; }

protected:
    /// `text` is the display object, or a part of it.
    TextField(std::shared_ptr<DisplayObject> display, std::shared_ptr<TextDisplay> text);

    const PropertyTable& Properties() const override;
    void OnSizeChanged() override;
    virtual std::vector<TextRun> MakeRuns() const;
    /// The text may lie differently from now on.
    virtual void OnLayoutChanged() {}
    void Refresh();

private:
    explicit TextField(const std::shared_ptr<TextDisplay>& text) : TextField(text, text) {}

    void FitBox();

    std::shared_ptr<TextDisplay> m_textDisplay;
    std::string m_text;
    TextFormat m_format;
    VerticalAlign m_verticalAlign = VerticalAlign::Top;
    AutoSizeType m_autoSize = AutoSizeType::Both;
    float m_smallestSize = 0;
    bool m_singleLine = false;
    bool m_ubbEnabled = false;
};

}  // namespace Engine::Gui
