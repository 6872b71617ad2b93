/*
 * Answers the updater's callbacks during a login run, mostly by raising events that carry finished
 * texts and the updater's own continuations. Failures and questions end in PopMessageBox, and the
 * run goes on once the ok handed to the box is called. ProcessVersion works differently: it picks
 * one entry of the version service's answer, may write server addresses into the application's
 * configuration, and returns the choice as JSON. In Start, UpdateComplete and the failure boxes
 * the update time decides which events are raised.
 */
#include "client/resources/update/UpdateListener.h"

#include <fmt/format.h>

#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/GameStart.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/scriptapi/LuaHelperTracking.h"
#include "client/platform/sdk/SDKAgent.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/resources/manager/ShaderMgr.h"
#include "client/resources/update/FileUtility.h"
#include "client/resources/update/TipStrings.h"
#include "client/resources/update/UpdateManager.h"
#include "client/resources/update/VersionReply.h"
#include "engine/assets/Bundle.h"
#include "engine/base/Encoding.h"
#include "engine/base/Text.h"
#include "engine/base/WallClock.h"
#include "engine/graphics/Shader.h"
#include "engine/system/Application.h"

namespace GameFramework {
namespace {

using namespace Hzn::Framework::Managers;
using Hzn::Framework::TipStrings;
using Json = nlohmann::ordered_json;

constexpr const char* kShaderBundle = "shader/common_shader";
constexpr int kReleaseParts = 3;

const TipStrings& Tips() {
    return TipStrings::Instance();
}

template <class... Args>
void Raise(EventConst event, const Args&... args) {
    EventDispatch::Instance().TriggerEvent(event, args...);
}

/// The texts are title, message and the captions of the buttons.
void PopMessageBox(const std::vector<std::string>& texts, const IUpdateListener::Action& ok,
                   const IUpdateListener::Action& cancel = {}) {
    // Three texts carry one button caption and four carry two, so a caller offers a second button
    // by adding a text as well as by passing `cancel`.
    Raise(EventConst::LOGIN_POP_MESSAGEBOX, texts, ok, cancel);
}

void PopFailure(UpdateTime updateTime, const std::string& title, const std::string& message,
                const IUpdateListener::Action& ok) {
    PopMessageBox({title, message, Tips().strOk()}, ok);
    // Raised after the box and just for LoginLater; the failure of another run shows the box
    // alone.
    if (updateTime == UpdateTime::LoginLater) Raise(EventConst::UPDATE_LOGIN_FAIL_CD);
}

/// A build that logs in through a platform learns its game server from the version service.
void TakeAddresses(const Json& entry, AppConfigManager& config) {
    // The port is parsed before any field is written, so an entry with an unusable port throws and
    // leaves the configuration as it was. An empty port is accepted and becomes 0.
    const std::string port = VersionReply::MemberText(entry, "port");
    const auto portNumber = port.empty() ? 0 : Engine::Text::Parse<std::int32_t>(port);
    if (!portNumber) throw std::runtime_error("'" + port + "' is not a port");
    config.noticeAddress = VersionReply::MemberText(entry, "notice");
    config.shareAddress = VersionReply::MemberText(entry, "share");
    config.serverHost = VersionReply::MemberText(entry, "host");
    config.serverPort = *portNumber;
}

}  // namespace

void UpdateListener::Start(UpdateTime updateTime) {
    // The two login runs raise the same event here; a run with another update time starts
    // silently.
    if (updateTime == UpdateTime::LoginFront || updateTime == UpdateTime::LoginLater) {
        Raise(EventConst::EVENT_AUTOUPDATE_VESION);
    }
}

bool UpdateListener::CheckAvailableSpace(std::int64_t size) {
    if (Hzn::Framework::FileUtility::File::CheckAvailableSpace(size)) return true;
    // The single button quits, because answering false leaves the run parked and there is nothing
    // to return to.
    PopMessageBox({Tips().strNoEnoughSpace(), Tips().strClearSpaceAndRestart(), Tips().strOk()},
                  &Engine::Application::Quit);
    return false;
}

void UpdateListener::UpdateComplete(UpdateTime updateTime) {
    // After login the end of the update is announced first and the connection to the game server
    // asked for second. Before login the bar gets its closing text and then the game is
    // initialised. Other runs end without an event.
    if (updateTime == UpdateTime::LoginLater) {
        Raise(EventConst::LOGIN_LATER_UPDATE_FINISH);
        Raise(EventConst::CONNECT_GAME_SERVER);
    } else if (updateTime == UpdateTime::LoginFront) {
        Raise(EventConst::LOGIN_PROGRESS_BAR_TEXT, Tips().strComplete());
        Raise(EventConst::EVENT_GAME_INIT);
    }
}

std::string UpdateListener::AppVersionUrl() {
    const std::string opId = GameStart::OpId();
    // The time keeps caches along the way from answering.
    const std::int64_t ticks = Engine::WallClock::UtcTicks();
    // Without an id the query holds just the time. The id is percent-encoded so that a '&' or '='
    // inside it can't begin another parameter.
    const std::string query =
        opId.empty() ? fmt::format("t={0}", ticks)
                     : fmt::format("action=clientVersion&platId={0}&system={1}&t={2}&type=1",
                                   Engine::Encoding::PercentEncode(opId), AssetBundleUtility::GetPlatformName(), ticks);
    const std::string path = AppConfigManager::Instance().Path();
    // A configured path may bring a query of its own: one that contains '?' is continued with '&',
    // any other gets the '?' here.
    return path + (Engine::Text::Contains(path, "?") ? '&' : '?') + query;
}

void UpdateListener::GetAppVersionFailure(UpdateTime updateTime, AppVersionError errorType, Action ok) {
    // The empty answer and the bad state have their own wording; every other error type falls
    // through to the general one.
    const std::string message =
        errorType == AppVersionError::strErrorGetAppVersionEmpty   ? Tips().strErrorGetAppVersionEmpty()
        : errorType == AppVersionError::strErrorGetAppVersionState ? Tips().strErrorGetAppVersionState()
                                                                   : Tips().strErrorGetAppVersion();
    PopFailure(updateTime, Tips().strErrorUpdateFailedTitle(), message, ok);
}

void UpdateListener::CheckAppVersion() {
    Raise(EventConst::EVENT_AUTOUPDATE_VESION);
}

void UpdateListener::NeedEntire(bool isMatched, Action ok, Action cancel) {
    const std::string pattern = isMatched ? Tips().strDownloadNewVersion() : Tips().strDownloadNew();
    std::vector texts = {Tips().strAppVerError(),
                         TipStrings::Fill(pattern, UpdateManager::GetInstance()->serverAppVersion()), Tips().strOk()};
    // The second caption goes in only when the versions are matched. Otherwise the player sees one
    // button and can't decline the new application, although `cancel` is passed on in both cases.
    if (isMatched) texts.push_back(Tips().strCancle());
    PopMessageBox(texts, ok, cancel);
}

void UpdateListener::StartDownload() {
    Agent::SDKAgent::Instance().TriggerAdvertEvent("Start_update", "");
}

void UpdateListener::OnDownloadFileFinidhedUpdate(UpdateTime /*updateTime*/, const std::string& error, float progress,
                                                  const std::string& downloadSize, const std::string& needDownloadSize,
                                                  const std::string& downloadSpeed) {
    // A report with an error describes a failed file and brings no usable progress, so the bar and
    // its text stay as they are.
    if (!error.empty()) return;
    Raise(EventConst::LOGIN_PROGRESS_BAR_UPDATE, progress);
    Raise(EventConst::LOGIN_PROGRESS_BAR_TEXT,
          TipStrings::Fill(Tips().strDownloading(), downloadSize, needDownloadSize, downloadSpeed));
}

void UpdateListener::ShowDownloadTip(const std::string& serverResVer, const std::string& needDownloadSize, Action ok,
                                     Action cancel) {
    // Only carrier data is told apart; any other answer is worded as Wi-Fi.
    const bool onCarrier = Engine::Device::NetworkReachability() == Engine::Reachability::CarrierData;
    const std::string message = TipStrings::Fill(Tips().strNetWarning(), serverResVer, needDownloadSize,
                                                 onCarrier ? Tips().str4G() : Tips().strWifi());
    // Holds its own copy of `ok`, since the box is answered after this function has returned. The
    // event goes out before `ok`, so its receivers hear of the download before the run moves on.
    const auto accept = [ok] {
        Raise(EventConst::START_DOWNLAOD_FILE);
        ok();
    };
    PopMessageBox({Tips().strNetTypeTip(), message, Tips().strOk(), Tips().strCancle()}, accept, cancel);
}

void UpdateListener::DownloadDone() {
    Agent::SDKAgent::Instance().TriggerAdvertEvent("Update_done", "");
}

void UpdateListener::CheckAndRepair() {
    Raise(EventConst::LOGIN_PROGRESS_BAR_TEXT, Tips().strCheckRes());
}

void UpdateListener::CheckAndRepairFinished() {
    Raise(EventConst::EVENT_AUTOUPDATE_VESION);
}

void UpdateListener::StartRepair(int count) {
    Raise(EventConst::LOGIN_PROGRESS_BAR_TEXT, TipStrings::Fill(Tips().strResourceRepairTip(), count));
}

void UpdateListener::RepaireFailure(UpdateTime updateTime, Action ok) {
    PopFailure(updateTime, Tips().strErrorRepairFailedTitle(), Tips().strErrorCheckAndRepair(), ok);
}

void UpdateListener::Repairing(float progress) {
    Raise(EventConst::LOGIN_PROGRESS_BAR_UPDATE, progress);
}

std::vector<std::string> UpdateListener::PreloadShader() {
    const auto resources = ResourceMgr::Instance();
    // Has to precede the reading of the shader bundle: the manager first takes in the finished
    // files, and the names it returns are the answer that the updater waits for.
    std::vector<std::string> unreadable = resources->InitMgr();
    const auto cacheShaders = [](const std::shared_ptr<Engine::Bundle>& bundle) {
        // A bundle that could not be read arrives as null; its shaders are then left out of the
        // cache and the start goes on.
        if (bundle) ShaderMgr::BuildCache(bundle->FetchAll<Engine::Shader>());
    };
    resources->ReadBundle(resources, kShaderBundle, cacheShaders, true);
    return unreadable;
}

void UpdateListener::ResourceState(ResourceCheckResult result) {
    // Just the case where nothing has to be updated is tracked; the other results pass without a
    // trace.
    if (result != ResourceCheckResult::ResourceFull) return;
    Tool::LuaHelper::EventTracking(EventTrackingEnum::NoNeedUpdate, "No need update", "0");
}

void UpdateListener::LoadServerVersionFailure(UpdateTime updateTime, int errorCode, Action ok) {
    // The status is appended in brackets, so 404 gives the translated text followed by "(404)".
    PopFailure(updateTime, Tips().strErrorUpdateFailedTitle(),
               fmt::format("{}({})", Tips().strErrorUpdateResourcesVersion(), errorCode), ok);
}

std::string UpdateListener::ProcessVersion(const Json& entries, const std::string& downloadUrl) {
    AppConfigManager& config = AppConfigManager::Instance();
    const std::string target = UpdateManager::SplitVersion(config.Version(), kReleaseParts);
    const Json* taken = nullptr;
    // The loop runs to the end, so among several matching entries the last one wins. With no match
    // the last entry of all is taken. For entries A, B, C where only B matches, B is taken and C
    // can't replace it because `taken` is already set. An empty list runs no iteration, which also
    // keeps back() from being called on it.
    for (const Json& entry : entries) {
        const bool matches =
            UpdateManager::SplitVersion(VersionReply::MemberText(entry, "version"), kReleaseParts) == target;
        // Comparing addresses finds the last entry by identity, so an equal entry earlier in the
        // list is not mistaken for it.
        if (matches || (!taken && &entry == &entries.back())) taken = &entry;
    }

    std::string selection;
    if (taken) {
        // Happens before the result is built, so a bad port throws out of this method and no
        // selection is returned.
        if (config.IsSDK() || config.IsQlr()) TakeAddresses(*taken, config);
        // Works on a copy, as the entries are read-only; the members already there stay and the
        // names that the updater reads are added beside them.
        Json entry = *taken;
        // at() throws when the entry has no version, while a missing resVersion is filled from the
        // version. An entry with version "1.2.3" and no resVersion thus gives "1.2.3" for both
        // appVer and resVer.
        entry["appVer"] = taken->at("version");
        entry["resAddress"] = VersionReply::MemberText(*taken, "patch");
        entry["resVer"] = taken->value("resVersion", taken->at("version"));
        // An address given by the caller overrides the entry's own; an empty one leaves that
        // standing.
        if (!downloadUrl.empty()) entry["download"] = downloadUrl;
        selection = entry.dump();
    }
    // Reached without a chosen entry too, in which case the returned text is empty.
    Tool::LuaHelper::EventTracking(EventTrackingEnum::RequestVersionControlComplete,
                                   "Successful request for version control", "1");
    return selection;
}

}  // namespace GameFramework
