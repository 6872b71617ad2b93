/*
 * Picks the font that replaces an authored one by turning its name into a font file name and
 * looking that up in the current or a given language's row of the font table. Each decision is
 * remembered per language and file name, so the table and the font registry are consulted once per
 * pair until the table is loaded again. The hook given to the toolkit leads into the same path
 * through the shared instance, which loads the table when it is first asked for.
 */
#include "client/data/language/LanguageFontManager.h"

#include "client/data/language/LanguageManager.h"
#include "client/data/tables/MSPConfigManager.h"
#include "client/framework/boot/Singleton.h"
#include "engine/gui/text/Font.h"
#include "engine/gui/text/FontManager.h"

namespace GameFramework::Data {
namespace {

struct SharedFonts : Singleton<SharedFonts> {
    std::shared_ptr<LanguageFontManager> instance;
};

}  // namespace

std::shared_ptr<LanguageFontManager> LanguageFontManager::Instance() {
    // A reference to the shared slot, filled before Init runs, so a call to Instance from inside
    // Init finds this object instead of making a second one.
    std::shared_ptr<LanguageFontManager>& instance = SharedFonts::Instance().instance;
    if (!instance) {
        instance = std::make_shared<LanguageFontManager>();
        instance->Init();
    }
    return instance;
}

void LanguageFontManager::Init(const Action& complete) {
    // The remembered decisions were derived from the old table, so they go before the new one
    // arrives.
    m_replaceMap.clear();
    MSPConfigManager::GetInstance().LoadConfigResources("language_change", [&](const std::string&) {
        m_languageFontCfgTable = MSPConfigManager::MspConfigs().language_change.GetDic();
        complete();
    });
}

std::string LanguageFontManager::GetDefinedFontFileName(std::string_view fontName) {
    if (fontName == UI_SRC_DEFAULT_FONTNAME) return std::string(UI_SRC_DEFAULT_FONT_FILENAME);
    if (fontName == UI_SRC_SPECIAL_FONTNAME) return std::string(UI_SRC_SPECIAL_FONT_FILENAME);
    // Other names pass through unchanged, file names included, so applying this twice gives the
    // same result. GetFontType relies on that when it is handed a file name.
    return std::string(fontName);
}

LanguageFontManager::LANGUAGE_FONT_TYPE LanguageFontManager::GetFontType(std::string_view uiFontName) {
    const std::string fileName = GetDefinedFontFileName(uiFontName);
    if (fileName == UI_SRC_DEFAULT_FONT_FILENAME) return LANGUAGE_FONT_TYPE::DEFAULT;
    if (fileName == UI_SRC_SPECIAL_FONT_FILENAME) return LANGUAGE_FONT_TYPE::SPECIAL;
    return LANGUAGE_FONT_TYPE::NONE;
}

bool LanguageFontManager::IsFontNameExist(const std::string& fontName) {
    namespace FontManager = Engine::Gui::FontManager;
    // The name of the font that GetFont returns is compared too, so a different font returned for
    // the name does not count as a match.
    return FontManager::IsRegistered(fontName) ||
           (!fontName.empty() && FontManager::GetFont(fontName)->Name() == fontName);
}

void LanguageFontManager::HookIntoToolkit() {
    Engine::Gui::FontManager::SetReplacementHook(
        [](const std::string& authored) { return Instance()->GetReplaceFontName(authored); });
}

std::string LanguageFontManager::GetReplaceFontName(std::string_view uiFontName, LanguageId language) {
    // These early returns store nothing, so a request made before the table has arrived is decided
    // afresh later.
    if (Engine::Text::Contains(uiFontName, "ui:") || !m_languageFontCfgTable) return std::string(uiFontName);
    const auto entry = m_languageFontCfgTable->find(LanguageName(language));
    if (entry == m_languageFontCfgTable->end()) return std::string(uiFontName);

    const std::string fileName = GetDefinedFontFileName(uiFontName.empty() ? UI_SRC_DEFAULT_FONTNAME : uiFontName);
    // A decision is not empty, because both the choice and the file name have text by then; an
    // empty result can therefore mean "not decided yet".
    if (std::string decided = GetCacheLanguageFont(language, fileName); !decided.empty()) return decided;

    const bool special = GetFontType(fileName) == LANGUAGE_FONT_TYPE::SPECIAL;
    // Fonts of type NONE share the default column. "Source Han Serif CN Medium" becomes
    // "SOURCEHANSERIFCN_MEDIUM", is SPECIAL, and takes special_font.
    std::string choice = special ? entry->second.special_font : entry->second.default_font;
    if (choice.empty()) choice = special ? UI_SRC_SPECIAL_FONT_FILENAME : UI_SRC_DEFAULT_FONT_FILENAME;
    // When the chosen font is unavailable the authored file name is kept. That outcome is
    // remembered as well, so a font registered later is not noticed until Init clears the map.
    std::string decided = IsFontNameExist(choice) ? choice : fileName;
    CacheLanguageFont(language, fileName, decided);
    return decided;
}

std::string LanguageFontManager::GetCacheLanguageFont(LanguageId language, const std::string& fontFileName) const {
    const auto found = m_replaceMap.find({language, fontFileName});
    return found == m_replaceMap.end() ? std::string() : found->second;
}

void LanguageFontManager::CacheLanguageFont(LanguageId language, const std::string& fontFileName,
                                            const std::string& fontName) {
    m_replaceMap[{language, fontFileName}] = fontName;
}

std::string LanguageFontManager::GetReplaceFontName(std::string_view uiFontName) {
    return GetReplaceFontName(uiFontName, LanguageManager::ResourcesInstance()->currentLanguage());
}

std::string LanguageFontManager::GetReplaceFontName(LanguageId language) {
    return GetReplaceFontName(UI_SRC_DEFAULT_FONTNAME, language);
}

}  // namespace GameFramework::Data
