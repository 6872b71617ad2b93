#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/base/Bytes.h"

/// Ed25519 signatures: whoever publishes a file signs it with a private key that they keep, and anyone who has the
/// public key can tell that the file is theirs and unchanged.
namespace Engine::Ed25519 {

constexpr std::size_t kPublicKeySize = 32;
constexpr std::size_t kSignatureSize = 64;

/// False for a signature or key of the wrong size too.
bool Verify(ByteSpan message, ByteSpan signature, ByteSpan publicKey);

/// A new private key, as PEM text (PKCS #8).
std::string GeneratePrivateKey();
/// These throw `std::runtime_error` for text that isn't an Ed25519 private key.
Bytes PublicKeyOf(std::string_view privateKeyPem);
Bytes Sign(ByteSpan message, std::string_view privateKeyPem);

}  // namespace Engine::Ed25519
