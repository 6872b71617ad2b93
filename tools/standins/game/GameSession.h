#pragma once

#include <any>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <typeindex>

#include "engine/base/Bytes.h"

namespace StandIns {

class GameServer;

/// What the server keeps of one account, from its first login for as long as the server exists.
struct GamePlayer {
    std::int64_t id = 0;
    std::string account;
    std::string digest;  ///< Of the last login; a reconnect must bring the same.
    int castleGrid = 0;
    std::int64_t alliance = 1;  ///< 0 for none.
    std::map<std::type_index, std::any> states;
};

/// A logged-in client, as the handlers of its messages see it. Only the server's thread may touch it.
class GameSession {
public:
    virtual GameServer& Server() = 0;
    virtual GamePlayer& Player() = 0;

    /// Sends one frame, compressed when that is worth it.
    virtual void SendBytes(std::uint16_t id, Engine::ByteSpan body) = 0;
    /// Runs `action` later, unless the connection has ended by then.
    virtual void After(std::chrono::milliseconds delay, std::function<void(GameSession&)> action) = 0;

    /// Sends a message of a generated class.
    template <class Message>
    void Send(std::uint16_t id, const Message& message) {
        SendBytes(id, Engine::AsBytes(message.SerializeAsString()));
    }

    /// A theme's own record of this player, made on first use. It survives reconnects and new logins.
    template <class T>
    T& State() {
        std::any& state = Player().states[typeid(T)];
        return state.has_value() ? std::any_cast<T&>(state) : state.emplace<T>();
    }

protected:
    ~GameSession() = default;
};

/// Teaches every game server to answer one message id. Define it at namespace scope, in a file of its theme:
///
///     void OnEcho(GameSession& session, const sample::Echo& echo) { session.Send(9001, echo); }
///     const GameHandler kEcho(9001, OnEcho);
///
/// A body that does not parse as the handler's message ends the connection.
class GameHandler {
public:
    using Function = std::function<bool(GameSession& session, Engine::ByteSpan body)>;

    template <class Message>
    GameHandler(std::uint16_t id, void (*handle)(GameSession&, const Message&)) {
        Add(id, [handle](GameSession& session, Engine::ByteSpan body) {
            Message message;
            if (!message.ParseFromArray(body.data(), static_cast<int>(body.size()))) return false;
            handle(session, message);
            return true;
        });
    }

    /// Null for an id that nobody answers.
    static const Function* Find(std::uint16_t id);

private:
    static void Add(std::uint16_t id, Function function);
};

}  // namespace StandIns
