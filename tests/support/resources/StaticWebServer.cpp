/*
 * Runs nginx as a child process for the life of the object. Each start picks a free port, writes a
 * configuration into the temporary folder and polls until the port accepts a connection or the
 * process ends; a failed start is tried again on a new port. The access log that the configuration
 * asks for is what `Hits` parses, so the two must agree on the order of fields. The destructor
 * stops the process before the folder is deleted.
 */
#include "tests/support/resources/StaticWebServer.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/File.h"
#include "engine/base/Text.h"

namespace Testing {
namespace {

constexpr const char* kProgram = "/usr/sbin/nginx";
constexpr int kTries = 3;
// For each try, so a server that never answers holds a test up for about 15 seconds in all.
constexpr auto kStartLimit = std::chrono::seconds(5);

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

/// A port that was free a moment ago. Another process may take it first, which the start then finds out.
int FreePort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose, and `getsockname` then writes the chosen port into `address`.
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof address;
    const bool bound = bind(probe, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                       getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    // Closed before the check, so the descriptor is released on failure too, and the port is free
    // for the server to bind.
    close(probe);
    if (!bound) throw std::runtime_error("no free port on loopback");
    return ntohs(address.sin_port);
}

// Only connects and hangs up, without sending a request.
bool Accepts(int port) {
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    const bool connected = connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(client);
    return connected;
}

// A location of "/patch/", "/srv/p" and 1000 becomes "location /patch/ { alias /srv/p/; limit_rate
// 1000; }". The slash added after the folder matches the one that ends the prefix. Doubled braces
// come out as single ones, and all files that the server writes are sent to `folder`, so it needs
// no rights elsewhere.
std::string Configuration(const std::filesystem::path& folder, int port,
                          const std::vector<StaticWebServer::Location>& locations) {
    std::string served;
    for (const auto& [prefix, root, bytesPerSecond] : locations) {
        served +=
            fmt::format("        location {} {{ alias {}/; limit_rate {}; }}\n", prefix, root.string(), bytesPerSecond);
    }
    // In the foreground and as one process, so that its id is the server's, running as whoever started it.
    return fmt::format(R"(daemon off;
master_process off;
pid {0}/nginx.pid;
error_log {0}/error.log warn;
events {{ worker_connections 64; }}
http {{
    default_type application/octet-stream;
    log_format hits '$uri\t$status\t$http_range\t$msec\t$request_time';
    access_log {0}/access.log hits;
    client_body_temp_path {0}/body;
    proxy_temp_path {0}/proxy;
    fastcgi_temp_path {0}/fastcgi;
    uwsgi_temp_path {0}/uwsgi;
    scgi_temp_path {0}/scgi;
    server {{
        listen 127.0.0.1:{1};
{2}    }}
}}
)",
                       folder.string(), port, served);
}

}  // namespace

StaticWebServer::StaticWebServer(std::vector<Location> locations) {
    for (int attempt = 0; attempt < kTries; ++attempt) {
        // Only a server that ended or stayed silent is tried again; a program that can't be run
        // throws from within `TryStart`.
        if (TryStart(locations)) return;
    }
    throw std::runtime_error("the web server did not start: " +
                             Engine::File::ReadText(m_folder / "error.log").value_or("no log"));
}

StaticWebServer::~StaticWebServer() {
    Stop();
}

bool StaticWebServer::IsInstalled() {
    return access(kProgram, X_OK) == 0;
}

std::string StaticWebServer::Url(const std::string& path) const {
    return fmt::format("http://127.0.0.1:{}{}", m_port, path);
}

// A line with the fields "/patch/a", "206" and "bytes=5-" gives a hit with just these values.
// nginx writes "-" for a header that was not sent, which becomes an empty range. With no log yet
// the result is empty.
std::vector<StaticWebServer::Hit> StaticWebServer::Hits() const {
    std::vector<Hit> hits;
    for (const std::string& line :
         Engine::Text::Split(Engine::File::ReadText(m_folder / "access.log").value_or(""), '\n')) {
        const auto fields = Engine::Text::Split(line, '\t');
        // Skips the empty piece after the last line break.
        if (fields.size() < 3) continue;
        hits.push_back({fields[0], Engine::Text::Parse<int>(fields[1]).value_or(0), fields[2] == "-" ? "" : fields[2]});
    }
    return hits;
}

bool StaticWebServer::TryStart(const std::vector<Location>& locations) {
    m_port = FreePort();
    const std::filesystem::path configuration = m_folder / "nginx.conf";
    Engine::File::Write(configuration, Configuration(m_folder.Path(), m_port, locations));
    // Named strings, because the argument list keeps pointers into them until the spawn.
    const std::string prefix = m_folder.Path().string() + "/", log = (m_folder / "error.log").string();
    const char* arguments[] = {kProgram, "-p", prefix.c_str(), "-c", configuration.c_str(), "-e", log.c_str(), nullptr};
    if (posix_spawn(&m_pid, kProgram, nullptr, nullptr, const_cast<char**>(arguments), environ) != 0) {
        throw std::runtime_error(std::string("cannot run ") + kProgram);
    }
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        // One that can't have the port ends at once.
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            // `waitpid` has reaped the process, so its id may be given to another one and `Stop`
            // must not signal it.
            m_pid = 0;
            return false;
        }
        if (Accepts(m_port)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A constructor that throws runs no destructor, so a failed try must end its own process.
    Stop();
    return false;
}

void StaticWebServer::Stop() {
    // Zero must not reach `kill`, which would then signal the test's whole process group.
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    // Waits until the process is gone, so that no zombie stays and nothing writes to the folder
    // any more.
    waitpid(m_pid, nullptr, 0);
    m_pid = 0;
}

}  // namespace Testing
