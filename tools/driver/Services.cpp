#include "tools/driver/Services.h"

#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "client/data/language/LanguageManager.h"
#include "client/framework/boot/AppConfig.h"
#include "client/resources/package/BuiltInPackage.h"
#include "engine/base/Text.h"
#include "engine/system/Desktop.h"
#include "engine/system/Preferences.h"
#include "engine/system/Settings.h"
#include "tools/pack/release/Release.h"
#include "tools/standins/InstalledPackage.h"
#include "tools/standins/platform/CrashReporter.h"

namespace Driver {

using namespace Engine;

namespace {

/// A development build cannot ask the platform for the player's language, and would start in Chinese.
void ChooseFirstLanguage() {
    using GameFramework::Data::LanguageManager;
    if (Preferences::HasKey(LanguageManager::OpenedGame) || Device::Language().starts_with("Chinese")) return;
    Preferences::SetInt(LanguageManager::OpenedGame, 1);
    Preferences::SetString(LanguageManager::LanguageSaveKey, Device::Language() == "Thai" ? "th" : "en");
}

/// The stand-in server was listed as "Stand-in" before it was listed by its own name. A development login chooses the
/// server whose name holds the one saved, so a choice saved under the old name is moved to the new.
void KeepTheChosenStandIn() {
    if (Preferences::GetString("ServerID") == "Stand-in")
        Preferences::SetString("ServerID", StandIns::GameServer::kName);
}

/// The blocked cells of the sample's world map, which its generator writes beside the release as a record of rows of
/// symbols; none when there is no such file, or it is not one.
std::vector<bool> SampleBlockedCells(const std::filesystem::path& release) {
    const auto sample = (release / "").parent_path().parent_path();
    const auto path = sample / "generated/Assets/ResourcesAssets/Prefabs/Model/World/map/blocked.record";
    std::ifstream file(path);
    auto record = nlohmann::json::parse(file, nullptr, false);
    if (!record.is_object() || !record["rows"].is_array() || !record["legend"].is_object()) return {};
    std::vector<bool> blocked;
    for (const auto& row : record["rows"]) {
        if (!row.is_string()) return {};
        for (const char symbol : row.get<std::string>()) {
            const auto value = record["legend"].find(std::string(1, symbol));
            blocked.push_back(value != record["legend"].end() && *value == 1);
        }
    }
    return blocked;
}

}  // namespace

Services::Services(const GameOptions& options)
    : patches(Pack::Release(options.release).PatchFolderPath()), m_options(options) {
    if (options.gameServer.empty()) {
        game.SetBlockedCells(SampleBlockedCells(options.release));
        game.Start();
        m_gamePort = game.Port();
        return;
    }
    const size_t colon = options.gameServer.rfind(':');
    const auto port = Text::Parse<uint16_t>(options.gameServer.substr(colon + 1));
    if (colon == 0 || colon == std::string::npos || !port || *port == 0) {
        throw std::invalid_argument("the game server must be given as HOST:PORT");
    }
    m_gameHost = options.gameServer.substr(0, colon);
    m_gamePort = *port;
}

Services::~Services() {
    Desktop::SetFileDialog(nullptr);
}

void Services::AddArguments(ApplicationOptions& application) const {
    if (m_options.mode != LoginMode::Launcher) return;
    for (const std::string& word : launcher.Arguments()) application.arguments.push_back(word);
}

void Services::Introduce() {
    Settings::Set("appConfig.path", m_options.versionUrl.empty() ? versions.VersionUrl() : m_options.versionUrl);
    Settings::Set("appConfig.isSDK", m_options.mode == LoginMode::Sdk ? "true" : "false");
    Settings::Set("gameServer", fmt::format("{}:{}", m_gameHost, m_gamePort));
    if (m_options.gameServer.empty()) {
        Settings::Set("gameServerName", StandIns::GameServer::kName);
        KeepTheChosenStandIn();
    }
    if (m_options.Profile() == DeviceProfile::Android) StandIns::InstalledPackage::Define();
    phone.Define();
    Settings::Set("web.trustedCertificates", certificate.CertificateFile().string());
    Settings::Set("crashLog.url", crashLogs.Url("/logdata"));
    if (m_options.Profile() == DeviceProfile::Android) {
        sdk.Define();
        keyboard.Define();
    }
    StandIns::CrashReporter::Define();
    publisher.Introduce();
    Desktop::SetFileDialog([this](const Desktop::FileQuestion&) { return chosenFiles; });
    if (m_options.mode == LoginMode::Dev) ChooseFirstLanguage();

    // The service must know the application's version, which only the package has.
    Core::BuiltInPackage::Mount();
    versions.SetEntries({{.version = GameFramework::AppConfig::Load().version,
                          .resVersion = Pack::Release(m_options.release).LatestVersion(),
                          .patch = patches.PatchUrl(),
                          .notice = publisher.NoticeUrl(),
                          .host = m_gameHost,
                          .port = m_gamePort}});
}

}  // namespace Driver
