/*
 * Obtains one version list, checks and parses it, and passes it to the success callback. Start
 * tries the cache file and then asks the server until a list passes, while FetchOnce asks a single
 * time and merely logs a failure. Request leaves its text, signature and status in members, which
 * the checks and Keep use next, so it must be awaited before them.
 */
#include "client/resources/update/steps/LoadServerVersion.h"

#include <optional>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "client/framework/boot/Debug.h"
#include "client/resources/update/UpdateManager.h"
#include "client/resources/update/VersionText.h"
#include "engine/base/Ed25519.h"
#include "engine/base/Encoding.h"
#include "engine/base/File.h"
#include "engine/base/Text.h"

namespace Hzn::Framework::Managers {
namespace {

// The success callback of a request gets no code, so Request records this one for it.
constexpr int kStatusOk = 200;
/// Ends the name of a version list's detached signature, beside it on the server and in the cache.
constexpr std::string_view kSignatureSuffix = ".sig";

}  // namespace

LoadServerVersion::LoadServerVersion(UpdateManager& flow, std::shared_ptr<IUpdateListener> listener,
                                     std::string version, std::string url, std::filesystem::path savePath,
                                     SuccessCallback successCallback)
    : m_flow(&flow),
      m_version(std::move(version)),
      m_url(std::move(url)),
      m_savePath(std::move(savePath)),
      m_successCallback(std::move(successCallback)),
      m_listener(std::move(listener)) {}

Engine::Routine LoadServerVersion::Start() {
    ServerList list;
    // A cached list passes the same checks as a fetched one. The order matters: text whose
    // signature fails is never parsed. With a key configured, a cached list without its signature
    // file is refused and fetched again.
    if (const auto text = Engine::File::ReadText(m_savePath);
        text && IsTrusted(*text, Engine::File::ReadText(SignaturePath())) && ReadList(*text, list)) {
        m_successCallback(std::move(list), true);
        co_return;
    }
    // Removes a refused list before the player is asked, so that it is gone even if the
    // application ends during the question.
    DropCache();
    while (true) {
        co_await Request();
        if (IsTrusted(m_text, m_signature) && ReadList(m_text, list)) break;
        // Asked again after each OK, as the cache file is gone.
        const auto answered = std::make_shared<bool>(false);
        // The status can be 200 here, when the list arrived but was refused by the checks.
        m_listener->LoadServerVersionFailure(m_flow->UpdateTimeOfRun(), m_status, [answered] { *answered = true; });
        while (!*answered) co_await Engine::NextFrame();
    }
    // Reached only with a list that passed, so a refused reply is never written to the cache.
    Keep();
    m_successCallback(std::move(list), false);
}

Engine::Routine LoadServerVersion::FetchOnce() {
    DropCache();
    co_await Request();
    ServerList list;
    if (!IsTrusted(m_text, m_signature) || !ReadList(m_text, list)) {
        Debug::LogWarning(fmt::format("The version list {} could not be had again ({})", m_version, m_status));
        co_return;
    }
    Keep();
    m_successCallback(std::move(list), false);
}

std::filesystem::path LoadServerVersion::SignaturePath() const {
    // The += operator appends to the file name without a separator, so list.txt gives list.txt.sig
    // in the same directory.
    return std::filesystem::path(m_savePath) += kSignatureSuffix;
}

void LoadServerVersion::DropCache() const {
    // Taking an error code keeps a file that can't be removed from throwing out of the routine.
    std::error_code ignored;
    std::filesystem::remove(m_savePath, ignored);
    std::filesystem::remove(SignaturePath(), ignored);
}

Engine::Routine LoadServerVersion::Request() {
    // The callbacks run before the awaited requests end, while this object is kept by whoever awaits it.
    const auto onText = [this](const std::string& body) {
        m_text = body;
        m_status = kStatusOk;
    };
    const auto onError = [this](const std::string&, int responseCode) {
        // Drops the text of an earlier attempt, which would otherwise be checked as if this
        // request had brought it.
        m_text.clear();
        m_status = responseCode;
    };
    const auto onSignature = [this](const std::string& body) { m_signature = body; };
    const auto onSignatureError = [this](const std::string&, int responseCode) {
        m_signature.reset();
        // Replaces the 200 of the list's own request. If the list arrives but its signature gives
        // 404, the listener is told 404.
        m_status = responseCode;
    };
    Engine::Routine request = UpdateManager::OnConnectHttps(m_url, {}, onText, onError);
    co_await std::move(request);
    // Cleared on every request, so that a signature from an earlier attempt is neither checked
    // against nor stored beside a newer list.
    m_signature.reset();
    if (m_status == kStatusOk && !m_flow->options.versionListKey.empty()) {
        Engine::Routine signatureRequest =
            UpdateManager::OnConnectHttps(m_url + std::string(kSignatureSuffix), {}, onSignature, onSignatureError);
        co_await std::move(signatureRequest);
    }
}

void LoadServerVersion::Keep() const {
    try {
        Engine::File::Write(m_savePath, m_text);
        // Written after the list. If this write fails, the list stays without a signature, and a
        // later Start with a key fetches both again.
        if (m_signature) Engine::File::Write(SignaturePath(), *m_signature);
    } catch (const std::exception& error) {
        // A full disk is for the space check to report. The next start fetches the list again.
        Debug::LogWarning(error.what());
    }
}

bool LoadServerVersion::IsTrusted(std::string_view list, const std::optional<std::string>& signature) const {
    if (m_flow->options.versionListKey.empty()) {
        static bool told = false;
        // The exchange returns the old value, so the warning is logged once in the life of the
        // process, not for each list.
        if (!std::exchange(told, true)) {
            Debug::LogWarning("The application configuration names no versionListKey: version lists are not checked");
        }
        return true;
    }
    // Bundles, scripts among them, are checked against the list's MD5s, so the list must be the studio's own.
    const auto key = Engine::Encoding::FromBase64(m_flow->options.versionListKey);
    // A missing signature ends up like one that doesn't decode: no bytes, and so a refusal below.
    // Trimming allows for a line break at the end of the file.
    const auto bytes = signature ? Engine::Encoding::FromBase64(Engine::Text::Trim(*signature)) : std::nullopt;
    // The signature covers the exact bytes of the list, which is why Keep stores the text
    // unaltered. A validly signed list that names 1.0.4 is still refused when 1.0.5 was asked for.
    return key && bytes && Engine::Ed25519::Verify(Engine::AsBytes(list), *bytes, *key) &&
           Engine::Text::Trim(VersionText::VersionId(list)) == m_version;
}

bool LoadServerVersion::ReadList(const std::string& text, ServerList& list) const {
    return m_flow->ResolveDecryptedVersionData(text, list) && !list.empty();
}

}  // namespace Hzn::Framework::Managers
