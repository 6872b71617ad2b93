#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/base/TemporaryFolder.h"

namespace Testing {

/// An ordinary web server, as studios put a patch folder behind, serving folders of static files on loopback. It has a
/// configuration and temporary folders of its own, on a free port, and is stopped by its process id.
class StaticWebServer {
public:
    struct Location {
        std::string prefix;  ///< Such as "/patch/", with both slashes.
        std::filesystem::path folder;
        int bytesPerSecond = 0;  ///< 0 for no limit.
    };
    /// One line of the access log.
    struct Hit {
        std::string path;
        int status = 0;
        std::string range;  ///< As the client asked, or empty.
    };

    /// Throws `std::runtime_error` when the server can't be started.
    explicit StaticWebServer(std::vector<Location> locations);
    StaticWebServer(const StaticWebServer&) = delete;
    StaticWebServer& operator=(const StaticWebServer&) = delete;
    ~StaticWebServer();

    /// "http://127.0.0.1:PORT" followed by `path`.
    std::string Url(const std::string& path) const;
    /// Every request so far, oldest first.
    std::vector<Hit> Hits() const;

    static bool IsInstalled();

private:
    bool TryStart(const std::vector<Location>& locations);
    void Stop();

    Engine::TemporaryFolder m_folder;
    int m_port = 0;
    pid_t m_pid = 0;
};

}  // namespace Testing
