/*
 * Agrees a key with the server and enciphers data with it, and also offers AES under keys that the
 * caller supplies. GetDiffieHellmanKey stores a private key and returns the public one to send;
 * SetKey combines the stored key with the server's answer and puts the resulting cipher in force
 * for the one-argument AESEncrypt. Both halves share one process-wide Keys object, so the calls
 * must come in that order. The overloads that take a key build a cipher for the single call and
 * leave the shared state alone.
 */
#include "client/network/connection/EncryptAES.h"

#include <array>
#include <climits>
#include <memory>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "client/framework/boot/Debug.h"
#include "client/framework/boot/Singleton.h"
#include "engine/base/Encoding.h"

namespace GameFramework::EncryptAES {
namespace {

using Engine::Bytes;
using Engine::ByteSpan;

// The length of an X25519 private key, public key and shared secret alike.
constexpr std::size_t kCurveKeySize = 32;
// Only the first 16 of the secret's 32 bytes become the AES-128 key.
constexpr std::size_t kFrameKeySize = 16;
// Padding adds 1 to 16 bytes, so the output never exceeds the input by more than one block.
constexpr std::size_t kBlockSize = 16;

// The freeing function is part of the type, so a handle needs no deleter passed to it and is
// released on every return path.
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, std::integral_constant<void (*)(T*), Free>>;
using CurveKey = Owned<EVP_PKEY, EVP_PKEY_free>;
using Cipher = Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>;

/// Key material, wiped when it goes out of scope.
struct Secret : std::array<std::uint8_t, kCurveKeySize> {
    // A plain fill of memory about to go away may be optimised out; OPENSSL_cleanse is not.
    ~Secret() { OPENSSL_cleanse(data(), size()); }
};

// privateKey is set only while an exchange is unfinished. encryptor stays in force until a later
// exchange succeeds.
struct Keys : Singleton<Keys> {
    CurveKey privateKey;
    Cipher encryptor;
};

// The order matters: the values 0 and 1 are what EVP_CipherInit_ex takes for decryption and
// encryption.
enum Direction { kDecrypt, kEncrypt };

// The key's length selects the AES variant. Any other length gives a null cipher, which Transform
// answers with nothing.
Cipher MakeCipher(ByteSpan key, Direction direction) {
    const EVP_CIPHER* type = key.size() == 16   ? EVP_aes_128_ecb()
                             : key.size() == 24 ? EVP_aes_192_ecb()
                             : key.size() == 32 ? EVP_aes_256_ecb()
                                                : nullptr;
    Cipher cipher(EVP_CIPHER_CTX_new());
    if (!type || !cipher || !EVP_CipherInit_ex(cipher.get(), type, nullptr, key.data(), nullptr, direction)) return {};
    return cipher;
}

/// The whole input as one padded message. ECB carries nothing over, so the cipher can be used again.
std::optional<Bytes> Transform(const Cipher& cipher, ByteSpan input) {
    // OpenSSL counts in int, so the input plus one block of padding must fit in one.
    if (!cipher || input.size() > INT_MAX - kBlockSize) return std::nullopt;

    Bytes output(input.size() + kBlockSize);
    int body = 0;
    int tail = 0;
    // The null type and key and the -1 keep what MakeCipher set, and only begin a new message.
    if (!EVP_CipherInit_ex(cipher.get(), nullptr, nullptr, nullptr, nullptr, -1) ||
        !EVP_CipherUpdate(cipher.get(), output.data(), &body, input.data(), static_cast<int>(input.size())) ||
        !EVP_CipherFinal_ex(cipher.get(), output.data() + body, &tail)) {
        return std::nullopt;
    }
    // Enciphering 20 bytes gives a body of 16 and a tail of 16, so 32 in all; deciphering those
    // gives 16 and 4, so 20 again.
    output.resize(static_cast<std::size_t>(body + tail));
    return output;
}

// A server key that OpenSSL rejects leaves peer null, which the condition tests before using it.
// On failure the content of secret must not be used.
bool DeriveSecret(EVP_PKEY& privateKey, ByteSpan serverKey, Secret& secret) {
    const CurveKey peer(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, serverKey.data(), serverKey.size()));
    const Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free> context(EVP_PKEY_CTX_new(&privateKey, nullptr));
    std::size_t size = secret.size();
    return peer && context && EVP_PKEY_derive_init(context.get()) > 0 &&
           EVP_PKEY_derive_set_peer(context.get(), peer.get()) > 0 &&
           EVP_PKEY_derive(context.get(), secret.data(), &size) > 0;
}

}  // namespace

std::string GetDiffieHellmanKey() {
    // This copy is wiped on return, also when an exception is thrown; OpenSSL keeps its own inside
    // the stored key.
    Secret privateKey;
    if (RAND_priv_bytes(privateKey.data(), kCurveKeySize) != 1) throw std::runtime_error("no secure random source");
    return GetDiffieHellmanKey(privateKey);
}

// X25519 clamps the private key itself, each time it is used.
std::string GetDiffieHellmanKey(ByteSpan privateKey) {
    CurveKey pair(EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, privateKey.data(), privateKey.size()));
    std::array<std::uint8_t, kCurveKeySize> publicKey{};
    std::size_t size = publicKey.size();
    if (!pair || !EVP_PKEY_get_raw_public_key(pair.get(), publicKey.data(), &size)) {
        throw std::runtime_error("cannot make an X25519 key pair");
    }
    // Stored only once the public key exists, so a failure above leaves an earlier unfinished
    // exchange intact.
    Keys::Instance().privateKey = std::move(pair);
    return Engine::Encoding::ToBase64(publicKey);
}

// The shared state changes only after every step has succeeded. After a failure the private key is
// still there for another try, and the former cipher stays in force.
bool SetKey(std::string_view key) {
    Keys& keys = Keys::Instance();
    if (key.empty()) {
        Debug::LogError("服务器登录返回AES Key为空值!");
        return false;
    }
    if (!keys.privateKey) {
        Debug::LogError("privateKey Is NULL!");
        return false;
    }

    // A key of the wrong length, or a point that agrees no secret (such as 32 zero bytes), fails the derivation.
    const std::optional<Bytes> serverKey = Engine::Encoding::FromBase64(key);
    Secret secret;
    if (!serverKey || serverKey->size() != kCurveKeySize || !DeriveSecret(*keys.privateKey, *serverKey, secret)) {
        return false;
    }
    Cipher encryptor = MakeCipher(ByteSpan(secret).first(kFrameKeySize), kEncrypt);
    if (!encryptor) return false;
    // A private key serves one successful exchange; another SetKey fails until GetDiffieHellmanKey
    // has run again.
    keys.privateKey.reset();
    keys.encryptor = std::move(encryptor);
    return true;
}

std::optional<Bytes> AESEncrypt(ByteSpan data) {
    const Cipher& encryptor = Keys::Instance().encryptor;
    if (!data.empty() && encryptor) return Transform(encryptor, data);
    Debug::LogError("Encrypt Parameter Error,data.Length: " + std::to_string(data.size()));
    return std::nullopt;
}

// Each call sets up its own cipher. A key of unsuitable length gives nothing, without a log entry.
std::optional<std::string> AESEncrypt(std::string_view data, std::string_view key) {
    if (data.empty()) return std::nullopt;
    const auto ciphertext = Transform(MakeCipher(Engine::AsBytes(key), kEncrypt), Engine::AsBytes(data));
    return ciphertext ? std::optional(Engine::Encoding::ToBase64(*ciphertext)) : std::nullopt;
}

std::optional<std::string> AESDecrypt(std::string_view data, std::string_view key) {
    const auto ciphertext = Engine::Encoding::FromBase64(data);
    // Testing for empty values here keeps the overload for bytes from logging them as an error.
    if (!ciphertext || ciphertext->empty() || key.empty()) return std::nullopt;
    const auto text = AESDecrypt(*ciphertext, key);
    return text ? std::optional<std::string>(Engine::AsText(*text)) : std::nullopt;
}

// Input that isn't a whole number of 16-byte blocks, or whose padding doesn't check out, fails in
// the final step and gives nothing.
std::optional<Bytes> AESDecrypt(ByteSpan data, std::string_view key) {
    if (!data.empty() && !key.empty()) return Transform(MakeCipher(Engine::AsBytes(key), kDecrypt), data);
    Debug::LogError("Encrypt Parameter Error");
    return std::nullopt;
}

}  // namespace GameFramework::EncryptAES
