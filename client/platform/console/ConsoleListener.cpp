// The console's listening socket and the requests it answers.
#include <chrono>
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
/// What a peer may take to send its request, in all, and to take each part of the answer; and to start talking, so
/// that silent peers, which each hold one of the few workers, are let go soon.
constexpr auto kPeerTime = std::chrono::seconds(5);
constexpr auto kSilenceTime = std::chrono::seconds(1);
/// The console reads no bodies, so a request is its head, and a browser's is a few kilobytes.
constexpr size_t kMaxRequestBytes = 64 * 1024;

/// A connection to a peer that gives up at once when the console stops, so that no peer can hold up the stop; and
/// that gives a request a time and a size in all, so that a peer sending a byte now and then holds nothing for long.
class PeerStream final : public httplib::Stream {
public:
    PeerStream(int socket, int stopped)
        : m_socket(socket), m_stopped(stopped), m_accepted(std::chrono::steady_clock::now()) {}

    bool is_readable() const override {
        return m_next < m_end || Await(POLLIN, m_accepted + (m_read == 0 ? kSilenceTime : kPeerTime));
    }
    bool is_writable() const override { return Await(POLLOUT, std::chrono::steady_clock::now() + kPeerTime); }

    ssize_t read(char* out, size_t size) override {
        if (m_next == m_end) {
            if (m_read >= kMaxRequestBytes || !is_readable()) return -1;
            const ssize_t n = recv(m_socket, m_buffer, std::min(sizeof m_buffer, kMaxRequestBytes - m_read), 0);
            if (n <= 0) return n;
            m_read += static_cast<size_t>(n);
            m_next = m_buffer;
            m_end = m_buffer + n;
        }
        const size_t taken = std::min(size, static_cast<size_t>(m_end - m_next));
        std::copy_n(m_next, taken, out);
        m_next += taken;
        return static_cast<ssize_t>(taken);
    }

    ssize_t write(const char* data, size_t size) override {
        return is_writable() ? send(m_socket, data, size, MSG_NOSIGNAL) : -1;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(getsockname, ip, port); }
    socket_t socket() const override { return m_socket; }

private:
    /// False when the time runs out or the console stops first.
    bool Await(short event, std::chrono::steady_clock::time_point by) const {
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(by - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd watched[] = {{m_socket, event, 0}, {m_stopped, POLLIN, 0}};
            const int ready = poll(watched, 2, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            return ready > 0 && watched[1].revents == 0 && watched[0].revents != 0;
        }
    }

    void Address(int (*name)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        char text[INET6_ADDRSTRLEN] = "";
        port = 0;
        if (name(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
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

    const int m_socket;
    const int m_stopped;
    const std::chrono::steady_clock::time_point m_accepted;
    size_t m_read = 0;
    char m_buffer[4096];
    char* m_next = m_buffer;
    char* m_end = m_buffer;
};

/// The library's server, with each accepted connection served through a `PeerStream`, one request to a connection.
class StoppableServer final : public httplib::Server {
public:
    StoppableServer() {
        if (pipe2(m_stopped, O_CLOEXEC) != 0) throw std::runtime_error("the console cannot make its stop signal");
    }
    ~StoppableServer() override {
        close(m_stopped[0]);
        close(m_stopped[1]);
    }

    /// Wakes every connection that waits on its peer, and ends the listening. Once only.
    void Stop() {
        const char signal = 0;
        [[maybe_unused]] const ssize_t written = ::write(m_stopped[1], &signal, 1);
        httplib::Server::stop();
    }

private:
    bool process_and_close_socket(socket_t socket) override {
        PeerStream stream(socket, m_stopped[0]);
        bool closed = false;
        const bool answered = process_request(stream, /*close_connection=*/true, closed, nullptr);
        shutdown(socket, SHUT_RDWR);
        close(socket);
        return answered;
    }

    int m_stopped[2] = {-1, -1};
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
        m_server.set_socket_options([](socket_t socket) {
            const int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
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
