#include "tools/standins/platform/Launcher.h"

#include <mutex>
#include <thread>

#include <asio.hpp>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include "engine/base/Bytes.h"
#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "engine/system/Settings.h"

namespace StandIns {

using asio::ip::tcp;
using Json = nlohmann::json;

namespace {

constexpr size_t kBlock = 16;

/// Written apart from the client's cipher, so that each checks the other. The length is a multiple of the block.
std::string Crypt(std::string_view input, bool encrypt) {
    std::string key = Engine::Settings::Text("launcher.key", "PlumwoodHexaFern");
    std::string iv = Engine::Settings::Text("launcher.iv", "58rrHJKWbexplox4");
    key.resize(kBlock);
    iv.resize(kBlock);
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> cipher(EVP_CIPHER_CTX_new(),
                                                                                 &EVP_CIPHER_CTX_free);
    Engine::Bytes output(input.size());
    int written = 0;
    EVP_CipherInit_ex(cipher.get(), EVP_aes_128_cbc(), nullptr, Engine::AsBytes(key).data(), Engine::AsBytes(iv).data(),
                      encrypt);
    EVP_CIPHER_CTX_set_padding(cipher.get(), 0);
    EVP_CipherUpdate(cipher.get(), output.data(), &written, Engine::AsBytes(input).data(),
                     static_cast<int>(input.size()));
    return {output.begin(), output.end()};
}

std::string Framed(std::string message) {
    const size_t length = message.size();
    message.resize((length + kBlock - 1) / kBlock * kBlock);
    return fmt::format("{}&{}&{}", length, message.size(), Crypt(message, true));
}

/// The client frames nothing, so a message ends at the first block after which its text is whole. Empty while none is.
std::string TakeMessage(std::string& stream) {
    const std::string plain = Crypt(std::string_view(stream).substr(0, stream.size() / kBlock * kBlock), false);
    const bool isEnciphered = plain.starts_with("{\"") || plain.starts_with(std::string_view("0\0\0\0", 4));
    if (!isEnciphered && stream.starts_with('0')) {
        stream.erase(0, 1);
        return "echo";
    }
    for (size_t length = kBlock; length <= plain.size(); length += kBlock) {
        const std::string text = plain.substr(0, std::min(length, plain.find('\0')));
        if (!Json::accept(text)) continue;
        stream.erase(0, length);
        return text;
    }
    return {};
}

Json LoginCode() {
    return {{"data", {{"account", Launcher::kAccount}, {"time", Engine::WallClock::UnixSeconds()}}}};
}

}  // namespace

/// Only its thread touches the sockets.
class Launcher::Server {
public:
    Server() : port(m_acceptor.local_endpoint().port()) {
        Accept();
        m_thread = std::thread([this] { Engine::Log::Guard([this] { m_context.run(); }); });
    }

    ~Server() {
        m_context.stop();
        m_thread.join();
    }

    void Write(std::string bytes) {
        asio::post(m_context, [this, bytes = std::move(bytes)] {
            asio::error_code ignored;
            asio::write(m_socket, asio::buffer(bytes), ignored);
        });
    }

    std::vector<std::string> Received() const {
        const std::scoped_lock lock(m_mutex);
        return m_received;
    }

private:
    void Accept() {
        m_socket = tcp::socket(m_context);
        m_stream.clear();
        m_acceptor.async_accept(m_socket, [this](asio::error_code error) {
            if (!error) Read();
        });
    }

    void Read() {
        m_socket.async_read_some(asio::buffer(m_buffer), [this](asio::error_code error, size_t count) {
            if (error) return Accept();
            m_stream.append(m_buffer.data(), count);
            for (std::string message; !(message = TakeMessage(m_stream)).empty();) Hear(message);
            Read();
        });
    }

    void Hear(const std::string& message) {
        {
            const std::scoped_lock lock(m_mutex);
            m_received.push_back(message);
        }
        if (!message.starts_with('{')) return;
        const Json id = Json::parse(message)["msg_id"];
        const auto answer = [this](const Json& reply) { Write(Framed(reply.dump())); };
        if (id == "9") answer({{"msg_id", 1}, {"code", LoginCode()}, {"qlr_id", "7001"}, {"client_id", "42"}});
        if (id == "2") answer({{"msg_id", 2}, {"code", LoginCode()}});
        if (id == "17") answer({{"msg_id", "17"}, {"error_state", 0}, {"code", LoginCode()}});
        if (id == "19") answer({{"msg_id", 19}, {"qlr_client", "stand-in-desktop"}});
    }

    asio::io_context m_context{1};
    tcp::acceptor m_acceptor{m_context, {asio::ip::address_v4::loopback(), 0}};
    tcp::socket m_socket{m_context};
    std::array<char, 4096> m_buffer;
    std::string m_stream;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_received;
    std::thread m_thread;

public:
    const int port;
};

Launcher::Launcher() : m_server(std::make_unique<Server>()) {}
Launcher::~Launcher() = default;

std::vector<std::string> Launcher::Arguments() const {
    return {fmt::format("account={}", kAccount),
            fmt::format("port_id={}", m_server->port),
            "g_id=397",
            "s_id=\"1\"",
            "op_id=2225",
            "LanguageType=en"};
}

void Launcher::Send(std::string message) {
    m_server->Write(Framed(std::move(message)));
}

void Launcher::SendHeartbeat() {
    m_server->Write("0");
}

std::vector<std::string> Launcher::Received() const {
    return m_server->Received();
}

}  // namespace StandIns
