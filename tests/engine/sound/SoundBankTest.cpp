#include <cstring>

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <sndfile.h>

#include "engine/base/ByteReader.h"
#include "engine/base/File.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/sound/SoundBank.h"
#include "engine/sound/SoundDecoder.h"
#include "tests/support/sound/Tones.h"

namespace Engine {
namespace {

/// Where each page of an Ogg stream starts.
std::vector<size_t> PageStarts(const Bytes& file) {
    constexpr std::string_view kCapture = "OggS";
    std::vector<size_t> starts;
    for (auto at = file.begin(); (at = std::search(at, file.end(), kCapture.begin(), kCapture.end())) != file.end();)
        starts.push_back(static_cast<size_t>(at++ - file.begin()));
    return starts;
}

/// The positions of the pages from `first` on moved later by `frames`. From the first page of sound on, the stream is
/// one cut from a longer stream.
Bytes MovedLater(Bytes file, const std::vector<size_t>& pages, size_t first, int64_t frames) {
    for (size_t index = first; index < pages.size(); ++index) {
        ogg_page page;
        page.header = file.data() + pages[index];
        page.header_len = 27 + page.header[26];
        page.body = page.header + page.header_len;
        page.body_len = 0;
        for (int segment = 0; segment < page.header[26]; ++segment) page.body_len += page.header[27 + segment];
        int64_t position = ogg_page_granulepos(&page) + frames;
        std::memcpy(page.header + 6, &position, sizeof position);
        ogg_page_checksum_set(&page);
    }
    return file;
}

// A clip's length is read from its pages at load, without setting up its decoding; the load must still refuse every
// clip that the decoder would stumble on later.
TEST(SoundBank, ACompressedClipIsMeasuredAsItPlaysAndRefusedWhereverItIsDamaged) {
    SoundBank bank;
    Testing::AddTone(bank, "Theme", 400, 12, true);
    const Bytes clip = bank.clips[0].file = SoundDecoder::Compress(bank.clips[0].file);
    EXPECT_DOUBLE_EQ(SoundBank::Read(bank.Write()).clips[0].seconds, SoundDecoder(clip).Seconds());

    const std::vector<size_t> pages = PageStarts(clip);
    ASSERT_GE(pages.size(), 4u) << "the headers and two pages of sound";
    const Bytes later = bank.clips[0].file = MovedLater(clip, pages, 2, 80'000);
    EXPECT_DOUBLE_EQ(SoundBank::Read(bank.Write()).clips[0].seconds, SoundDecoder(later).Seconds()) << "started later";
    std::vector<std::pair<std::string, Bytes>> damaged;
    for (size_t page = 0; page < pages.size(); ++page) {
        const size_t end = page + 1 < pages.size() ? pages[page + 1] : clip.size();
        Bytes file = clip;
        file[(pages[page] + end) / 2] ^= 0x10;
        damaged.emplace_back("a bit flipped in page " + std::to_string(page), file);
    }
    damaged.emplace_back("the last page cut", Bytes(clip.begin(), clip.end() - 10));
    damaged.emplace_back("the last page gone", Bytes(clip.begin(), clip.begin() + pages.back()));
    // The decoder stops where a page is missing, though the pages after it say how long the stream is.
    Bytes gap(clip.begin(), clip.begin() + pages[pages.size() - 2]);
    gap.insert(gap.end(), clip.begin() + pages.back(), clip.end());
    damaged.emplace_back("a page of sound gone", gap);
    // The decoder gives what the packets hold, and then nothing for the hour that the last page claims.
    damaged.emplace_back("the last page an hour late", MovedLater(clip, pages, pages.size() - 1, 8'000 * 3'600));
    Bytes longer = clip;
    longer.insert(longer.end(), 100, 0);
    damaged.emplace_back("bytes after the end", longer);
    for (const auto& [name, file] : damaged) {
        bank.clips[0].file = file;
        EXPECT_THROW(SoundBank::Read(bank.Write()), FormatError) << name;
    }
}

// The sound library plays Ogg streams of other codecs too, and the packer keeps any Ogg file as it comes.
TEST(SoundBank, AnOpusClipIsMeasuredAsTheSoundLibraryOpensIt) {
    // A folder of its own: another run of the suite may be writing its clip at the same time.
    const TemporaryFolder folder;
    const std::string path = (folder / "tone.opus").string();
    SF_INFO info{.frames = 0, .samplerate = 48'000, .channels = 1, .format = SF_FORMAT_OGG | SF_FORMAT_OPUS};
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(file) << sf_strerror(nullptr);
    const std::vector<int16_t> silence(48'000 * 2);
    sf_write_short(file, silence.data(), std::ssize(silence));
    sf_close(file);

    SoundBank bank;
    Testing::AddTone(bank, "Theme", 400, 1, true);
    const Bytes clip = bank.clips[0].file = File::ReadBytes(path).value();
    EXPECT_DOUBLE_EQ(SoundBank::Read(bank.Write()).clips[0].seconds, SoundDecoder(clip).Seconds());
}

}  // namespace
}  // namespace Engine
