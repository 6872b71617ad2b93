#pragma once

#include <map>
#include <mutex>
#include <string>

#include "tools/standins/HttpServer.h"

namespace StandIns {

/// The publisher's avatar service, whose base address is `Url()`. It hands out a token that is good for one upload,
/// and serves each player's latest picture. It listens from the start.
class PictureService : public HttpServer {
public:
    PictureService();
    ~PictureService() override { Stop(); }

    std::string PictureUrl(std::int64_t playerId) const;

private:
    HttpResponse Generate(const HttpRequest& request);
    HttpResponse Upload(const HttpRequest& request);
    HttpResponse Download(const HttpRequest& request);

    std::mutex m_mutex;
    int m_tokenCount = 0;
    // By player id.
    std::map<std::string, std::string> m_tokens;
    std::map<std::string, std::string> m_pictures;
};

}  // namespace StandIns
