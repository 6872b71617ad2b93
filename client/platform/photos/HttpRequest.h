#pragma once

#include <memory>
#include <string>

#include "engine/base/Bytes.h"
#include "engine/base/Delegate.h"

namespace Engine {
class WebRequest;
}

namespace GameFramework {

/// One call of the game's web API, which answers {"status": 0, "message": "", "data": ""}. It starts as it is made and
/// runs to its end, kept or not. The callback gets every outcome, on the main thread:
///
/// - a failure as its HTTP status, or -1 when there was none, with the error's text;
/// - a reply as those three members, as far as they can be read in that order, and for the rest as the HTTP status and
///   empty texts.
class HttpRequest {
public:
    using DelegateResponseCallback =
        Engine::Delegate<void(std::string reqId, int status, std::string msg, std::string data)>;

    static HttpRequest Get(std::string reqId, std::string url, DelegateResponseCallback resCallback);
    /// The body is exactly `postData`.
    static HttpRequest Post(std::string reqId, std::string url, Engine::Bytes postData,
                            DelegateResponseCallback resCallback);

    const std::string& ReqId() const { return m_ReqId; }
    bool IsDone() const;

private:
    HttpRequest(std::string reqId, std::shared_ptr<Engine::WebRequest> request, DelegateResponseCallback resCallback);

    std::string m_ReqId;
    std::shared_ptr<Engine::WebRequest> m_EngineWebReq;
};

}  // namespace GameFramework
