#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

/// The checksums by which the language tables name their texts.
namespace GameFramework::CrcHelper {

/// Polynomial 0x04C11DB7, most significant bit first.
inline constexpr std::array<std::uint32_t, 256> crc32Table = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t byte = 0; byte < table.size(); ++byte) {
        std::uint32_t crc = byte << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc << 1) ^ ((crc & 0x80000000u) != 0 ? 0x04C11DB7u : 0u);
        table[byte] = crc;
    }
    return table;
}();

/// CRC-32/MPEG-2 of a text's UTF-8 bytes; a text id can so be computed at compile time.
constexpr std::uint32_t GetCRC32(std::string_view text) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : text) crc = crc32Table[(crc >> 24) ^ static_cast<std::uint8_t>(byte)] ^ (crc << 8);
    return crc;
}

std::uint32_t GetCRC32(std::span<const std::uint8_t> data);

/// CRC-16/MODBUS with its two bytes exchanged, which is how the stored ids have it.
std::int16_t GetCRC16(std::string_view text);
std::int16_t GetCRC16(std::span<const std::uint8_t> data);

}  // namespace GameFramework::CrcHelper
