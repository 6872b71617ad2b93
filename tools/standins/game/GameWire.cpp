/*
 * Builds the frames that go to the client, agrees a key by X25519 and deciphers the client's
 * frames with AES-128. The key from Agree serves Decipher alone; Frame takes none. No state is
 * kept between calls, and a failure comes back as an empty optional.
 */
#include "tools/standins/game/GameWire.h"

#include <memory>

#include <lz4.h>
#include <openssl/evp.h>

#include "engine/base/ByteWriter.h"
#include "engine/base/Encoding.h"

namespace StandIns::GameWire {
namespace {

constexpr int kCompressFrom = 512;
constexpr std::size_t kCurveKeySize = 32;
constexpr std::size_t kFrameKeySize = 16;

template <class T>
std::unique_ptr<T, void (*)(T*)> Own(T* object, void (*free)(T*)) {
    return {object, free};
}

/// Empty when the body is better sent as it is.
Engine::Bytes Compress(Engine::ByteSpan body) {
    const auto size = static_cast<int>(body.size());
    if (size < kCompressFrom) return {};
    // One byte less than the body, so LZ4 returns 0 when compressing saves nothing, and the block
    // ends up empty. A body of 600 bytes must fit in 599.
    Engine::Bytes block(body.size() - 1);
    block.resize(static_cast<std::size_t>(LZ4_compress_default(reinterpret_cast<const char*>(body.data()),
                                                               reinterpret_cast<char*>(block.data()), size, size - 1)));
    return block;
}

}  // namespace

Engine::Bytes Frame(std::uint16_t index, std::uint16_t id, Engine::ByteSpan body) {
    const Engine::Bytes block = Compress(body);
    const Engine::ByteSpan payload = block.empty() ? body : block;
    Engine::ByteWriter frame;
    frame.WriteBigEndian(static_cast<std::int32_t>(payload.size()));
    frame.WriteBigEndian(index);
    frame.WriteBigEndian(id);
    // The size before compression, where 0 marks a plain payload. A body of 600 bytes compressed
    // to 200 has 200 in the first field and 600 here.
    frame.WriteBigEndian(static_cast<std::int32_t>(block.empty() ? 0 : body.size()));
    frame.WriteBytes(payload);
    return frame.Take();
}

std::optional<Agreement> Agree(const std::string& clientKey) {
    const std::optional<Engine::Bytes> theirBytes = Engine::Encoding::FromBase64(clientKey);
    if (!theirBytes || theirBytes->size() != kCurveKeySize) return std::nullopt;

    const auto theirs =
        Own(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, theirBytes->data(), kCurveKeySize), EVP_PKEY_free);
    const auto ours = Own(EVP_PKEY_Q_keygen(nullptr, nullptr, "X25519"), EVP_PKEY_free);
    if (!theirs || !ours) return std::nullopt;

    const auto context = Own(EVP_PKEY_CTX_new(ours.get(), nullptr), EVP_PKEY_CTX_free);
    Engine::Bytes secret(kCurveKeySize);
    Engine::Bytes ourBytes(kCurveKeySize);
    // Room on the way in, bytes written on the way out: after the derivation it still holds 32, as
    // the public key needs.
    std::size_t size = kCurveKeySize;
    if (EVP_PKEY_derive_init(context.get()) <= 0 || EVP_PKEY_derive_set_peer(context.get(), theirs.get()) <= 0 ||
        EVP_PKEY_derive(context.get(), secret.data(), &size) <= 0 ||
        !EVP_PKEY_get_raw_public_key(ours.get(), ourBytes.data(), &size)) {
        return std::nullopt;
    }
    // The cipher takes a 16-byte key, so only the first half of the secret is kept.
    secret.resize(kFrameKeySize);
    return Agreement{Engine::Encoding::ToBase64(ourBytes), secret};
}

std::optional<Engine::Bytes> Decipher(Engine::ByteSpan frameKey, Engine::ByteSpan ciphertext) {
    if (frameKey.size() != kFrameKeySize || ciphertext.empty()) return std::nullopt;

    const auto cipher = Own(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    Engine::Bytes block(ciphertext.size() + EVP_MAX_BLOCK_LENGTH);
    int body = 0;
    int tail = 0;
    // Padding is on by default, so the final step fails on a partial block or bad padding. For 20
    // bytes sent as 32, the update writes 16 and the final step 4.
    if (!EVP_DecryptInit_ex(cipher.get(), EVP_aes_128_ecb(), nullptr, frameKey.data(), nullptr) ||
        !EVP_DecryptUpdate(cipher.get(), block.data(), &body, ciphertext.data(), static_cast<int>(ciphertext.size())) ||
        !EVP_DecryptFinal_ex(cipher.get(), block.data() + body, &tail)) {
        return std::nullopt;
    }
    block.resize(static_cast<std::size_t>(body + tail));
    return block;
}

}  // namespace StandIns::GameWire
