#include "engine/base/Md5.h"

#include <stdexcept>

#include <openssl/evp.h>

#include "engine/base/Encoding.h"

namespace Engine {

Md5::Digest Md5::Of(ByteSpan bytes) {
    Md5 md5;
    md5.Add(bytes);
    return md5.Finish();
}

std::string Md5::HexOf(ByteSpan bytes) {
    return Encoding::ToHex(Of(bytes));
}

Md5::Md5() : m_context(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
    if (!m_context || !EVP_DigestInit_ex(m_context.get(), EVP_md5(), nullptr)) {
        throw std::runtime_error("MD5 is not available");
    }
}

void Md5::Add(ByteSpan bytes) {
    EVP_DigestUpdate(m_context.get(), bytes.data(), bytes.size());
}

Md5::Digest Md5::Finish() {
    Digest digest{};
    EVP_DigestFinal_ex(m_context.get(), digest.data(), nullptr);
    EVP_DigestInit_ex(m_context.get(), EVP_md5(), nullptr);
    return digest;
}

std::string Md5::FinishHex() {
    return Encoding::ToHex(Finish());
}

}  // namespace Engine
