/*
 * Runs the updater for the next resource version and relays its download events to the scripts.
 * Start registers a listener and launches the run; the updater then calls that listener, which
 * passes the figures on through Util::TellScripts. One shared flag gates the progress reports but
 * not the two closing events.
 */
#include "client/resources/update/PreUpdateManasger.h"

#include "client/framework/boot/Singleton.h"
#include "client/framework/events/LuaCall.h"
#include "client/resources/update/UpdateManager.h"
#include "engine/base/Log.h"

namespace GameFramework::PreUpdateManasger {
namespace {

using Hzn::Framework::Managers::UpdateManager;
using Hzn::Framework::Managers::UpdateTime;

struct State : Singleton<State> {
    bool reportProgress = false;
};

/// Tells the scripts of the download's steps. A script's error must not leave the download half stopped.
class PreUpdateListener final : public UpdateManager::IListener {
public:
    void OnDownloadFileFinidhedUpdate(UpdateTime /*updateTime*/, const std::string& /*error*/, float progress,
                                      const std::string& downloadSize, const std::string& needDownloadSize,
                                      const std::string& downloadSpeed) override {
        // Read at each report, so switching the flag takes effect in the middle of a download.
        if (!PreDownloadUpdateState()) return;
        Util::TellScripts(LuaEventConst::PRE_DOWNLOAD_FILE_FINISHED_UPDATE, progress, downloadSize, needDownloadSize,
                          downloadSpeed);
    }
    void DownloadDone() override { Util::TellScripts(LuaEventConst::PRE_DOWNLOAD_FILE_FINISHED_DONE); }
    void DownloadFail() override { Util::TellScripts(LuaEventConst::PRE_DOWNLOAD_FILE_FINISHED_FAIL); }
};

}  // namespace

bool PreDownloadUpdateState() {
    return State::Instance().reportProgress;
}

void SetPreDownloadUpdateState(bool state) {
    State::Instance().reportProgress = state;
}

void Start() {
    // Must come before the run, which picks its listener once, at its start, and falls back to the
    // ordinary one while no background listener is set.
    UpdateManager::GetInstance()->AddBackgroundListener(std::make_shared<PreUpdateListener>());
    UpdateManager::CheckAndUpdate(UpdateTime::UpdateNextVersionRes);
}

void Stop() {
    // Ends whichever run the updater has current.
    UpdateManager::GetInstance()->StopUpdate();
}

std::int64_t GetAllResourceSize() {
    return UpdateManager::GetInstance()->GetNextVersionDownloadList()->GetAllResourceSize();
}

std::int64_t GetNeedDownloadSize() {
    return UpdateManager::GetInstance()->GetNextVersionDownloadList()->GetNeedDownloadSize();
}

}  // namespace GameFramework::PreUpdateManasger
