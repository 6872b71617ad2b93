#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/graphics/Keywords.h"
#include "engine/graphics/PropertyBlock.h"
#include "engine/graphics/RenderState.h"

namespace Engine {

class AssetReader;
class AssetWriter;
class Shader;

/// The stored form of a material. References are content paths.
struct MaterialData {
    std::string shaderName;       ///< Looked up with Shader::Find when the reference gives no shader.
    std::string shaderReference;  ///< Empty for the engine's own shaders.
    int queue = -1;               ///< Negative: the shader's.
    std::vector<std::string> keywords;
    std::vector<std::pair<std::string, std::string>> tags;
    /// Vectors and colours; a number is x. A texture's scale and offset is the vector NAME_ST.
    std::vector<std::pair<std::string, Vector4>> values;
    std::vector<std::pair<std::string, std::string>> textures;

    void Write(AssetWriter& writer) const;
};

/// A shader with values for its properties: the setters and getters are those of PropertyBlock.
/// A material starts with its shader's defaults. One without a living shader draws nothing.
class Material : public Asset, public PropertyBlock {
public:
    static constexpr std::string_view kKind = "material";

    static std::shared_ptr<Material> Create(std::shared_ptr<Shader> shader);
    static std::shared_ptr<Material> Create(std::string_view shaderName);
    static std::shared_ptr<Material> Read(AssetReader& reader);
    std::shared_ptr<Material> Clone() const;

    const std::shared_ptr<Shader>& GetShader() const { return m_shader; }
    /// Keeps the values already set.
    void SetShader(std::shared_ptr<Shader> shader);

    /// Takes the other's values, keywords and queue; the shader stays.
    void CopyPropertiesFrom(const Material& other);
    /// Whether its shader declares the property or reads a uniform of that name. A value of the material's own that
    /// the shader never reads, as one kept from another shader, does not count.
    bool HasProperty(PropertyId id) const;

    /// "_Color" and "_MainTex".
    Color MainColor() const;
    void SetMainColor(const Color& color);
    std::shared_ptr<Texture> MainTexture() const;
    void SetMainTexture(std::shared_ptr<Texture> texture);

    /// The two halves of the vector NAME_ST.
    Vector2 TextureScale(PropertyId texture) const;
    void SetTextureScale(PropertyId texture, const Vector2& scale);
    Vector2 TextureOffset(PropertyId texture) const;
    void SetTextureOffset(PropertyId texture, const Vector2& offset);

    void EnableKeyword(std::string_view keyword) { m_keywords.Set(keyword, true); }
    void DisableKeyword(std::string_view keyword) { m_keywords.Set(keyword, false); }
    void SetKeyword(std::string_view keyword, bool on) { m_keywords.Set(keyword, on); }
    bool IsKeywordEnabled(std::string_view keyword) const { return m_keywords.Has(keyword); }
    const Keywords& GetKeywords() const { return m_keywords; }

    int Queue() const;
    /// A negative queue goes back to the shader's.
    void SetQueue(int queue) { m_queue = queue; }

    /// The material's own tag, else its shader's, else empty.
    std::string_view Tag(std::string_view key) const;
    void SetTag(std::string_view key, std::string_view value);

    /// Replace that part of every pass's render state.
    const std::optional<RenderState::Blend>& BlendOverride() const { return m_blend; }
    void SetBlendOverride(std::optional<RenderState::Blend> blend) { m_blend = blend; }
    const std::optional<RenderState::Stencil>& StencilOverride() const { return m_stencil; }
    void SetStencilOverride(std::optional<RenderState::Stencil> stencil) { m_stencil = stencil; }

    /// Whether renderers that share this material and a mesh may be drawn as instances. On by default.
    bool InstancingEnabled() const { return m_instancing; }
    void SetInstancingEnabled(bool enabled) { m_instancing = enabled; }

    /// Rises with every material made: an order for sorting that is the same in every run.
    uint32_t Serial() const { return m_serial; }

protected:
    void OnDestroy() override;

private:
    static uint32_t NextSerial();
    void AddShaderDefaults();

    std::shared_ptr<Shader> m_shader;
    Keywords m_keywords;
    int m_queue = -1;
    std::vector<std::pair<std::string, std::string>> m_tags;
    std::optional<RenderState::Blend> m_blend;
    std::optional<RenderState::Stencil> m_stencil;
    bool m_instancing = true;
    uint32_t m_serial = NextSerial();
};

}  // namespace Engine
