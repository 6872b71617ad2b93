#pragma once

#include <string>

namespace OrbitkitV4 {

/// Hears the SDK's answers, on the main thread.
class ICallBackManager {
public:
    virtual ~ICallBackManager() = default;

    /// `result` is the JSON text of an object with "code", "msg" and "data".
    virtual void OnCallBack(const std::string& moduleName, const std::string& funcName, const std::string& result) = 0;
    /// The bridge could not be set up, or an answer could not be read or handled. `code` is an `ErrorCode`.
    virtual void OnException(int code, const std::string& msg) = 0;
};

}  // namespace OrbitkitV4
