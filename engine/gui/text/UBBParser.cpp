/*
 * Turns bracket markup into styled runs, or cuts it into lines that can each be shown alone.
 * Scanner splits the input into plain text, opening tags and closing tags, keeps the stack of open
 * tags, and hands each piece to a subclass: RunBuilder gathers runs, LineSplitter rebuilds the
 * markup line by line. A subclass object serves one text: Scan first, then Finish once, as Finish
 * moves the result out.
 */
#include "engine/gui/text/UBBParser.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/base/Text.h"

namespace Engine::Gui::UBBParser {
namespace {

constexpr std::array<std::string_view, 11> kTags{"url", "img",   "b",    "i",    "u",    "sup",
                                                 "sub", "color", "font", "size", "align"};

/// Markup comes from other players too, so a size tag cannot ask for a glyph that fills the cache.
constexpr float kLargestSize = 256;

// Holds the name in lower case and the attribute as written. Rebuilding normalises the tag: "[B]"
// comes back as "[b]", and "[url=]" as "[url]".
struct UBBTagPair {
    std::string m_tag;
    std::string m_attr;

    std::string Opening() const { return m_attr.empty() ? "[" + m_tag + "]" : "[" + m_tag + "=" + m_attr + "]"; }
    std::string Closing() const { return "[/" + m_tag + "]"; }
};

// A failed parse counts as 0, and anything below 1 yields nothing, so the caller picks the
// fallback. "300" gives 256, "-4" gives none.
std::optional<float> SizeFrom(std::string_view attribute) {
    const int size = Text::Parse<int>(attribute).value_or(0);
    return size > 0 ? std::optional(std::min(static_cast<float>(size), kLargestSize)) : std::nullopt;
}

UBBTagPair SplitTag(std::string_view body) {
    const size_t equals = body.find('=');
    UBBTagPair tag{Text::ToLower(body.substr(0, equals)), {}};
    // Only the first equals sign splits, so "url=a?b=c" keeps "a?b=c" as its attribute.
    if (equals != std::string_view::npos) tag.m_attr = body.substr(equals + 1);
    return tag;
}

/// Walks the markup for both the parser and the line splitter, so they agree on what is plain text.
class Scanner {
public:
    virtual ~Scanner() = default;

    void Scan(std::string_view text) {
        for (size_t open = text.find('['); open != std::string_view::npos; open = text.find('[')) {
            if (open > 0 && text[open - 1] == '\\') {
                // Drops the backslash and emits the bracket as text: "a\[b]" becomes "a", "[" and
                // then "b]", whose closing bracket has no partner left and stays text.
                OnText(text.substr(0, open - 1));
                OnText("[");
                text.remove_prefix(open + 1);
                continue;
            }
            // The nearest closing bracket ends the tag, so "[x[b]" is one unknown tag named "x[b"
            // and opens no bold.
            const size_t close = text.find(']', open);
            if (close == std::string_view::npos) break;
            OnText(text.substr(0, open));
            ScanBrackets(text.substr(open, close - open + 1));
            text.remove_prefix(close + 1);
        }
        OnText(text);
    }

protected:
    virtual void OnText(std::string_view text) = 0;
    virtual void OnOpen(const UBBTagPair& tag) = 0;
    virtual void OnClose(const UBBTagPair& tag) = 0;

    const std::vector<UBBTagPair>& OpenTags() const { return m_ubbTagList; }

private:
    void ScanBrackets(std::string_view brackets) {
        // The brackets are at least "[]", so the length cannot underflow. An empty body names no
        // known tag and is passed on as text.
        std::string_view body = brackets.substr(1, brackets.size() - 2);
        const bool closing = body.starts_with('/');
        const UBBTagPair tag = SplitTag(body.substr(closing ? 1 : 0));
        if (std::ranges::find(kTags, tag.m_tag) == kTags.end()) {
            OnText(brackets);
        } else if (!closing) {
            // The stack changes before the hook runs, so OpenTags() includes the tag inside OnOpen
            // and no longer has it inside OnClose.
            m_ubbTagList.push_back(tag);
            OnOpen(tag);
        } else if (!m_ubbTagList.empty() && m_ubbTagList.back().m_tag == tag.m_tag) {
            // A known closing tag that does not match the top of the stack reaches neither hook
            // and vanishes: in "[b][i]x[/b]y" the y is still bold and italic.
            m_ubbTagList.pop_back();
            OnClose(tag);
        }
    }

    std::vector<UBBTagPair> m_ubbTagList;
};

class RunBuilder final : public Scanner {
public:
    explicit RunBuilder(const TextFormat& base) { m_styles.emplace_back().format = base; }

    std::vector<TextRun> Finish() {
        Flush();
        return std::move(m_runs);
    }

private:
    void OnText(std::string_view text) override { m_pending += text; }

    void OnOpen(const UBBTagPair& tag) override {
        // The pending text belongs to the style before the tag, so it must become a run before the
        // stack changes. OnClose flushes first for the same reason.
        Flush();
        // Starts from a copy of the enclosing style, so nested tags add up and popping restores
        // exactly what was there.
        m_styles.push_back(m_styles.back());
        Apply(tag, m_styles.back());
    }

    void OnClose(const UBBTagPair&) override {
        Flush();
        m_styles.pop_back();
    }

    void Flush() {
        // Text pieces collect until a tag arrives, so an escaped bracket does not split a run, and
        // "[b][/b]" leaves no empty one.
        if (m_pending.empty()) return;
        TextRun& run = m_runs.emplace_back(m_styles.back());
        run.text = std::exchange(m_pending, {});
        if (run.link == kOwnText) run.link = run.text;
    }

    static void Apply(const UBBTagPair& tag, TextRun& style) {
        TextFormat& format = style.format;
        const std::string& name = tag.m_tag;
        const std::string& attribute = tag.m_attr;
        if (name == "b") {
            format.bold = true;
        } else if (name == "i") {
            format.italic = true;
        } else if (name == "u") {
            format.underline = true;
        } else if (name == "sup" || name == "sub") {
            format.position = name == "sup" ? TextPosition::Superscript : TextPosition::Subscript;
        } else if (name == "color") {
            format.color = Color::FromHtml(attribute).value_or(format.color);
        } else if (name == "font") {
            format.font = attribute;
        } else if (name == "size") {
            format.size = SizeFrom(attribute).value_or(format.size);
        } else if (name == "align") {
            // Any other value means left, whereas an unreadable color or size keeps the enclosing
            // one.
            format.align = attribute == "center"  ? HorizontalAlign::Center
                           : attribute == "right" ? HorizontalAlign::Right
                                                  : HorizontalAlign::Left;
        } else if (name == "url") {
            style.link = attribute.empty() ? kOwnText : attribute;
            format.underline = true;
        } else {
            // Only img is left here, because Scanner passes on no tag outside kTags. Without a
            // usable size the image size is 0.
            style.isImage = true;
            style.imageSize = Vector2(SizeFrom(attribute).value_or(0));
        }
    }

    /// Stands for the target of a url tag without attribute. No attribute can hold a closing bracket.
    static constexpr const char* kOwnText = "]";

    // The base format lies at the bottom and each open tag adds one entry, so back() is valid even
    // outside all tags.
    std::vector<TextRun> m_styles;
    std::vector<TextRun> m_runs;
    std::string m_pending;
};

class LineSplitter final : public Scanner {
public:
    explicit LineSplitter(const std::vector<int>& starts) : m_startIndexList(starts) {}

    std::vector<std::string> Finish() {
        // No start follows the last line, so no break ever stores it; it is added here. An empty
        // list of starts yields no lines.
        if (m_lineStrList.size() + 1 == m_startIndexList.size()) m_lineStrList.push_back(std::move(m_line));
        return std::move(m_lineStrList);
    }

private:
    void OnText(std::string_view text) override {
        for (size_t at = 0; at < text.size();) {
            const size_t begin = at;
            // A code point above 0xFFFF is a surrogate pair in UTF-16 and so counts as two units.
            m_curStrIndexNum += Text::NextCodePoint(text, at) > 0xFFFF ? 2 : 1;
            m_line += text.substr(begin, at - begin);
            // Loops because starts may repeat: "abcd" with starts 0, 2, 2 gives "ab", "" and "cd".
            // The first start is never read.
            while (m_lineStrList.size() + 1 < m_startIndexList.size() &&
                   m_curStrIndexNum >= m_startIndexList[m_lineStrList.size() + 1])
                BreakLine();
        }
    }

    void OnOpen(const UBBTagPair& tag) override { m_line += tag.Opening(); }
    void OnClose(const UBBTagPair& tag) override { m_line += tag.Closing(); }

    void BreakLine() {
        // Closes the innermost tag first, since a closing tag counts only for the latest open one.
        for (auto tag = OpenTags().rbegin(); tag != OpenTags().rend(); ++tag) m_line += tag->Closing();
        m_lineBytes += m_line.size();
        // Counts the repeated tags too: 1000 open b tags cost 7000 bytes a line, which passes the
        // limit at about the 150th line.
        if (m_lineBytes > kMostLineBytes) {
            throw std::length_error(fmt::format("The lines of a text would take more than {} bytes", kMostLineBytes));
        }
        m_lineStrList.push_back(std::exchange(m_line, {}));
        for (const UBBTagPair& tag : OpenTags()) m_line += tag.Opening();
    }

    const std::vector<int>& m_startIndexList;
    int m_curStrIndexNum = 0;
    size_t m_lineBytes = 0;
    std::string m_line;
    std::vector<std::string> m_lineStrList;
};

}  // namespace

std::vector<TextRun> Parse(std::string_view text, const TextFormat& base) {
    RunBuilder builder(base);
    builder.Scan(text);
    return builder.Finish();
}

std::vector<std::string> GetUBBStrLine(std::string_view text, const std::vector<int>& lineStarts) {
    LineSplitter splitter(lineStarts);
    splitter.Scan(text);
    return splitter.Finish();
}

}  // namespace Engine::Gui::UBBParser
