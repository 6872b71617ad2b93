/*
 * Runs one client's connection, from the bytes read off the socket to the replies written back.
 * Read gathers bytes in an inbox, TakeFrames cuts them into frames, and OnFrame answers the first
 * as a login or reconnect and gives later ones to the handler for their id. Admit sets the key and
 * the player on which those later frames depend. A false from any of these steps travels back up
 * to Read, which resets the connection. Replies wait in an outbox that Flush empties one write at
 * a time.
 */
#include <utility>

#include <asio/write.hpp>

#include "engine/base/ByteReader.h"
#include "engine/base/Encoding.h"
#include "tools/standins/game/GameBackend.h"
#include "tools/standins/game/GameWire.h"
#include "tools/standins/proto/framework.pb.h"

namespace StandIns {
namespace {

namespace Wire = com::vanto::zeb::protocol;
using namespace std::chrono_literals;

constexpr std::uint16_t kLoginId = 1;
constexpr std::uint16_t kReconnectId = 5;
constexpr std::size_t kLengthSize = 2;
// Index, id and a field that must be zero, two bytes each, open the block once it is deciphered.
constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kRememberedFrames = 4096;

constexpr std::int64_t kFirstPlayerId = 100'001;
constexpr std::int64_t kRealmFounded = 1'700'000'000'000;
// An hour, added to the server's clock for the end times in a refusal.
constexpr std::int64_t kPenaltyMs = 3'600'000;

void Describe(const GamePlayer& player, Wire::PlayerInfo& info) {
    info.set_playerid(player.id);
    info.set_csid("1");
    // The name that the player logged in with, as they wrote it: a name reads the same in every language.
    info.set_nickname(player.account);
    info.set_icon("1");
    info.set_sex(1);
    info.set_isvipactive(false);
    info.set_viplevel(1);
    info.set_vipexp(0);
    info.set_allianceid(player.alliance);
    info.set_castlegrid(player.castleGrid);
    info.set_power(12'800);
    info.set_createtime(kRealmFounded);
}

}  // namespace

GameServer::Connection::Connection(Backend& backend, asio::ip::tcp::socket socket, int number)
    : m_backend(backend), m_socket(std::move(socket)), m_pause(backend.context), m_number(number) {
    asio::error_code ignored;
    m_socket.set_option(asio::ip::tcp::no_delay(true), ignored);
}

void GameServer::Connection::Read() {
    // The handler holds self, so the connection stays alive while a read is pending, even once it
    // is off the backend's list.
    m_socket.async_read_some(asio::buffer(m_readBuffer),
                             [this, self = shared_from_this()](asio::error_code error, std::size_t count) {
                                 m_inbox.insert(m_inbox.end(), m_readBuffer.begin(), m_readBuffer.begin() + count);
                                 !error&& TakeFrames() ? Read() : Reset();
                             });
}

// Handles each whole frame in the inbox and leaves the rest for the next read. With a length of 8
// and only 5 bytes behind it, end is 10, so the 7 bytes wait.
bool GameServer::Connection::TakeFrames() {
    while (m_inbox.size() >= kLengthSize) {
        const std::size_t end = kLengthSize + Engine::ByteReader(m_inbox).ReadBigEndian<std::uint16_t>();
        if (m_inbox.size() < end) break;
        if (!OnFrame(Engine::ByteSpan(m_inbox).first(end).subspan(kLengthSize))) return false;
        // Only now, as the frame given to OnFrame is a view into the inbox.
        m_inbox.erase(m_inbox.begin(), m_inbox.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return true;
}

bool GameServer::Connection::OnFrame(Engine::ByteSpan frame) {
    // Only the first frame is plain, whatever comes of it, so a refused client must connect anew
    // to try again.
    const bool plain = !std::exchange(m_greeted, true);
    if (!plain && !m_player) return true;  // Refused, or never answered: there is no key to read it with.
    const auto block = plain ? Engine::Bytes(frame.begin(), frame.end()) : GameWire::Decipher(m_frameKey, frame);
    if (!block || block->size() < kHeaderSize) return false;

    Engine::ByteReader reader(*block);
    const auto index = reader.ReadBigEndian<std::uint16_t>();
    const auto id = reader.ReadBigEndian<std::uint16_t>();
    if (reader.ReadBigEndian<std::uint16_t>() != 0) return false;
    const Engine::ByteSpan body = reader.ReadBytes(reader.Remaining());

    // Recorded ahead of the mute check and the handler, so the frame shows in Received even when
    // it goes unanswered or ends the connection.
    m_backend.received.push_back({m_number, index, id, {body.begin(), body.end()}, m_frameKey});
    if (m_backend.received.size() > kRememberedFrames) m_backend.received.pop_front();

    if (m_backend.conduct.mute) return true;
    // A first frame with another id ends the connection, while a later one that has no handler is
    // passed over.
    if (plain) return (id == kLoginId && OnLogin(body)) || (id == kReconnectId && OnReconnect(body));
    const GameHandler::Function* handler = GameHandler::Find(id);
    return !handler || (*handler)(*this, body);
}

/// Agrees a key, and fills in what the two kinds of successful reply share.
template <class Reply>
bool GameServer::Connection::Admit(GamePlayer& player, const std::string& clientKey, Reply& reply) {
    const std::optional<GameWire::Agreement> agreement = GameWire::Agree(clientKey);
    if (!agreement) return false;
    // Set together with m_player, so OnFrame can take a player as the sign that there is a key.
    m_frameKey = agreement->frameKey;
    m_player = &player;
    reply.set_serverkey(m_backend.conduct.zeroServerKey ? Engine::Encoding::ToBase64(Engine::Bytes(32, 0))
                                                        : agreement->serverKey);
    reply.set_servertime(Server().Now());
    if (!m_backend.conduct.omitPlayerInfo) Describe(player, *reply.mutable_playerinfo());
    return true;
}

bool GameServer::Connection::OnLogin(Engine::ByteSpan body) {
    Wire::LoginRequest request;
    if (!request.ParseFromArray(body.data(), static_cast<int>(body.size()))) return false;

    const GameConduct& conduct = m_backend.conduct;
    Wire::LoginResponse reply;
    // A refusal is answered and leaves the connection open. PARAM_INVALID covers a code that the
    // enum lacks, and an empty account when no code is set.
    if (conduct.refuseWith != 0 || request.account().empty()) {
        const bool named = conduct.refuseWith != 0 && Wire::LoginResult_IsValid(conduct.refuseWith);
        reply.set_result(named ? static_cast<Wire::LoginResult>(conduct.refuseWith) : Wire::PARAM_INVALID);
        reply.set_gmkickreason("Raiding under a flag of truce");
        reply.set_banendtime(Server().Now() + kPenaltyMs);
        reply.set_logincdtime(static_cast<std::uint64_t>(Server().Now() + kPenaltyMs));
        Send(kLoginId, reply);
        return true;
    }

    // The first account gets 100001, the second 100002. For a known account try_emplace drops this
    // newcomer, so its id and castle stay as they were.
    const GamePlayer newcomer{.id = kFirstPlayerId + std::ssize(m_backend.players),
                              .account = request.account(),
                              .castleGrid = conduct.castleGrid};
    const auto [entry, isNew] = m_backend.players.try_emplace(request.account(), newcomer);
    if (!Admit(entry->second, request.clientpubkey(), reply)) return false;
    m_player->digest = request.digest();
    reply.set_apiurl(m_backend.reports.Url());
    reply.set_serverid(1);
    reply.set_servername(kName);
    reply.set_isnewrole(isNew);
    reply.set_isinguide(conduct.inGuide);
    reply.set_islogswitchon(true);
    if (Wire::ServerEnv_IsValid(conduct.serverEnv))
        reply.set_serverenv(static_cast<Wire::ServerEnv>(conduct.serverEnv));
    Send(kLoginId, reply);
    return true;
}

bool GameServer::Connection::OnReconnect(Engine::ByteSpan body) {
    Wire::ReconnectRequest request;
    if (!request.ParseFromArray(body.data(), static_cast<int>(body.size()))) return false;

    const auto entry = m_backend.players.find(request.account());
    const bool known = entry != m_backend.players.end() && entry->second.digest == request.digest();
    Wire::ReconnectResponse reply;
    reply.set_result(known ? m_backend.conduct.refuseWith : Wire::TOKEN_EXPIRED);
    reply.set_playerid(known ? entry->second.id : 0);
    // An account that was not found has TOKEN_EXPIRED by now, so entry is dereferenced below only
    // when it is valid.
    if (reply.result() != Wire::LOGIN_SUCCESS) {
        reply.set_logincdtime(static_cast<std::uint64_t>(Server().Now() + kPenaltyMs));
    } else if (!Admit(entry->second, request.clientpubkey(), reply)) {
        return false;
    }
    Send(kReconnectId, reply);
    return true;
}

void GameServer::Connection::After(std::chrono::milliseconds delay, std::function<void(GameSession&)> action) {
    // The handler owns the timer, whose destruction would cancel the wait, but holds the
    // connection weakly, so a long delay does not keep an ended one alive.
    const auto timer = std::make_shared<asio::steady_timer>(m_backend.context, delay);
    timer->async_wait([timer, weak = weak_from_this(), action = std::move(action)](asio::error_code) {
        const auto self = weak.lock();
        if (self && self->m_socket.is_open() && !self->m_backend.conduct.mute) action(*self);
    });
}

void GameServer::Connection::SendBytes(std::uint16_t id, Engine::ByteSpan body) {
    SendRaw(GameWire::Frame(m_sentFrames++, id, body));
}

void GameServer::Connection::SendRaw(Engine::ByteSpan bytes) {
    if (m_finishing) return;
    m_outbox.insert(m_outbox.end(), bytes.begin(), bytes.end());
    Flush();
}

// Lets what is queued go out first and then shuts the sending side; SendRaw drops whatever comes
// later.
void GameServer::Connection::Finish() {
    m_finishing = true;
    Flush();
}

void GameServer::Connection::Flush() {
    // m_sending is the buffer in flight and must not change until its write completes, so new
    // bytes wait in the outbox.
    if (!m_sending.empty()) return;
    if (m_outbox.empty()) {
        asio::error_code ignored;
        if (m_finishing) m_socket.shutdown(asio::socket_base::shutdown_send, ignored);
        return;
    }

    const bool dribble = m_backend.conduct.dribble;
    const auto end = dribble ? m_outbox.begin() + 1 : m_outbox.end();
    m_sending.assign(m_outbox.begin(), end);
    m_outbox.erase(m_outbox.begin(), end);
    const auto next = [this, self = shared_from_this()](asio::error_code) {
        m_sending.clear();
        Flush();
    };
    // The copy of next keeps the connection alive through the write and the pause. When dribbling,
    // an outbox of 3 bytes takes three writes, each followed by a pause.
    asio::async_write(m_socket, asio::buffer(m_sending), [this, next, dribble](asio::error_code error, std::size_t) {
        if (error) return Reset();
        if (!dribble) return next(error);
        m_pause.expires_after(100us);  // Long enough for the byte to be read on its own.
        m_pause.async_wait(next);
    });
}

// With a linger of zero, close discards unsent data and sends a TCP reset. It also fails a pending
// read, whose handler calls this again; the second removal then finds nothing.
void GameServer::Connection::Reset() {
    asio::error_code ignored;
    m_socket.set_option(asio::socket_base::linger(true, 0), ignored);
    m_socket.close(ignored);
    m_backend.connections.remove(shared_from_this());
}

}  // namespace StandIns
