#include <gtest/gtest.h>

#include "engine/base/ByteReader.h"
#include "engine/base/ByteWriter.h"
#include "engine/base/File.h"
#include "engine/base/Stream.h"
#include "engine/base/TemporaryFolder.h"

namespace Engine {
namespace {

TEST(ByteReader, ReadsWhatWasWrittenAndFailsAtEveryTruncation) {
    ByteWriter writer;
    writer.WriteBigEndian<uint16_t>(0x0102);
    writer.WriteText("name");
    writer.WriteArray(std::vector{1.5f, -2.0f});
    const Bytes bytes = writer.Take();
    EXPECT_EQ(bytes[0], 1);

    const auto read = [&](size_t length) {
        ByteReader reader(ByteSpan(bytes).first(length));
        EXPECT_EQ(reader.ReadBigEndian<uint16_t>(), 0x0102);
        EXPECT_EQ(reader.ReadText(), "name");
        EXPECT_EQ(reader.ReadArray<float>(), (std::vector{1.5f, -2.0f}));
    };
    read(bytes.size());
    for (size_t length = 0; length < bytes.size(); ++length) EXPECT_THROW(read(length), FormatError);
    EXPECT_THROW(ByteReader(Bytes(8, 0xFF)).ReadArray<double>(), FormatError);
}

TEST(File, ReplacesWholeFilesAndLeavesNoDraft) {
    const TemporaryFolder folder;
    File::Write(folder / "a/b", "first");
    File::Write(folder / "a/b", "second");
    EXPECT_EQ(File::ReadText(folder / "a/b"), "second");
    EXPECT_FALSE(File::ReadBytes(folder / "a"));
    EXPECT_THROW(File::Write(folder / "a", "over a folder"), std::system_error);
    EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(folder.Path()), {}), 2);

    const auto stream = FileStream::Open(folder / "a/b");
    EXPECT_EQ(stream->ReadRange(3, 3), ToBytes("ond"));
    EXPECT_THROW(stream->ReadRange(3, UINT64_MAX), FormatError);
}

}  // namespace
}  // namespace Engine
