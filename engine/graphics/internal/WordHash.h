#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "engine/graphics/PropertyBlock.h"

namespace Engine::Gpu {

/// A fingerprint of the bytes of what a frame draws, to tell whether it is the same as in an earlier frame. It mixes
/// in eight bytes a step: still items, casters and their instances are hashed every frame, and a byte a step took a
/// fifth of a steady frame of a thousand small draws.
class WordHash {
public:
    WordHash() = default;
    /// Goes on from an earlier value.
    explicit WordHash(uint64_t value) : m_value(value) {}

    WordHash& Add(const void* data, size_t bytes) {
        const auto* byte = static_cast<const unsigned char*>(data);
        for (; bytes >= sizeof(uint64_t); bytes -= sizeof(uint64_t), byte += sizeof(uint64_t)) {
            uint64_t word = 0;
            std::memcpy(&word, byte, sizeof word);
            Mix(word);
        }
        if (bytes == 0) return *this;
        uint64_t tail = 0;
        std::memcpy(&tail, byte, bytes);
        Mix(tail << 8 | bytes);
        return *this;
    }
    template <class T>
    WordHash& Add(const T& value) {
        if constexpr (sizeof value > sizeof(uint64_t)) {
            return Add(&value, sizeof value);
        } else {
            uint64_t word = 0;
            std::memcpy(&word, &value, sizeof value);
            Mix(word);
            return *this;
        }
    }
    WordHash& Add(std::span<const uint32_t> values) {
        Add(values.size());
        return Add(values.data(), values.size_bytes());
    }
    WordHash& Add(const PropertyBlock& block) {
        for (const PropertyBlock::Value& value : block.Values()) {
            Add(uint64_t{static_cast<uint32_t>(value.id.Value())} << 8 | value.stride)
                .Add(value.vector)
                .Add(value.texture.get());
            if (!value.array.empty()) Add(value.array.data(), value.array.size() * sizeof(float));
        }
        return *this;
    }
    uint64_t Value() const { return m_value; }

private:
    void Mix(uint64_t word) {
        m_value = (m_value ^ word) * 0x9e3779b97f4a7c15ull;
        m_value ^= m_value >> 29;
    }

    uint64_t m_value = 1469598103934665603ull;
};

}  // namespace Engine::Gpu
