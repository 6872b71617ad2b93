/*
 * The updater calls these overrides from its steps: Start opens a run, the steps then report and
 * ask, and UpdateComplete closes a run that met no error. Whoever receives an `ok` must see that
 * it gets called, or the run stays where it is. The class has no fields, so nothing carries over
 * from one run to the next.
 */
#pragma once

#include "client/resources/update/IUpdateListener.h"

namespace GameFramework {

/// The listener of the login runs. It turns the updater's progress and questions into events for the login screen, and
/// has the resource manager take in the finished files.
class UpdateListener : public Hzn::Framework::Managers::IUpdateListener {
public:
    using UpdateTime = Hzn::Framework::Managers::UpdateTime;
    using AppVersionError = Hzn::Framework::Managers::AppVersionError;
    using ResourceCheckResult = Hzn::Framework::Managers::ResourceCheckResult;

    void Start(UpdateTime updateTime) override;
    // Shows its own message before it answers false.
    bool CheckAvailableSpace(std::int64_t size) override;
    void UpdateComplete(UpdateTime updateTime) override;
    // Holds the time of the call, so ask again for each request instead of keeping the result.
    std::string AppVersionUrl() override;
    void GetAppVersionFailure(UpdateTime updateTime, AppVersionError errorType, Action ok) override;
    void CheckAppVersion() override;
    void NeedEntire(bool isMatched, Action ok, Action cancel) override;
    void StartDownload() override;
    void OnDownloadFileFinidhedUpdate(UpdateTime updateTime, const std::string& error, float progress,
                                      const std::string& downloadSize, const std::string& needDownloadSize,
                                      const std::string& downloadSpeed) override;
    void ShowDownloadTip(const std::string& serverResVer, const std::string& needDownloadSize, Action ok,
                         Action cancel) override;
    void DownloadDone() override;
    void CheckAndRepair() override;
    void CheckAndRepairFinished() override;
    void StartRepair(int count) override;
    void RepaireFailure(UpdateTime updateTime, Action ok) override;
    void Repairing(float progress) override;
    std::vector<std::string> PreloadShader() override;
    void ResourceState(ResourceCheckResult result) override;
    void LoadServerVersionFailure(UpdateTime updateTime, int errorCode, Action ok) override;
    // Does more than choose: on builds that log in through a platform it also stores the entry's
    // addresses in the application's configuration, and it throws if the port can't be parsed.
    std::string ProcessVersion(const nlohmann::ordered_json& entries, const std::string& downloadUrl) override;
};

}  // namespace GameFramework
