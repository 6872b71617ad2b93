#include "client/network/NetworkPing.h"

#include "client/framework/data/DataManager.h"
#include "client/framework/data/PlayerData.h"
#include "client/framework/events/EventDispatch.h"
#include "client/network/NetworkManager.h"
#include "engine/base/Time.h"
#include "engine/base/WallClock.h"

namespace GameFramework {
namespace {

/// So that a check which falls due a little early still counts, in seconds.
constexpr double kTimerSlack = 0.5;

Data::PlayerData& Player() {
    return *DataManager::Instance()->m_playerData;
}

}  // namespace

void NetworkPing::Init() {
    EventDispatch::Instance().AddEvent(EventConst::EVENT_PING_RESPONSE, this, &NetworkPing::OnReceivePing);
}

void NetworkPing::Restart() {
    m_lastRecvPingTime = Engine::Time::Steady();
}

void NetworkPing::NoteArrival(double steadySeconds) {
    m_lastRecvPingTime = steadySeconds;
}

void NetworkPing::SendPing() {
    m_lastSendPingTime = Engine::Time::Steady();
    m_pingRequest.clientTimestamp = Engine::WallClock::UtcTicks();
    NetworkManager::Instance()->SendProtoBufMessage(m_pingRequest, true);
}

bool NetworkPing::CheckPingIsKeep() const {
    const double now = Engine::Time::Steady();
    return m_lastRecvPingTime >= m_lastSendPingTime || now - m_lastSendPingTime <= PING_SEND_TIMEOUT - kTimerSlack ||
           now - m_lastRecvPingTime <= PING_RECV_TIMEOUT;
}

void NetworkPing::OnReceivePing(const std::shared_ptr<Messages::Message>& message) {
    if (const auto* reply = dynamic_cast<const Messages::PingResponse*>(message.get())) {
        // Dated by its arrival, so that a reply that waited behind others doesn't set the clock back.
        Player().SyncServerTime(reply->serverTimestamp, NetworkManager::DispatchedArrival());
        Player().serverTimestamp = reply->serverTimestamp;
    }
}

}  // namespace GameFramework
