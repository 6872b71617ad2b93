#pragma once

#include <cstddef>
#include <memory_resource>
#include <string_view>
#include <vector>

namespace Engine::Script {

/// Memory for what lives exactly as long as its owner: handed out in order from slabs of the process heap, and given
/// back all at once when the owner goes. A slab stays below the size that the heap would map on its own, so that the
/// pages one owner gave back serve the next. A block too large for a slab is the heap's own, and goes when it is freed.
class SlabMemory final : public std::pmr::memory_resource {
public:
    SlabMemory() = default;
    SlabMemory(const SlabMemory&) = delete;
    SlabMemory& operator=(const SlabMemory&) = delete;
    ~SlabMemory() override;

private:
    static constexpr size_t kSlab = 64 * 1024;
    static constexpr size_t kLargest = kSlab / 8;

    void* do_allocate(size_t size, size_t alignment) override;
    void do_deallocate(void* block, size_t size, size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    std::vector<std::byte*> m_slabs;
    size_t m_used = kSlab;
};

/// A copy of a text that lasts as long as the memory it comes from.
std::string_view Keep(std::pmr::memory_resource& memory, std::string_view text);

}  // namespace Engine::Script
