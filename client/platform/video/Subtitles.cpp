/*
 * Turns subtitle text into a list of timed entries. The text is trimmed and cut into lines, and a
 * counter of the place within the block decides what each line is: number, times or words. An
 * empty line after the times ends the block.
 */
#include "client/platform/video/Subtitles.h"

#include <array>
#include <optional>
#include <utility>

#include "engine/base/Text.h"

namespace GameFramework {

namespace Text = Engine::Text;

namespace {

// A number, a time line and one line of words.
constexpr size_t kFewestLines = 3;

/// A line ends at either of the two characters, or at both in either order.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t end; (end = text.find_first_of("\r\n")) != std::string_view::npos;) {
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end);
        // Taking "\r\n" as one ending matters: as two, it would leave an empty line after each
        // line and break up the blocks. "\n\n" counts as two endings, and gives the empty line
        // that closes a block.
        text.remove_prefix(text.starts_with("\r\n") || text.starts_with("\n\r") ? 2 : 1);
    }
    lines.push_back(text);
    return lines;
}

/// "HH:MM:SS,mmm". Another number of fields reads as 0; a field that is no number, as nothing.
std::optional<int> ParseTime(std::string_view time) {
    constexpr std::array<std::int64_t, 4> kUnits = {3'600'000, 60'000, 1000, 1};
    const std::vector<std::string> fields = Text::Split(Text::Replace(time, ",", ":"), ':');
    if (fields.size() != kUnits.size()) return 0;

    std::int64_t total = 0;
    for (size_t i = 0; i < kUnits.size(); ++i) {
        const auto value = Text::Parse<int>(fields[i]);
        if (!value) return std::nullopt;
        // "00:01:02,500" gives 60000 + 2000 + 500 = 62500. The sum has 64 bits, so 1000 hours
        // overflow nothing here and are refused below.
        total += *value * kUnits[i];
    }
    if (!std::in_range<int>(total)) return std::nullopt;
    return static_cast<int>(total);
}

void ReadTimes(std::string_view line, Subtitle& subtitle) {
    std::vector<std::string> times = Text::Split(Text::Replace(line, " --> ", "\n"), '\n');
    std::erase(times, "");
    if (times.size() != 2) return;
    const auto start = ParseTime(times[0]);
    const auto end = ParseTime(times[1]);
    // Both times are set or neither. Left at 0 and 0, the span holds no moment.
    if (!start || !end) return;
    subtitle.timeStartMs = *start;
    subtitle.timeEndMs = *end;
}

}  // namespace

std::vector<Subtitle> AnalysisSubtitles(std::string_view text) {
    const std::vector<std::string_view> lines = SplitLines(Text::Trim(text));
    if (lines.size() < kFewestLines) return {};

    std::vector<Subtitle> subtitles;
    int lineInBlock = 0;
    for (const std::string_view line : lines) {
        if (lineInBlock == 0) {
            // The number written in the file is ignored; entries are counted as they come.
            subtitles.push_back({.index = static_cast<int>(subtitles.size())});
        } else if (lineInBlock == 1) {
            ReadTimes(line, subtitles.back());
        } else if (line.empty()) {
            lineInBlock = 0;
            continue;
        } else {
            subtitles.back().text.append(lineInBlock > 2 ? "\n" : "").append(line);
        }
        ++lineInBlock;
    }
    return subtitles;
}

}  // namespace GameFramework
