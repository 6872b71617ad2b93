/*
 * Requests the version data over HTTPS and stores the entry that the listener picks in the
 * updater's serverJson. DoFlow repeats SendRequest until m_requestState says that a reply was
 * usable. The reply callbacks and the listener's retry action only change that state, and
 * SendRequest polls it once a frame.
 */
#include "client/resources/update/steps/GetAppVersion.h"

#include <array>

#include "client/framework/scriptapi/LuaHelperTracking.h"
#include "client/resources/update/UpdateManager.h"
#include "client/resources/update/VersionReply.h"

namespace Hzn::Framework::Managers {
namespace {

using GameFramework::Tool::LuaHelper::EventTracking;
using Tracking = GameFramework::EventTrackingEnum;
using GameFramework::Tool::LuaHelper::TrackingExtras;

// Indexed by the value of ErrorType, so the order must follow that enum; a value past the end
// makes at throw.
constexpr std::array kErrorTypeNames = {"strErrorGetAppVersionEmpty", "strErrorGetAppVersionState",
                                        "strErrorGetAppVersion"};

}  // namespace

// SetFlowState must have run before, as both the updater and the listener are used. The request
// runs as a separate routine and leaves m_requestState alone.
void GetAppVersion::InGameRequestResVersion(std::function<void(const std::string&)> callback) {
    if (!gm->options.IsUpdateResource) return;
    gm->StartRoutine(UpdateManager::OnConnectHttps(m_listener->AppVersionUrl(), {}, std::move(callback), {}));
}

Engine::Routine GetAppVersion::DoFlow() {
    EventTracking(Tracking::RequestVersionControlStart, "Start request for version control", "1");
    while (m_requestState != RequestState::CONNECTION_SUCCESSFUL) co_await SendRequest();
}

Engine::Routine GetAppVersion::SendRequest() {
    // Set before the request begins, since its callbacks may change the state before the await
    // returns. Set afterwards, it would overwrite their result and the wait below would not end.
    m_requestState = RequestState::CONNECTING;
    const auto onReply = [this](const std::string& text) { OnRequestSuccess(text); };
    const auto onError = [this](const std::string& error, int) {
        OnRequestFailed(error, ErrorType::strErrorGetAppVersion);
    };
    Engine::Routine request = UpdateManager::OnConnectHttps(m_listener->AppVersionUrl(), {}, onReply, onError);
    // After a failure the state is still CONNECTING here, so the loop below holds the step until
    // the listener runs the retry action.
    co_await std::move(request);
    while (m_requestState == RequestState::CONNECTING) co_await Engine::NextFrame();
    // With updating off, the list is read from the streaming assets into ServerVersion instead; a
    // missing or empty text leaves ServerVersion as it was.
    if (gm->options.IsUpdateResource) co_return;

    const auto standInForServer = [this](const std::optional<std::string>& text) {
        if (text && !text->empty()) gm->ResolveDecryptedVersionData(*text, gm->ServerVersion);
    };
    Engine::Routine read = UpdateManager::LoadStreamingVersion(standInForServer);
    co_await std::move(read);
}

void GetAppVersion::OnRequestSuccess(const std::string& text) {
    if (text.empty()) return OnRequestFailed({}, ErrorType::strErrorGetAppVersionEmpty);
    try {
        const VersionReply reply = VersionReply::Parse(text, AssetBundleUtility::GetPlatformName());
        gm->serverJson = ServerJson::Parse(m_listener->ProcessVersion(reply.entries, reply.downloadUrl));
        // Comes last, so that an exception from parsing or from the listener's choice leaves the
        // state at CONNECTING, and the failure path can wait for a retry.
        m_requestState = RequestState::CONNECTION_SUCCESSFUL;
    } catch (const std::exception& error) {
        OnRequestFailed(error.what(), ErrorType::strErrorGetAppVersionState);
    }
}

void GetAppVersion::OnRequestFailed(const std::string& error, ErrorType errorType) {
    EventTracking(Tracking::RequestVersionControlFailed, "Failed to request version control", "0",
                  TrackingExtras{{"url", m_listener->AppVersionUrl()},
                                 {"error", error.empty() ? "null" : error},
                                 {"errorType", kErrorTypeNames.at(static_cast<std::size_t>(errorType))}});
    // Sends nothing itself: the new state ends the wait in SendRequest, and the loop in DoFlow
    // then makes the next request.
    const auto retry = [this] { m_requestState = RequestState::RECONNECTION; };
    m_listener->GetAppVersionFailure(m_updateType, errorType, {this, retry});
}

}  // namespace Hzn::Framework::Managers
