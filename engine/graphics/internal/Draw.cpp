#include "engine/graphics/internal/Draw.h"

#include <algorithm>
#include <span>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/internal/SampleResolve.h"
#include "engine/graphics/internal/SeenTriangles.h"
#include "engine/graphics/internal/ShaderPass.h"
#include "engine/graphics/internal/StreamBuffer.h"
#include "engine/graphics/internal/WordHash.h"

namespace Engine::Gpu {

namespace {

const PropertyId kMainTexture = "_MainTex";

const void* ByteOffset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

/// How many instances a call draws: none for copies of the mesh, which are drawn as one.
size_t DrawnInstances(const DrawCall& call) {
    if (!call.instanceOfCorner.empty()) return 0;
    return call.shownInstances.empty() ? call.instances.size() : call.shownInstances.size();
}

/// Hangs the per-instance attributes on the bound vertex array for as long as it lives: by instance, or by corner
/// for copies of the mesh. All of a draw's values go into the stream buffer in one fill: a fill that found the
/// storage full would replace it under the attributes hung before it, which would then read whatever the new storage
/// holds.
class InstanceAttributes {
public:
    InstanceAttributes(const DrawCall& call, const Program& program, const PropertySources& sources)
        : m_shown(call.instanceOfCorner.empty() ? call.shownInstances : call.instanceOfCorner),
          m_count(call.instanceOfCorner.empty() ? DrawnInstances(call) : call.instanceOfCorner.size()),
          m_divisor(call.instanceOfCorner.empty() ? 1 : 0) {
        if (call.instances.empty()) return;
        static std::vector<std::byte> staged;
        static std::vector<Staged> inputs;
        staged.clear();
        inputs.clear();
        const size_t rows = StageRows(call.instances, staged);
        for (const Program::InstanceInput& input : program.InstanceInputs())
            StageInput(input.location, sources.Find(input.id, input.isEngineValue), staged, inputs);

        const size_t offset = Fill(staged);
        for (GLuint row = 0; row < 3; ++row)
            Enable(Attribute::kObjectRows + row, 4, sizeof(ObjectRows), offset + rows + row * sizeof(Vector4));
        for (const Staged& input : inputs) Enable(input.location, input.components, 0, offset + input.at);
    }

    ~InstanceAttributes() {
        for (GLuint location = Attribute::kObjectRows; m_enabled >> location; ++location) {
            if (m_enabled >> location & 1) glDisableVertexAttribArray(location);
        }
    }

private:
    /// An array of values staged for an attribute, at its offset among the draw's.
    struct Staged {
        GLuint location;
        GLint components;
        size_t at;
    };

    /// Leaves the values' buffer bound, and gives their offset in it.
    static size_t Fill(std::span<const std::byte> bytes) {
        static StreamBuffer buffer(GL_ARRAY_BUFFER);
        return buffer.Put(bytes);
    }

    /// Room for `bytes` more at the end of the staged values, on a boundary of four floats; gives where it starts.
    static std::byte* Grow(std::vector<std::byte>& staged, size_t bytes, size_t& at) {
        at = (staged.size() + sizeof(Vector4) - 1) / sizeof(Vector4) * sizeof(Vector4);
        staged.resize(at + bytes);
        return staged.data() + at;
    }

    /// Stages the rows of the instances drawn, one after another; gives their offset among the staged values.
    size_t StageRows(std::span<const ObjectRows> rows, std::vector<std::byte>& staged) const {
        size_t at = 0;
        if (m_shown.empty()) {
            const std::span<const std::byte> bytes = std::as_bytes(rows);
            std::ranges::copy(bytes, Grow(staged, bytes.size(), at));
            return at;
        }
        auto* into = reinterpret_cast<ObjectRows*>(Grow(staged, m_shown.size() * sizeof(ObjectRows), at));
        for (const uint32_t instance : m_shown) *into++ = rows[instance];
        return at;
    }

    /// A single value serves every instance at once; an array that is too short is padded with zeros.
    void StageInput(GLuint location, const PropertyBlock::Value* value, std::vector<std::byte>& staged,
                    std::vector<Staged>& inputs) const {
        if (!value || (value->stride != 1 && value->stride != 4)) {
            const Vector4 constant = value ? value->vector : Vector4(0.0f);
            glVertexAttrib4fv(location, glm::value_ptr(constant));
            return;
        }
        const size_t stride = value->stride;
        const std::span<const float> values = value->array;
        Staged& input = inputs.emplace_back(Staged{.location = location, .components = static_cast<GLint>(stride)});
        auto* into = reinterpret_cast<float*>(Grow(staged, m_count * stride * sizeof(float), input.at));
        if (m_shown.empty() && values.size() >= m_count * stride) {
            std::copy_n(values.begin(), m_count * stride, into);
            return;
        }
        for (size_t k = 0; k < m_count; ++k, into += stride) {
            const size_t instance = m_shown.empty() ? k : m_shown[k];
            if ((instance + 1) * stride <= values.size())
                std::copy_n(values.begin() + static_cast<ptrdiff_t>(instance * stride), stride, into);
            else
                std::fill_n(into, stride, 0.0f);
        }
    }

    void Enable(GLuint location, GLint components, GLsizei stride, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, ByteOffset(offset));
        glVertexAttribDivisor(location, m_divisor);
        m_enabled |= 1u << location;
    }

    std::span<const uint32_t> m_shown;  ///< The instance of each one drawn, or of each corner; empty: all, in order.
    size_t m_count;
    GLuint m_divisor;
    uint32_t m_enabled = 0;
};

RenderState StateFor(const DrawCall& call, const ShaderPass& pass) {
    RenderState state = pass.State();
    if (pass.CastsShadow()) return state;
    state.blend = call.material->BlendOverride().value_or(state.blend);
    state.stencil = call.material->StencilOverride().value_or(state.stencil);
    if (call.isBlit) {
        state.cull = CullMode::Off;
        state.depthTest = Comparison::Always;
        state.depthWrite = false;
    }
    return state;
}

Keywords KeywordsFor(const DrawCall& call, const PropertySources& sources) {
    const EngineKeywords& engine = EngineKeywords::Get();
    Keywords keywords = call.keywords;
    keywords |= Shader::GlobalKeywords();
    keywords |= call.material->GetKeywords();
    if (!call.instances.empty()) keywords |= engine.instancing;
    if (call.instances.empty() && call.matrix == Matrix4(1.0f)) keywords |= engine.worldSpace;
    if (const auto* main = sources.Find(kMainTexture); main && main->texture) keywords |= engine.hasMainTexture;
    return keywords;
}

/// The values a draw's passes read: its own, its material's, and the defaults of a shader put in the material's place.
PropertySources SourcesOf(const DrawCall& call) {
    const bool isReplaced = call.shader != call.material->GetShader().get();
    return {call.properties, call.material, isReplaced ? &call.shader->Defaults() : nullptr};
}

void Submit(const DrawCall& call) {
    SubMesh part = call.part;
    if (!call.indices.empty()) {
        // Bound in the mesh's vertex array until the draw is made.
        static StreamBuffer buffer(GL_ELEMENT_ARRAY_BUFFER);
        const size_t offset = buffer.Put(std::as_bytes(call.indices));
        part = {static_cast<uint32_t>(offset / sizeof(uint32_t)), static_cast<uint32_t>(call.indices.size())};
    }

    const bool lines = call.mesh->Data().topology == Topology::Lines;
    const GLenum mode = lines ? GL_LINES : GL_TRIANGLES;
    const auto count = static_cast<GLsizei>(part.indexCount);
    const auto instances = static_cast<GLsizei>(DrawnInstances(call));
    const void* first = ByteOffset(part.firstIndex * sizeof(uint32_t));
    if (instances > 0)
        glDrawElementsInstanced(mode, count, GL_UNSIGNED_INT, first, instances);
    else
        glDrawElements(mode, count, GL_UNSIGNED_INT, first);

    if (!call.indices.empty()) call.mesh->RestoreIndices();
    HandOverAfter(static_cast<long>(count) * std::max(instances, 1));
    ++Statistics().draws;
    Statistics().triangles += lines ? 0 : static_cast<long>(count / 3) * std::max(instances, 1);
    Statistics().instances += instances;
}

bool Selects(int wanted, int number, const ShaderPass& pass) {
    return wanted >= 0 ? wanted == number : pass.CastsShadow() == (wanted == kShadowPasses);
}

/// Whether the draw's chosen passes all pass `test` (called with each pass, the values and the keywords), and there
/// is at least one.
template <class Test>
bool EveryChosenPass(const DrawCall& call, Test&& test) {
    const PropertySources sources = SourcesOf(call);
    const Keywords keywords = KeywordsFor(call, sources);
    int number = 0;
    bool any = false;
    for (const auto& pass : call.shader->Passes()) {
        if (!Selects(call.pass, number++, *pass)) continue;
        if (!test(*pass, sources, keywords)) return false;
        any = true;
    }
    return any;
}

/// What the renderer switches on for the scene's fog, shadows, lights and lightmaps.
const Keywords& SceneKeywords() {
    static const Keywords keywords = [] {
        const EngineKeywords& engine = EngineKeywords::Get();
        Keywords all = engine.LocalLights(1);
        for (const size_t count : {2, 3}) all |= engine.LocalLights(count);
        for (const Keywords* scene :
             {&engine.fog, &engine.fogLinear, &engine.shadows, &engine.softShadows, &engine.lightmap})
            all |= *scene;
        return all;
    }();
    return keywords;
}

/// The pass's program for these keywords. Where the driver refused that variant (it logged why, once), the variant
/// without the keywords that the scene's effects switch on for everything, and then also without the scene's own fog,
/// shadows, lights and lightmaps: the object still draws, without them. Its material's keywords, and those that make
/// the draw what it is, stay.
Program* ProgramOf(ShaderPass& pass, const Keywords& keywords, bool drawsIds) {
    const auto variant = [&pass, drawsIds](const Keywords& wanted) {
        return drawsIds ? pass.IdVariant(wanted) : pass.Variant(wanted);
    };
    Program* program = variant(keywords);
    if (program) return program;
    Keywords fewer = keywords;
    const Keywords* const effects[] = {&Shader::GlobalKeywords(), &SceneKeywords()};
    for (const Keywords* effect : effects) {
        if (!pass.Tests(*effect) || !fewer.Intersects(*effect)) continue;
        fewer -= *effect;
        if ((program = variant(fewer))) return program;
    }
    return nullptr;
}

/// Makes ready the pass's variants for the other draws of the same item, which differ from this one's only in the
/// engine's keywords for how the item is placed.
void PrepareOtherForms(ShaderPass& pass, Keywords keywords, uint8_t forms) {
    const EngineKeywords& engine = EngineKeywords::Get();
    keywords -= engine.worldSpace;
    keywords -= engine.instancing;
    if (forms & DrawForm::kPlaced) pass.Prepare(keywords);
    if (forms & DrawForm::kWorldSpace) pass.Prepare(keywords |= engine.worldSpace);
}

/// Covers the viewport with no seam down the middle.
const Mesh& ScreenTriangle() {
    static const auto mesh = [] {
        MeshData data;
        data.positions = {{-1, -1, 0}, {-1, 3, 0}, {3, -1, 0}};
        data.uvs[0] = {{0, 0, 0, 0}, {0, 2, 0, 0}, {2, 0, 0, 0}};
        data.indices = {0, 1, 2};
        return Mesh::Create(std::move(data));
    }();
    return *mesh;
}

/// A draw of a material over the whole viewport, neither culled nor tested against depth.
DrawCall ScreenCall(const Material& material, const PropertyBlock& properties) {
    DrawCall call;
    call.mesh = &ScreenTriangle();
    call.part = {0, 3};
    call.material = &material;
    call.shader = LivingShader(call.material);
    call.properties = &properties;
    call.isBlit = true;
    return call;
}

/// The driver's own copy is much faster than drawing, where it does the same.
bool TryDirectCopy(Texture* source, const Target& destination) {
    auto* from = dynamic_cast<RenderTexture*>(source);
    const PixelBox& box = destination.viewport;
    if (!from || from->IsDestroyed() || from->Width() != box.width || from->Height() != box.height) return false;
    const GLuint to = destination.DrawFramebuffer();
    const RenderFormat format = destination.texture ? destination.texture->Description().format : RenderFormat::Rgba8;
    if (format != from->Description().format || (destination.texture && destination.texture->IsMultisampled()))
        return false;
    CopyFramebuffer(from->ReadFramebuffer(), {0, 0, box.width, box.height}, to, box, GL_COLOR_BUFFER_BIT);
    ++Statistics().draws;
    return true;
}

/// Puts a picture of the destination's size into a multisampled texture by a draw or a copy, resolving the source on
/// the way where it is multisampled itself: drawn into the samples, it would cost a draw and a resolve of the whole
/// texture more. Leaves the destination's resolved colour bound.
bool TryCopyIntoColor(Texture* source, const Target& destination) {
    auto* from = dynamic_cast<RenderTexture*>(source);
    RenderTexture* to = destination.texture.get();
    const PixelBox& box = destination.viewport;
    if (!from || !to || from == to || from->IsDestroyed() || to->Description().samples <= 1) return false;
    if (from->Width() != box.width || from->Height() != box.height) return false;
    // A resolve takes one format on both sides, and decodes none.
    const RenderTextureDescription& in = from->Description();
    const RenderTextureDescription& out = to->Description();
    if (in.format != out.format || in.srgb || out.srgb) return false;
    const GLuint color = to->ColorFramebuffer();
    const bool isWhole = box == Target::Whole(destination.texture).viewport;
    // Averaged by a draw, which the driver queues as any other, the samples reach any place in one pass; a copy waits
    // for all that was sent before it.
    const GLuint samples = from->SampledColorTexture();
    BindFramebuffer(color, box, isWhole);
    if (samples && ResolveByDraw(samples, from->Samples(), box)) {
        ++Statistics().draws;
        return true;
    }
    // A resolve by a copy keeps its place: a picture bound elsewhere is resolved in its own texture first.
    const GLuint read = box.x == 0 && box.y == 0 ? from->PictureFramebuffer() : from->ReadFramebuffer();
    BindFramebuffer(color, box, isWhole);
    CopyFramebuffer(read, {0, 0, box.width, box.height}, color, box, GL_COLOR_BUFFER_BIT);
    ++Statistics().draws;
    return true;
}

/// Whether a pass writes depth and colour without blending where it is nearer, and sets no stencil.
bool IsSolid(const RenderState& state) {
    const bool testsDepth = state.depthTest == Comparison::Less || state.depthTest == Comparison::LessEqual;
    return state.blend == RenderState::Blend{} && state.stencil == RenderState::Stencil{} && state.depthWrite &&
           testsDepth && (state.colorMask & 0x7) == 0x7;
}

}  // namespace

const EngineKeywords& EngineKeywords::Get() {
    static const EngineKeywords keywords;
    return keywords;
}

Keywords EngineKeywords::LocalLights(size_t count) const {
    Keywords keywords = localLights;
    if (count >= 1 && count <= m_localLightCounts.size()) keywords |= m_localLightCounts[count - 1];
    return keywords;
}

const Shader* LivingShader(const Material* material) {
    if (!material || material->IsDestroyed()) return nullptr;
    const Shader* shader = material->GetShader().get();
    return shader && !shader->IsDestroyed() ? shader : nullptr;
}

bool Mirrors(const Matrix4& matrix) {
    return glm::determinant(glm::mat3(matrix)) < 0;
}

void Draw(const DrawCall& call) {
    DrawPasses(call);
}

bool DrawPasses(const DrawCall& call) {
    bool drew = false;
    const PropertySources sources = SourcesOf(call);
    const Keywords keywords = KeywordsFor(call, sources);
    int number = 0;
    const bool drawsIds = SeenTriangles::IsTakingPicture();
    for (const auto& pass : call.shader->Passes()) {
        Program* program = nullptr;
        if (Selects(call.pass, number++, *pass)) program = ProgramOf(*pass, keywords, drawsIds);
        if (!program) continue;
        if (drawsIds) SeenTriangles::NoteValuesRead(*program);
        // Preparing a texture may resolve it, which disturbs the scissor: so the program comes first.
        program->Use(sources, call.matrix);
        RenderState state = StateFor(call, *pass);
        // The slope that a pass is pulled by is per pixel, and the id picture's pixels may be finer.
        if (drawsIds) state.offsetFactor *= static_cast<float>(SeenTriangles::PixelsPerPixel());
        SetRenderState(state, call.flipFaces != Graphics::InvertCulling());
        SetScissor(call.scissor);
        call.mesh->Bind();
        const InstanceAttributes attributes(call, *program, sources);
        Submit(call);
        if (call.otherForms && !drawsIds) PrepareOtherForms(*pass, keywords, call.otherForms);
        drew = true;
    }
    return drew;
}

/// Whether the draw's passes keep their own blend and stencil: a blit's and an overriding material's do not.
bool KeepsOwnState(const DrawCall& call) {
    return !call.isBlit && !call.material->BlendOverride() && !call.material->StencilOverride();
}

bool DrawsSolid(const DrawCall& call) {
    return KeepsOwnState(call) &&
           EveryChosenPass(call, [](ShaderPass& pass, const PropertySources&, const Keywords& keywords) {
               return IsSolid(pass.State()) && pass.KeepsShape(keywords) && pass.Variant(keywords) &&
                      pass.IdVariant(keywords);
           });
}

bool DrawsAsBefore(const DrawCall& call, WordHash& inputs) {
    // Drawn over the others, rather than among them, it must cover all of what it shows, alpha too. An offset counts
    // in steps of the depth's format, which a picture kept apart may not share.
    const auto isPlain = [](const RenderState& state) {
        return IsSolid(state) && state.colorMask == 0xF && state.offsetFactor == 0 && state.offsetUnits == 0;
    };
    return KeepsOwnState(call) &&
           EveryChosenPass(call, [&](ShaderPass& pass, const PropertySources& sources, const Keywords& keywords) {
               const Program* program = pass.Variant(keywords);
               if (!program || !isPlain(pass.State()) || pass.ReadsClock(keywords) ||
                   !program->HashInputs(sources, inputs))
                   return false;
               inputs.Add(program);
               return true;
           });
}

bool HidesBehindDepth(const DrawCall& call) {
    if (call.isBlit || call.material->StencilOverride() || !call.instances.empty() || !call.instanceOfCorner.empty() ||
        call.mesh->Data().topology != Topology::Triangles)
        return false;
    return EveryChosenPass(call, [](ShaderPass& pass, const PropertySources&, const Keywords& keywords) {
        const RenderState& state = pass.State();
        const bool testsDepth = state.depthTest == Comparison::Less || state.depthTest == Comparison::LessEqual;
        // A pass pulled forward by its offset passes the test where its corners lie behind.
        const bool pullsForward = state.offsetFactor < 0 || state.offsetUnits < 0;
        return testsDepth && !pullsForward && state.stencil == RenderState::Stencil{} &&
               pass.PlacesCornersPlainly(keywords);
    });
}

bool MayPushDepthBack(const DrawCall& call) {
    if (call.isBlit) return false;
    int number = 0;
    for (const auto& pass : call.shader->Passes()) {
        if (!Selects(call.pass, number++, *pass)) continue;
        const RenderState& state = pass->State();
        const bool nearerOnly = state.depthTest == Comparison::Less || state.depthTest == Comparison::LessEqual ||
                                state.depthTest == Comparison::Equal || state.depthTest == Comparison::Never;
        if (state.depthWrite && !nearerOnly) return true;
    }
    return false;
}

bool Blit(const std::shared_ptr<Texture>& source, const Target& destination, const Material* material, int pass) {
    if (destination.viewport.IsEmpty() || (destination.texture && destination.texture->IsDestroyed())) return false;
    if (source && source == destination.texture) {
        // A texture cannot be sampled while it is drawn into.
        const auto copy = RenderTexture::GetTemporary(
            {source->Width(), source->Height(), 0, destination.texture->Description().format});
        Blit(source, Target::Whole(copy), nullptr, kCameraPasses);
        const bool drew = Blit(copy, destination, material, pass);
        RenderTexture::ReleaseTemporary(copy);
        return drew;
    }

    if (!material && TryCopyIntoColor(source.get(), destination)) return false;
    BindTarget(destination);
    if (!material && TryDirectCopy(source.get(), destination)) return false;
    static const auto plainCopy = Material::Create("Engine/Copy");
    PropertyBlock properties;
    if (source) properties.SetTexture(kMainTexture, source);

    DrawCall call = ScreenCall(material ? *material : *plainCopy, properties);
    call.pass = material ? std::max(pass, kCameraPasses) : kCameraPasses;
    if (call.shader && DrawPasses(call)) return material != nullptr;
    if (!material || !source) return false;
    // A material that cannot draw here, its shader gone or this variant of it refused by the driver, hands the source
    // on unchanged: else the destination would show whatever it last held, a pooled texture's or the last frame's.
    call = ScreenCall(*plainCopy, properties);
    if (call.shader) Draw(call);
    return false;
}

bool CanDrawInPlace(const Material& material) {
    if (!ReadsPixelsWhereDrawn()) return false;
    const PropertyBlock properties;
    DrawCall call = ScreenCall(material, properties);
    call.keywords = EngineKeywords::Get().inPlace;
    if (!call.shader) return false;
    const PropertySources sources{call.properties, call.material, nullptr};
    const Keywords keywords = KeywordsFor(call, sources);
    int number = 0;
    int passes = 0;
    for (const auto& pass : call.shader->Passes()) {
        if (!Selects(call.pass, number++, *pass)) continue;
        if (++passes > 1 || StateFor(call, *pass).blend != RenderState::Blend{} || !pass->Variant(keywords))
            return false;
    }
    return passes == 1;
}

void DrawInPlace(const Target& target, const Material& material) {
    const PropertyBlock properties;
    DrawCall call = ScreenCall(material, properties);
    call.keywords = EngineKeywords::Get().inPlace;
    if (!call.shader || target.viewport.IsEmpty()) return;
    BindTarget(target);
    Draw(call);
}

}  // namespace Engine::Gpu
