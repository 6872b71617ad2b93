#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Bytes.h"

namespace StandIns {

class BattleReportService;

/// One frame from a client, as the server understood it.
struct GameMessage {
    int connection = 0;  ///< Counted from 1, in the order they were accepted.
    std::uint16_t index = 0;
    std::uint16_t id = 0;
    Engine::Bytes body;
    Engine::Bytes frameKey;  ///< What it was deciphered with; empty for a plain frame.
};

/// How the server behaves. Every member but the last four is a way to misbehave on purpose.
struct GameConduct {
    int refuseWith = 0;           ///< The result of every login and reconnect; 0 accepts them.
    bool omitPlayerInfo = false;  ///< Accepts, but leaves the player's profile out.
    bool zeroServerKey = false;   ///< Accepts, but answers with 32 zero bytes, a key that agrees no secret.
    bool mute = false;            ///< Keeps listening and answers nothing.
    bool dribble = false;         ///< Sends one byte at a time.

    bool inGuide = true;  ///< False makes the client play the opening film.
    int serverEnv = 2;    ///< The official environment.
    int castleGrid = 360 + 360 * 720;
    std::int64_t clockOffsetMs = 0;
};

/// The stand-in game server: real TCP on loopback, with the battle report service beside it.
/// It answers login and reconnect itself; every other message goes to its `GameHandler` (GameSession.h).
/// It runs on a thread of its own. Any thread may call it, and a call has taken effect when it returns.
class GameServer {
public:
    /// What the server calls itself at every login, and what a server list that has only this one should call it.
    static constexpr const char* kName = "The Western March";

    GameServer();
    ~GameServer();

    /// Listens on `port`; with 0, on the port it had before, or else a free one. Throws when the port is taken.
    void Start(int port = 0);
    /// Closes the port and every connection. Players are remembered, and the server may be started again.
    void Stop();
    int Port() const;
    BattleReportService& Reports();

    GameConduct Conduct() const;
    void SetConduct(const GameConduct& conduct);
    /// The server's clock, in Unix milliseconds.
    std::int64_t Now() const;
    /// When this server's world began, on its clock: what it remembers of players and their marches is from since.
    std::int64_t Since() const;
    /// The cells of the world map on which nothing of the server's stands, a flag for each cell index. None until
    /// given, and then units stand where the server's pattern puts them.
    void SetBlockedCells(std::vector<bool> blocked);
    std::vector<bool> BlockedCells() const;

    // These act on every open connection.
    /// Sends the logout notice with a `ChannelExpireEnum` reason, and then closes.
    void Kick(int reason, const std::string& banReason = {}, std::int64_t banEndTime = 0);
    /// Resets the connections without a word.
    void Drop();
    void Push(std::uint16_t id, Engine::ByteSpan body);
    /// Sends bytes as they are, frame or not.
    void PushRaw(Engine::ByteSpan bytes);

    /// The last few thousand frames, oldest first.
    std::vector<GameMessage> Received() const;
    int AcceptedConnections() const;
    int OpenConnections() const;

private:
    class Backend;
    class Connection;

    std::unique_ptr<Backend> m_backend;
    std::int64_t m_bornMs;  ///< Unix milliseconds, with no offset.
};

}  // namespace StandIns
