#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace GameFramework {

struct Subtitle {
    int index = 0;  ///< The place of its block in the file, from 0.
    std::string text{};
    int timeStartMs = 0;
    int timeEndMs = 0;

    bool IsTime(double milliseconds) const { return timeStartMs <= milliseconds && milliseconds < timeEndMs; }
};

/// Reads SubRip text, whose blocks are set apart by exactly one empty line. A block whose times can't be read keeps its
/// place, and never shows.
std::vector<Subtitle> AnalysisSubtitles(std::string_view text);

}  // namespace GameFramework
