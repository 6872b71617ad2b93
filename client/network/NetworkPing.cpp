#include "client/network/NetworkPing.h"

#include "client/framework/data/DataManager.h"
#include "client/framework/data/PlayerData.h"
#include "client/framework/events/EventDispatch.h"
#include "client/network/NetworkManager.h"
#include "engine/base/WallClock.h"

namespace GameFramework {
namespace {

/// So that a check which falls due a little early still counts.
constexpr std::int64_t kTimerSlackMs = 500;
constexpr std::int64_t kMsPerSecond = 1000;

Data::PlayerData& Player() {
    return *DataManager::Instance()->m_playerData;
}

/// The server may set its clock to anything, so this wraps rather than overflows.
std::int64_t Difference(std::int64_t later, std::int64_t earlier) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(later) - static_cast<std::uint64_t>(earlier));
}

}  // namespace

void NetworkPing::Init() {
    EventDispatch::Instance().AddEvent(EventConst::EVENT_PING_RESPONSE, this, &NetworkPing::OnReceivePing);
}

void NetworkPing::Restart() {
    m_lastRecvPingTime = Player().serverTime();
}

void NetworkPing::NoteArrival(std::int64_t utcTicks) {
    const std::int64_t age = (Engine::WallClock::UtcTicks() - utcTicks) / Engine::WallClock::kTicksPerMillisecond;
    m_lastRecvPingTime = Difference(Player().serverTime(), age);
}

void NetworkPing::SendPing() {
    m_lastSendPingTime = Player().serverTime();
    m_pingRequest.clientTimestamp = Engine::WallClock::UtcTicks();
    NetworkManager::Instance()->SendProtoBufMessage(m_pingRequest, true);
}

bool NetworkPing::CheckPingIsKeep() const {
    const std::int64_t now = Player().serverTime();
    return m_lastRecvPingTime >= m_lastSendPingTime ||
           Difference(now, m_lastSendPingTime) <= PING_SEND_TIMEOUT * kMsPerSecond - kTimerSlackMs ||
           Difference(now, m_lastRecvPingTime) <= PING_RECV_TIMEOUT * kMsPerSecond;
}

void NetworkPing::OnReceivePing(const std::shared_ptr<Messages::Message>& message) {
    if (const auto* reply = dynamic_cast<const Messages::PingResponse*>(message.get())) {
        // Dated by its arrival, so that a reply that waited behind others doesn't set the clock back.
        Player().SyncServerTime(reply->serverTimestamp, NetworkManager::DispatchedArrival());
        Player().serverTimestamp = reply->serverTimestamp;
    }
}

}  // namespace GameFramework
