/*
 * Runs a loopback HTTP or HTTPS server whose answers can be made to fail on purpose. Each request
 * passes through Serve on a pool thread: Admit records it and picks a fault and a handler under
 * the mutex, then the answer becomes a Body that the library draws piece by piece through
 * SendChunk. Status and range faults act while the answer is formed, the others while its bytes
 * are sent. The public class only forwards to Backend, which keeps its port, routes, faults and
 * requests across a stop and a new start.
 */
#include "tools/standins/HttpServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <httplib.h>

#include "tools/standins/PortHold.h"

namespace StandIns {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr std::size_t kChunkSize = 256 * 1024;
// A stalled answer occupies its thread, so eight stalls at once leave none for other requests.
constexpr std::size_t kThreadCount = 8;
constexpr auto kPollInterval = std::chrono::milliseconds(2);

// Callers can't tell an absent key from an empty value.
std::string Lookup(const std::map<std::string, std::string>& map, const std::string& key) {
    const auto found = map.find(key);
    return found == map.end() ? std::string() : found->second;
}

HttpRequest Describe(const httplib::Request& raw) {
    HttpRequest request{raw.method, raw.path, raw.target, {raw.params.begin(), raw.params.end()}, {}, raw.body};
    // Parts of a multipart form join the parameters, but emplace doesn't overwrite, so a parameter
    // that is already there wins over a part of the same name.
    for (const auto& [name, part] : raw.files) request.params.emplace(name, part.content);
    for (const auto& [name, value] : raw.headers) {
        std::string key = name;
        // The character is taken as unsigned because tolower is undefined for negative values.
        std::ranges::transform(key, key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        request.headers.emplace(std::move(key), value);
    }
    return request;
}

std::string LastModified(const std::filesystem::path& file) {
    const auto written = std::chrono::file_clock::to_sys(std::filesystem::last_write_time(file));
    return fmt::format("{:%a, %d %b %Y %H:%M:%S} GMT", fmt::gmtime(std::chrono::system_clock::to_time_t(written)));
}

/// The bytes of one answer and what is to go wrong with them.
struct Body {
    std::unique_ptr<std::istream> source;
    std::uint64_t length = 0;
    std::optional<HttpFault> fault;
    // The server's fault epoch when the request was admitted. A stall lasts as long as the two are
    // equal.
    int faultEpoch = 0;
    // Each answer has its own buffer, since several are sent at once on different threads.
    std::vector<char> chunk = std::vector<char>(kChunkSize);

    bool Has(HttpFault::Kind kind) const { return fault && fault->kind == kind; }
};

/// Narrows a file's body to the range that was asked for. False when the range lies outside the file.
bool ApplyRange(const httplib::Range& range, Body& body, httplib::Response& response) {
    const auto size = static_cast<ssize_t>(body.length);
    // A negative first means a suffix range, with the length in second; a negative second means an
    // open end. For 1000 bytes, "200-299" gives 200 to 299, "900-" gives 900 to 999, and "-100"
    // also gives 900 to 999. "1000-" starts beyond the last byte, 999, and is refused, as is any
    // range of an empty file.
    const ssize_t first = range.first >= 0 ? range.first : std::max<ssize_t>(0, size - range.second);
    const ssize_t last = range.first >= 0 && range.second >= 0 ? std::min(range.second, size - 1) : size - 1;
    if (first > last) {
        response.status = 416;
        response.set_header("Content-Range", fmt::format("bytes */{}", size));
        return false;
    }
    response.status = 206;
    response.set_header("Content-Range", fmt::format("bytes {}-{}/{}", first, last, size));
    // From here on offsets count from the start of the range: the source is read onward from this
    // point and never repositioned.
    body.source->seekg(first);
    body.length = static_cast<std::uint64_t>(last - first + 1);
    return true;
}

}  // namespace

std::string HttpRequest::Param(const std::string& name) const {
    return Lookup(params, name);
}

std::string HttpRequest::Header(const std::string& lowerCaseName) const {
    return Lookup(headers, lowerCaseName);
}

HttpResponse HttpResponse::Text(std::string text) {
    return {200, "text/plain", std::move(text), {}, {}};
}

HttpResponse HttpResponse::Json(std::string text) {
    return {200, "application/json", std::move(text), {}, {}};
}

HttpResponse HttpResponse::File(std::filesystem::path path) {
    return {200, "application/octet-stream", {}, std::move(path), {}};
}

HttpResponse HttpResponse::Status(int status) {
    return {status, "text/html", fmt::format("<html><body>Status {}</body></html>", status), {}, {}};
}

HttpResponse HttpResponse::Redirect(int status, std::string location) {
    return {status, "text/plain", {}, {}, std::move(location)};
}

class HttpServer::Backend {
public:
    // The server must be stopped, because assigning to a thread that still runs would end the
    // program. HttpServer::Start sees to that.
    void Start(int wantedPort) {
        server = tls ? std::make_unique<httplib::SSLServer>(tls->first.c_str(), tls->second.c_str())
                     : std::make_unique<httplib::Server>();
        if (!server->is_valid()) throw std::runtime_error("the stand-in cannot read its certificate");
        server->new_task_queue = [] { return new httplib::ThreadPool(kThreadCount); };
        // An idle kept-alive connection would hold `Stop` up for seconds.
        server->set_keep_alive_max_count(1);
        server->set_tcp_nodelay(true);
        // The library's default lets two servers share a port.
        server->set_socket_options([](socket_t socket) {
            const int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        const auto serve = [this](const httplib::Request& in, httplib::Response& out) { Serve(in, out); };
        server->Get(".*", serve).Post(".*", serve);

        if (wantedPort == 0) {
            port = server->bind_to_any_port(kLoopback);
        } else {
            port = server->bind_to_port(kLoopback, wantedPort) ? wantedPort : -1;
        }
        if (port < 0) {
            // A failed start forgets the port, so the next one without a wanted port takes any
            // that is free.
            port = 0;
            server.reset();
            throw std::runtime_error(fmt::format("cannot listen on {}:{}", kLoopback, wantedPort));
        }
        // Let go only after the server has bound the port, so that nobody else can take it in
        // between.
        hold.Release();
        stopping = false;
        // Listening blocks until the server is stopped, so it gets a thread. The wait that follows
        // matters: stopping a server that doesn't run yet can have no effect, and Stop would then
        // wait for the thread for ever.
        thread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running()) std::this_thread::yield();
    }

    void Stop() {
        if (!server) return;
        // Set before the library is stopped, because joining waits for the answers in progress,
        // and stalled or trickling ones end only when they see this flag.
        stopping = true;
        server->stop();
        thread.join();
        server.reset();
        // The port number is kept too, so Url still works and a start without a wanted port
        // returns to the same address.
        hold.Hold(port);
    }

    // Null while stopped, which makes a second Stop harmless.
    std::unique_ptr<httplib::Server> server;
    /// The certificate and key files, when it speaks TLS.
    std::optional<std::pair<std::filesystem::path, std::filesystem::path>> tls;
    std::thread thread;
    int port = 0;
    /// The port while stopped, for `Start` to listen on again.
    PortHold hold;
    std::atomic<bool> stopping = false;
    std::atomic<int> faultEpoch = 0;  ///< Raised by `ClearFaults`, which is how a stalled answer learns of it.

    std::mutex mutex;  ///< Guards the three lists below.
    std::map<std::string, Handler> routes;
    std::vector<HttpFault> faults;
    std::vector<HttpRequest> requests;

private:
    void Serve(const httplib::Request& raw, httplib::Response& response) {
        // Ranges are answered here and not by the library, so that they can be ignored and combined with faults.
        const httplib::Ranges ranges = std::exchange(const_cast<httplib::Request&>(raw).ranges, {});
        const HttpRequest request = Describe(raw);
        auto body = std::make_shared<Body>();
        // The handler is a copy and runs without the mutex, so it may call the server's own
        // methods. Handlers can run on several threads at once and must guard what they share.
        const Handler handler = Admit(request, *body);

        // A status fault takes the place of the handler, which isn't called at all.
        HttpResponse answer = body->Has(HttpFault::Kind::Status) ? HttpResponse::Status(body->fault->status)
                              : handler                          ? handler(request)
                                                                 : HttpResponse::Status(404);
        if (!answer.file.empty() && !std::filesystem::is_regular_file(answer.file)) answer = HttpResponse::Status(404);
        response.status = answer.status;
        if (!answer.location.empty()) response.set_header("Location", answer.location);

        if (answer.file.empty()) {
            body->length = answer.body.size();
            body->source = std::make_unique<std::istringstream>(std::move(answer.body));
        } else {
            body->length = std::filesystem::file_size(answer.file);
            body->source = std::make_unique<std::ifstream>(answer.file, std::ios::binary);
            response.set_header("Last-Modified", LastModified(answer.file));
            // Only a single range of a file is honoured. Several ranges, or a fault that ignores
            // them, bring the whole file with the handler's status.
            const bool ranged = ranges.size() == 1 && !body->Has(HttpFault::Kind::IgnoreRange);
            if (ranged && !ApplyRange(ranges.front(), *body, response)) return;
        }
        // An empty body ends here, so faults that act on its bytes have no effect.
        if (body->length == 0) return;
        // The library calls the provider after this method has returned, so the lambda shares
        // ownership of the body.
        response.set_content_provider(body->length, answer.contentType,
                                      [this, body](std::size_t sent, std::size_t, httplib::DataSink& sink) {
                                          return SendChunk(*body, sent, sink);
                                      });
    }

    /// Records the request, gives it the fault that is due and finds its handler.
    Handler Admit(const HttpRequest& request, Body& body) {
        const std::lock_guard lock(mutex);
        requests.push_back(request);
        // Read under the mutex that ClearFaults also takes, so a fault picked before a clearing
        // carries the old number and is lifted by it.
        body.faultEpoch = faultEpoch;
        for (HttpFault& fault : faults) {
            // The first matching fault with uses left is taken, in the order they were added, and
            // only that one is counted down. With times at 2 it hits two matching requests, and
            // the third falls to the next fault that matches.
            if (fault.times <= 0 || request.path.find(fault.pathContains) == std::string::npos) continue;
            if (fault.times != HttpFault::kAlways) --fault.times;
            body.fault = fault;
            break;
        }
        // Of two prefixes of one path, the longer sorts later.
        for (auto route = routes.rbegin(); route != routes.rend(); ++route) {
            // The comparison is by characters and not by path segments, so "/a" also matches
            // "/ab".
            if (request.path.starts_with(route->first)) return route->second;
        }
        return {};
    }

    // The library calls this with the count of bytes sent so far until the length is reached;
    // false breaks the connection off. Without a fault, 600000 bytes go out as 262144, 262144 and
    // 75712.
    bool SendChunk(Body& body, std::uint64_t sent, httplib::DataSink& sink) {
        std::uint64_t end = body.length;
        if (body.Has(HttpFault::Kind::Stall) || body.Has(HttpFault::Kind::Cut)) {
            // Up to the fault's offset the bytes go out normally. A cut after 100000 of 300000
            // bytes sends 100000 in the first call and fails the second, so the client sees fewer
            // bytes than the length it was promised.
            if (sent < body.fault->afterBytes) {
                end = std::min(end, body.fault->afterBytes);
            } else if (body.Has(HttpFault::Kind::Cut) || !SitOutStall(body, sink)) {
                return false;
            }
        }
        if (body.Has(HttpFault::Kind::Trickle)) {
            // At least one byte per call, or a trickle of zero would never advance. With
            // afterBytes at 10, a body of 25 goes out as 10, 10 and 5.
            end = std::min(end, sent + std::max<std::uint64_t>(body.fault->afterBytes, 1));
            std::this_thread::sleep_for(body.fault->pause);
            // Checked after each pause, so that a stop waits for one pause at most and not for the
            // rest of the body.
            if (stopping) return false;
        }
        const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(end - sent, kChunkSize));
        if (!body.source->read(body.chunk.data(), static_cast<std::streamsize>(count))) return false;
        // Changes the first byte of the body and leaves the length as it is, so only a check of
        // the contents can notice.
        if (sent == 0 && body.Has(HttpFault::Kind::Corrupt)) body.chunk[0] ^= 0x55;
        return sink.write(body.chunk.data(), count);
    }

    /// True when the stall was lifted, false when nobody is left to answer.
    bool SitOutStall(Body& body, httplib::DataSink& sink) {
        while (faultEpoch == body.faultEpoch) {
            // Gives up when the server stops or the client has gone, so that the pool thread is
            // freed.
            if (stopping || !sink.is_writable()) return false;
            std::this_thread::sleep_for(kPollInterval);
        }
        // With the fault gone, later calls send the rest without stalling again. Only this
        // answer's copy is reset.
        body.fault.reset();
        return true;
    }
};

HttpServer::HttpServer() : m_backend(std::make_unique<Backend>()) {}

HttpServer::~HttpServer() {
    // The serving thread uses the backend, so it has to be joined before the backend is destroyed.
    Stop();
}

void HttpServer::Route(std::string prefix, Handler handler) {
    const std::lock_guard lock(m_backend->mutex);
    // A second handler for the same prefix replaces the first, also while the server runs.
    m_backend->routes[std::move(prefix)] = std::move(handler);
}

void HttpServer::Start(int port) {
    Stop();
    // Zero means the port of the last start, or any free one if there was none.
    m_backend->Start(port != 0 ? port : m_backend->port);
}

void HttpServer::Stop() {
    m_backend->Stop();
}

int HttpServer::Port() const {
    return m_backend->port;
}

void HttpServer::ServeTls(std::filesystem::path certificate, std::filesystem::path key) {
    // Start reads this but Url looks at it at once, so set it before starting, or the address
    // won't fit the running server.
    m_backend->tls = {std::move(certificate), std::move(key)};
}

std::string HttpServer::Url(std::string_view path) const {
    return fmt::format("{}://{}:{}{}", m_backend->tls ? "https" : "http", kLoopback, Port(), path);
}

void HttpServer::AddFault(HttpFault fault) {
    const std::lock_guard lock(m_backend->mutex);
    m_backend->faults.push_back(std::move(fault));
}

void HttpServer::ClearFaults() {
    const std::lock_guard lock(m_backend->mutex);
    m_backend->faults.clear();
    // Lifts the stalls in progress. Answers being cut, trickled or corrupted hold their own copy
    // of the fault and carry on with it.
    ++m_backend->faultEpoch;
}

std::vector<HttpRequest> HttpServer::Requests() const {
    const std::lock_guard lock(m_backend->mutex);
    // Returns a copy, because serving threads may add to the list as soon as the lock is gone.
    return m_backend->requests;
}

void HttpServer::ClearRequests() {
    const std::lock_guard lock(m_backend->mutex);
    m_backend->requests.clear();
}

}  // namespace StandIns
