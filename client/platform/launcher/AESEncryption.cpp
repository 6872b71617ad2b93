/*
 * Enciphers and deciphers whole messages with OpenSSL's EVP interface. Both public functions go
 * through `Transform`, which reads the settings anew on each call, uses a context of its own and
 * takes full blocks only. `Encrypt` fills the text up with zero bytes first, and `Decrypt` cuts
 * them off by the length its caller names.
 */
#include "client/platform/launcher/AESEncryption.h"

#include <climits>
#include <memory>

#include <openssl/evp.h>

#include "client/framework/boot/Debug.h"
#include "engine/system/Settings.h"

namespace GameFramework::AESEncryption {

using namespace Engine;

namespace {

enum Direction { kDecrypt, kEncrypt };

std::optional<Bytes> Transform(ByteSpan blocks, Direction direction) {
    const std::string key = Settings::Text("launcher.key", "PlumwoodHexaFern");
    const std::string iv = Settings::Text("launcher.iv", "58rrHJKWbexplox4");
    // The cipher reads 16 bytes through each pointer whatever the string holds, so a shorter one
    // would be read past its end.
    if (key.size() != kBlockSize || iv.size() != kBlockSize) return std::nullopt;
    if (blocks.size() % kBlockSize != 0 || blocks.size() > INT_MAX) return std::nullopt;

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> cipher(EVP_CIPHER_CTX_new(),
                                                                                 &EVP_CIPHER_CTX_free);
    Bytes output(blocks.size());
    int written = 0;
    // Padding is off because the zero bytes are already in place. With full blocks the update
    // writes out everything, so no final call is needed.
    const bool done =
        cipher &&
        EVP_CipherInit_ex(cipher.get(), EVP_aes_128_cbc(), nullptr, AsBytes(key).data(), AsBytes(iv).data(),
                          direction) &&
        EVP_CIPHER_CTX_set_padding(cipher.get(), 0) &&
        EVP_CipherUpdate(cipher.get(), output.data(), &written, blocks.data(), static_cast<int>(blocks.size()));
    return done ? std::optional(std::move(output)) : std::nullopt;
}

}  // namespace

std::optional<Bytes> Encrypt(std::string_view text) {
    if (text.empty()) return std::nullopt;
    Bytes padded(text.begin(), text.end());
    // Rounds up to whole blocks: 17 characters become 32 bytes, while 16 stay 16.
    padded.resize((text.size() + kBlockSize - 1) / kBlockSize * kBlockSize);
    return Transform(padded, kEncrypt);
}

std::optional<std::string> Decrypt(ByteSpan cipher, size_t realityLength) {
    if (realityLength == 0 || realityLength > cipher.size()) return std::nullopt;
    const std::optional<Bytes> plain = Transform(cipher, kDecrypt);
    if (plain) return std::string(plain->begin(), plain->begin() + static_cast<std::ptrdiff_t>(realityLength));
    Debug::Log("解码异常");
    return std::nullopt;
}

}  // namespace GameFramework::AESEncryption
