#pragma once

#include <array>
#include <string>

#include "engine/graphics/GpuName.h"

namespace Driver {

/// What the process holds at one moment: memory, the Lua heap, GL objects, threads and open files. Read between rounds
/// of the tour to show that playing on doesn't pile anything up. Main thread only, since it collects Lua's garbage.
struct Footprint {
    long residentKb = 0;
    /// The most that was ever resident.
    long peakKb = 0;
    /// What the C++ heap has handed out and not had back, over all its arenas: unlike residence, untouched by how
    /// freed memory lies. 0 under the address sanitizer, whose allocator doesn't say.
    long heapKb = 0;
    /// The heap's arenas; 0 under the address sanitizer.
    int arenas = 0;
    /// After a full collection; 0 outside the game.
    double luaKb = 0;
    /// By kind, as `Engine::Gpu::Name` counts them, but for the textures that destroyed pictures left for reuse.
    std::array<int, Engine::Gpu::Name::kKinds> gpuObjects{};
    /// Those textures: which they are depends on what had been drawn before its picture went, so on the pace of
    /// loads, as a picture that a faster load hid before its first frame never had one. They are held to a limit.
    int spareTextures = 0;
    long spareTextureKb = 0;
    int threads = 0;
    int files = 0;

    static Footprint Now();
    /// One line, such as "resident 412.0 MB (peak 458.0 MB), heap 120.5 MB in 4 arenas, Lua 3.1 MB, buffers 70, ...,
    /// programs 22, spare textures 2 (3.8 MB), threads 24, files 41".
    std::string Describe() const;
};

/// The most that the whole tour may ever hold at up to 1280x720, drawing in software.
constexpr long kTourPeakLimitKb = 360 * 1024;

/// What grew from one round to a later one beyond what reuse explains, a line each; empty when nothing did. Counts of
/// GL objects, threads and files must not grow at all; memory may, by a little a round. Spare textures don't count.
std::string Growth(const Footprint& earlier, const Footprint& later, int roundsBetween);

/// What a return to the login screen and a login may leave resident beyond what the first return left.
constexpr long kReloginSlackKb = 10 * 1024;

/// What grew from the first return to login to a later one, a line each; empty when nothing did. Counts must not grow
/// at all, and residence by no more than kReloginSlackKb, however many logins lie between.
std::string GrowthSinceLogin(const Footprint& first, const Footprint& later);

/// The closing line of `returns` returns to login of which nothing grew: what the first and the last left resident.
std::string ReloginsPassed(const Footprint& first, const Footprint& last, int returns);

}  // namespace Driver
