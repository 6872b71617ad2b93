/*
 * Keeps battle reports in memory, already in the form in which they are served, and looks them up
 * by id for each request. The map is guarded by a mutex, since reports may be added while requests
 * are answered.
 */
#include "tools/standins/game/BattleReportService.h"

#include "engine/base/ByteWriter.h"
#include "tools/standins/game/GameWire.h"
#include "tools/standins/proto/basics.pb.h"

namespace StandIns {
namespace {

constexpr std::uint16_t kSkirmishReportId = 9002;

sample::SkirmishReport Skirmish() {
    sample::SkirmishReport report;
    report.set_attacker("边境守望者");
    report.set_defender("山贼");
    report.set_attackerwon(true);
    // Gives 24 rounds, with losses falling from 39 to 16.
    for (int round = 1; round <= 24; ++round) report.add_losses(40 - round);
    return report;
}

}  // namespace

// Only sets up the report and the route; listening begins when the owner calls `Start`.
BattleReportService::BattleReportService() {
    Add("skirmish", kSkirmishReportId, Engine::AsBytes(Skirmish().SerializeAsString()));
    Route("/api", [this](const HttpRequest& request) { return Answer(request); });
}

BattleReportService::~BattleReportService() {
    Stop();
}

void BattleReportService::Add(const std::string& reportId, std::uint16_t messageId, Engine::ByteSpan body) {
    const std::scoped_lock lock(m_mutex);
    // A report added under a known id replaces the old one.
    m_reports[reportId] = Wrap(messageId, body);
}

Engine::Bytes BattleReportService::Wrap(std::uint16_t messageId, Engine::ByteSpan body) {
    Engine::ByteWriter report;
    // These two bytes are where a failed lookup carries its error code; zero means that a frame
    // follows.
    report.WriteBigEndian(std::uint16_t{0});
    report.WriteBytes(GameWire::Frame(0, messageId, body));
    return report.Take();
}

HttpResponse BattleReportService::Answer(const HttpRequest& request) {
    if (request.Param("action") != "battleRecord") return HttpResponse::Status(404);

    const std::scoped_lock lock(m_mutex);
    const auto report = m_reports.find(request.Param("id"));
    // An unknown id still gets status 200, with the bytes 0 and 7: the code in big-endian order,
    // and no frame.
    const Engine::Bytes body = report != m_reports.end() ? report->second : Engine::Bytes{0, kNoSuchReport};
    return {.contentType = "application/octet-stream", .body = std::string(Engine::AsText(body))};
}

}  // namespace StandIns
