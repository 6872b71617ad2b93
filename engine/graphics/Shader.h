#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/graphics/Keywords.h"
#include "engine/graphics/PropertyBlock.h"
#include "engine/graphics/ShaderSource.h"

namespace Engine {

class AssetReader;
class AssetWriter;

namespace Gpu {
class ShaderPass;
}

/// The stored form of a shader: its text, with the content's own includes pasted in
/// (ShaderSource::ExpandIncludes). ShaderSource::Parse checks it.
struct ShaderData {
    std::string text;

    void Write(AssetWriter& writer) const;
    static ShaderData Read(AssetReader& reader);
};

/// Numbered passes of GLSL with their render state, tags and default property values.
/// The variant for a set of keywords is compiled when it first draws; one that fails is logged once, and the draw takes
/// the variant without the global keywords, or draws nothing.
class Shader : public Asset {
public:
    static constexpr std::string_view kKind = "shader";

    /// Throws ShaderError. The shader can be found by its name for as long as it lives.
    static std::shared_ptr<Shader> Create(std::string_view text);
    static std::shared_ptr<Shader> Read(AssetReader& reader);

    /// The newest living shader that declares this name, else the engine's own, else none.
    static std::shared_ptr<Shader> Find(std::string_view name);
    /// Whether `Find` gives the engine's own shader of this name: no living one declares it.
    static bool IsEngineOwn(std::string_view name);

    /// The values that every draw falls back on.
    static PropertyBlock& Globals();
    static Keywords& GlobalKeywords();
    static void EnableKeyword(std::string_view keyword) { GlobalKeywords().Set(keyword, true); }
    static void DisableKeyword(std::string_view keyword) { GlobalKeywords().Set(keyword, false); }
    static bool IsKeywordEnabled(std::string_view keyword) { return GlobalKeywords().Has(keyword); }

    /// Each shader draws with its first level whose LOD is not above this, or else with its last.
    static int GlobalMaximumLod();
    static void SetGlobalMaximumLod(int lod);

    /// Deletes, once the next frame is drawn, the compiled variants of every shader that it didn't draw with, and the
    /// driver's copies of them: a software driver holds about half a megabyte for each. They compile again when they
    /// next draw. For when a scene has gone.
    static void DropVariantsUnusedByNextFrame();
    /// The same, but keeps compiled those of them that drew last, while they and their pictures' id programs come to
    /// kSparePrograms at most (fewer where several last drew in the same frame): for a quality level or a look that
    /// may come back, and then compiles nothing. A DropVariantsUnusedByNextFrame before the frame's end has the last
    /// word, and the next drop takes what stayed.
    static void SetAsideVariantsUnusedByNextFrame();
    /// Each program holds the driver's copy: about 0.55 MB in software, measured over the tour.
    static constexpr int kSparePrograms = 24;

    explicit Shader(ShaderSource source);
    ~Shader() override;

    /// The name in the text's `#pragma shader`.
    const std::string& DeclaredName() const { return m_declaredName; }
    int Queue() const { return m_queue; }
    /// Empty when the shader has no such tag.
    std::string_view Tag(std::string_view key) const;
    int PassCount() const;
    /// Whether every pass compiles with the global keywords; false without a GL context.
    bool IsSupported() const;

    /// The declared properties with their default values.
    const PropertyBlock& Defaults() const { return m_defaults; }
    /// Whether a pass declares a uniform or sampler of this name, in any variant.
    bool Reads(PropertyId id) const;
    /// False when the tag "Batching" is "Off": the shader needs each object's own origin or vertices.
    bool AllowsMerging() const { return m_allowsMerging; }
    bool SamplesCameraDepth() const { return m_samplesCameraDepth; }
    /// The passes at the current level of detail; none once the shader is destroyed.
    std::span<const std::unique_ptr<Gpu::ShaderPass>> Passes() const;

protected:
    void OnDestroy() override;

private:
    struct Level {
        int lod = 0;
        std::vector<std::unique_ptr<Gpu::ShaderPass>> passes;
    };

    std::string m_declaredName;
    int m_queue;
    std::vector<std::pair<std::string, std::string>> m_tags;
    PropertyBlock m_defaults;
    std::vector<PropertyId> m_uniforms;  ///< Sorted.
    std::vector<Level> m_levels;
    bool m_allowsMerging = true;
    bool m_samplesCameraDepth = false;
};

}  // namespace Engine
