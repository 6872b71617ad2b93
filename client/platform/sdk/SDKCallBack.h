#pragma once

#include "client/platform/orbitkit/ICallBackManager.h"

namespace GameFramework::Agent {

/// Tells the scripts of every answer of the SDK, then routes it by module and function.
class SDKCallBack final : public OrbitkitV4::ICallBackManager {
public:
    void OnCallBack(const std::string& moduleName, const std::string& funcName, const std::string& result) override;
    void OnException(int code, const std::string& msg) override;
};

}  // namespace GameFramework::Agent
