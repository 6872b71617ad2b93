/*
 * Builds tiny PNG files byte by byte and checks the pixels that Image::Decode makes of them, above
 * all which ones a tRNS chunk turns clear. Png assembles the header, the optional clear colour and
 * one row of pixels; PutChunk frames each part with its length and checksum. Writing the bytes by
 * hand gives the tests every bit depth and clear value they need, even one that the depth can't
 * hold.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/system/Image.h"

namespace Engine {
namespace {

void PutBigEndian(Bytes& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// The length counts the data alone, while the checksum covers the type and the data, hence the
// start remembered after the length is written.
void PutChunk(Bytes& file, std::string_view type, const Bytes& data) {
    PutBigEndian(file, static_cast<uint32_t>(data.size()));
    const size_t from = file.size();
    file.insert(file.end(), type.begin(), type.end());
    file.insert(file.end(), data.begin(), data.end());
    // The CRC-32 that PNG uses, bit by bit: it starts from all ones, takes the lowest bit first
    // and is inverted when written.
    uint32_t crc = 0xFFFFFFFF;
    for (size_t at = from; at < file.size(); ++at) {
        crc ^= file[at];
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320 : 0);
    }
    PutBigEndian(file, ~crc);
}

/// A PNG of one row, its pixel data in one stored deflate block.
Bytes Png(int width, uint8_t depth, uint8_t colourType, const Bytes& row, const Bytes& clear) {
    Bytes file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, header;
    PutBigEndian(header, width);
    PutBigEndian(header, 1);
    // After depth and colour type come compression, filter and interlacing, all zero: deflate, the
    // standard filters, no interlacing.
    header.insert(header.end(), {depth, colourType, 0, 0, 0});
    PutChunk(file, "IHDR", header);
    if (!clear.empty()) PutChunk(file, "tRNS", clear);

    Bytes raw{0};  // no filter
    raw.insert(raw.end(), row.begin(), row.end());
    // A zlib header, then a final stored block with its length and the length's complement, low
    // byte first. A row of 2 bytes gives 3 with the filter byte: 03 00 FC FF. The high bytes are
    // fixed, so a row can have at most 254 bytes.
    Bytes stream{0x78, 0x01, 0x01, static_cast<uint8_t>(raw.size()), 0, static_cast<uint8_t>(~raw.size()), 0xFF};
    stream.insert(stream.end(), raw.begin(), raw.end());
    uint32_t low = 1, high = 0;
    // Adler-32 over the unpacked bytes: for 0, 5, 200 low runs 1, 6, 206 and high 1, 7, 213.
    for (const uint8_t byte : raw) high = (high + (low = (low + byte) % 65521)) % 65521;
    PutBigEndian(stream, high << 16 | low);
    PutChunk(file, "IDAT", stream);
    PutChunk(file, "IEND", {});
    return file;
}

TEST(Image, ClearShadesAndColoursOfGreyAndTruecolourPicturesAreClearAndTheOthersKeepTheirColours) {
    using P = Image::Pixel;
    // Clear values are 16 bits a sample at any depth. Shades widen to 8 bits: at 4 bits, 0x3F
    // holds 3 and 15, which become 51 and 255. At 16 bits the high byte is kept, but the whole
    // sample must match: in truecolour, red 0x3400 becomes 52, the low byte of the clear 0x1234,
    // and stays opaque.
    const struct {
        const char* name;
        Bytes file;
        std::vector<P> pixels;
    } kCases[] = {
        {"grey, 8 bits", Png(2, 8, 0, {5, 200}, {0, 5}), {P{5, 5, 5, 0}, P{200, 200, 200, 255}}},
        {"grey, 4 bits",
         Png(3, 4, 0, {0x3F, 0x00}, {0, 3}),
         {P{51, 51, 51, 0}, P{255, 255, 255, 255}, P{0, 0, 0, 255}}},
        {"grey, 1 bit", Png(2, 1, 0, {0x40}, {0, 1}), {P{0, 0, 0, 255}, P{255, 255, 255, 0}}},
        {"grey, 16 bits",
         Png(2, 16, 0, {0x12, 0x34, 0xC8, 0x00}, {0x12, 0x34}),
         {P{18, 18, 18, 0}, P{200, 200, 200, 255}}},
        {"grey, a shade beyond the depth", Png(2, 4, 0, {0x3F}, {0, 16}), {P{51, 51, 51, 255}, P{255, 255, 255, 255}}},
        {"truecolour, 16 bits",
         Png(2, 16, 2, {0x12, 0x34, 0, 0, 0, 0, 0x34, 0, 0, 0, 0, 0}, {0x12, 0x34, 0, 0, 0, 0}),
         {P{18, 0, 0, 0}, P{52, 0, 0, 255}}},
        {"truecolour, 8 bits",
         Png(2, 8, 2, {10, 20, 30, 200, 100, 50}, {0, 10, 0, 20, 0, 30}),
         {P{10, 20, 30, 0}, P{200, 100, 50, 255}}},
        {"grey, nothing clear", Png(2, 8, 0, {5, 200}, {}), {P{5, 5, 5, 255}, P{200, 200, 200, 255}}},
    };
    for (const auto& [name, file, pixels] : kCases) {
        const std::optional<Image> image = Image::Decode(file);
        ASSERT_TRUE(image) << name;
        ASSERT_EQ(image->width, std::ssize(pixels)) << name;
        for (int x = 0; x < image->width; ++x) EXPECT_EQ(image->At(x, 0), pixels[x]) << name << ", pixel " << x;
    }
}

}  // namespace
}  // namespace Engine
