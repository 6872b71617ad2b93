#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "client/data/language/LanguageId.h"
#include "engine/base/Bytes.h"
#include "engine/base/Delegate.h"
#include "engine/base/Object.h"
#include "engine/base/Text.h"

namespace GameFramework::Data {

struct LanguageContent;

/// The string table of the current language, and the choice of that language. Main thread only.
///
/// A run has two. The first reads the application's built-in tables, so that the update has texts before any bundle is
/// usable; the data manager's reads the bundles, and takes the first one's place behind `ResourcesInstance`.
/// A load that fails changes no text.
class LanguageManager : public Engine::Object {
public:
    using LanguageId = Data::LanguageId;
    using Handler = Engine::Delegate<void(bool success)>;

    static constexpr std::string_view OpenedGame = "UserOpenedGame";
    static constexpr std::string_view LanguageSaveKey = "UserLanguage";

    // Scripts may change these.
    static inline std::string CurrentConRoot = "Config_CH";  ///< The folder of the Lua data tables.
    static inline LanguageId DefaultLanguageId = LanguageId::zh_cn;
    static inline std::string ms_TmpErrorLog;
    static inline std::string LangResNamePre = "Config/Language/lang_";
    static inline bool enable = true;  ///< While false, nothing is looked up.

    /// A manager with the saved language loaded, or else the device's, or else the default.
    static std::shared_ptr<LanguageManager> Create(bool isLoadFromAB);
    /// The manager that everyone uses. Never null.
    static std::shared_ptr<LanguageManager> ResourcesInstance();

    LanguageId currentLanguage() const { return m_languageCache; }
    /// `min` outside SDK and launcher runs, and for a language that the game does not know.
    LanguageId deviceLanguage() const;
    /// The same for a code such as "zh-Hans-CN".
    static LanguageId LanguageOfDeviceCode(const std::string& code, bool isQlr);

    /// Switching to the current language reports false and loads nothing.
    void SwitchLanguage(LanguageId language, bool saveLang, const Handler& handler = {});
    void SwitchLanguage(std::string_view language, bool saveLang, const Handler& handler = {});
    /// When no bundle is known to hold the table, `handler` is never called.
    void ReloadLanguage(const Handler& handler = {});
    /// The player's change of language: fetches its table, saves the choice, and returns to the login screen.
    void LoadNextLanguage(const std::string& language);

    /// "[none(ID)]" for an id that the table lacks; empty while lookups are off. Good until the next load.
    const std::string& Str(std::uint32_t id) const {
        const auto entry = m_languageConfig.find(id);
        return enable && entry != m_languageConfig.end() ? entry->second : StrOfUnknown(id);
    }
    /// A decimal number is a text id; any other text stands for itself.
    std::string Str(std::optional<std::string_view> id) const;

    /// Fills "{0}", "{1}"... Nothing for an empty format, or after a warning for one that does not fit the values.
    std::optional<std::string> StrFormat(std::string_view format, std::span<const std::string> values) const;
    std::optional<std::string> StrFormat(std::uint32_t id, std::span<const std::string> values) const;

    /// The translation of a Chinese text in display form, or the text itself when there is none.
    std::string ConvertZHCNStringToLocal(std::string_view zhCN) const;

    /// A text of another language, whose table is loaded and then kept until the next reload.
    void GetSpecialLanguageString(LanguageId langId, std::uint32_t id,
                                  const Engine::Delegate<void(const std::string&)>& completeCallback);
    /// Empty when that language's table is not kept.
    std::string GetSpecialLanguageStringInCache(LanguageId langId, std::uint32_t id) const;

    static std::string ConvertToSDKLanguage(LanguageId langId);
    static LanguageId ConvertFromSDKLanguage(std::string_view sdkLang);
    /// From a member's name or number; `min`, after a warning, for anything else.
    static LanguageId ConvertToLanguageId(std::string_view langIdString);
    std::string GetSDKLanguage() const { return ConvertToSDKLanguage(m_languageCache); }

    /// Makes a table the current one, and hands its UI translations to the toolkit.
    void Install(LanguageContent content);

private:
    explicit LanguageManager(bool isLoadFromAB) : m_isLoadFromAB(isLoadFromAB) {}

    LanguageId SavedLanguage() const;
    void LoadFromAB(const Handler& done);
    void LoadFromResources(const Handler& done);
    bool InstallFile(Engine::ByteSpan file);
    void OnReloaded(bool success, const Handler& handler);
    const std::string& StrOfUnknown(std::uint32_t id) const;

    bool m_isLoadFromAB;
    LanguageId m_languageCache = LanguageId::min;
    std::unordered_map<std::uint32_t, std::string> m_languageConfig;
    mutable std::unordered_map<std::uint32_t, std::string> m_placeholders;
    mutable std::unordered_map<std::string, std::string, Engine::Text::Hash, std::equal_to<>> m_languageStrConfigCache;
    std::map<LanguageId, std::shared_ptr<const LanguageContent>> m_dicMultiLangData;
};

}  // namespace GameFramework::Data
