/*
 * Chooses the language, loads its string table and answers text lookups from it. A switch records
 * the language, reads its file from the bundles or the built-in data, decodes it, and only then
 * replaces the installed table, so a file that cannot be decoded leaves the old texts in place.
 * After a successful bundle load the manager behind `ResourcesInstance` is brought to the same
 * language if it is another object. Lookups read the installed table and fill two caches, which
 * the next installation empties. Tables of other languages are kept apart from it and dropped at
 * each reload.
 */
#include "client/data/language/LanguageManager.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "client/data/DataFiles.h"
#include "client/data/language/LanguageContent.h"
#include "client/data/language/LanguageDataParser.h"
#include "client/data/records/Formatter.h"
#include "client/framework/boot/Debug.h"
#include "client/framework/boot/GameStart.h"
#include "client/framework/boot/Singleton.h"
#include "client/framework/scriptapi/LuaHelperCamera.h"
#include "client/platform/sdk/SDKPlatform.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/resources/update/UpdateManager.h"
#include "client/ui/login/LoginProcess.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/packages/PackageItem.h"
#include "engine/system/Device.h"
#include "engine/system/Preferences.h"

namespace GameFramework::Data {
namespace {

namespace Preferences = Engine::Preferences;

constexpr std::string_view kLoadedFromBundleKey = "ABLanguageDataLoaded";

struct Shared : Singleton<Shared> {
    std::shared_ptr<LanguageManager> resourcesLangMgr;
};

// The bundle path stores 1, so only a script that stores 0 makes the built-in manager try the bundles.
bool IsLoadFromABMark() {
    return Preferences::HasKey(kLoadedFromBundleKey) && Preferences::GetInt(kLoadedFromBundleKey) == 0;
}

std::string FileOf(LanguageId language) {
    return LanguageManager::LangResNamePre + LanguageName(language);
}

std::string Placeholder(std::uint32_t id) {
    return fmt::format("[none({0})]", id);
}

bool ContainsPlaceholder(std::string_view text) {
    for (const std::string& line : Engine::Text::Split(text, '\n')) {
        // Without "[none(" the inner search gives npos, and a search starting there finds nothing,
        // so the line does not count. Both marks must stand on the same line.
        if (line.find(")]", line.find("[none(")) != line.npos) return true;
    }
    return false;
}

std::optional<LanguageContent> Decode(Engine::ByteSpan file) {
    // No bytes means that there was nothing to read, which is reported without an error in the
    // log; only a corrupt table logs one.
    if (file.empty()) return std::nullopt;
    try {
        return Deserialize<LanguageContent>(file);
    } catch (const RecordError& error) {
        Debug::LogError(fmt::format("a string table is corrupt: {}", error.what()));
        return std::nullopt;
    }
}

template <class Subject>
std::optional<std::string> Format(std::string_view format, std::span<const std::string> values,
                                  std::string_view warning, const Subject& subject) {
    try {
        // FormatList rejects a format that does not fit by throwing; here that becomes a warning
        // naming the format or id, and an empty result.
        return Engine::Text::FormatList(format, values);
    } catch (const std::invalid_argument&) {
        Debug::LogWarningFormat(warning, subject, fmt::format("{}", fmt::join(values, ", ")));
        return std::nullopt;
    }
}

}  // namespace

std::shared_ptr<LanguageManager> LanguageManager::Create(bool isLoadFromAB) {
    // The constructor is private, so make_shared could not reach it.
    const std::shared_ptr<LanguageManager> manager(new LanguageManager(isLoadFromAB));
    enable = true;
    // Must come before the switch below: OnReloaded compares the shared manager with this one, and
    // would otherwise load the table into the earlier manager, or create a built-in one first.
    if (isLoadFromAB) Shared::Instance().resourcesLangMgr = manager;

    const LanguageId saved = manager->SavedLanguage();
    // A new manager starts at `min`, so a real language counts as a change and gets loaded.
    // Nothing is saved, which keeps a fallback from being recorded as the player's choice.
    manager->SwitchLanguage(IsLanguage(saved) ? saved : DefaultLanguageId, false);
    return manager;
}

std::shared_ptr<LanguageManager> LanguageManager::ResourcesInstance() {
    std::shared_ptr<LanguageManager>& manager = Shared::Instance().resourcesLangMgr;
    // Create stores only a bundle manager in the shared slot, so the built-in one is stored here.
    if (!manager) manager = Create(false);
    return manager;
}

LanguageId LanguageManager::SavedLanguage() const {
    // On the first run the device's language decides, whatever is saved. A second manager in that
    // run finds the mark set, but with no saved language it arrives at the device's language too.
    if (Preferences::GetInt(OpenedGame) == 0) {
        Preferences::SetInt(OpenedGame, 1);
        return deviceLanguage();
    }
    const std::string saved = Preferences::GetString(LanguageSaveKey);
    return saved.empty() ? deviceLanguage() : ConvertToLanguageId(saved);
}

LanguageId LanguageManager::deviceLanguage() const {
    const Engine::Handle<GameStart> start = GameStart::Instance();
    // `min` is not a language, so Create goes on to the default.
    if (!start || (!start->IsSDK && !start->IsQlr)) return LanguageId::min;
    const std::string code = Agent::SDKPlatform::Instance().GetLanguage();
    return LanguageOfDeviceCode(code, start->IsQlr);
}

LanguageId LanguageManager::LanguageOfDeviceCode(const std::string& code, bool isQlr) {
    const std::vector<std::string> parts = Engine::Text::Split(code, '-');
    // "zh-Hans-CN" becomes "zh_cn", while "zh-Hant-TW" is cut to "zh", which the SDK vocabulary
    // assigns to zh_tw. Without this case simplified Chinese would end up as zh_tw as well.
    const bool simplified = parts.size() > 1 && parts[0] == "zh" && parts[1] == "Hans";
    const std::string handled = simplified ? "zh_cn" : parts[0];
    Debug::Log("LanguageManager.deviceLanguage srcDeviceLang = " + code + ", handledDeviceLang = " + handled);

    // The launcher's vocabulary goes first and the SDK's fills the gaps: "kr" is found in the
    // first as ko, but "zh_cn" only in the second, since the launcher spells it "zh_CN".
    const std::optional<LanguageId> publishers = isQlr ? FindLanguage(&LanguageCodes::qlr, handled) : std::nullopt;
    return publishers.value_or(ConvertFromSDKLanguage(handled));
}

void LanguageManager::SwitchLanguage(LanguageId language, bool saveLang, const Handler& handler) {
    if (language == m_languageCache) return handler(false);

    Debug::LogFormat("使用语言{0}", Engine::Device::Language());
    // Set before loading because the loaders build the file name from it. A failed load does not
    // set it back, so another attempt at the same language has to go through ReloadLanguage.
    m_languageCache = language;
    // Only the bundle manager writes the preference; the built-in one follows it without saving.
    if (saveLang && m_isLoadFromAB) Preferences::SetString(LanguageSaveKey, LanguageName(language));
    Agent::SDKPlatform::Instance().setLanguagePath(GetSDKLanguage());
    ReloadLanguage(handler);
}

void LanguageManager::SwitchLanguage(std::string_view language, bool saveLang, const Handler& handler) {
    SwitchLanguage(ConvertToLanguageId(language), saveLang, handler);
}

void LanguageManager::ReloadLanguage(const Handler& handler) {
    m_dicMultiLangData.clear();
    const Handler done(this, [this, handler](bool success) { OnReloaded(success, handler); });
    m_isLoadFromAB ? LoadFromAB(done) : LoadFromResources(done);
}

void LanguageManager::OnReloaded(bool success, const Handler& handler) {
    // A built-in manager stops here. That also keeps ResourcesInstance from being entered again
    // while it is still creating that manager.
    if (!success || !m_isLoadFromAB) return handler(success);

    const std::shared_ptr<LanguageManager> shared = ResourcesInstance();
    // When this manager is the shared one there is nobody left to update, and going on would
    // reload it endlessly.
    if (shared.get() == this) return handler(true);
    // SwitchLanguage would report false and load nothing for the same language, so the table is
    // reloaded directly. Either way the shared manager's load now answers the handler.
    if (shared->currentLanguage() == m_languageCache) return shared->ReloadLanguage(handler);
    shared->SwitchLanguage(m_languageCache, false, handler);
}

void LanguageManager::LoadFromAB(const Handler& done) {
    const Engine::Delegate<void(Engine::ByteSpan)> onRead(this, [this, done](Engine::ByteSpan file) {
        const bool installed = InstallFile(file);
        if (installed) Preferences::SetInt(kLoadedFromBundleKey, 1);
        done(installed);
    });
    DataFiles::ReadFromBundles(FileOf(m_languageCache), DataFiles::Wait::Yes, onRead);
}

void LanguageManager::LoadFromResources(const Handler& done) {
    // Takes the result of an optional bundle attempt; the built-in file is read only when that
    // result is false.
    const Handler unlessLoaded(this, [this, done](bool loaded) {
        done(loaded || InstallFile(DataFiles::ReadBuiltIn(FileOf(m_languageCache))));
    });
    IsLoadFromABMark() ? LoadFromAB(unlessLoaded) : unlessLoaded(false);
}

bool LanguageManager::InstallFile(Engine::ByteSpan file) {
    std::optional<LanguageContent> content = Decode(file);
    if (content) Install(std::move(*content));
    return content.has_value();
}

void LanguageManager::Install(LanguageContent content) {
    // The cached texts are copies from the old table and the placeholders may stand for ids that
    // the new one has. References handed out by Str end here.
    m_languageStrConfigCache.clear();
    m_placeholders.clear();
    m_languageConfig.clear();
    m_languageConfig.reserve(content.language.size());
    for (auto& [id, text] : content.language) m_languageConfig.emplace(id, std::move(text));

    // The marks belong to the strings being replaced, so they are cleared before the toolkit gets
    // the new source.
    for (const auto& package : Engine::Gui::Package::GetPackages()) {
        for (const auto& item : package->Items()) item->translated = false;
    }
    Engine::Gui::Package::SetStringsSource({content.uiLanguage.begin(), content.uiLanguage.end()});
}

void LanguageManager::LoadNextLanguage(const std::string& language) {
    const Engine::Delegate<void()> finish(this, [this, language] {
        // No handler is passed, so the return to the login screen does not depend on how the load
        // ends.
        SwitchLanguage(language, true);
        LoginProcess::ReturnLogin(false);
        Tool::LuaHelper::OpenMainCamera();
    });
    using namespace Hzn::Framework::Managers;
    if (!ResourceMgr::IS_AB_MODE) return finish();
    // Even after a failed download the choice is saved, so that the next start tries that language again.
    UpdateManager::GetInstance()->DownloadABByResName(LangResNamePre + language,
                                                      [finish](const auto&...) { finish(); });
}

const std::string& LanguageManager::StrOfUnknown(std::uint32_t id) const {
    // Gives the function something to refer to while lookups are off, as it returns a reference.
    static const std::string kNoText;
    if (!enable) return kNoText;
    // The first request for an id adds an empty entry and fills it, so id 7 yields "[none(7)]".
    // Later insertions do not move the elements of an unordered_map, so references to earlier
    // placeholders stay good.
    std::string& placeholder = m_placeholders[id];
    if (placeholder.empty()) placeholder = Placeholder(id);
    return placeholder;
}

std::string LanguageManager::Str(std::optional<std::string_view> id) const {
    if (!id) {
        Debug::LogError("LanguageManager.Str id is null");
        return {};
    }
    // While lookups are off the id itself comes back, unlike the numeric overload, which gives an
    // empty text.
    if (!enable) return std::string(*id);
    if (const auto cached = m_languageStrConfigCache.find(*id); cached != m_languageStrConfigCache.end()) {
        return cached->second;
    }
    const std::optional<std::uint32_t> number = Engine::Text::Parse<std::uint32_t>(*id);
    if (!number) return std::string(*id);

    const std::string& text = Str(*number);
    // Placeholders are cached too, until the next Install; empty texts are looked up again each
    // time.
    if (!text.empty()) m_languageStrConfigCache.emplace(*id, text);
    return text;
}

std::optional<std::string> LanguageManager::StrFormat(std::string_view format,
                                                      std::span<const std::string> values) const {
    if (format.empty()) return std::nullopt;
    return Format(format, values, "错误的格式化字符串({0}), 参数({1})", format);
}

std::optional<std::string> LanguageManager::StrFormat(std::uint32_t id, std::span<const std::string> values) const {
    // Returns before the lookup, so switched-off texts cause no format warnings.
    if (!enable) return std::nullopt;
    return Format(Str(id), values, "错误的格式化字符串id({0}), 参数({1})", id);
}

std::string LanguageManager::ConvertZHCNStringToLocal(std::string_view zhCN) const {
    using namespace LanguageDataParser;
    // Ids are computed from the form with line breaks spelt out, so the display text must be
    // serialized before the checksum; otherwise a text of several lines would get a different id.
    const std::string& text = Str(GetLanguageStringCRC32(SerializeStringFromShow(zhCN)));
    // With lookups off Str gives an empty text, hence the test of `enable`. A translation that
    // itself contains "[none(...)]" on one line also counts as absent.
    return enable && !ContainsPlaceholder(text) ? text : std::string(zhCN);
}

void LanguageManager::GetSpecialLanguageString(LanguageId langId, std::uint32_t id,
                                               const Engine::Delegate<void(const std::string&)>& completeCallback) {
    if (!completeCallback) return;
    if (m_dicMultiLangData.contains(langId)) return completeCallback(GetSpecialLanguageStringInCache(langId, id));

    const Engine::Delegate<void(Engine::ByteSpan)> onRead(this, [=, this](Engine::ByteSpan file) {
        std::optional<LanguageContent> content = Decode(file);
        // Nothing is kept after a failure, so the next request reads the file again.
        if (!content) return completeCallback(Placeholder(id));
        m_dicMultiLangData[langId] = std::make_shared<LanguageContent>(std::move(*content));
        completeCallback(GetSpecialLanguageStringInCache(langId, id));
    });
    // A false result means that the read will not call back, so the failure path is run here and
    // the caller still gets a placeholder.
    if (!DataFiles::ReadFromBundles(FileOf(langId), DataFiles::Wait::Yes, onRead)) onRead({});
}

std::string LanguageManager::GetSpecialLanguageStringInCache(LanguageId langId, std::uint32_t id) const {
    const auto content = m_dicMultiLangData.find(langId);
    // Empty means that the table is not kept; a placeholder means that it is kept but lacks the
    // id.
    if (content == m_dicMultiLangData.end()) return {};
    const auto entry = content->second->language.find(id);
    return entry == content->second->language.end() ? Placeholder(id) : entry->second;
}

std::string LanguageManager::ConvertToSDKLanguage(LanguageId langId) {
    // The check also keeps the index inside the table, since a language value may come from a
    // parsed number. zh_tw gives "zh" and id gives "in".
    return IsLanguage(langId) ? std::string(kLanguageCodes[static_cast<std::size_t>(langId)].sdk) : std::string();
}

LanguageId LanguageManager::ConvertFromSDKLanguage(std::string_view sdkLang) {
    return FindLanguage(&LanguageCodes::sdk, sdkLang).value_or(LanguageId::min);
}

LanguageId LanguageManager::ConvertToLanguageId(std::string_view langIdString) {
    if (const auto named = FindLanguage(&LanguageCodes::name, Engine::Text::Trim(langIdString))) return *named;
    // "10" gives zh_cn. The number is not checked against the enum, so callers must test the
    // result with IsLanguage, as Create does.
    if (const auto number = Engine::Text::Parse<std::int32_t>(langIdString)) return static_cast<LanguageId>(*number);
    Debug::LogWarning(fmt::format("\"{}\" is not the name of a language", langIdString));
    return LanguageId::min;
}

}  // namespace GameFramework::Data
