#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Engine::Gpu {

/// Owns one GL object. The name reads as 0 once the context that made it has closed, so whatever is uploaded on
/// first use is simply uploaded again in the next context.
class Name {
public:
    enum class Kind : uint8_t { Buffer, Texture, VertexArray, Framebuffer, Renderbuffer, Program };
    static constexpr size_t kKinds = 6;

    explicit Name(Kind kind) : m_kind(kind) {}
    Name(const Name&) = delete;
    Name& operator=(const Name&) = delete;
    ~Name() { Reset(); }

    unsigned Get() const { return m_context == s_context ? m_name : 0; }
    explicit operator bool() const { return Get() != 0; }

    /// Makes the object if there is none. Needs a GL context.
    unsigned Ensure();
    void Reset();
    /// Takes over the other's object, of the same kind, letting its own go first; the other is left empty.
    void TakeFrom(Name& other);

    /// Called when the context closes.
    static void ForgetAll() {
        ++s_context;
        s_alive = {};
    }

    /// How many objects of a kind the present context holds through names; for finding leaks. Main thread only.
    static int Alive(Kind kind) { return s_alive[static_cast<size_t>(kind)]; }

private:
    static inline uint32_t s_context = 1;
    static inline std::array<int, kKinds> s_alive{};

    unsigned m_name = 0;
    uint32_t m_context = 0;
    Kind m_kind;
};

}  // namespace Engine::Gpu
