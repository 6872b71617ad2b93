/*
 * Converts text between a literal form and a form in which quotes, breaks and markup are written
 * as tokens. The public conversions differ only in the rule sets they hand to `Apply`, which runs
 * `Replace` once per rule, and that tries `TakeMatch` wherever a match could begin. The order of
 * rules matters, because a later rule sees what earlier ones wrote. The checksums are taken over
 * the literal form.
 */
#include "client/data/language/LanguageDataParser.h"

#include <algorithm>
#include <initializer_list>
#include <span>

#include "client/framework/tools/CrcHelper.h"
#include "engine/base/Text.h"

namespace GameFramework::Data::LanguageDataParser {
namespace {

/// In a pattern, "?" is an optional blank and "*" is a colour: six letters or digits, which "*" repeats in the
/// replacement. Every other character stands for itself.
struct Rule {
    std::string_view pattern;
    std::string_view replacement;
};

constexpr std::size_t kColourLength = 6;

constexpr Rule kQuotesToTokens[] = {{"\"", "_tem0"}, {"“", "_tlm0"}, {"”", "_trm0"}};
// These match a backslash followed by a letter, two characters in the text, and not a real line
// break or tab.
constexpr Rule kSourceBreaksToTokens[] = {{"\\n", "_tn0"}, {"\\r", "_tn10"}, {"\\t", "_tt0"}};
// The pairs must come before the single characters: "\r\n" becomes one _tn0, where the single
// rules alone would make _tn10_tn0 of it.
constexpr Rule kDisplayBreaksToTokens[] = {
    {"\n\r", "_tn0"}, {"\r\n", "_tn0"}, {"\n", "_tn0"}, {"\r", "_tn10"}, {"\t", "_tt0"}};
// Real returns and newlines share one token here, so they can't be told apart afterwards.
constexpr Rule kOldBreaksToTokens[] = {
    {"\n", "_tn0"}, {"\r", "_tn0"}, {"\\n", "_tn0"}, {"\t", "_tt0"}, {"\\t", "_tt0"}};
constexpr Rule kMarkupToTokens[] = {
    {"<", "_tlab0"}, {">", "_trab0"}, {"/color", "_tcb0"}, {"color=#?*", "_tcf0 *"}, {"%s", "_ts0"}};

constexpr Rule kTokensToQuotes[] = {{"_tem0", "\""}, {"_tlm0", "“"}, {"_trm0", "”"}};
constexpr Rule kTokensToSourceBreaks[] = {{"_tn0", "\\n"}, {"_tn10", "\\r"}, {"_tt0", "\\t"}};
constexpr Rule kTokensToDisplayBreaks[] = {{"_tn0", "\n"}, {"_tn10", "\r"}, {"_tt0", "\t"}};
constexpr Rule kTokensToMarkup[] = {
    {"_tlab0", "<"}, {"_trab0", ">"}, {"_tcb0", "/color"}, {"_tcf0 *", "color=#*"}, {"_ts0", "%s"}};
// Blanks around these tokens are swallowed, so "_ tn0 " is a plain newline. Only "_ ts0" keeps its
// blank, in front of the %s, and its rule stands apart from that for "_ts0" for this reason.
constexpr Rule kOldTokensToDisplay[] = {{"_?tem0?", "\""}, {"_?tlm0?", "“"},      {"_?trm0?", "”"},
                                        {"_?tn0?", "\n"},  {"_?tt0?", "\t"},      {"_?tlab0?", "<"},
                                        {"_?trab0?", ">"}, {"_?tcb0?", "/color"}, {"_?tcf0? *", "color=#*"},
                                        {"_ ts0?", " %s"}, {"_ts0?", "%s"}};

/// Whether the text starts with a match. If so, the match is taken off it.
bool TakeMatch(std::string_view& text, std::string_view pattern, std::string_view& colour) {
    if (pattern.empty()) return true;

    // Works on a copy of the view, so that a failed attempt leaves `text` untouched and another
    // can start from the same place.
    const auto takeThenRest = [&](std::size_t length) {
        std::string_view rest = text.substr(length);
        if (!TakeMatch(rest, pattern.substr(1), colour)) return false;
        text = rest;
        return true;
    };
    // The blank is taken first and given back if the rest then fails. With "_?tcf0? *" on "_tcf0
    // FF0000", the second "?" takes the only blank, the literal blank finds "F", and the retry
    // without it succeeds.
    if (pattern.front() == '?') return (text.starts_with(' ') && takeThenRest(1)) || takeThenRest(0);
    if (pattern.front() != '*') return text.starts_with(pattern.front()) && takeThenRest(1);
    // Near the end of the text `substr` returns fewer than six characters, which the size check
    // turns down.
    colour = text.substr(0, kColourLength);
    return colour.size() == kColourLength && std::ranges::all_of(colour, Engine::Text::IsLetterOrDigit) &&
           takeThenRest(kColourLength);
}

std::string Replace(std::string_view text, const Rule& rule) {
    std::string result;
    // The search goes by the pattern's first character, so a pattern must begin with a literal
    // one, not "?" or "*". A match then takes at least that character, which keeps the loop
    // moving.
    for (std::size_t next; (next = text.find(rule.pattern.front())) != text.npos;) {
        result += text.substr(0, next);
        text.remove_prefix(next);
        if (std::string_view colour; TakeMatch(text, rule.pattern, colour)) {
            for (const char& c : rule.replacement) result += c == '*' ? colour : std::string_view(&c, 1);
        } else {
            // One byte is enough even inside a multi-byte character: its other bytes are copied
            // unchanged in later rounds.
            result += text.front();
            text.remove_prefix(1);
        }
    }
    return result += text;
}

/// Each rule is applied to the whole text before the next one runs.
std::string Apply(std::string_view text, std::initializer_list<std::span<const Rule>> ruleSets) {
    std::string result(text);
    for (const std::span<const Rule> rules : ruleSets) {
        // `Replace` builds a new string before the assignment, so the view it reads from `result`
        // stays valid throughout.
        for (const Rule& rule : rules) result = Replace(result, rule);
    }
    return result;
}

}  // namespace

std::string SerializeString(std::string_view source) {
    return Apply(source, {kQuotesToTokens, kSourceBreaksToTokens, kMarkupToTokens});
}

std::string DeserializeString(std::string_view tokens) {
    // An optional blank in a colour is not restored: "color=# FF0000" is stored as "_tcf0 FF0000"
    // and comes back as "color=#FF0000".
    return Apply(tokens, {kTokensToQuotes, kTokensToSourceBreaks, kTokensToMarkup});
}

std::string SerializeStringFromShow(std::string_view display) {
    return Apply(display, {kQuotesToTokens, kDisplayBreaksToTokens, kMarkupToTokens});
}

std::string DeserializeStringToShow(std::string_view tokens) {
    return Apply(tokens, {kTokensToQuotes, kTokensToDisplayBreaks, kTokensToMarkup});
}

std::string SerializeStringOld(std::string_view text) {
    return Apply(text, {kQuotesToTokens, kOldBreaksToTokens, kMarkupToTokens});
}

std::string DeserializeStringOld(std::string_view tokens) {
    return Apply(tokens, {kOldTokensToDisplay});
}

std::uint32_t GetLanguageStringCRC32(std::string_view text) {
    // Tokens are resolved before hashing, so "_tn0" and a written-out "\n" give the same checksum.
    // Empty text gets 0 without being hashed.
    return text.empty() ? 0 : CrcHelper::GetCRC32(DeserializeString(text));
}

std::uint16_t GetLanguageStringCRC16(std::string_view text) {
    return static_cast<std::uint16_t>(text.empty() ? 0 : CrcHelper::GetCRC16(DeserializeString(text)));
}

}  // namespace GameFramework::Data::LanguageDataParser
