#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "client/data/language/LanguageId.h"
#include "client/data/tables/MSPConfigs.h"
#include "client/framework/events/Action.h"
#include "engine/base/Object.h"

namespace GameFramework::Data {

/// Decides which font stands in, in each language, for the fonts that the UI is authored with, by the table
/// "language_change". It only chooses names: the UI start-up registers the fonts themselves.
class LanguageFontManager : public Engine::Object {
public:
    enum class LANGUAGE_FONT_TYPE : std::int32_t { NONE, DEFAULT, SPECIAL };

    static constexpr std::string_view UI_SRC_DEFAULT_FONTNAME = "Source Han Sans CN Regular";
    static constexpr std::string_view UI_SRC_DEFAULT_FONT_FILENAME = "SOURCEHANSANSCN_REGULAR";
    static constexpr std::string_view UI_SRC_SPECIAL_FONTNAME = "Source Han Serif CN Medium";
    static constexpr std::string_view UI_SRC_SPECIAL_FONT_FILENAME = "SOURCEHANSERIFCN_MEDIUM";

    /// Made, with its table loaded, on first use.
    static std::shared_ptr<LanguageFontManager> Instance();

    /// From now on the toolkit asks `Instance` for the font of every text that it sets up from a package.
    static void HookIntoToolkit();

    /// Forgets every decision and loads the built-in table. Without the table `complete` is not called.
    void Init(const Action& complete = {});

    static std::string GetDefinedFontFileName(std::string_view fontName);
    static LANGUAGE_FONT_TYPE GetFontType(std::string_view uiFontName);
    static bool IsFontNameExist(const std::string& fontName);

    /// A font of a UI package, and every font of a language without a row, stays as it is.
    std::string GetReplaceFontName(std::string_view uiFontName, LanguageId language);
    /// For the current language.
    std::string GetReplaceFontName(std::string_view uiFontName = UI_SRC_DEFAULT_FONTNAME);
    /// For the default font.
    std::string GetReplaceFontName(LanguageId language);

    /// The replacement already decided for a font file in a language, or the empty text. Scripts know it, and the
    /// next one, with two leading underscores.
    std::string GetCacheLanguageFont(LanguageId language, const std::string& fontFileName) const;
    void CacheLanguageFont(LanguageId language, const std::string& fontFileName, const std::string& fontName);

private:
    std::shared_ptr<const RLanguage_Change::Map> m_languageFontCfgTable;
    std::map<std::pair<LanguageId, std::string>, std::string> m_replaceMap;  ///< By language and font file name.
};

}  // namespace GameFramework::Data
