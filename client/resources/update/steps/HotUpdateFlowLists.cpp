#include <optional>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "client/framework/boot/Debug.h"
#include "client/framework/scriptapi/LuaHelperTracking.h"
#include "client/resources/update/UpdateManager.h"
#include "client/resources/update/steps/HotUpdateFlow.h"
#include "engine/base/Ed25519.h"
#include "engine/base/Encoding.h"
#include "engine/base/File.h"
#include "engine/base/Text.h"

namespace Hzn::Framework::Managers {
namespace {

using GameFramework::Tool::LuaHelper::EventTracking;
using Tracking = GameFramework::EventTrackingEnum;

constexpr int kStatusOk = 200;
/// Ends the name of a version list's detached signature, beside it on the server and in the cache.
constexpr std::string_view kSignatureSuffix = ".sig";

}  // namespace

Engine::Routine HotUpdateFlow::LoadCurrentList() {
    const std::string version = gm->serverJson.resVer;
    const std::string url =
        fmt::format("{0}{1}{2}", gm->bundleUpdate->BaseDownloadingURL(), gm->options.VersionFileName, version);
    const auto cache = CacheFile(gm->options.VersionFileName, version == AssetBundleUpdate::LocalResVer());

    EventTracking(Tracking::StartRequestResourceList, "Start request resource list", "0");
    ServerList list;
    bool cached = false;
    co_await LoadServerVersion(url, cache, &list, &cached);
    EventTracking(Tracking::RequestResourceListSucceeded, "Request for resource list succeeded", "0");

    gm->ServerVersion = std::move(list);
    gm->serverVersionChanged = true;
    gm->serverVersionCached = cached;
    // This names the cached list. Whether its files are here is found out anew at every start.
    AssetBundleUpdate::SetLocalResVer(version);
}

Engine::Routine HotUpdateFlow::LoadServerVersion(std::string url, std::filesystem::path savePath, ServerList* list,
                                                 bool* cached) {
    const std::filesystem::path signaturePath = std::filesystem::path(savePath) += kSignatureSuffix;
    if (const auto text = Engine::File::ReadText(savePath);
        text && IsTrusted(*text, Engine::File::ReadText(signaturePath)) && ReadList(*text, *list)) {
        if (cached) *cached = true;
        co_return;
    }
    if (cached) *cached = false;
    std::error_code ignored;
    std::filesystem::remove(savePath, ignored);
    std::filesystem::remove(signaturePath, ignored);

    std::string text;
    std::optional<std::string> signature;
    int status = 0;
    const auto onText = [&](const std::string& body) {
        text = body;
        status = kStatusOk;
    };
    const auto onError = [&](const std::string&, int responseCode) {
        text.clear();
        status = responseCode;
    };
    const auto onSignature = [&](const std::string& body) { signature = body; };
    const auto onSignatureError = [&](const std::string&, int responseCode) {
        signature.reset();
        status = responseCode;
    };
    const std::string signatureUrl = url + std::string(kSignatureSuffix);
    while (true) {
        Engine::Routine request = UpdateManager::OnConnectHttps(url, {}, onText, onError);
        co_await std::move(request);
        signature.reset();
        if (status == kStatusOk && !gm->options.versionListKey.empty()) {
            Engine::Routine signatureRequest =
                UpdateManager::OnConnectHttps(signatureUrl, {}, onSignature, onSignatureError);
            co_await std::move(signatureRequest);
        }
        if (IsTrusted(text, signature) && ReadList(text, *list)) break;
        const Question retry;
        m_listener->LoadServerVersionFailure(m_updateType, status, retry.Ok());
        co_await retry.Answered();
    }
    try {
        Engine::File::Write(savePath, text);
        if (signature) Engine::File::Write(signaturePath, *signature);
    } catch (const std::exception& error) {
        // A full disk is for the space check to report. The next start fetches the list again.
        Debug::LogWarning(error.what());
    }
}

bool HotUpdateFlow::IsTrusted(std::string_view list, const std::optional<std::string>& signature) const {
    if (gm->options.versionListKey.empty()) {
        static bool told = false;
        if (!std::exchange(told, true)) {
            Debug::LogWarning("The application configuration names no versionListKey: version lists are not checked");
        }
        return true;
    }
    // Bundles, scripts among them, are checked against the list's MD5s, so the list must be the studio's own.
    const auto key = Engine::Encoding::FromBase64(gm->options.versionListKey);
    const auto bytes = signature ? Engine::Encoding::FromBase64(Engine::Text::Trim(*signature)) : std::nullopt;
    return key && bytes && Engine::Ed25519::Verify(Engine::AsBytes(list), *bytes, *key);
}

bool HotUpdateFlow::ReadList(const std::string& text, ServerList& list) const {
    return gm->ResolveDecryptedVersionData(text, list) && !list.empty();
}

std::filesystem::path HotUpdateFlow::CacheFile(const std::string& name, bool isCurrent) const {
    const auto file = std::filesystem::path(gm->options.LocalVersionFilePath) / name;
    std::error_code ignored;
    if (!isCurrent) std::filesystem::remove(file, ignored);
    return file;
}

}  // namespace Hzn::Framework::Managers
