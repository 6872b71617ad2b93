#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Bytes.h"

/// The client's half of the key agreement, and the cipher of the frames that it sends: X25519, then AES-128 in ECB
/// mode under the first half of the shared secret. The server speaks exactly this; nothing proves who the server is.
/// The key is process-wide and outlives a return to login. Main thread only.
namespace GameFramework::EncryptAES {

/// Starts an exchange, abandoning any unfinished one. Answers the public key in Base64.
std::string GetDiffieHellmanKey();
/// The same with a given 32-byte private key, which makes the exchange repeatable.
std::string GetDiffieHellmanKey(Engine::ByteSpan privateKey);

/// Finishes the exchange with the server's public key in Base64, and answers whether its cipher is now in force.
/// A key that cannot be used changes nothing, so the caller must not go on as if a key had been agreed.
[[nodiscard]] bool SetKey(std::string_view key);

/// Enciphers the inner block of a game frame. Nothing for an empty block, or before a key is agreed.
std::optional<Engine::Bytes> AESEncrypt(Engine::ByteSpan data);

// The same cipher under the bytes of a given key of 16, 24 or 32 bytes, with ciphertexts as text in Base64.
// Nothing when either argument is empty or does not fit the cipher.
std::optional<std::string> AESEncrypt(std::string_view data, std::string_view key);
std::optional<std::string> AESDecrypt(std::string_view data, std::string_view key);
std::optional<Engine::Bytes> AESDecrypt(Engine::ByteSpan data, std::string_view key);

}  // namespace GameFramework::EncryptAES

namespace GameFramework {

/// Has no members: the cipher above is all the protection that messages get.
class MsgSecurityUtils {};

}  // namespace GameFramework
