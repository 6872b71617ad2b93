/*
 * Runs an avatar upload in two steps: a player first asks for a token, then sends the picture with
 * it, after which the picture can be downloaded. Tokens and pictures are kept in memory by player
 * id, and one mutex guards them against handlers running at once.
 */
#include "tools/standins/device/PictureService.h"

#include <functional>

#include <fmt/format.h>

namespace StandIns {

namespace {

HttpResponse Reply(int status, std::string_view message, std::string_view data = {}) {
    return HttpResponse::Json(fmt::format(R"({{"status":{},"message":"{}","data":"{}"}})", status, message, data));
}

}  // namespace

PictureService::PictureService() {
    Route("/playerImage/generate", std::bind_front(&PictureService::Generate, this));
    Route("/playerImage/upload", std::bind_front(&PictureService::Upload, this));
    Route("/playerImage/picture", std::bind_front(&PictureService::Download, this));
    Start();
}

std::string PictureService::PictureUrl(std::int64_t playerId) const {
    return Url(fmt::format("/playerImage/picture?player_id={}", playerId));
}

HttpResponse PictureService::Generate(const HttpRequest& request) {
    const std::scoped_lock lock(m_mutex);
    // The assignment yields the new token, which is also what is sent. Asking again replaces the
    // player's earlier token: after "ticket-1", only "ticket-2" will do.
    return Reply(200, "ok", m_tokens[request.Param("player_id")] = fmt::format("ticket-{}", ++m_tokenCount));
}

HttpResponse PictureService::Upload(const HttpRequest& request) {
    const std::scoped_lock lock(m_mutex);
    // Extracting takes the token out before it is compared, so a wrong one uses it up too and the
    // player must ask again.
    const auto token = m_tokens.extract(request.Param("player_id"));
    if (!token || token.mapped() != request.Param("token")) return Reply(403, "bad token");
    m_pictures[token.key()] = request.body;
    return Reply(200, "ok");
}

HttpResponse PictureService::Download(const HttpRequest& request) {
    const std::scoped_lock lock(m_mutex);
    const auto picture = m_pictures.find(request.Param("player_id"));
    if (picture == m_pictures.end()) return HttpResponse::Status(404);
    return {.contentType = "image/png", .body = picture->second, .file = {}};
}

}  // namespace StandIns
