#include "engine/system/Memory.h"

#include <fstream>
#include <string>

#include <malloc.h>

#ifdef __SANITIZE_ADDRESS__
// The sanitizer's own, whose header not every compiler ships.
extern "C" void __sanitizer_purge_allocator();
#endif

namespace Engine::Memory {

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
}

}  // namespace Engine::Memory
