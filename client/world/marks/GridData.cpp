/*
 * Turns a grid text into entries that all carry the given alliance, or throws without returning
 * any of them.
 */
#include "client/world/marks/GridData.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/base/Text.h"

namespace GameFramework {

using namespace Engine;

std::vector<GridData> GridData::Parse(std::string_view text, int64_t allianceID) {
    const auto malformed = [text] { return std::invalid_argument(fmt::format("malformed grid text \"{}\"", text)); };
    std::vector<GridData> entries;
    for (const std::string& entry : Text::Split(text, '|')) {
        const std::vector<std::string> fields = Text::Split(entry, ';');
        // A field that is absent and one that is no integer both make the whole text malformed;
        // fields after the fourth are ignored.
        const auto number = [&](size_t field) {
            const auto value = field < fields.size() ? Text::Parse<int>(fields[field]) : std::nullopt;
            if (!value) throw malformed();
            return *value;
        };
        entries.push_back({number(0), static_cast<EDIT_TYPE>(number(1)), static_cast<MARK_TILE_TYPE>(number(2)),
                           static_cast<MARK_TILE_TYPE>(number(3)), allianceID});
    }
    if (entries.empty()) throw malformed();
    // Reversing the ascending order also reverses equals: of sides 1, 3, 3 the last written comes
    // first.
    std::ranges::stable_sort(entries, {}, &GridData::num);
    std::ranges::reverse(entries);
    return entries;
}

}  // namespace GameFramework
