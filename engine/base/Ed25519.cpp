/*
 * Makes and uses Ed25519 keys through OpenSSL's EVP interface. Private keys travel as PEM text,
 * parsed afresh by each call that is given one, while public keys and signatures are raw bytes of
 * fixed size. The OpenSSL objects are held by `unique_ptr`s with their matching free functions, so
 * throws and early returns release them too. Verification answers false when a step fails; the
 * other functions throw.
 */
#include "engine/base/Ed25519.h"

#include <memory>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>

namespace Engine::Ed25519 {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;
using Memory = std::unique_ptr<BIO, decltype(&BIO_free)>;

Key ReadPrivateKey(std::string_view pem) {
    // The BIO reads the caller's text in place, so that text must outlive it.
    const Memory memory(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
    Key key(memory ? PEM_read_bio_PrivateKey(memory.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    // PEM can hold other kinds of private key, such as RSA, so parsing alone proves too little.
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519) {
        throw std::runtime_error("this is not an Ed25519 private key in PEM form");
    }
    return key;
}

}  // namespace

bool Verify(ByteSpan message, ByteSpan signature, ByteSpan publicKey) {
    if (signature.size() != kSignatureSize || publicKey.size() != kPublicKeySize) return false;
    const Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()),
                  &EVP_PKEY_free);
    const Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // No digest is named, because Ed25519 does its own hashing and takes the message in one call.
    // Comparing with 1 makes OpenSSL's negative error codes count as failure, as 0 does.
    return key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
}

std::string GeneratePrivateKey() {
    const Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free);
    const Memory memory(BIO_new(BIO_s_mem()), &BIO_free);
    if (!key || !memory ||
        PEM_write_bio_PrivateKey(memory.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        throw std::runtime_error("no Ed25519 key could be made");
    }
    char* data = nullptr;
    // The pointer looks into the BIO's own buffer, so the text is copied out before `memory` frees
    // it.
    const long size = BIO_get_mem_data(memory.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

Bytes PublicKeyOf(std::string_view privateKeyPem) {
    const Key key = ReadPrivateKey(privateKeyPem);
    Bytes publicKey(kPublicKeySize);
    std::size_t size = publicKey.size();
    if (EVP_PKEY_get_raw_public_key(key.get(), publicKey.data(), &size) != 1 || size != kPublicKeySize) {
        throw std::runtime_error("the key's public half can't be had");
    }
    return publicKey;
}

Bytes Sign(ByteSpan message, std::string_view privateKeyPem) {
    const Key key = ReadPrivateKey(privateKeyPem);
    const Context context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    Bytes signature(kSignatureSize);
    std::size_t size = signature.size();
    if (!context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), signature.data(), &size, message.data(), message.size()) != 1) {
        throw std::runtime_error("the message could not be signed");
    }
    return signature;
}

}  // namespace Engine::Ed25519
