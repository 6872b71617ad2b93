#pragma once

#include <array>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include "tools/standins/PortHold.h"
#include "tools/standins/game/BattleReportService.h"
#include "tools/standins/game/GameServer.h"
#include "tools/standins/game/GameSession.h"

// The game server's insides, shared by its own two source files only. All of it belongs to the server's thread.
namespace StandIns {

class GameServer::Backend {
public:
    explicit Backend(GameServer& owner) : server(owner) {}

    GameServer& server;
    BattleReportService reports;
    GameConduct conduct;
    std::vector<bool> blockedCells;
    std::map<std::string, GamePlayer> players;
    std::deque<GameMessage> received;
    int port = 0;
    int accepted = 0;

    asio::io_context context{1};
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(context);
    asio::ip::tcp::acceptor acceptor{context};
    /// The port while stopped, for `Start` to listen on again.
    PortHold hold;
    std::list<std::shared_ptr<Connection>> connections;
    std::thread thread;

    void Accept();

    /// Runs a function on the server's thread and waits for its result.
    template <class Function>
    auto Call(Function function);
    template <class Function>
    void ForEachConnection(Function function);
};

class GameServer::Connection final : public GameSession, public std::enable_shared_from_this<Connection> {
public:
    Connection(Backend& backend, asio::ip::tcp::socket socket, int number);

    GameServer& Server() override { return m_backend.server; }
    GamePlayer& Player() override { return *m_player; }
    void SendBytes(std::uint16_t id, Engine::ByteSpan body) override;
    void After(std::chrono::milliseconds delay, std::function<void(GameSession&)> action) override;

    void Read();
    void SendRaw(Engine::ByteSpan bytes);
    /// Closes the sending side once all that is queued has gone.
    void Finish();
    void Reset();

private:
    /// These answer false for a client that breaks the protocol.
    bool TakeFrames();
    bool OnFrame(Engine::ByteSpan frame);
    bool OnLogin(Engine::ByteSpan body);
    bool OnReconnect(Engine::ByteSpan body);

    template <class Reply>
    bool Admit(GamePlayer& player, const std::string& clientKey, Reply& reply);
    void Flush();

    Backend& m_backend;
    asio::ip::tcp::socket m_socket;
    asio::steady_timer m_pause;
    int m_number;

    std::array<std::uint8_t, 4096> m_readBuffer;
    Engine::Bytes m_inbox;
    bool m_greeted = false;
    Engine::Bytes m_frameKey;
    GamePlayer* m_player = nullptr;

    Engine::Bytes m_outbox;
    Engine::Bytes m_sending;
    std::uint16_t m_sentFrames = 0;
    bool m_finishing = false;
};

}  // namespace StandIns
