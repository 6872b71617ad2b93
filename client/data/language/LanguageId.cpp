/*
 * Converts between languages and their codes by using the enum value as the index into the code
 * table, so both must keep the same order.
 */
#include "client/data/language/LanguageId.h"

#include <algorithm>

namespace GameFramework::Data {

std::string LanguageName(LanguageId language) {
    const auto index = static_cast<std::size_t>(language);
    if (index < kLanguageCodes.size()) return std::string(kLanguageCodes[index].name);
    return std::to_string(static_cast<std::int32_t>(language));
}

std::optional<LanguageId> FindLanguage(std::string_view LanguageCodes::*vocabulary, std::string_view code) {
    const auto entry = std::ranges::find(kLanguageCodes, code, vocabulary);
    // The bounds have empty codes in two vocabularies, so an empty code would otherwise match
    // `min`.
    if (code.empty() || entry == kLanguageCodes.end()) return std::nullopt;
    return static_cast<LanguageId>(entry - kLanguageCodes.begin());
}

}  // namespace GameFramework::Data
