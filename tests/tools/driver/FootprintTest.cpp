/*
 * Checks how process footprints are taken and compared. The first test holds a real file and
 * thread open between two readings; the others compare made-up footprints, so that the limits and
 * the wording of the reports are fixed exactly. An empty report means that nothing grew too much.
 */
#include <cstdio>
#include <thread>

#include <gtest/gtest.h>

#include "tools/driver/Footprint.h"

namespace Driver {
namespace {

TEST(Footprint, CountsThreadsAndOpenFiles) {
    const Footprint before = Footprint::Now();
    std::FILE* file = std::tmpfile();
    ASSERT_TRUE(file);
    // Has to sleep for longer than the next reading takes, or the thread would be gone before it
    // is counted.
    std::thread waiting([] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
    const Footprint during = Footprint::Now();
    waiting.join();
    std::fclose(file);

    EXPECT_EQ(during.files, before.files + 1);
    EXPECT_EQ(during.threads, before.threads + 1);
    EXPECT_GT(during.residentKb, 0);
    EXPECT_GE(during.peakKb, during.residentKb);
    // The thread and the file are gone by now, and having fewer of them is not growth.
    EXPECT_EQ(Growth(during, Footprint::Now(), 1), "");
}

TEST(Footprint, GrowthNamesWhatPiledUp) {
    const Footprint settled{.residentKb = 400 * 1024,
                            .heapKb = 100 * 1024,
                            .luaKb = 900,
                            .gpuObjects = {70, 21},
                            .threads = 60,
                            .files = 29};
    // Each case changes a fresh copy of `settled`, so the cases don't add up.
    const auto after = [&](auto change) {
        Footprint later = settled;
        change(later);
        return Growth(settled, later, 10);
    };
    EXPECT_EQ(after([](Footprint&) {}), "");
    // Falling counts and memory are not reported.
    EXPECT_EQ(after([](Footprint& f) { f.gpuObjects[1] = 19, f.threads = 58, f.residentKb -= 9000; }), "");
    // Memory may grow a little: 40 MB resident and 100 KB of Lua pass.
    EXPECT_EQ(after([](Footprint& f) { f.residentKb += 40 * 1024, f.luaKb += 100; }), "");
    // Spare textures are not growth by themselves.
    EXPECT_EQ(after([](Footprint& f) { f.spareTextures = 3, f.spareTextureKb = 8 * 1024; }), "");
    EXPECT_EQ(after([](Footprint& f) { f.gpuObjects[0] = 74; }), "buffers: 70 -> 74\n");
    // Counts of threads and files have no such allowance: one more is reported, with a line for
    // each kind.
    EXPECT_EQ(after([](Footprint& f) { f.threads = 61, f.files = 30; }), "threads: 60 -> 61\nopen files: 29 -> 30\n");
    EXPECT_EQ(after([](Footprint& f) { f.residentKb += 200 * 1024; }), "resident memory: 400.0 MB -> 600.0 MB\n");
    // The limit for the heap lies between this case and the next: 20 MB more pass, 30 MB more
    // don't.
    EXPECT_EQ(after([](Footprint& f) { f.heapKb += 20 * 1024; }), "");
    EXPECT_EQ(after([](Footprint& f) { f.heapKb += 30 * 1024; }), "heap: 100.0 MB -> 130.0 MB\n");
    // 900 KB are 0.88 MB and 1924 KB are 1.88 MB, which round to the 0.9 and 1.9 in the text.
    EXPECT_EQ(after([](Footprint& f) { f.luaKb += 1024; }), "Lua heap: 0.9 MB -> 1.9 MB\n");
}

// `GrowthSinceLogin` has limits of its own: exactly 10 MB more resident pass and 12 MB don't,
// though `Growth` above lets 40 MB pass. The heap may grow by 30 MB here, which `Growth` reports.
TEST(Footprint, ALoginMayLeaveTenMegabytesMoreResidentAndNoMoreObjects) {
    const Footprint first{.residentKb = 250 * 1024, .heapKb = 90 * 1024, .gpuObjects = {70, 12}, .threads = 92};
    const auto after = [&](auto change) {
        Footprint later = first;
        change(later);
        return GrowthSinceLogin(first, later);
    };
    EXPECT_EQ(after([](Footprint& f) { f.residentKb += 10 * 1024, f.heapKb += 30 * 1024; }), "");
    EXPECT_EQ(after([](Footprint& f) { f.residentKb -= 40 * 1024, f.threads = 90; }), "");
    EXPECT_EQ(after([](Footprint& f) { f.residentKb += 12 * 1024; }), "resident memory: 250.0 MB -> 262.0 MB\n");
    EXPECT_EQ(after([](Footprint& f) { f.gpuObjects[1] = 13; }), "textures: 12 -> 13\n");
    // Returns to login of which nothing grew end with a verdict, as the tour does.
    Footprint last = first;
    // 250 MB and 7 MB make the 257.0 MB of the verdict, within the 10 MB allowed.
    last.residentKb += 7 * 1024;
    EXPECT_EQ(ReloginsPassed(first, last, 10),
              "The 10 returns to login passed: resident 250.0 MB after the first and 257.0 MB after the last (no more "
              "than 10.0 MB apart), and no count grew.");
}

}  // namespace
}  // namespace Driver
