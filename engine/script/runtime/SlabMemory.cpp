/*
 * Cuts small blocks one after another from slabs and frees the slabs together in the destructor.
 * Large or strictly aligned requests go to the ordinary heap instead.
 */
#include "engine/script/runtime/SlabMemory.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace Engine::Script {

SlabMemory::~SlabMemory() {
    for (std::byte* slab : m_slabs) std::free(slab);
}

void* SlabMemory::do_allocate(size_t size, size_t alignment) {
    if (size > kLargest || alignment > alignof(std::max_align_t)) {
        return std::pmr::new_delete_resource()->allocate(size, alignment);
    }
    // Rounds up to the alignment, a power of two: 13 bytes used and an alignment of 8 give (13 +
    // 7) & ~7 = 16.
    size_t start = (m_used + alignment - 1) & ~(alignment - 1);
    if (start + size > kSlab) {
        auto* slab = static_cast<std::byte*>(std::malloc(kSlab));
        if (!slab) throw std::bad_alloc();
        m_slabs.push_back(slab);
        start = 0;
    }
    m_used = start + size;
    return m_slabs.back() + start;
}

void SlabMemory::do_deallocate(void* block, size_t size, size_t alignment) {
    // This must be the same test as in `do_allocate`, since nothing in a block tells where it came
    // from.
    if (size > kLargest || alignment > alignof(std::max_align_t)) {
        std::pmr::new_delete_resource()->deallocate(block, size, alignment);
    }
}

std::string_view Keep(std::pmr::memory_resource& memory, std::string_view text) {
    auto* copy = static_cast<char*>(memory.allocate(text.size(), 1));
    return {static_cast<const char*>(std::memcpy(copy, text.data(), text.size())), text.size()};
}

}  // namespace Engine::Script
