#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/standins/HttpServer.h"

namespace StandIns {

/// What the version service says about one application version. Empty members are left out of the reply.
struct VersionEntry {
    std::string name = "Marchland";
    std::string version = {};     ///< The application version.
    std::string resVersion = {};  ///< The resource version; `version` serves when this is empty.
    std::string patch = {};
    std::string preResVersion = {};
    std::string prePatch = {};
    std::string download = {};
    std::string appRange = {};
    std::string notice = {};
    std::string share = {};
    std::string host = {};  ///< The game server, for builds that log in through a platform.
    int port = 0;
};

/// Tells clients which resource version to have and where to get it. A platform build ("action=clientVersion") gets
/// the status form of the reply, any other the platform form. Listens from construction.
class VersionService : public HttpServer {
public:
    explicit VersionService(std::vector<VersionEntry> entries = {});
    ~VersionService() override;

    /// What the application configuration gives as "path".
    std::string VersionUrl() const { return Url(kPath); }

    void SetEntries(std::vector<VersionEntry> entries);
    /// Answers with this text whatever is asked; none goes back to the entries.
    void SetRawReply(std::optional<std::string> text);

private:
    static constexpr const char* kPath = "/version";

    HttpResponse Answer(const HttpRequest& request);

    std::mutex m_mutex;
    std::vector<VersionEntry> m_entries;
    std::optional<std::string> m_rawReply;
};

}  // namespace StandIns
