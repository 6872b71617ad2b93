/*
 * Answers three simple game messages: a ping, a GM order and an echo. Each handler sends its reply
 * through the session under the id of the request, and the static objects at the end tie ids to
 * handlers.
 */
#include <algorithm>

#include "tools/standins/game/GameServer.h"
#include "tools/standins/game/GameSession.h"
#include "tools/standins/proto/basics.pb.h"
#include "tools/standins/proto/framework.pb.h"

namespace StandIns {
namespace {

namespace Wire = com::vanto::zeb::protocol;

constexpr std::uint16_t kPingId = 2;
constexpr std::uint16_t kGmOrderId = 121;
constexpr std::uint16_t kEchoId = 9001;
constexpr int kMostEchoes = 10'000;

void OnPing(GameSession& session, const Wire::PingRequest& ping) {
    Wire::PingResponse reply;
    reply.set_clienttimestamp(ping.clienttimestamp());
    reply.set_servertimestamp(session.Server().Now());
    session.Send(kPingId, reply);
}

void OnGmOrder(GameSession& session, const Wire::GmOrderRequest& order) {
    Wire::GmOrderResponse reply;
    reply.set_result("unknown command: " + order.firstorder());
    session.Send(kGmOrderId, reply);
}

void OnEcho(GameSession& session, const sample::Echo& echo) {
    sample::Echo reply;
    // A count of zero or less skips the loop and leaves the text empty, and a large one stops at
    // `kMostEchoes`. Three times "ab" gives "ababab".
    for (int i = std::min(echo.times(), kMostEchoes); i > 0; --i) reply.mutable_text()->append(echo.text());
    session.Send(kEchoId, reply);
}

const GameHandler kPing(kPingId, OnPing);
const GameHandler kGmOrder(kGmOrderId, OnGmOrder);
const GameHandler kEcho(kEchoId, OnEcho);

}  // namespace
}  // namespace StandIns
