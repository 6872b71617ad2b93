#pragma once

#include <cstddef>
#include <span>

#include <GLES3/gl3.h>

#include "engine/graphics/GpuName.h"

namespace Engine::Gpu {

/// A buffer for what the draws hand the driver afresh each time (cut index lists, instance values): each fill goes
/// after the last at a new offset, and the storage is replaced only once it is full. A software driver would
/// otherwise make a storage for every fill and free the one before, some 7 µs a fill. No fill overwrites one that a
/// pending draw still reads, so the driver need not wait. Main thread only; one for each binding point, as GL keeps
/// index buffers apart from the others.
class StreamBuffer {
public:
    explicit StreamBuffer(GLenum target) : m_target(target) {}

    /// Binds the buffer to its binding point and copies the bytes in; gives the offset where they lie.
    size_t Put(std::span<const std::byte> bytes);

private:
    static constexpr size_t kFirstCapacity = size_t{1} << 20;
    static constexpr size_t kAlignment = 16;

    GLenum m_target;
    Name m_buffer{Name::Kind::Buffer};
    size_t m_capacity = 0;
    size_t m_used = 0;
};

}  // namespace Engine::Gpu
