#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "client/framework/boot/GameManager.h"
#include "client/framework/lua/LuaManager.h"
#include "engine/base/ByteWriter.h"
#include "tests/support/common/LuaChecks.h"
#include "tests/support/journey/Journey.h"

namespace GameFramework {
namespace {

using namespace Testing;

// A reply outstanding for 1.5 s with none for 5 s is a loss; with a ping every 3 s and a check every second, that is
// noticed at most 9 s after the last reply. One attempt then has 9 s for its answer.
constexpr double kNoticed = 10;
constexpr double kRecovered = 11;

/// A frame header as the server writes it: body length, index, id, decoded length.
Engine::Bytes Header(std::int32_t length, std::uint16_t id) {
    Engine::ByteWriter writer;
    writer.WriteBigEndian(static_cast<std::uint32_t>(length));
    writer.WriteBigEndian(std::uint16_t{0});
    writer.WriteBigEndian(id);
    writer.WriteBigEndian(std::uint32_t{0});
    return writer.Take();
}

struct Fault {
    std::string name;
    float timeScale;
    std::function<void(StandIns::GameServer&)> cause;
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

/// Played paced, so that the game's frames keep to the machine's clock as on a device.
class ConnectionFaultsTest : public testing::TestWithParam<Fault> {
protected:
    ConnectionFaultsTest() { game.LogIn(); }

    /// bench/soak plays them unpaced too, with frames that outrun the clock.
    static Driver::GameOptions Paced() {
        Driver::GameOptions options = SampleGame();
        options.application.paced = std::getenv("MARCHLAND_SOAK_UNPACED") == nullptr;
        return options;
    }
    static LOGIN_STATE State() { return GameManager::Instance()->LoginState(); }

    Driver::Game game{Paced()};
    StandIns::GameServer& server = game.GetServices().game;
};

TEST_P(ConnectionFaultsTest, EndsInAReconnectWithinTheHeartbeatsTimes) {
    const Fault& fault = GetParam();
    // bench/soak plays every fault at each time scale.
    const char* scale = std::getenv("MARCHLAND_SOAK_TIME_SCALE");
    const std::string timeScale = scale && *scale ? scale : std::to_string(fault.timeScale);
    game.RunScript("LuaHelper.SetTimeScale(" + timeScale + ")");
    const int accepted = server.AcceptedConnections();
    fault.cause(server);
    game.WaitFor(
        "the loss to be noticed", [] { return State() == LOGIN_STATE::RECONNECT; }, kNoticed);
    server.SetConduct({});
    game.WaitFor(
        "the reconnect", [] { return State() == LOGIN_STATE::LOGINED; }, kRecovered);
    EXPECT_EQ(server.AcceptedConnections(), accepted + 1);
    EXPECT_EQ(game.TakeProblems(), "");
}

const Fault kFaults[] = {
    {"Silent", 1, [](StandIns::GameServer& server) { server.SetConduct({.mute = true}); }},
    {"SilentAtTimeScale3", 3, [](StandIns::GameServer& server) { server.SetConduct({.mute = true}); }},
    {"StalledMidFrameAtTimeScale0", 0,
     [](StandIns::GameServer& server) {
         Engine::Bytes half = Header(100, 9001);
         half.resize(half.size() + 40, 7);
         server.PushRaw(half);
         server.SetConduct({.mute = true});
     }},
    {"CutMidFrame", 1,
     [](StandIns::GameServer& server) {
         server.PushRaw(Header(100, 9001));
         server.Drop();
     }},
    {"OversizedLength", 1, [](StandIns::GameServer& server) { server.PushRaw(Header(0x7fffffff, 9001)); }},
    {"NegativeLength", 1, [](StandIns::GameServer& server) { server.PushRaw(Header(-1, 9001)); }},
    {"GarbageFrame", 1,
     [](StandIns::GameServer& server) {
         Engine::Bytes frame = Header(8, 2);
         frame.resize(frame.size() + 8, 0xff);
         server.PushRaw(frame);
     }},
};

INSTANTIATE_TEST_SUITE_P(Journeys, ConnectionFaultsTest, testing::ValuesIn(kFaults),
                         [](const auto& info) { return info.param.name; });

// Messages beyond the five a frame wait their turn, and the heartbeat's replies keep the connection meanwhile.
TEST(ConnectionFlood, IsDeliveredInOrderWithoutALoss) {
    constexpr int kMessages = 1500;
    Driver::GameOptions options = SampleGame();
    options.application.paced = true;
    Driver::Game game(options);
    game.LogIn();
    game.RunScript(R"(
        Flooded, InOrder = 0, true
        local onSocket = Network.OnSocket
        function Network.OnSocket(id, body)
            if id ~= 9099 then return onSocket(id, body) end
            Flooded = Flooded + 1
            InOrder = InOrder and tonumber(tostring(body)) == Flooded
        end)");
    StandIns::GameServer& server = game.GetServices().game;
    for (int message = 1; message <= kMessages; ++message) {
        const std::string body = std::to_string(message);
        server.Push(9099, Engine::AsBytes(body));
    }
    const auto flooded = [] { return Evaluate(*LuaManager::Instance()->MainState(), "Flooded"); };
    game.WaitFor(
        "the flood", [&] { return flooded() == std::to_string(kMessages); }, 120);
    EXPECT_EQ(Evaluate(*LuaManager::Instance()->MainState(), "InOrder"), "true");
    EXPECT_EQ(GameManager::Instance()->LoginState(), LOGIN_STATE::LOGINED);
    EXPECT_EQ(server.AcceptedConnections(), 1);
    EXPECT_EQ(game.TakeProblems(), "");
}

}  // namespace
}  // namespace GameFramework
