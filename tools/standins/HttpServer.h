#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace StandIns {

/// One request as a stand-in saw it.
struct HttpRequest {
    std::string method;
    std::string path;                            ///< Decoded, without the query.
    std::string target;                          ///< As sent, with the query.
    std::map<std::string, std::string> params;   ///< The query and the fields of a form of either encoding.
    std::map<std::string, std::string> headers;  ///< By lower-case name.
    std::string body;

    /// The value, or the empty text when it wasn't sent.
    std::string Param(const std::string& name) const;
    std::string Header(const std::string& lowerCaseName) const;
};

/// A stand-in's answer: `file` when that is set, else `body`.
struct HttpResponse {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    std::filesystem::path file;  ///< Streamed, with Range and Last-Modified; 404 when it doesn't exist.
    std::string location;        ///< Sent as the Location header when set.

    static HttpResponse Text(std::string text);
    static HttpResponse Json(std::string text);
    static HttpResponse File(std::filesystem::path path);
    static HttpResponse Status(int status);
    /// Sends the client on to `location` with a redirect status (301, 302, 303, 307 or 308).
    static HttpResponse Redirect(int status, std::string location);
};

/// A way for a server to misbehave on purpose.
struct HttpFault {
    enum class Kind {
        Stall,        ///< Sends `afterBytes` of the body, then nothing, until `ClearFaults` or the peer gives up.
        Cut,          ///< Sends `afterBytes` of the body and closes the connection.
        Corrupt,      ///< Flips the first byte sent; the length stays right.
        IgnoreRange,  ///< Answers a range request with 200 and the whole file.
        Status,       ///< Answers `status` with an error page.
        Trickle,      ///< Sends the body `afterBytes` at a time, with `pause` before each piece.
    };
    static constexpr int kAlways = std::numeric_limits<int>::max();

    Kind kind = Kind::Status;
    std::string pathContains = {};  ///< Empty matches every request.
    int times = kAlways;
    std::uint64_t afterBytes = 0;
    int status = 404;
    std::chrono::milliseconds pause{};
};

/// The base of every HTTP stand-in: a server on loopback that routes by path, remembers what it was asked and can be
/// told to fail. Handlers run on the server's own threads, several at once, so a class that derives from this guards
/// its state and calls `Stop` in its destructor.
class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    HttpServer();
    virtual ~HttpServer();

    /// Serves GET, HEAD and POST of every path that starts with `prefix`. The longest prefix wins.
    void Route(std::string prefix, Handler handler);

    /// Listens on `port`; with 0, on the port it had before, or else a free one. Throws when the port is taken.
    void Start(int port = 0);
    /// From the next start on, speaks TLS with this certificate and key, as PEM files, and its address is https.
    void ServeTls(std::filesystem::path certificate, std::filesystem::path key);
    /// Closes the port and waits for the running handlers. The server may be started again.
    void Stop();

    int Port() const;
    /// "http://127.0.0.1:PORT", or https, followed by `path`.
    std::string Url(std::string_view path = "/") const;

    /// Faults apply in the order they were added, one to a request.
    void AddFault(HttpFault fault);
    /// Forgets every fault and lets stalled answers go on.
    void ClearFaults();

    /// Every request since the start or `ClearRequests`, oldest first.
    std::vector<HttpRequest> Requests() const;
    void ClearRequests();

private:
    class Backend;
    std::unique_ptr<Backend> m_backend;
};

}  // namespace StandIns
