#include "client/platform/photos/HttpRequest.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/system/WebRequest.h"

namespace GameFramework {

using Engine::WebRequest;

namespace {

/// The replies are three short texts: far less than this, which keeps a service that never stops out of the memory.
constexpr std::size_t kMostReplyBytes = 1 << 20;

struct Outcome {
    int status = 0;
    std::string msg;
    std::string data{};
};

Outcome OutcomeOf(const WebRequest& request) {
    Outcome outcome{request.ResponseCode(), request.Error()};
    if (request.Failed()) {
        // Callers take 0 and 200 for success, and a reply that was cut short has the latter.
        if (outcome.status == 0 || outcome.status == 200) outcome.status = -1;
        return outcome;
    }

    auto reply = nlohmann::json::parse(request.Text(), nullptr, /*allow_exceptions=*/false);
    if (!reply.is_object() || !reply["status"].is_number_integer()) return outcome;
    if (!std::in_range<int>(reply["status"].get<std::int64_t>())) return outcome;
    reply["status"].get_to(outcome.status);
    if (!reply["message"].is_string()) return outcome;
    reply["message"].get_to(outcome.msg);
    if (reply["data"].is_string()) reply["data"].get_to(outcome.data);
    return outcome;
}

}  // namespace

HttpRequest HttpRequest::Get(std::string reqId, std::string url, DelegateResponseCallback resCallback) {
    return {std::move(reqId), WebRequest::Get(std::move(url)), std::move(resCallback)};
}

HttpRequest HttpRequest::Post(std::string reqId, std::string url, Engine::Bytes postData,
                              DelegateResponseCallback resCallback) {
    return {std::move(reqId), WebRequest::Post(std::move(url), std::move(postData)), std::move(resCallback)};
}

HttpRequest::HttpRequest(std::string reqId, std::shared_ptr<WebRequest> request, DelegateResponseCallback resCallback)
    : m_ReqId(std::move(reqId)), m_EngineWebReq(std::move(request)) {
    m_EngineWebReq->SetMaxBodySize(kMostReplyBytes);
    m_EngineWebReq->Send([reqId = m_ReqId, resCallback](WebRequest& done) {
        if (!resCallback) return;
        const Outcome outcome = OutcomeOf(done);
        resCallback(reqId, outcome.status, outcome.msg, outcome.data);
    });
}

bool HttpRequest::IsDone() const {
    return m_EngineWebReq->IsDone();
}

}  // namespace GameFramework
