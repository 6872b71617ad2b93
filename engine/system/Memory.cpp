#include "engine/system/Memory.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include <malloc.h>

#include "engine/system/MappedFile.h"

#ifdef __SANITIZE_ADDRESS__
// The sanitizer's own, whose header not every compiler ships.
extern "C" void __sanitizer_purge_allocator();
#endif

namespace Engine::Memory {

namespace {

/// The main thread's arena and three for the rest: the loaders, the mixer, the connection and the driver's threads
/// seldom take a block at the same moment.
constexpr int kArenas = 4;
/// Some hundreds of such blocks over a whole tour of the game, so mapping each costs nothing that shows.
constexpr int kMappedFrom = 256 * 1024;
/// Free space at the heap's top that is kept for the next blocks, so that a frame that takes and frees a large block
/// doesn't move the top each time; ReleaseFreed gives it back at the moments made for that.
constexpr int kKeptAtTop = 16 * 1024 * 1024;

}  // namespace

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    }
    return 0;
}

void ReleaseFreed() {
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer's allocator stands in for the heap's, and keeps freed blocks in quarantine besides.
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
#endif
    MappedFile::LetAllPagesGo();
}

void SetUpHeap() {
#ifndef __SANITIZE_ADDRESS__
    mallopt(M_ARENA_MAX, kArenas);
    mallopt(M_MMAP_THRESHOLD, kMappedFrom);
    mallopt(M_TRIM_THRESHOLD, kKeptAtTop);
#endif
}

int HeapArenas() {
#ifdef __SANITIZE_ADDRESS__
    return 0;
#else
    char* text = nullptr;
    size_t size = 0;
    FILE* report = open_memstream(&text, &size);
    if (!report) return 0;
    malloc_info(0, report);
    std::fclose(report);
    int arenas = 0;
    for (std::string_view rest(text, size); rest.find("<heap nr=") != std::string_view::npos; ++arenas)
        rest.remove_prefix(rest.find("<heap nr=") + 1);
    std::free(text);
    return arenas;
#endif
}

}  // namespace Engine::Memory
