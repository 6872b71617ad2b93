/*
 * Measures what the process holds and tells whether it has grown. Footprint::Now reads the figures
 * from /proc, the allocator, Lua and the engine's own counters into one plain record. Growth and
 * GrowthSinceLogin compare two such records and return a line of text for a figure that rose too
 * far, so an empty string means that nothing they compare did. Counts may not rise at all, whereas
 * memory has an allowance.
 */
#include "tools/driver/Footprint.h"

#include <filesystem>
#include <fstream>

#include <fmt/format.h>
#include <malloc.h>

#include "client/framework/lua/LuaManager.h"
#include "engine/graphics/Texture.h"
#include "engine/system/Memory.h"

namespace Driver {
namespace {

using Kind = Engine::Gpu::Name::Kind;

// Indexed by the value of Kind, so the order must follow that enumeration. A kind without a name
// here would leave a null pointer at the end.
constexpr std::array<const char*, Engine::Gpu::Name::kKinds> kGpuNames{"buffers",      "textures",      "vertex arrays",
                                                                       "framebuffers", "renderbuffers", "programs"};

/// What the heap hands out may wander by a little as caches fill; a leak of a scene's worth is many megabytes a round.
constexpr long kHeapSlackKb = 16 * 1024;
constexpr long kHeapSlackKbPerRound = 1024;
/// Residence drifts further, as freed memory lies scattered over the arenas of some seventy threads.
constexpr long kResidentSlackKb = 48 * 1024;
constexpr long kResidentSlackKbPerRound = 8 * 1024;
constexpr double kLuaSlackKb = 256;

/// A field of /proc/self/status in kB, or 0.
long StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The colon keeps a field from matching a longer name that starts the same. stol skips the
        // blanks before the number and stops at the unit: "VmRSS:   421888 kB" gives 421888.
        if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
    }
    return 0;
}

int Entries(const std::filesystem::path& folder) {
    std::error_code error;
    int count = 0;
    // The error-code forms report a failure instead of throwing it: a folder that can't be opened
    // counts 0, and a failure on the way ends the count at what was seen.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) ++count;
    return count;
}

double LuaHeapKb() {
    if (!GameFramework::LuaManager::IsRunning()) return 0;
    const auto lua = GameFramework::LuaManager::Instance();
    // Without a full collection the figure would include garbage and depend on when Lua last
    // collected.
    lua->LuaGC();
    const Engine::Script::LuaValues count = lua->DoString("return collectgarbage('count')");
    return count.empty() ? 0 : count.front().ToNumber();
}

std::string Megabytes(double kilobytes) {
    return fmt::format("{:.1f} MB", kilobytes / 1024);
}

/// The counts that grew, a line each: GL objects, threads and open files.
std::string CountsThatGrew(const Footprint& earlier, const Footprint& later) {
    std::string growth;
    const auto count = [&](const char* what, int before, int after) {
        if (after > before) growth += fmt::format("{}: {} -> {}\n", what, before, after);
    };
    for (size_t kind = 0; kind < later.gpuObjects.size(); ++kind) {
        count(kGpuNames[kind], earlier.gpuObjects[kind], later.gpuObjects[kind]);
    }
    count("threads", earlier.threads, later.threads);
    count("open files", earlier.files, later.files);
    return growth;
}

}  // namespace

Footprint Footprint::Now() {
    Footprint now;
    // Comes first, so that what Lua's collection frees is gone before the other figures are read.
    now.luaKb = LuaHeapKb();
    now.residentKb = StatusKb("VmRSS");
    now.peakKb = StatusKb("VmHWM");
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks are mapped outside the arenas, so hblkhd has to be added to uordblks.
    now.heapKb = static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
    now.arenas = Engine::Memory::HeapArenas();
    for (size_t kind = 0; kind < now.gpuObjects.size(); ++kind) {
        now.gpuObjects[kind] = Engine::Gpu::Name::Alive(static_cast<Kind>(kind));
    }
    now.spareTextures = Engine::Texture::SpareStorageCount();
    now.spareTextureKb = static_cast<long>(Engine::Texture::SpareStorageBytes() / 1024);
    // The count of live textures includes the spare ones, which are taken off once the loop has
    // filled it: 30 alive with 2 spare leaves 28.
    now.gpuObjects[static_cast<size_t>(Kind::Texture)] -= now.spareTextures;
    now.threads = Entries("/proc/self/task");
    // Less the one that the listing itself holds open.
    now.files = Entries("/proc/self/fd") - 1;
    return now;
}

std::string Footprint::Describe() const {
    std::string line = fmt::format("resident {} (peak {}), heap {} in {} arenas, Lua {}",
                                   Megabytes(static_cast<double>(residentKb)), Megabytes(static_cast<double>(peakKb)),
                                   Megabytes(static_cast<double>(heapKb)), arenas, Megabytes(luaKb));
    for (size_t kind = 0; kind < gpuObjects.size(); ++kind)
        line += fmt::format(", {} {}", kGpuNames[kind], gpuObjects[kind]);
    line += fmt::format(", spare textures {} ({})", spareTextures, Megabytes(static_cast<double>(spareTextureKb)));
    return line + fmt::format(", threads {}, files {}", threads, files);
}

std::string Growth(const Footprint& earlier, const Footprint& later, int roundsBetween) {
    std::string growth = CountsThatGrew(earlier, later);
    // The allowance grows with the distance: five rounds allow 48 + 5 * 8 = 88 MB of residence and
    // 16 + 5 * 1 = 21 MB of heap. Lua gets a fixed 256 kB, as its garbage is collected before the
    // reading.
    const long residentSlack = kResidentSlackKb + kResidentSlackKbPerRound * roundsBetween;
    if (later.residentKb - earlier.residentKb > residentSlack) {
        growth += fmt::format("resident memory: {} -> {}\n", Megabytes(static_cast<double>(earlier.residentKb)),
                              Megabytes(static_cast<double>(later.residentKb)));
    }
    if (later.heapKb - earlier.heapKb > kHeapSlackKb + kHeapSlackKbPerRound * roundsBetween) {
        growth += fmt::format("heap: {} -> {}\n", Megabytes(static_cast<double>(earlier.heapKb)),
                              Megabytes(static_cast<double>(later.heapKb)));
    }
    if (later.luaKb - earlier.luaKb > kLuaSlackKb) {
        growth += fmt::format("Lua heap: {} -> {}\n", Megabytes(earlier.luaKb), Megabytes(later.luaKb));
    }
    return growth;
}

std::string GrowthSinceLogin(const Footprint& first, const Footprint& later) {
    std::string growth = CountsThatGrew(first, later);
    if (later.residentKb - first.residentKb > kReloginSlackKb) {
        growth += fmt::format("resident memory: {} -> {}\n", Megabytes(static_cast<double>(first.residentKb)),
                              Megabytes(static_cast<double>(later.residentKb)));
    }
    return growth;
}

// Checks nothing itself: the sentence holds if GrowthSinceLogin returned an empty string for the
// returns in question.
std::string ReloginsPassed(const Footprint& first, const Footprint& last, int returns) {
    return fmt::format(
        "The {} returns to login passed: resident {} after the first and {} after the last (no more than {} apart), "
        "and no count grew.",
        returns, Megabytes(static_cast<double>(first.residentKb)), Megabytes(static_cast<double>(last.residentKb)),
        Megabytes(static_cast<double>(kReloginSlackKb)));
}

}  // namespace Driver
