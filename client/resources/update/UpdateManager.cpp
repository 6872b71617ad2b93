/*
 * Drives an update as a chain of steps and serves single bundles and text requests beside it.
 * CheckAndUpdate starts Run, which walks the fixed table of steps, creates those that apply to the
 * update time and waits for each in turn. The steps share the manager's options, transfer engine
 * and version lists, and report to one listener chosen per run. Init has to come before a run, as
 * it creates the engine that runs and on-demand downloads use. Finished steps stay in m_flowsList,
 * where later requests look them up.
 */
#include "client/resources/update/UpdateManager.h"

#include <algorithm>
#include <array>
#include <ranges>

#include "client/framework/boot/Debug.h"
#include "client/framework/boot/SurvivingInstance.h"
#include "client/platform/sdk/SDKPlatform.h"
#include "client/platform/sdk/Session.h"
#include "client/resources/update/steps/CheckAndRepair.h"
#include "client/resources/update/steps/CheckAppVersion.h"
#include "client/resources/update/steps/CheckOBBFile.h"
#include "client/resources/update/steps/DownloadPatchesFlow.h"
#include "client/resources/update/steps/GetAppVersion.h"
#include "client/resources/update/steps/NextVersionUpdateFlow.h"
#include "client/resources/update/steps/PreloadShader.h"
#include "client/resources/update/steps/UpdateResourcesVersion.h"
#include "engine/base/Text.h"
#include "engine/base/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/system/WebRequest.h"

namespace Hzn::Framework::Managers {
namespace {

// Pairs the conditions under which a step applies with a way to create it, so a step that is
// skipped is never constructed.
struct StepKind {
    HotUpdateAttribute attribute;
    std::shared_ptr<HotUpdateFlow> (*create)();
};

template <class Step>
constexpr StepKind KindOf() {
    // The lambda captures nothing and so converts to a plain function pointer, which lets the
    // table be a compile-time constant.
    return {Step::kAttribute, []() -> std::shared_ptr<HotUpdateFlow> { return std::make_shared<Step>(); }};
}

constexpr std::array kSteps = {
    KindOf<CheckOBBFile>(),           KindOf<GetAppVersion>(),       KindOf<CheckAppVersion>(),
    KindOf<UpdateResourcesVersion>(), KindOf<DownloadPatchesFlow>(), KindOf<NextVersionUpdateFlow>(),
    KindOf<CheckAndRepair>(),         KindOf<PreloadShader>(),
};
// Run follows the order of the table and doesn't sort. A step entered in the wrong place stops the
// build here.
static_assert(std::ranges::is_sorted(kSteps, {}, [](const StepKind& step) { return step.attribute.Sort(); }));

}  // namespace

Engine::Handle<UpdateManager> UpdateManager::GetInstance() {
    return GameFramework::SurvivingInstance<UpdateManager>("UpdateManager");
}

UpdateManager& UpdateManager::Init(Options newOptions) {
    // Their transfers belong to the engine that is being replaced.
    AbandonBackgroundRuns();
    options = std::move(newOptions);
    // Built from the member, because `newOptions` has been moved from by now.
    bundleUpdate = std::make_shared<AssetBundleUpdate>(options);
    return *this;
}

void UpdateManager::Dispose() {
    bundleUpdate->Clear();
    Owner().Destroy();
}

void UpdateManager::CheckAndUpdate(UpdateTime updateTime) {
    const auto manager = GetInstance();
    // The handle is kept so that StopUpdate can end the run from outside.
    manager->m_updateCoutine = manager->StartRoutine(manager->Run(updateTime));
}

void UpdateManager::StopUpdate() {
    // The step goes first, while the routine that waits for it still exists. Both members are
    // emptied as they are read, so a repeated call finds no step to stop.
    if (const auto step = std::exchange(m_currentFlow, nullptr)) step->Stop();
    std::exchange(m_updateCoutine, {}).Stop();
}

void UpdateManager::AbandonBackgroundRuns() {
    for (const auto& step : m_flowsList) {
        // The list mixes all kinds of steps; the cast gives null for those that are not background
        // downloads.
        if (auto* background = dynamic_cast<NextVersionUpdateFlow*>(step.get())) background->Abandon();
    }
}

Engine::Routine UpdateManager::Run(UpdateTime updateTime) {
    // Kept for CheckAvailableSpace, which is called without an update time and must still reach
    // this run's listener.
    m_updateTime = updateTime;
    // Should this fail, every transfer will, and the player hears of that.
    std::error_code ignored;
    std::filesystem::create_directories(options.LocalAssetBundlePath, ignored);
    bundleUpdate->SetLocalAppVer(options.Version);
    LoadUnusablePackageFiles();
    m_updaetStartTime = Engine::Time::Real();

    // Chosen once and held for the whole run, so a listener set meanwhile doesn't receive half of
    // it.
    const std::shared_ptr<IListener> listener = ListenerOf(updateTime);
    listener->Start(updateTime);
    for (const StepKind& kind : kSteps) {
        // Asked right before each step and not for all in advance, so that the resource state left
        // by earlier steps counts.
        if (!kind.attribute.Check(updateTime, options.IsUpdateResource, options.isAbMode, m_resourceState)) continue;
        const std::shared_ptr<HotUpdateFlow> step = m_currentFlow = m_flowsList.emplace_back(kind.create());
        step->SetFlowState(*this, updateTime, listener);
        co_await step->OnFlow();
        // An error ends the run without UpdateComplete and leaves m_currentFlow set, so StopUpdate
        // still reaches the failed step. A step that declares the run complete skips the remaining
        // ones, yet the listener is told of the end as usual.
        if (step->IsError()) co_return;
        if (step->IsComplete()) break;
    }
    if (updateTime == UpdateTime::LoginLater) StreamingVersion.clear();
    // Cleared before the listener is told, so a StopUpdate from within that callback doesn't stop
    // a finished step.
    m_currentFlow = nullptr;
    listener->UpdateComplete(updateTime);
}

std::shared_ptr<IUpdateListener> UpdateManager::ListenerOf(UpdateTime updateTime) const {
    // The background listener needs both: a run for the next version and a listener that was set.
    // Otherwise the ordinary one answers.
    return updateTime == UpdateTime::UpdateNextVersionRes && m_backgroundListener ? m_backgroundListener : m_listener;
}

bool UpdateManager::CheckAvailableSpace(std::int64_t size) {
    return ListenerOf(m_updateTime)->CheckAvailableSpace(size);
}

float UpdateManager::RunSeconds() const {
    return static_cast<float>(Engine::Time::Real() - m_updaetStartTime);
}

std::string UpdateManager::localAppVer() {
    return GetInstance()->bundleUpdate->LocalAppVer();
}

std::string UpdateManager::localResVer() {
    return AssetBundleUpdate::LocalResVer();
}

void UpdateManager::InGameRequestResVersion(const TextCallback& callback) {
    // Every run keeps its steps, so asking each of them would send one request and raise one answer per run so far.
    for (const auto& step : GetInstance()->m_flowsList | std::views::reverse) {
        if (auto* request = dynamic_cast<GetAppVersion*>(step.get())) return request->InGameRequestResVersion(callback);
    }
}

void UpdateManager::DownloadABByResName(const std::string& resName, OnDownloadFileFinished onFinished) {
    std::string key = Engine::Text::ToLower(resName);
    const auto found = ServerVersion.find(key);
    // An unknown name and a file in the package are both answered within this call, before it
    // returns; a download answers on a later frame or not at all. The caller gets its own spelling
    // of the name back, while the lookup uses lower case.
    if (found == ServerVersion.end()) return onFinished({}, 0, resName + " is not in the version list", resName);
    ResItemRow row = found->second;
    if (row->isPackage) return onFinished(row->resHash, row->resSize, {}, resName);
    StartRoutine(FetchOnDemand(std::move(key), std::move(row), resName, std::move(onFinished)));
}

Engine::Routine UpdateManager::FetchOnDemand(std::string key, ResItemRow row, std::string resName,
                                             OnDownloadFileFinished onFinished) {
    struct Outcome {
        std::string fileName;
        std::int64_t size = 0;
        std::string error, filePath;
    };
    // A transfer that is dropped never calls back, and neither does this.
    std::optional<Outcome> outcome;
    const auto keep = [&outcome](const std::string& fileName, std::int64_t size, const std::string& error,
                                 const std::string& filePath) {
        outcome = Outcome{fileName, size, error, filePath};
    };
    co_await bundleUpdate->DownloadRow(*row, FileMode::Append, keep);
    if (!outcome) co_return;

    // The list in memory may name a file that the server has since replaced. If the row says hash
    // A and a fresh list says B, the row is exchanged and B is fetched. If the hash is unchanged,
    // the first error goes to the caller.
    if (AssetBundleUpdate::IsMissingOnServer(outcome->error)) {
        std::optional<ServerList> fresh;
        co_await RefetchList(serverVersionSource,
                             [&fresh](std::optional<ServerList> list) { fresh = std::move(list); });
        const ResItemRow renewed = fresh && fresh->contains(key) ? fresh->at(key) : nullptr;
        // Looked up after the wait, since the list may have been changed or replaced while the
        // request was under way.
        const auto current = ServerVersion.find(key);
        // Unless a login has replaced the list meanwhile, the bundle is now read from the file that the new one names.
        if (renewed && renewed->resHash != row->resHash && current != ServerVersion.end() && current->second == row) {
            row = current->second = renewed;
            row->isPackage = PackageHolds(*row);
            if (row->isPackage) co_return onFinished(row->resHash, row->resSize, {}, resName);
            // Emptied so that a dropped second transfer isn't taken for the first one's failure.
            outcome.reset();
            co_await bundleUpdate->DownloadRow(*row, FileMode::Append, keep);
            if (!outcome) co_return;
        }
    }
    onFinished(outcome->fileName, outcome->size, outcome->error, outcome->filePath);
}

Engine::Routine UpdateManager::OnConnectHttps(std::string url, [[maybe_unused]] std::string userData,
                                              TextCallback onSuccess, ErrorCallback onError) {
    // The parameters are taken by value because they must outlive the suspension below; references
    // could dangle by the time the answer arrives.
    const auto request = Engine::WebRequest::Get(url);
    // A list fails for silence, not for length: a long one takes as long as the player's link needs.
    request->SetIdleTimeout(HTTP_TIMEOUT_MSEC);
    // Far more than any version list, and little enough that a server which never stops can't fill the memory.
    request->SetMaxBodySize(kMaxTextSize);
    request->Send();
    co_await request;

    if (!request->Failed()) {
        if (onSuccess) onSuccess(request->Text());
    } else if (onError) {
        // The caller hears of the error before it is reported. Without an `onError` the failure is
        // neither passed on nor reported.
        onError(request->Error(), request->ResponseCode());
        // The report is only statistics: the platform refusing it must not end the step that waits here.
        if (GameFramework::Agent::Session::IsSdkMode()) {
            try {
                GameFramework::Agent::SDKPlatform::Instance().OrbitkitReportNetworkError(url, userData,
                                                                                         request->Error());
            } catch (const std::exception& error) {
                Debug::LogWarning(std::string("The failed request could not be reported: ") + error.what());
            }
        }
    }
}

}  // namespace Hzn::Framework::Managers
