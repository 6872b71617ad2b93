#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/graphics/Keywords.h"
#include "engine/graphics/ShaderSource.h"

namespace Engine {
class Shader;
}

namespace Engine::Gpu {

class Program;

/// One pass of a shader, with the variants compiled so far. Main thread only.
class ShaderPass {
public:
    ShaderPass(const Shader& shader, ShaderSource::Pass source);
    ~ShaderPass();

    const std::string& Name() const { return m_source.name; }
    const RenderState& State() const { return m_source.state; }
    bool CastsShadow() const { return m_source.castsShadow; }
    /// Whether the code tests any of these keywords.
    bool Tests(const Keywords& keywords) const { return m_tested.Intersects(keywords); }

    /// Compiled on first use; null if that fails. Keywords that the code does not test make no new variant.
    Program* Variant(Keywords keywords);
    /// Compiles the variant now, where it is not yet, for a draw that may ask for it in a later frame, and counts it
    /// as used in this one. One that fails is not kept, so that its fault is logged only when a draw asks for it.
    void Prepare(Keywords keywords);
    /// The variant's vertex stage with a fragment stage that writes, in red, green and blue, the number
    /// u_SeenBase + gl_InstanceID * u_SeenVertices + gl_VertexID of each triangle's last corner. Null if it fails.
    Program* IdVariant(Keywords keywords);
    /// False where the variant may discard fragments, set their depth, or move its corners with the clock.
    bool KeepsShape(Keywords keywords);
    /// Whether either stage of the variant reads the clock, so that what it draws may change from frame to frame.
    bool ReadsClock(Keywords keywords);
    /// True where the variant's vertex stage puts each corner where the object's rows and the camera's view take it,
    /// as the engine's own stages do, and its fragment stage leaves depth as the corners give it: so that where a
    /// corner lands on the screen can be worked out without drawing it.
    bool PlacesCornersPlainly(Keywords keywords);
    /// Every variant of every pass counts as unused until a draw asks for it again; at the next EndFrame, those that
    /// none did are deleted, with the driver's compiled copies (and their id variants).
    static void DropUnusedAfterNextFrame();
    /// The same, but at the next EndFrame those left unused that drew last stay compiled while their programs, id
    /// variants included, come to `spares` at most, for a draw that may ask for them again. A call of
    /// DropUnusedAfterNextFrame before that frame's end has the last word.
    static void SetAsideUnusedAfterNextFrame(size_t spares);
    /// For the renderer, once a frame has been drawn. Gives how many variants went.
    static int EndFrame();

private:
    struct Compiled {
        Keywords keywords;
        std::unique_ptr<Program> program;
        bool isUsed = true;
        uint64_t lastUsed = 0;  ///< The frame that last drew with it.
        /// Made with the first id picture that draws with the variant, and kept with it, as the camera takes that
        /// picture again each time that what it saw has moved and stands still again.
        std::unique_ptr<Program> ids;
        std::optional<bool> keepsShape;
        std::optional<bool> placesPlainly;
        std::optional<bool> readsClock;
    };

    Compiled& At(Keywords keywords);
    static void MarkAllUnused();
    std::unique_ptr<Program> Compile(const Keywords& keywords, std::set<std::string>& toldFaults,
                                     bool drawsIds = false) const;

    const Shader& m_shader;
    ShaderSource::Pass m_source;
    Keywords m_tested;
    std::vector<Compiled> m_variants;
    mutable std::set<std::string> m_toldFaults;
};

}  // namespace Engine::Gpu
