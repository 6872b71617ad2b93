/*
 * Converts bytes to hex, Base64 and percent-escaped text and back. Hex and percent decoding share
 * one helper for a pair of digits but differ when it refuses: the first gives up, the second keeps
 * the character and goes on. Base64 uses OpenSSL's block functions, with padding checked and
 * trimmed here.
 */
#include "engine/base/Encoding.h"

#include <cctype>
#include <charconv>

#include <fmt/format.h>
#include <openssl/evp.h>

namespace Engine::Encoding {
namespace {

std::optional<uint8_t> HexByte(std::string_view digits) {
    uint8_t value = 0;
    const char* end = digits.data() + digits.size();
    // `from_chars` stops at the first character that isn't a hex digit, so the end pointer shows
    // whether both were used.
    if (digits.size() != 2 || std::from_chars(digits.data(), end, value, 16).ptr != end) return std::nullopt;
    return value;
}

bool IsUnreserved(unsigned char c) {
    return (c < 0x80 && std::isalnum(c)) || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string ToHex(ByteSpan bytes) {
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

std::optional<Bytes> FromHex(std::string_view text) {
    Bytes bytes;
    for (size_t at = 0; at < text.size(); at += 2) {
        const auto byte = HexByte(text.substr(at, 2));
        if (!byte) return std::nullopt;
        bytes.push_back(*byte);
    }
    return bytes;
}

std::string ToBase64(ByteSpan bytes) {
    // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(reinterpret_cast<uint8_t*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    return text;
}

std::optional<Bytes> FromBase64(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](unsigned char c) { return std::isspace(c); });
    const size_t padding = digits.size() - std::min(digits.find('='), digits.size());
    if (digits.size() % 4 != 0 || padding > 2 || (padding > 0 && digits.back() != '=')) return std::nullopt;

    Bytes bytes(digits.size() / 4 * 3);
    const int size = EVP_DecodeBlock(bytes.data(), AsBytes(digits).data(), static_cast<int>(digits.size()));
    if (size != static_cast<int>(bytes.size())) return std::nullopt;
    // OpenSSL decodes padding as zero bytes: "TQ==" comes out as three bytes, and two are dropped
    // here.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::string PercentEncode(std::string_view text) {
    std::string encoded;
    for (const unsigned char c : text) {
        if (IsUnreserved(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += fmt::format("%{:02X}", c);
        }
    }
    return encoded;
}

std::string PercentDecode(std::string_view text) {
    std::string decoded;
    for (size_t at = 0; at < text.size(); ++at) {
        // For a '%' at the very end, `substr` starts at the text's size, which is allowed, and
        // gives an empty piece that is refused.
        const auto byte = text[at] == '%' ? HexByte(text.substr(at + 1, 2)) : std::nullopt;
        decoded += byte ? static_cast<char>(*byte) : text[at];
        if (byte) at += 2;
    }
    return decoded;
}

}  // namespace Engine::Encoding
