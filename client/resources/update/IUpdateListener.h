#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "client/resources/update/UpdateTypes.h"
#include "engine/base/Delegate.h"

namespace Hzn::Framework::Managers {

/// Everything that the updater tells or asks the outside. A callback with an `ok` is a question: the run waits until
/// that is called, which may be on any later frame. An empty `cancel` means that there is only one answer.
/// Unless overridden, a callback does nothing and answers neutrally.
class IUpdateListener {
public:
    using Action = Engine::Delegate<void()>;

    virtual ~IUpdateListener() = default;

    virtual void Start(UpdateTime /*updateTime*/) {}
    /// Answering false parks the run for good, so tell the player.
    virtual bool CheckAvailableSpace(std::int64_t /*size*/) { return true; }
    virtual void UpdateComplete(UpdateTime /*updateTime*/) {}
    /// The whole address of the version request.
    virtual std::string AppVersionUrl() { return {}; }
    virtual void GetAppVersionFailure(UpdateTime /*updateTime*/, AppVersionError /*errorType*/, Action /*ok*/) {}
    virtual void CheckAppVersion() {}
    /// A new application is needed; `ok` opens its address and quits.
    virtual void NeedEntire(bool /*isMatched*/, Action /*ok*/, Action /*cancel*/) {}
    virtual void StartDownload() {}
    virtual void DownloadFail() {}
    /// Progress from 0 to 1 with its three texts, or else only the error of a file that failed.
    virtual void OnDownloadFileFinidhedUpdate(UpdateTime /*updateTime*/, const std::string& /*error*/,
                                              float /*progress*/, const std::string& /*downloadSize*/,
                                              const std::string& /*needDownloadSize*/,
                                              const std::string& /*downloadSpeed*/) {}
    virtual void ShowDownloadTip(const std::string& /*serverResVer*/, const std::string& /*needDownloadSize*/,
                                 Action /*ok*/, Action /*cancel*/) {}
    virtual void DownloadDone() {}
    virtual void CheckAndRepair() {}
    virtual void CheckAndRepairFinished() {}
    virtual void StartRepair(int /*count*/) {}
    virtual void RepaireFailure(UpdateTime /*updateTime*/, Action /*ok*/) {}
    virtual void Repairing(float /*progress*/) {}
    /// The files are in place and may be loaded. Gives the bundles among them that were found unreadable.
    virtual std::vector<std::string> PreloadShader() { return {}; }
    virtual void ResourceState(ResourceCheckResult /*result*/) {}
    /// `errorCode` is the HTTP status.
    virtual void LoadServerVersionFailure(UpdateTime /*updateTime*/, int /*errorCode*/, Action /*ok*/) {}
    /// Chooses one of the version service's entries and gives it back as JSON with the members of `ServerJson`.
    virtual std::string ProcessVersion(const nlohmann::ordered_json& /*entries*/, const std::string& /*downloadUrl*/) {
        return {};
    }
};

}  // namespace Hzn::Framework::Managers
