#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace GameFramework::Data {

/// `min` and `max` are bounds, not languages.
enum class LanguageId : std::int32_t { min, en, fr, de, ko, ja, pt, es, tr, ms, zh_cn, zh_tw, it, pl, th, vi, id, max };

/// What a language is called in each of the three vocabularies.
struct LanguageCodes {
    std::string_view name;  ///< In file names, preferences and the font table.
    std::string_view sdk;   ///< To the platform SDK.
    std::string_view qlr;   ///< To the publisher's launcher.
};

/// Indexed by `LanguageId`.
inline constexpr std::array<LanguageCodes, 18> kLanguageCodes = {{
    {"min", "", ""},
    {"en", "en", "en"},
    {"fr", "fr", "fr"},
    {"de", "de", "de"},
    {"ko", "ko", "kr"},
    {"ja", "ja", "jp"},
    {"pt", "pt", "pt"},
    {"es", "es", "es"},
    {"tr", "tr", "tr"},
    {"ms", "ms", "ms"},
    {"zh_cn", "zh_cn", "zh_CN"},
    {"zh_tw", "zh", "zh_TW"},
    {"it", "it", "it"},
    {"pl", "pl", "pl"},
    {"th", "th", "th"},
    {"vi", "vi", "vi"},
    {"id", "in", "id"},
    {"max", "", ""},
}};

constexpr bool IsLanguage(LanguageId language) {
    return language > LanguageId::min && language < LanguageId::max;
}

/// The member's name, or the number of a value that is no member.
std::string LanguageName(LanguageId language);

/// The member that a vocabulary calls `code`.
std::optional<LanguageId> FindLanguage(std::string_view LanguageCodes::*vocabulary, std::string_view code);

}  // namespace GameFramework::Data
