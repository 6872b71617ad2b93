#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "engine/base/Bytes.h"
#include "tools/standins/HttpServer.h"

namespace StandIns {

/// Serves battle reports at "/api?action=battleRecord&id=ID". Any thread may add one.
class BattleReportService : public HttpServer {
public:
    /// The error code that answers an id without a report.
    static constexpr std::uint16_t kNoSuchReport = 7;

    /// Starts with the report "skirmish", a `sample.SkirmishReport`.
    BattleReportService();
    ~BattleReportService() override;

    /// The client hands `body` to its scripts under `messageId`.
    void Add(const std::string& reportId, std::uint16_t messageId, Engine::ByteSpan body);

    /// A report as it is served, which is also how one is packed with the client.
    static Engine::Bytes Wrap(std::uint16_t messageId, Engine::ByteSpan body);

private:
    HttpResponse Answer(const HttpRequest& request);

    std::mutex m_mutex;
    std::map<std::string, Engine::Bytes> m_reports;
};

}  // namespace StandIns
