// The console's listening socket and the requests it answers.
#include <chrono>
#include <deque>
#include <mutex>
#include <regex>
#include <thread>

#include <fcntl.h>
#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <poll.h>
#include <unistd.h>

#include "client/platform/console/CollapseLog.h"
#include "client/platform/console/Console.h"
#include "engine/base/Encoding.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/system/Settings.h"

namespace GameFramework {

using namespace Engine;

namespace {

constexpr const char* kReadMethods = "(GET|HEAD)";
constexpr const char* kEveryInterface = "0.0.0.0";
constexpr int kForbidden = 403;
constexpr size_t kKeyBytes = 16;
/// From its coming, what a peer may take to start talking and to send its request; and then to take the answer.
constexpr auto kSilenceTime = std::chrono::seconds(1);
constexpr auto kPeerTime = std::chrono::seconds(5);
/// The console reads no bodies, so a request is its head, and a browser's is a few kilobytes.
constexpr size_t kMaxRequestBytes = 64 * 1024;
/// Peers heard at once. One more lets the one that came first go, so that a flood of peers that say little cannot
/// keep out the one that asks.
constexpr size_t kMostPeers = 64;
constexpr std::string_view kEndOfHead = "\r\n\r\n";

using Clock = std::chrono::steady_clock;

/// One connection, from its coming to its end. Its request is gathered whole before it is answered, and the answer
/// is made whole before it is sent, so that answering never waits on a peer.
struct Peer {
    int socket = -1;
    Clock::time_point came;
    std::string request;
    std::string answer;
    size_t sent = 0;
    bool answering = false;
    Clock::time_point answeredAt;

    Clock::time_point Deadline() const {
        if (answering) return answeredAt + kPeerTime;
        return came + (request.empty() ? kSilenceTime : kPeerTime);
    }
};

/// A request that has come whole, for the library to read, and the answer it writes, kept for sending.
class GatheredStream final : public httplib::Stream {
public:
    explicit GatheredStream(Peer& peer) : m_peer(peer) {}

    bool is_readable() const override { return m_read < m_peer.request.size(); }
    bool is_writable() const override { return true; }

    ssize_t read(char* out, size_t size) override {
        const size_t taken = std::min(size, m_peer.request.size() - m_read);
        std::copy_n(m_peer.request.data() + m_read, taken, out);
        m_read += taken;
        return static_cast<ssize_t>(taken);
    }
    ssize_t write(const char* data, size_t size) override {
        m_peer.answer.append(data, size);
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(getsockname, ip, port); }
    socket_t socket() const override { return m_peer.socket; }

private:
    void Address(int (*name)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        char text[INET6_ADDRSTRLEN] = "";
        port = 0;
        if (name(m_peer.socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
        if (address.ss_family == AF_INET) {
            const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
            inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
            port = ntohs(v4.sin_port);
        } else if (address.ss_family == AF_INET6) {
            const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
            inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
            port = ntohs(v6.sin6_port);
        }
        ip = text;
    }

    Peer& m_peer;
    size_t m_read = 0;
};

/// Runs each job at once on the listening thread, where the job only hands its connection on.
class HandOver final : public httplib::TaskQueue {
public:
    void enqueue(std::function<void()> job) override { job(); }
    void shutdown() override {}
};

/// The library's server, whose accepted connections are all heard by one thread of its own, one request to a
/// connection. A peer holds no thread, only its place among `kMostPeers`, and its time counts from its coming.
class StoppableServer final : public httplib::Server {
public:
    StoppableServer() {
        if (pipe2(m_stopped, O_CLOEXEC) != 0 || pipe2(m_woken, O_CLOEXEC | O_NONBLOCK) != 0)
            throw std::runtime_error("the console cannot make its signals");
        new_task_queue = [] { return new HandOver; };
        m_hearing = std::thread([this] { Hear(); });
    }
    ~StoppableServer() override {
        Stop();
        for (const int end : {m_stopped[0], m_stopped[1], m_woken[0], m_woken[1]}) close(end);
    }

    /// Ends every connection at once, and the listening. The second time does nothing.
    void Stop() {
        {
            const std::scoped_lock lock(m_arrivalsMutex);
            if (m_stopping) return;
            m_stopping = true;
        }
        const char signal = 0;
        [[maybe_unused]] const ssize_t written = ::write(m_stopped[1], &signal, 1);
        httplib::Server::stop();
        m_hearing.join();
        const std::scoped_lock lock(m_arrivalsMutex);
        for (const Peer& peer : m_arrivals) close(peer.socket);
        m_arrivals.clear();
    }

private:
    /// On the listening thread.
    bool process_and_close_socket(socket_t socket) override {
        {
            const std::scoped_lock lock(m_arrivalsMutex);
            if (m_stopping) {
                close(socket);
                return false;
            }
            m_arrivals.push_back({.socket = socket, .came = Clock::now()});
        }
        const char signal = 0;
        [[maybe_unused]] const ssize_t written = ::write(m_woken[1], &signal, 1);
        return true;
    }

    void Hear() {
        std::deque<Peer> peers;
        std::vector<pollfd> watched;
        for (;;) {
            watched = {{m_stopped[0], POLLIN, 0}, {m_woken[0], POLLIN, 0}};
            auto soonest = Clock::time_point::max();
            for (const Peer& peer : peers) {
                watched.push_back({peer.socket, static_cast<short>(peer.answering ? POLLOUT : POLLIN), 0});
                soonest = std::min(soonest, peer.Deadline());
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(soonest - Clock::now());
            const int wait =
                soonest == Clock::time_point::max() ? -1 : static_cast<int>(std::max<int64_t>(0, left.count()));
            if (poll(watched.data(), watched.size(), wait) < 0 && errno != EINTR) break;
            if (watched[0].revents != 0) break;

            for (size_t i = 0; i < peers.size(); ++i) {
                if (watched[i + 2].revents != 0) Serve(peers[i]);
            }
            const auto now = Clock::now();
            for (Peer& peer : peers) {
                if (peer.Deadline() <= now) Leave(peer);
            }
            std::erase_if(peers, [](const Peer& peer) { return peer.socket < 0; });
            if (watched[1].revents != 0) Admit(peers);
        }
        for (Peer& peer : peers) Leave(peer);
    }

    void Admit(std::deque<Peer>& peers) {
        char drained[64];
        while (::read(m_woken[0], drained, sizeof drained) > 0) {
        }
        std::vector<Peer> arrivals;
        {
            const std::scoped_lock lock(m_arrivalsMutex);
            arrivals.swap(m_arrivals);
        }
        for (Peer& arrival : arrivals) {
            if (peers.size() == kMostPeers) {
                Leave(peers.front());
                peers.pop_front();
            }
            peers.push_back(std::move(arrival));
        }
    }

    /// Takes what the peer sent, answers once it has all come, and sends what the peer can take. A peer that is done
    /// or fails is left with no socket.
    void Serve(Peer& peer) {
        if (peer.answering) {
            const ssize_t n = send(peer.socket, peer.answer.data() + peer.sent, peer.answer.size() - peer.sent,
                                   MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
            peer.sent += n > 0 ? static_cast<size_t>(n) : 0;
            if (n <= 0 || peer.sent == peer.answer.size()) Leave(peer);
            return;
        }
        char buffer[4096];
        const size_t room = kMaxRequestBytes - peer.request.size();
        const ssize_t n = recv(peer.socket, buffer, std::min(sizeof buffer, room), MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (n <= 0) return Leave(peer);
        // A head's end may come split over two reads.
        const size_t from = peer.request.size() < kEndOfHead.size() ? 0 : peer.request.size() - kEndOfHead.size();
        peer.request.append(buffer, static_cast<size_t>(n));
        if (peer.request.find(kEndOfHead, from) != std::string::npos) return Answer(peer);
        if (peer.request.size() == kMaxRequestBytes) Leave(peer);
    }

    void Answer(Peer& peer) {
        GatheredStream stream(peer);
        bool closed = false;
        process_request(stream, /*close_connection=*/true, closed, nullptr);
        peer.answering = true;
        peer.answeredAt = Clock::now();
        if (peer.answer.empty()) Leave(peer);
    }

    static void Leave(Peer& peer) {
        if (peer.socket < 0) return;
        shutdown(peer.socket, SHUT_RDWR);
        close(peer.socket);
        peer.socket = -1;
    }

    int m_stopped[2] = {-1, -1};
    int m_woken[2] = {-1, -1};
    std::mutex m_arrivalsMutex;
    std::vector<Peer> m_arrivals;
    bool m_stopping = false;
    std::thread m_hearing;
};

std::string NewKey() {
    Bytes key(kKeyBytes);
    if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1)
        throw std::runtime_error("the console cannot make its key");
    return Encoding::ToHex(key);
}

/// The path below the root, or nothing when the path does not start with it. Compared in constant time, so that the
/// answer's timing tells nothing of the key.
std::optional<std::string> BelowRoot(const std::string& path, const std::string& root) {
    if (path.size() < root.size() || CRYPTO_memcmp(path.data(), root.data(), root.size()) != 0) return std::nullopt;
    std::string rest = path.substr(root.size());
    if (!rest.empty() && rest.front() != '/') return std::nullopt;
    return rest.empty() ? "/" : rest;
}

ConsoleContext ContextOf(const httplib::Request& request, std::string path) {
    ConsoleContext context{.Request = {request.method, {}}, .path = path == "/" ? "/index.html?" : std::move(path)};
    const size_t mark = request.target.find('?');
    if (mark == std::string::npos) return context;

    // The library sorts the query, and here its order matters.
    const auto decode = [](std::string_view text) { return Encoding::PercentDecode(Text::Replace(text, "+", " ")); };
    for (const std::string& field : Text::Split(request.target.substr(mark + 1), '&')) {
        if (field.empty()) continue;
        const size_t equals = field.find('=');
        const std::string value = equals == std::string::npos ? "" : field.substr(equals + 1);
        context.Request.query.emplace_back(decode(field.substr(0, equals)), decode(value));
    }
    return context;
}

}  // namespace

/// Serves the routes from its making to its end, one request at a time, to those who know its root.
class Console::Listener {
public:
    Listener(const std::string& address, int port, std::vector<ConsoleRouteAttribute> routes)
        : registeredRoutes(std::move(routes)), m_root("/" + NewKey()) {
        m_server.set_socket_options([this](socket_t socket) {
            const int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
            m_listening = socket;
        });
        m_server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            std::optional<std::string> path = BelowRoot(request.path, m_root);
            if (!path) {
                response.status = kForbidden;
                return httplib::Server::HandlerResponse::Handled;
            }
            ConsoleContext context = ContextOf(request, std::move(*path));
            Handle(context);
            response.status = context.Response.status;
            if (!context.Response.body.empty())
                response.set_content(context.Response.body, context.Response.contentType);
            return httplib::Server::HandlerResponse::Handled;
        });

        m_port = port == 0 ? m_server.bind_to_any_port(address) : (m_server.bind_to_port(address, port) ? port : -1);
        if (m_port < 0) throw std::runtime_error(fmt::format("the console cannot listen on {} port {}", address, port));
        // The library keeps only 5 connections waiting to be taken: in a burst the system turned the rest away, to
        // try again a second or more later, whoever they were.
        listen(m_listening, SOMAXCONN);
        m_thread = std::thread([this] {
            m_server.listen_after_bind();
            m_hasEnded = true;
        });
        // A stop that came before this would be lost.
        while (!m_server.is_running() && !m_hasEnded) std::this_thread::yield();
    }

    ~Listener() {
        m_server.Stop();
        m_thread.join();
    }

    int Port() const { return m_port; }
    const std::string& Root() const { return m_root; }

private:
    void Handle(ConsoleContext& context) {
        const std::scoped_lock lock(m_oneAtATime);
        try {
            if (!Route(context)) context.Response = {.status = 404};
        } catch (const std::exception& failure) {
            context.Response = {500, "text/plain", fmt::format("Fatal error:\n{}", failure.what())};
            Engine::Log::CurrentException();
        }
    }

    bool Route(ConsoleContext& context) const {
        for (; context.currentRoute < std::ssize(registeredRoutes); ++context.currentRoute) {
            const ConsoleRouteAttribute& route = registeredRoutes[context.currentRoute];
            std::smatch match;
            if (!std::regex_search(context.path, match, std::regex(route.route, std::regex::icase))) continue;
            if (!std::regex_search(context.Request.method, std::regex(route.methods))) continue;
            context.match = match.str();
            context.pass = false;
            route.callback(context);
            if (!context.pass) return true;
        }
        return false;
    }

    const std::vector<ConsoleRouteAttribute> registeredRoutes;
    const std::string m_root;
    std::mutex m_oneAtATime;
    StoppableServer m_server;
    int m_port = 0;
    int m_listening = -1;
    std::atomic<bool> m_hasEnded = false;
    std::thread m_thread;
};

Console::Console() = default;
Console::~Console() = default;

void Console::Start(int port) {
    // The listener ends before the rest of the console, so its handlers may hold a pointer to it.
    Console* console = &Instance();
    if (console->running) return;
    std::vector<ConsoleRouteAttribute> routes = {
        {"/index.html?", kReadMethods, true, &IndexHTMLContent},
        {"^/console/output$", kReadMethods, true, [console](ConsoleContext& c) { console->Output(c); }},
        {"^/console/logscope$", kReadMethods, true, [console](ConsoleContext& c) { console->SetLogScope(c); }},
        {"^/console/loglevel$", kReadMethods, true, [console](ConsoleContext& c) { console->SetLogLevel(c); }}};
    const std::string address = Settings::Text("console.address", kEveryInterface);
    console->listener = std::make_unique<Listener>(address, port, std::move(routes));
    console->running = true;
    // A warning, so that an open console shows in every log, a quiet one too.
    Log::Warning("The console is open, to whoever has its key, at http://{}:{}{}/",
                 address == kEveryInterface ? "<this device>" : address, console->listener->Port(),
                 console->listener->Root());
}

void Console::StartIfAsked() {
    const auto port = Settings::Find("console.port");
    if (!port) return;
    const auto number = Text::Parse<int>(*port);
    if (!number || *number < 0 || *number > UINT16_MAX) throw std::runtime_error("the setting console.port is no port");
    CollapseLog::Instance();
    // A diagnostic that can't open, say on a port that is taken, must not keep the game from starting.
    try {
        Start(*number);
    } catch (const std::exception& failure) {
        Log::Error(fmt::format("The console stays closed: {}", failure.what()));
    }
}

void Console::Stop() {
    Instance().running = false;
    Instance().listener.reset();
}

int Console::Port() {
    return Instance().listener ? Instance().listener->Port() : 0;
}

std::string Console::Root() {
    return Instance().listener ? Instance().listener->Root() : "";
}

}  // namespace GameFramework
