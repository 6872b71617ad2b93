#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "client/framework/boot/Singleton.h"
#include "client/platform/orbitkit/ICallBackManager.h"
#include "client/platform/orbitkit/Json.h"

namespace OrbitkitV4 {

/// The one door to the platform SDK. A call names a module and a function and may carry a JSON object; an answer comes
/// on a later frame under the same two names. Main thread only.
class Orbitkit : public GameFramework::Singleton<Orbitkit> {
public:
    static Orbitkit& getInstance() { return Instance(); }

    /// Names the scene object to which the SDK sends its answers. Of each kind of handler, the first stays.
    void Init(const std::string& objectName, std::shared_ptr<ICallBackManager> callback);
    void InitPayCallBack(std::shared_ptr<ICallBackManager> callback);
    bool IsInitialized() const { return m_isInitialized; }

    /// No parameters go as the empty text, not as "{}".
    void Invoke(const std::string& module, const std::string& function, const Json& params = {});
    int InvokeInt(const std::string& module, const std::string& function, const Json& params = {});
    bool InvokeBool(const std::string& module, const std::string& function, const Json& params = {});
    float InvokeFloat(const std::string& module, const std::string& function, const Json& params = {});
    std::string InvokeString(const std::string& module, const std::string& function, const Json& params = {});

    void OpenLog(bool show);
    void ForbidMoudle(const std::string& module);

    std::shared_ptr<ICallBackManager> callbackImp;
    std::shared_ptr<ICallBackManager> payCallBackImp;

private:
    bool m_isInitialized = false;
};

}  // namespace OrbitkitV4
