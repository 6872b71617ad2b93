#include <barrier>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/TemporaryFolder.h"
#include "engine/system/MappedFile.h"
#include "engine/system/Memory.h"

namespace Engine {
namespace {

TEST(Memory, FreedPagesGoBackToTheSystem) {
    // Small blocks, which the heap carves out of its own pages rather than mapping each one, and a last one still in
    // use above them, so that the heap cannot simply shrink from its top.
    constexpr size_t kBlock = 16 * 1024;
    constexpr size_t kBlocks = 4096;  // 64 MB
    std::vector<std::unique_ptr<char[]>> blocks;
    for (size_t i = 0; i < kBlocks; ++i) {
        blocks.push_back(std::make_unique<char[]>(kBlock));
        std::memset(blocks.back().get(), 1, kBlock);
    }
    const auto fence = std::make_unique<char[]>(kBlock);
    std::memset(fence.get(), 1, kBlock);
    blocks.clear();
    blocks.shrink_to_fit();

    const long before = Memory::ResidentKilobytes();
    Memory::ReleaseFreed();
    const long after = Memory::ResidentKilobytes();
    ASSERT_GT(before, 0);
    EXPECT_GT(before - after, 32 * 1024) << before << " kB -> " << after << " kB";
}

TEST(Memory, AMappedFilesPagesGoWithTheFreedAndComeBackAsTheyWere) {
    const TemporaryFolder folder;
    EXPECT_FALSE(MappedFile::Open(folder / "missing"));
    std::ofstream(folder / "empty").close();
    EXPECT_FALSE(MappedFile::Open(folder / "empty"));

    constexpr size_t kSize = 32 * 1024 * 1024;
    std::vector<char> bytes(kSize);
    for (size_t i = 0; i < kSize; ++i) bytes[i] = static_cast<char>(i * 7 / 4096);
    std::ofstream(folder / "font", std::ios::binary).write(bytes.data(), kSize);
    const auto file = MappedFile::Open(folder / "font");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->Size(), kSize);
    const long before = Memory::ResidentKilobytes();
    EXPECT_EQ(std::memcmp(file->Data(), bytes.data(), kSize), 0);
    const long read = Memory::ResidentKilobytes();
    Memory::ReleaseFreed();
    const long after = Memory::ResidentKilobytes();
    EXPECT_GT(read - before, 24 * 1024) << "the pages read are resident";
    EXPECT_GT(read - after, 24 * 1024) << before << " kB -> " << read << " kB -> " << after << " kB";
    EXPECT_EQ(std::memcmp(file->Data(), bytes.data(), kSize), 0);
}

TEST(Memory, ThreadsShareAFewHeapArenasAndLargeBlocksGoBackWhenFreed) {
    if (Memory::HeapArenas() == 0) GTEST_SKIP() << "this heap doesn't tell its arenas";
    Memory::SetUpHeap();
    {
        // One large block freed first, which would otherwise teach the heap to keep the next ones among its own; and
        // each of the next kept apart by a smaller one still in use, so that the heap cannot simply shrink.
        std::make_unique<char[]>(4 * 1024 * 1024).reset();
        std::vector<std::unique_ptr<char[]>> large;
        std::vector<std::unique_ptr<char[]>> fences;
        for (int i = 0; i < 64; ++i) {
            for (auto* blocks : {&large, &fences}) {
                const size_t size = blocks == &large ? 1024 * 1024 : 192 * 1024;
                blocks->push_back(std::make_unique<char[]>(size));
                std::memset(blocks->back().get(), 1, size);
            }
        }
        const long before = Memory::ResidentKilobytes();
        large.clear();
        EXPECT_GT(before - Memory::ResidentKilobytes(), 48 * 1024) << "without any ReleaseFreed";
    }

    constexpr int kThreads = 16;
    std::barrier allHold(kThreads + 1);
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&allHold] {
            const auto block = std::make_unique<char[]>(4096);
            std::memset(block.get(), 1, 4096);
            allHold.arrive_and_wait();
            allHold.arrive_and_wait();
        });
    }
    allHold.arrive_and_wait();
    EXPECT_LE(Memory::HeapArenas(), 4);
    allHold.arrive_and_wait();
}

}  // namespace
}  // namespace Engine
