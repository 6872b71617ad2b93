/*
 * Makes, copies and stores materials, each a shader with property values, keywords, tags and a
 * queue. MaterialData::Write and Material::Read are two ends of one record, so their fields must
 * keep the same order and types. Shader defaults are copied into the material when it gets a
 * shader or another's properties, while the queue and tags fall back on the shader at each call.
 */
#include "engine/graphics/Material.h"

#include "engine/assets/AssetKind.h"
#include "engine/assets/AssetReader.h"
#include "engine/assets/AssetWriter.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/base/Log.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"

namespace Engine {

namespace {

const AssetKind<Material> kRegistered;

/// What a model without materials of its own is drawn with. They all share it, so that they batch.
const bool kProvided = BuiltInResources::Provide("builtin/lit", [] {
    static std::shared_ptr<Material> material;
    // The static pointer keeps the material alive between requests. A destroyed one has lost its
    // shader and values, so it is replaced.
    if (!material || material->IsDestroyed()) material = Material::Create("Engine/Lit");
    return material;
});

PropertyId ScaleOffsetId(PropertyId texture) {
    return texture.Name() + "_ST";
}

Vector4 ScaleOffsetOf(const Material& material, PropertyId texture) {
    // The vector holds the scale in x and y and the offset in z and w. Without one, the texture is
    // neither scaled nor moved.
    const auto* value = material.Find(ScaleOffsetId(texture));
    return value ? value->vector : Vector4(1, 1, 0, 0);
}

}  // namespace

void MaterialData::Write(AssetWriter& writer) const {
    writer.WriteText(shaderName);
    writer.Reference(shaderReference, Shader::kKind);
    // The type is signed because a negative queue stands for the shader's own: see Queue.
    writer.Write<int32_t>(queue);
    writer.WriteCount(keywords.size());
    for (const std::string& keyword : keywords) writer.WriteText(keyword);
    writer.WriteCount(tags.size());
    for (const auto& [key, value] : tags) {
        writer.WriteText(key);
        writer.WriteText(value);
    }
    writer.WriteCount(values.size());
    for (const auto& [name, value] : values) {
        writer.WriteText(name);
        writer.Write(value);
    }
    writer.WriteCount(textures.size());
    for (const auto& [name, path] : textures) {
        writer.WriteText(name);
        writer.Reference(path, Texture::kKind);
    }
}

std::shared_ptr<Material> Material::Read(AssetReader& reader) {
    const std::string shaderName = reader.ReadText();
    auto shader = reader.Reference<Shader>();
    // A referenced shader goes before the name. If neither is found, the material is still made
    // and filled, so the record is read to its end.
    auto material = Create(shader ? std::move(shader) : Shader::Find(shaderName));
    if (!material->GetShader()) Log::Warning("A material's shader \"{}\" is not loaded", shaderName);

    material->SetQueue(reader.Read<int32_t>());
    for (size_t count = reader.ReadCount(); count > 0; --count) material->EnableKeyword(reader.ReadText());
    for (size_t count = reader.ReadCount(); count > 0; --count) {
        // Read in a statement of its own, because C++ does not fix the order in which arguments
        // are evaluated, and the key comes first in the record.
        const std::string key = reader.ReadText();
        material->SetTag(key, reader.ReadText());
    }
    for (size_t count = reader.ReadCount(); count > 0; --count) {
        const PropertyId id = reader.ReadText();
        material->SetVector(id, reader.Read<Vector4>());
    }
    for (size_t count = reader.ReadCount(); count > 0; --count) {
        const PropertyId id = reader.ReadText();
        material->SetTexture(id, reader.Reference<Texture>());
    }
    return material;
}

std::shared_ptr<Material> Material::Create(std::shared_ptr<Shader> shader) {
    auto material = std::make_shared<Material>();
    if (shader) material->SetName(shader->DeclaredName());
    material->SetShader(std::move(shader));
    return material;
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    auto shader = Shader::Find(shaderName);
    if (!shader) Log::Error("There is no shader \"{}\"", shaderName);
    return Create(std::move(shader));
}

std::shared_ptr<Material> Material::Clone() const {
    auto copy = Create(m_shader);
    // Create has named the copy after the shader, so the name is set again.
    copy->SetName(Name());
    copy->CopyPropertiesFrom(*this);
    // CopyPropertiesFrom leaves out this field and the three below. A new field has to be copied
    // in one of the two places, or clones lose it.
    copy->m_tags = m_tags;
    copy->m_blend = m_blend;
    copy->m_stencil = m_stencil;
    copy->m_instancing = m_instancing;
    return copy;
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    m_shader = std::move(shader);
    AddShaderDefaults();
}

void Material::AddShaderDefaults() {
    if (!m_shader) return;
    for (const Value& value : m_shader->Defaults().Values()) {
        // Values that are already set stay, even those from a former shader; only missing ones are
        // added.
        if (!Has(value.id)) SetVector(value.id, value.vector);
    }
}

bool Material::HasProperty(PropertyId id) const {
    // The shader decides: a value set on the material for a name that its shader neither declares
    // nor reads does not count.
    return m_shader && (m_shader->Defaults().Has(id) || m_shader->Reads(id));
}

void Material::CopyPropertiesFrom(const Material& other) {
    PropertyBlock::operator=(other);
    m_keywords = other.m_keywords;
    m_queue = other.m_queue;
    // The other material may have a different shader, so values that this one's shader declares
    // can be missing after the assignment.
    AddShaderDefaults();
}

Color Material::MainColor() const {
    return GetColor("_Color");
}

void Material::SetMainColor(const Color& color) {
    SetColor("_Color", color);
}

std::shared_ptr<Texture> Material::MainTexture() const {
    return GetTexture("_MainTex");
}

void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
    SetTexture("_MainTex", std::move(texture));
}

Vector2 Material::TextureScale(PropertyId texture) const {
    return Vector2(ScaleOffsetOf(*this, texture));
}

void Material::SetTextureScale(PropertyId texture, const Vector2& scale) {
    // Scale and offset share one vector, so each setter reads the other half and writes it back.
    SetVector(ScaleOffsetId(texture), {scale, TextureOffset(texture)});
}

Vector2 Material::TextureOffset(PropertyId texture) const {
    const Vector4 scaleOffset = ScaleOffsetOf(*this, texture);
    return {scaleOffset.z, scaleOffset.w};
}

void Material::SetTextureOffset(PropertyId texture, const Vector2& offset) {
    SetVector(ScaleOffsetId(texture), {TextureScale(texture), offset});
}

int Material::Queue() const {
    // 0 is a queue of the material's own; only negative values defer to the shader.
    if (m_queue >= 0) return m_queue;
    return m_shader ? m_shader->Queue() : RenderQueue::kOpaque;
}

std::string_view Material::Tag(std::string_view key) const {
    for (const auto& [name, value] : m_tags) {
        if (name == key) return value;
    }
    return m_shader ? m_shader->Tag(key) : std::string_view();
}

void Material::SetTag(std::string_view key, std::string_view value) {
    // The copy comes before the erase, because the arguments may view text inside m_tags, as a
    // result of Tag does. Erasing first could leave them dangling.
    std::pair<std::string, std::string> tag(key, value);
    std::erase_if(m_tags, [&](const auto& other) { return other.first == tag.first; });
    m_tags.push_back(std::move(tag));
}

void Material::OnDestroy() {
    // Others may still hold the material, so it lets go of its shader and values now. Queue and
    // Tag cope with a missing shader.
    m_shader.reset();
    Clear();
}

uint32_t Material::NextSerial() {
    // Atomic, so that threads calling at once get different serials. The first is 1; 0 comes up
    // only when the 32 bits wrap.
    static std::atomic<uint32_t> last = 0;
    return ++last;
}

}  // namespace Engine
