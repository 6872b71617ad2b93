#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Bytes.h"

/// The launcher channel's cipher: AES-128-CBC with zero padding, every message under the same IV, as the launcher has
/// it. Key and IV are the settings "launcher.key" and "launcher.iv", 16 characters each. Any thread may use it.
namespace GameFramework::AESEncryption {

inline constexpr size_t kBlockSize = 16;

/// Nothing for the empty text, or when a setting is unusable.
std::optional<Engine::Bytes> Encrypt(std::string_view text);
/// The first `realityLength` bytes of the plain text. Nothing when there aren't that many, or none are asked for.
std::optional<std::string> Decrypt(Engine::ByteSpan cipher, size_t realityLength);

}  // namespace GameFramework::AESEncryption
