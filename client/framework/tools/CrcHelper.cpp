/*
 * Computes a table-driven CRC-16 and lets raw bytes go through the text overloads, so that the
 * same bytes give the same sum in either form.
 */
#include "client/framework/tools/CrcHelper.h"

namespace GameFramework::CrcHelper {
namespace {

/// Reflected polynomial 0xA001.
constexpr std::array<std::uint16_t, 256> kCrc16Table = [] {
    std::array<std::uint16_t, 256> table{};
    for (unsigned byte = 0; byte < table.size(); ++byte) {
        unsigned crc = byte;
        // One step per bit: a set low bit is shifted out and the polynomial mixed in.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1u) != 0 ? 0xA001u : 0u);
        table[byte] = static_cast<std::uint16_t>(crc);
    }
    return table;
}();

std::string_view AsText(std::span<const std::uint8_t> data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

}  // namespace

std::uint32_t GetCRC32(std::span<const std::uint8_t> data) {
    return GetCRC32(AsText(data));
}

std::int16_t GetCRC16(std::string_view text) {
    unsigned crc = 0xFFFF;
    for (const char byte : text) crc = (crc >> 8) ^ kCrc16Table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF];
    // Returned with its bytes swapped: "123456789" leaves 0x4B37 and gives 0x374B. Empty input
    // gives -1, the untouched 0xFFFF.
    return static_cast<std::int16_t>((crc << 8) | (crc >> 8));
}

std::int16_t GetCRC16(std::span<const std::uint8_t> data) {
    return GetCRC16(AsText(data));
}

}  // namespace GameFramework::CrcHelper
