/*
 * Measures receiving framed messages over loopback TCP and decoding a login reply, each next to a
 * bare reference. One thread sends a prepared stream to a single connection, while the timed side
 * either runs the client's socket class into a message queue or reads the socket and cuts the
 * frames by hand. Both open a new connection per iteration, so connecting counts in both. The
 * decoding pair parses the same serialized bytes with the project's serializer and with the
 * generated protobuf class.
 */
#include <array>
#include <atomic>
#include <cstring>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "bench/Comparison.h"
#include "client/network/connection/MessageQueue.h"
#include "client/network/connection/SocketClient.h"
#include "client/network/protocol/ProtobufSerializer.h"
#include "engine/base/ByteReader.h"
#include "engine/base/ByteWriter.h"
#include "tools/standins/game/GameWire.h"
#include "tools/standins/proto/framework.pb.h"

namespace {

using namespace GameFramework;
namespace Wire = com::vanto::zeb::protocol;

constexpr int kFrames = 100'000;
// The length field at the header's start counts the body alone, so a length of 200 puts the
// frame's end at 212.
constexpr std::size_t kHeaderSize = 12;

/// Sends the same frames to whoever connects next.
class Firehose {
public:
    // The stream is built once here, outside the timed loops. The port is left at zero, so the
    // system picks a free one in bind, and getsockname then writes it back into the address for
    // clients to read.
    Firehose() {
        for (int i = 0; i < kFrames; ++i) m_stream.WriteBytes(StandIns::GameWire::Frame(0, 9001, Engine::Bytes(200)));
        socklen_t size = sizeof(address);
        if (bind(m_listener, Address(), size) != 0 || listen(m_listener, 1) != 0) throw std::runtime_error("no port");
        getsockname(m_listener, Address(), &size);
    }
    ~Firehose() { close(m_listener); }

    sockaddr* Address() { return reinterpret_cast<sockaddr*>(&address); }

    // Serves one connection per call. The thread uses this object, so the returned jthread, which
    // joins when destroyed, must go first. A client may connect before accept is reached, because
    // the constructor already listens.
    std::jthread Serve() {
        return std::jthread([this] {
            const int peer = accept(m_listener, nullptr, nullptr);
            // If the reader has gone, the flag turns the SIGPIPE that would end the program into
            // an error result.
            send(peer, m_stream.Data().data(), m_stream.Size(), MSG_NOSIGNAL);
            // Closing makes the reader's read return 0 after the last byte, which is what ends the
            // loop in BareLoop.
            close(peer);
        });
    }

    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};

private:
    int m_listener = socket(AF_INET, SOCK_STREAM, 0);
    Engine::ByteWriter m_stream;
};

void Receive(benchmark::State& state) {
    Firehose firehose;
    for (auto _ : state) {
        // Declared first, so it is joined last, after the client is gone. The client in turn is
        // destroyed before the queue, counter and flag that its callback refers to.
        const std::jthread sender = firehose.Serve();
        MessageQueue queue;
        int count = 0;
        std::atomic_flag done;
        SocketClient client([&](std::uint16_t id, Engine::Bytes body) {
            queue.Push({.id = id, .body = std::move(body)});
            if (++count < kFrames) return;
            // Set before notifying: if the last frame arrives before the wait below begins, the
            // wait sees the flag and returns at once.
            done.test_and_set();
            done.notify_one();
        });
        client.ConnectServer("127.0.0.1", ntohs(firehose.address.sin_port));
        while (!client.WaitRequest()) std::this_thread::yield();
        if (!client.BeginRead()) throw std::runtime_error("cannot connect on loopback");
        done.wait(false);
    }
}

void BareLoop(benchmark::State& state) {
    Firehose firehose;
    for (auto _ : state) {
        const std::jthread sender = firehose.Serve();
        const int connection = socket(AF_INET, SOCK_STREAM, 0);
        if (connect(connection, firehose.Address(), sizeof(sockaddr_in)) != 0) throw std::runtime_error("no loopback");

        std::vector<Engine::Bytes> bodies;
        bodies.reserve(kFrames);
        // A read of up to MAX_READ bytes lands behind the held ones, so there is room as long as
        // the unfinished frame is no longer than MAX_READ.
        std::array<std::uint8_t, 2 * SocketClient::MAX_READ> buffer;
        std::size_t held = 0;
        for (ssize_t count; (count = read(connection, buffer.data() + held, SocketClient::MAX_READ)) > 0;) {
            Engine::ByteSpan rest(buffer.data(), held + static_cast<std::size_t>(count));
            while (rest.size() >= kHeaderSize) {
                const std::size_t end = kHeaderSize + Engine::ByteReader(rest).ReadBigEndian<std::uint32_t>();
                // The frame isn't complete yet. With frames of 212 bytes, 500 bytes yield two
                // frames and leave 76, which move to the front, and the next read continues at
                // offset 76.
                if (rest.size() < end) break;
                bodies.emplace_back(rest.data() + kHeaderSize, rest.data() + end);
                rest = rest.subspan(end);
            }
            held = rest.size();
            // The regions can overlap when the remainder is long, which memcpy doesn't allow.
            std::memmove(buffer.data(), rest.data(), held);
        }
        close(connection);
        benchmark::DoNotOptimize(bodies);
    }
}

Engine::Bytes LoginReply() {
    Messages::LoginResponse reply;
    // The nested message is optional and has to exist before its fields are set; the reference
    // points into the reply.
    Messages::PlayerInfo& player = reply.playerInfo.emplace();
    player.csid = "1";
    player.nickname = "Warden of the Western March";
    player.icon = "12";
    player.playerId = player.allianceId = player.power = 100'001;
    player.castleGrid = 259'560;
    player.createTime = reply.servertime = 1'700'000'000'000;
    reply.timeZone = -5;
    reply.serverkey = "3p7bfXt9wbTTW2HC7OQ1Nz+DQ8hbeGdNrfx+FG+IK08=";
    reply.apiUrl = "http://127.0.0.1:40000/";
    reply.serverId = 1;
    reply.serverName = "The Western March";
    reply.isInGuide = reply.isLogSwitchOn = true;
    reply.serverEnv = Messages::ServerEnv::SERVER_ENV_OFFICIAL;
    return ProtobufSerializer::Serialize(reply);
}

void Decode(benchmark::State& state) {
    const Engine::Bytes body = LoginReply();
    for (auto _ : state)
        benchmark::DoNotOptimize(ProtobufSerializer::Deserialize(typeid(Messages::LoginResponse), body));
}

void GeneratedParser(benchmark::State& state) {
    const Engine::Bytes body = LoginReply();
    for (auto _ : state) {
        // A fresh message per iteration, so building the object is timed along with the parsing.
        Wire::LoginResponse reply;
        benchmark::DoNotOptimize(reply.ParseFromArray(body.data(), static_cast<int>(body.size())));
    }
}

const Bench::Comparison receive("network.receive", 2.0, Receive, BareLoop);
const Bench::Comparison decode("network.decode", 1.2, Decode, GeneratedParser);

}  // namespace
