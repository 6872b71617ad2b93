#include "engine/graphics/internal/StreamBuffer.h"

#include <algorithm>
#include <bit>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/internal/Gpu.h"

namespace Engine::Gpu {

size_t StreamBuffer::Put(std::span<const std::byte> bytes) {
    const bool isNew = !m_buffer;
    glBindBuffer(m_target, m_buffer.Ensure());
    if (isNew || m_used + bytes.size() > m_capacity) {
        // A new storage, while the draws already sent keep the old one until they are done with it.
        m_capacity = std::max(isNew ? kFirstCapacity : m_capacity, std::bit_ceil(bytes.size()));
        glBufferData(m_target, static_cast<GLsizeiptr>(m_capacity), nullptr, GL_STREAM_DRAW);
        m_used = 0;
        ++Statistics().streamStorages;
    }
    const size_t offset = m_used;
    glBufferSubData(m_target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes.size()), bytes.data());
    m_used += (bytes.size() + kAlignment - 1) / kAlignment * kAlignment;
    return offset;
}

}  // namespace Engine::Gpu
