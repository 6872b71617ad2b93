#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/Bytes.h"

/// The server's side of the wire, written apart from the client's so that each checks the other.
namespace StandIns::GameWire {

/// A frame for the client. A body of 512 bytes or more is compressed when that makes it shorter.
Engine::Bytes Frame(std::uint16_t index, std::uint16_t id, Engine::ByteSpan body);

struct Agreement {
    std::string serverKey;  ///< In Base64, for the reply.
    Engine::Bytes frameKey;
};

/// Answers a client's public key with a fresh pair. Nothing when the key is unusable.
std::optional<Agreement> Agree(const std::string& clientKey);

std::optional<Engine::Bytes> Decipher(Engine::ByteSpan frameKey, Engine::ByteSpan ciphertext);

}  // namespace StandIns::GameWire
