#include "tools/standins/game/GameServer.h"

#include <future>

#include <asio/dispatch.hpp>

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "tools/standins/game/GameBackend.h"
#include "tools/standins/proto/framework.pb.h"

namespace StandIns {
namespace {

namespace Wire = com::vanto::zeb::protocol;

constexpr std::uint16_t kChannelExpiredId = 4;

}  // namespace

template <class Function>
auto GameServer::Backend::Call(Function function) {
    const auto task = std::make_shared<std::packaged_task<decltype(function())()>>(std::move(function));
    auto result = task->get_future();
    // On the server's own thread, as when a handler asks for Now, dispatch runs the task at once;
    // a post would leave get waiting for itself. An exception from the function reaches the caller
    // through the future.
    asio::dispatch(context, [task] { (*task)(); });
    return result.get();
}

template <class Function>
void GameServer::Backend::ForEachConnection(Function function) {
    Call([&] {
        // A copy, as a connection that ends takes itself off the list.
        for (const auto& connection : std::list(connections)) function(*connection);
    });
}

void GameServer::Backend::Accept() {
    acceptor.async_accept([this](asio::error_code error, asio::ip::tcp::socket socket) {
        // Closing the acceptor aborts the pending accept, which ends the loop. After another error
        // the server goes on accepting.
        if (error == asio::error::operation_aborted || !acceptor.is_open()) return;
        if (!error)
            connections.emplace_back(std::make_shared<Connection>(*this, std::move(socket), ++accepted))->Read();
        Accept();
    });
}

GameServer::GameServer()
    : m_backend(std::make_unique<Backend>(*this)), m_bornMs(Engine::WallClock::UnixMilliseconds()) {
    m_backend->thread = std::thread([&context = m_backend->context] {
        while (!Engine::Log::Guard([&] { context.run(); })) continue;
    });
}

GameServer::~GameServer() {
    Stop();
    // Must follow Stop, whose Call would wait forever on a stopped context.
    m_backend->context.stop();
    m_backend->thread.join();
}

void GameServer::Start(int port) {
    Stop();
    m_backend->Call([&backend = *m_backend, port] {
        const auto wanted = static_cast<std::uint16_t>(port != 0 ? port : backend.port);
        // When the port is taken this throws before the hold is released or the remembered port
        // changes, and Call passes the exception to the caller of Start.
        backend.acceptor = asio::ip::tcp::acceptor(backend.context, {asio::ip::address_v4::loopback(), wanted});
        // With port 0 the system picks one, so the real number is read back for Port and for the
        // next Start.
        backend.port = backend.acceptor.local_endpoint().port();
        backend.hold.Release();
        backend.reports.Start();
        backend.Accept();
    });
}

void GameServer::Stop() {
    m_backend->Call([&backend = *m_backend] {
        if (!backend.acceptor.is_open()) return;
        backend.acceptor.close();
        backend.hold.Hold(backend.port);
        backend.reports.Stop();
    });
    Drop();
}

int GameServer::Port() const {
    return m_backend->Call([&] { return m_backend->port; });
}

BattleReportService& GameServer::Reports() {
    return m_backend->reports;
}

GameConduct GameServer::Conduct() const {
    return m_backend->Call([&] { return m_backend->conduct; });
}

void GameServer::SetConduct(const GameConduct& conduct) {
    m_backend->Call([&] { m_backend->conduct = conduct; });
}

void GameServer::SetBlockedCells(std::vector<bool> blocked) {
    m_backend->Call([&] { m_backend->blockedCells = std::move(blocked); });
}

std::vector<bool> GameServer::BlockedCells() const {
    return m_backend->Call([&] { return m_backend->blockedCells; });
}

std::int64_t GameServer::Now() const {
    return Engine::WallClock::UnixMilliseconds() + Conduct().clockOffsetMs;
}

std::int64_t GameServer::Since() const {
    // Shifted by the same offset as Now, so a change of offset leaves the world's age as it was.
    return m_bornMs + Conduct().clockOffsetMs;
}

void GameServer::Kick(int reason, const std::string& banReason, std::int64_t banEndTime) {
    if (!Wire::ChannelExpireEnum_IsValid(reason)) throw std::invalid_argument("a kick's reason is 1 to 6");
    Wire::SCChannelExpired notice;
    notice.set_reason(static_cast<Wire::ChannelExpireEnum>(reason));
    notice.set_banreason(banReason);
    notice.set_banendtime(banEndTime);
    m_backend->ForEachConnection([&](Connection& connection) {
        connection.Send(kChannelExpiredId, notice);
        // Finish rather than Reset, which would discard a notice still waiting to be sent.
        connection.Finish();
    });
}

void GameServer::Drop() {
    m_backend->ForEachConnection([](Connection& connection) { connection.Reset(); });
}

void GameServer::Push(std::uint16_t id, Engine::ByteSpan body) {
    // Each connection frames the body itself, as each numbers its own frames.
    m_backend->ForEachConnection([&](Connection& connection) { connection.SendBytes(id, body); });
}

void GameServer::PushRaw(Engine::ByteSpan bytes) {
    m_backend->ForEachConnection([&](Connection& connection) { connection.SendRaw(bytes); });
}

std::vector<GameMessage> GameServer::Received() const {
    return m_backend->Call([&] { return std::vector(m_backend->received.begin(), m_backend->received.end()); });
}

int GameServer::AcceptedConnections() const {
    return m_backend->Call([&] { return m_backend->accepted; });
}

int GameServer::OpenConnections() const {
    return m_backend->Call([&] { return static_cast<int>(m_backend->connections.size()); });
}

}  // namespace StandIns
