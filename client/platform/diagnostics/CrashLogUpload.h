#pragma once

#include <functional>
#include <string>

#include "client/framework/boot/Singleton.h"

namespace GameFramework {

/// Sends the publisher the crash files that lie in "GameCrash" of the persistent folder. The client writes none itself.
class CrashLogUpload : public Singleton<CrashLogUpload> {
public:
    /// The setting "crashLog.url".
    static std::string HTTP_URI();

    /// Under the launcher only. Files are named ACCOUNT_SYSTEMTIME_TIMESTAMP; a missing part is sent empty. Each file
    /// is deleted once the service has taken it, and the folder once it is empty; the rest wait for the next start.
    void CheckAndUploadCrash();
    /// Only to an https address, or to this machine. Nothing waits for the answer, and no failure shows; a log that
    /// the service took is announced to `onDelivered`.
    void SendCrashLog(const std::string& account, const std::string& systemTime, const std::string& timeStamp,
                      const std::string& log, std::function<void()> onDelivered = {});
    /// The crash reporter offers every exception here, and none is kept.
    void LogsSaveToFile(const std::string& /*name*/, const std::string& /*reason*/, const std::string& /*stackTrace*/) {
    }

    static std::string GetDeviceInfo();
};

}  // namespace GameFramework
