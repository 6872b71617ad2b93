/*
 * Feeds hand-built byte streams to a FrameReader and compares what its callback delivers. Each
 * frame is a 12-byte big-endian header and then a body, which is a compressed block when the
 * decoded length is positive. A wrong length in the header loses the place of the next frame and
 * ends the stream with an exception, while a bad block costs only its own frame.
 */
#include <gtest/gtest.h>

#include "client/network/connection/FrameReader.h"
#include "engine/base/ByteReader.h"
#include "engine/base/ByteWriter.h"
#include "tools/standins/game/GameWire.h"

namespace GameFramework {
namespace {

using Engine::Bytes;
using Delivered = std::vector<std::pair<int, Bytes>>;

// The length is written as given and not taken from the body, so that a test can claim one that is
// wrong.
Bytes RawFrame(std::int32_t length, std::uint16_t id, std::int32_t decodeLength, const Bytes& body = {}) {
    Engine::ByteWriter frame;
    frame.WriteBigEndian(length);
    frame.WriteBigEndian(std::uint16_t{0});
    frame.WriteBigEndian(id);
    frame.WriteBigEndian(decodeLength);
    frame.WriteBytes(body);
    return frame.Take();
}

// The reader keeps a reference to the list, which must outlive it.
FrameReader ReaderInto(Delivered& delivered) {
    return FrameReader([&](std::uint16_t id, Bytes body) { delivered.emplace_back(id, std::move(body)); });
}

const Bytes kBlockOfTwoBytes = {0x20, 'h', 'i'};

TEST(FrameReader, FramesArriveIntactWhereverTheStreamIsSplit) {
    const Bytes large(20'000, 'x');
    Engine::ByteWriter stream;
    stream.WriteBytes(RawFrame(2, 9001, -1, {1, 2}));
    // A frame with id 0 isn't delivered, but its three bytes must still be skipped for the next
    // header to be found.
    stream.WriteBytes(RawFrame(3, 0, 0, {1, 2, 3}));
    stream.WriteBytes(StandIns::GameWire::Frame(0, 65535, large));
    stream.WriteBytes(RawFrame(3, 8, 3, kBlockOfTwoBytes));
    // An empty body is delivered as it is, whatever decoded length the header claims.
    stream.WriteBytes(RawFrame(0, 11, 5));
    const Engine::ByteSpan bytes = stream.Data();

    // The splits at 0 and at the full size also make one of the two reads empty.
    for (std::size_t split = 0; split <= bytes.size(); ++split) {
        Delivered delivered;
        FrameReader reader = ReaderInto(delivered);
        reader.OnReadParseBuffer(bytes.first(split));
        reader.OnReadParseBuffer(bytes.subspan(split));
        ASSERT_EQ(delivered, (Delivered{{9001, {1, 2}}, {65535, large}, {11, {}}})) << split;
    }
    // Reads that end in a header, or cut one body many times over.
    for (const std::size_t size : {1, 5, 12, 13, 4096}) {
        Delivered delivered;
        FrameReader reader = ReaderInto(delivered);
        for (std::size_t start = 0; start < bytes.size(); start += size) {
            reader.OnReadParseBuffer(bytes.subspan(start, std::min(size, bytes.size() - start)));
        }
        ASSERT_EQ(delivered, (Delivered{{9001, {1, 2}}, {65535, large}, {11, {}}})) << size;
    }
}

TEST(FrameReader, ALengthThatCannotBeRightEndsTheStream) {
    for (const Bytes& frame : {RawFrame(-1, 1, 0), RawFrame(INT32_MAX, 1, 0), RawFrame((64 << 20) + 1, 0, 0)}) {
        Delivered delivered;
        EXPECT_THROW(ReaderInto(delivered).OnReadParseBuffer(frame), Engine::FormatError);
        FrameReader reader = ReaderInto(delivered);
        // Five bytes already hold the whole length, yet the reader throws only once the rest of
        // the header is there.
        reader.OnReadParseBuffer(Engine::ByteSpan(frame).first(5));
        EXPECT_THROW(reader.OnReadParseBuffer(Engine::ByteSpan(frame).subspan(5)), Engine::FormatError);
        EXPECT_TRUE(delivered.empty());
    }
}

TEST(FrameReader, ABlockThatDoesNotDecodeToItsClaimIsDroppedAndTheNextFrameArrives) {
    const struct {
        const char* what;
        Bytes body;
        std::int32_t decodeLength;
    } cases[] = {
        {"decodes longer", kBlockOfTwoBytes, 1},
        {"decodes shorter", kBlockOfTwoBytes, 3},
        {"claims more than any block could", kBlockOfTwoBytes, INT32_MAX},
        {"is corrupt", {0xff, 0xff}, 100},
    };
    for (const auto& bad : cases) {
        Engine::ByteWriter stream;
        // The frame's own length is right and only the decoded length is wrong, so the reader
        // still knows where the next frame starts.
        stream.WriteBytes(RawFrame(static_cast<std::int32_t>(bad.body.size()), 1, bad.decodeLength, bad.body));
        stream.WriteBytes(RawFrame(3, 7, 2, kBlockOfTwoBytes));
        Delivered delivered;
        EXPECT_NO_THROW(ReaderInto(delivered).OnReadParseBuffer(stream.Data())) << bad.what;
        EXPECT_EQ(delivered, (Delivered{{7, {'h', 'i'}}})) << bad.what;
    }
}

}  // namespace
}  // namespace GameFramework
