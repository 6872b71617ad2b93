/*
 * Splits the text of a logged failure into name, reason and frames, and tidies stack traces. Both
 * parsers rest on `SplitName`; the one for unhandled failures first strips the prefix, then moves
 * the frames out of the reason. `CleanStack` works apart from them, line by line. Nothing is kept
 * between calls.
 */
#include "client/platform/console/ExceptionText.h"

#include <algorithm>
#include <optional>

#include "engine/base/Text.h"

namespace GameFramework::ExceptionText {

namespace Text = Engine::Text;

namespace {

constexpr std::string_view kUnhandled = "Unhandled Exception:";
constexpr std::string_view kTraceback = "stack traceback:";
/// The runtime library's frames, and the log's and the capture's own, which a stack taken here begins with.
constexpr std::string_view kIgnoredFrames[] = {"std::", "__gnu_cxx::", "GameFramework::CrashReporter",
                                               "Engine::Log::", "GameFramework::CollapseLog"};

/// Where `part` first occurs, unless that is the very start.
std::optional<size_t> FindInside(std::string_view text, std::string_view part) {
    const size_t at = text.find(part);
    // Only the first occurrence counts, so text that starts with `part` gives nothing even if it
    // comes again later.
    if (at == 0 || at == std::string_view::npos) return std::nullopt;
    return at;
}

/// Splits at the last colon of the first word.
Parts SplitName(std::string_view text) {
    // "Scope::BadException: no key" gives "Scope::BadException" and "no key". Colons after the
    // first blank are left to the reason.
    const size_t colon = text.substr(0, text.find_first_of(" \t\r\n")).rfind(':');
    if (colon == 0 || colon == std::string_view::npos) return {};
    return {std::string(text.substr(0, colon)), std::string(Text::Trim(text.substr(colon + 1))), {}};
}

/// "Scope::Lantern::Lantern(int)".
bool NamesConstructor(std::string_view frame) {
    // Cutting at the parenthesis keeps colons in parameter types out. The example gives Scope,
    // Lantern, Lantern, and the last two are equal.
    const auto names = Text::Split(Text::Replace(frame.substr(0, frame.find('(')), "::", ":"), ':');
    return names.size() > 1 && names.back() == names[names.size() - 2];
}

}  // namespace

Parts OfException(std::string_view text) {
    return Text::Contains(text, "Exception") ? SplitName(text) : Parts();
}

Parts OfUnhandled(std::string_view text) {
    if (!text.starts_with(kUnhandled)) return {};
    // Without the trim, the blank after the prefix would make the first word empty and nothing
    // would be found.
    Parts parts = SplitName(Text::Trim(text.substr(kUnhandled.size())));
    // "Some.Name" becomes "Name"; the comparison with "LuaScriptException" below needs this short
    // form.
    if (const size_t dot = parts.name.rfind('.'); dot != 0 && dot != std::string::npos) parts.name.erase(0, dot + 1);

    // A copy, because the reason is overwritten below while offsets into the full text are still
    // used.
    const std::string detail = parts.reason;
    if (const auto at = FindInside(detail, " at ")) {
        parts.reason = detail.substr(0, *at);
        // "bad key at A.B () at C.D ()" leaves the reason "bad key" and the frames "A.B ()" and
        // "C.D ()", each after a newline.
        std::string frames = Text::Replace(detail.substr(*at + std::string_view(" at").size()), " at ", "\n");
        for (const char* noise : {"in <filename unknown>:0", "[0x00000]"}) frames = Text::Replace(frames, noise, "");
        parts.frames.append("\n").append(Text::Trim(frames));
    }

    const auto traceback = FindInside(detail, kTraceback);
    if (parts.name == "LuaScriptException" && traceback && Text::Contains(detail, ".lua")) {
        // Cut from the full text again, so this replaces the reason set above, while the frames
        // are added to those already found.
        parts.reason = detail.substr(0, *traceback);
        const std::string frames = Text::Replace(detail.substr(*traceback + kTraceback.size()), " [", " \n[");
        parts.frames.append("\n").append(Text::Trim(frames));
    }
    return parts;
}

std::string CleanStack(std::string_view stackTrace) {
    std::string cleaned;
    for (const std::string& line : Text::Split(stackTrace, '\n')) {
        const std::string_view frame = Text::Trim(line);
        const auto begins = [frame](std::string_view prefix) { return frame.starts_with(prefix); };
        if (frame.empty() || std::ranges::any_of(kIgnoredFrames, begins) || NamesConstructor(frame)) continue;

        // Searched in lower case but cut from `frame`, so both must have the same byte offsets.
        const std::string lower = Text::ToLower(frame);
        const auto place = FindInside(lower, "(at");
        const auto path = FindInside(lower, "/assets/");
        if (place && path) {
            // "Lamp:Light() (at /home/Assets/Lamp.cs:12)" becomes "Lamp.Light() (at
            // /Assets/Lamp.cs:12)"; the colon before the line number stays.
            cleaned.append(Text::Replace(frame.substr(0, *place), ":", ".")).append("(at ").append(frame.substr(*path));
        } else {
            cleaned += Text::Replace(frame, ":", ".");
        }
        cleaned += '\n';
    }
    return cleaned;
}

}  // namespace GameFramework::ExceptionText
