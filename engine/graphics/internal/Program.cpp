/*
 * Builds a GL program from a pass's code and feeds it values at each draw. The constructor wraps
 * the code for both stages, links it and sorts the active uniforms into vectors, arrays and
 * samplers; if a step fails, the fault is logged and the program dropped. At a draw, `Use` looks
 * up each value through `PropertySources`, skips vectors and arrays equal to the last ones sent,
 * and binds textures to the units fixed when the samplers were found. `HashInputs` walks the same
 * lists with the same lookup, so a change to how values are chosen must be made in both.
 */
#include "engine/graphics/internal/Program.h"

#include <algorithm>
#include <sstream>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/base/Log.h"
#include "engine/graphics/CubeTexture.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/internal/FrameUniforms.h"
#include "engine/graphics/internal/WordHash.h"

namespace Engine::Gpu {

namespace {

constexpr const char* kVersion = "#version 300 es\n";
/// What a variant of the in-place keyword needs: extensions are named before anything but the version.
constexpr std::string_view kInPlaceDefinition = "#define IN_PLACE 1\n";
// `require` makes the compile fail on a driver without the extension, where `enable` would only
// warn.
constexpr const char* kFetch = "#extension GL_EXT_shader_framebuffer_fetch : require\n";
/// A pass that reads the pixel where it draws runs inside a main of the engine's, which keeps every channel of what it
/// read in use: the software driver's compiler fails on a target in a window's order of channels (the screen's) when
/// a pass reads only some of them. The target clamps at 0, so the last step changes nothing that is written.
constexpr const char* kFetchMain = "#define main InPlaceMain\n";
// The pass must declare a vec4 `o_Color` as inout, since it holds the target's pixel until the
// pass writes to it. With 0.25 in a channel of that pixel, the floor is -1.25, far below anything
// that survives the clamp at 0.
constexpr const char* kFetchTail = R"(
#undef main
void main()
{
    vec4 drawnOver = o_Color;
    InPlaceMain();
    o_Color = max(o_Color, -1.0 - drawnOver);
}
)";
// GLSL ES gives the fragment stage no default precision for floats, and these two samplers would
// otherwise be lowp.
constexpr const char* kPreamble =
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp samplerCube;\n";
constexpr std::string_view kSizeSuffix = "_Size";
/// Every vertex stage ends by scaling its clip position for the viewport that `GuardViewport` sets.
const std::string kClipScaleOpening = fmt::format("#define main {}\n", kVertexStageMain);
// The text opens with a line break so that `#undef` starts a line even if the pass's code doesn't
// end with one. Only x and y are scaled, so depth and perspective stay as they were: at a scale of
// 0.5, an x/w of 0.8 becomes 0.4, which a viewport twice as wide puts on the same pixel. Doubled
// braces are how fmt writes single ones.
const std::string kClipScaleClosing = fmt::format(R"(
#undef main
uniform float u_ClipScale;
void main() {{
    {}();
    gl_Position.xy *= u_ClipScale;
}}
)",
                                                  kVertexStageMain);

// The prefix decides whether `PropertySources::Find` looks in `EngineValues` too.
bool IsEngineName(std::string_view name) {
    return name.starts_with("u_");
}

// Wider than what `AddUniform` accepts, so that the other kinds are refused with a message instead
// of passing for plain uniforms.
bool IsSampler(GLenum type) {
    constexpr GLenum kSamplers[] = {GL_SAMPLER_2D,
                                    GL_SAMPLER_3D,
                                    GL_SAMPLER_CUBE,
                                    GL_SAMPLER_2D_SHADOW,
                                    GL_SAMPLER_2D_ARRAY,
                                    GL_SAMPLER_2D_ARRAY_SHADOW,
                                    GL_SAMPLER_CUBE_SHADOW,
                                    GL_INT_SAMPLER_2D,
                                    GL_INT_SAMPLER_3D,
                                    GL_INT_SAMPLER_CUBE,
                                    GL_INT_SAMPLER_2D_ARRAY,
                                    GL_UNSIGNED_INT_SAMPLER_2D,
                                    GL_UNSIGNED_INT_SAMPLER_3D,
                                    GL_UNSIGNED_INT_SAMPLER_CUBE,
                                    GL_UNSIGNED_INT_SAMPLER_2D_ARRAY};
    return std::ranges::find(kSamplers, type) != std::end(kSamplers);
}

/// Gives the compiler's complaints, or nothing.
std::string Attach(GLuint program, GLenum stage, const std::string& definitions, const std::string& code) {
    // The whole definition is searched for, line break included, so the variant's definitions must
    // spell it exactly so.
    const bool fetches = stage == GL_FRAGMENT_SHADER && definitions.find(kInPlaceDefinition) != std::string::npos;
    const bool isVertex = stage == GL_VERTEX_SHADER;
    const char* parts[] = {kVersion,
                           fetches ? kFetch : "",
                           kPreamble,
                           isVertex ? "#define VERTEX\n" : "#define FRAGMENT\n",
                           definitions.c_str(),
                           isVertex  ? kClipScaleOpening.c_str()
                           : fetches ? kFetchMain
                                     : "",
                           "#line 1\n",
                           code.c_str(),
                           isVertex  ? kClipScaleClosing.c_str()
                           : fetches ? kFetchTail
                                     : ""};
    const GLuint shader = glCreateShader(stage);
    // With no lengths given, each part is read up to its terminating null, so an unused one can be
    // an empty string.
    glShaderSource(shader, std::size(parts), parts, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    char log[2048] = "";
    if (!compiled) glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glAttachShader(program, shader);
    // A shader that is attached is only marked for deletion here; it goes once no program holds
    // it.
    glDeleteShader(shader);
    return log;
}

/// The driver counts lines in the pass's code with its includes pasted in, so quote the one that it names first.
std::string QuoteFaultyLine(const std::string& log, const std::string& code) {
    int number = 0;
    // Skips to the first colon and reads the number behind it: a log that opens with `0:12(3):
    // error` gives 12, and the loop below stops with the twelfth line in `line`. Nine digits at
    // most keep the number within an int.
    if (std::sscanf(log.c_str(), "%*[^:]:%9d", &number) != 1) return {};
    std::istringstream lines(code);
    std::string line;
    while (number-- > 0 && std::getline(lines, line)) {
    }
    return "in: " + line;
}

/// The names in lines of the form `PER_INSTANCE type name;`.
std::vector<std::string> PerInstanceNames(const std::string& code) {
    std::vector<std::string> names;
    std::istringstream lines(code);
    for (std::string line; std::getline(lines, line);) {
        char name[128];
        // The type must be a single word, as just one is skipped. 127 characters and the
        // terminator fill `name`. A name declared twice, as in two branches of an `#if`, is kept
        // once so that it takes one location.
        if (std::sscanf(line.c_str(), " PER_INSTANCE %*s %127[A-Za-z0-9_]", name) == 1 &&
            std::ranges::find(names, name) == names.end())
            names.emplace_back(name);
    }
    return names;
}

std::shared_ptr<Texture> SolidTexture(GLenum samplerType, const Vector4& color) {
    if (samplerType == GL_SAMPLER_2D_SHADOW) return nullptr;
    const auto flat = ImageTexture::Solid({color.x, color.y, color.z, color.w});
    if (samplerType == GL_SAMPLER_2D) return flat;
    TextureData data;
    data.width = data.height = 1;
    data.cube = true;
    for (int face = 0; face < 6; ++face)
        data.pixels.insert(data.pixels.end(), flat->RawPixels().begin(), flat->RawPixels().end());
    return std::make_shared<CubeTexture>(std::move(data));
}

// Null for a missing value, a value without a texture or a destroyed texture, so callers have one
// case to handle.
Texture* LivingTexture(const PropertyBlock::Value* value) {
    return value && value->texture && !value->texture->IsDestroyed() ? value->texture.get() : nullptr;
}

}  // namespace

PropertyBlock& EngineValues() {
    static PropertyBlock values;
    return values;
}

// The first source that holds the id wins: the draw's block goes before the engine's values, and
// these before the material. Globals come last, so a default hides a global of the same name.
const PropertyBlock::Value* PropertySources::Find(PropertyId id, bool isEngineValue) const {
    const PropertyBlock* engine = isEngineValue ? &EngineValues() : nullptr;
    for (const PropertyBlock* source : {block, engine, material, defaults}) {
        if (const auto* value = source ? source->Find(id) : nullptr) return value;
    }
    return Shader::Globals().Find(id);
}

Program::Program(const std::string& label, const std::string& definitions, const std::string& code,
                 const PropertyBlock& defaults, ToldFaults& told, const std::string& fragmentCode) {
    // Uniforms are looked for only in a program that linked. A fault in either step leaves
    // `m_failed` set and no GL program.
    std::string fault = Link(definitions, code, fragmentCode);
    if (fault.empty()) fault = FindUniforms(defaults);
    m_failed = !fault.empty();
    if (!m_failed) return;
    m_program.Reset();
    // Faults are told apart by their text alone, so variants that fail alike and share `told` log
    // it once.
    if (told.insert(fault).second) Log::Error("Shader {} {}", label, fault);
}

std::string Program::Link(const std::string& definitions, const std::string& code, const std::string& fragmentCode) {
    const GLuint program = m_program.Ensure();
    for (const GLenum stage : {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER}) {
        // A separate fragment text replaces the shared code for that stage only; the vertex stage
        // and the search for per-instance names keep to `code`.
        const std::string& text = stage == GL_FRAGMENT_SHADER && !fragmentCode.empty() ? fragmentCode : code;
        if (const std::string log = Attach(program, stage, definitions, text); !log.empty())
            return fmt::format("does not compile: {}{}", log, QuoteFaultyLine(log, text));
    }

    const std::vector<std::string> perInstance = PerInstanceNames(code);
    // Locations 11 to 15 are free for these, so five names fit. The text is searched without
    // regard to `#if`, so a name in a branch left out still counts.
    if (perInstance.size() > Attribute::kEnd - Attribute::kFirstPerInstance) return "has too many PER_INSTANCE inputs";
    // Bound locations take effect at the next link, so this must come before `glLinkProgram`.
    for (GLuint i = 0; i < perInstance.size(); ++i)
        glBindAttribLocation(program, Attribute::kFirstPerInstance + i, perInstance[i].c_str());

    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[2048] = "";
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        return fmt::format("does not link: {}", static_cast<const char*>(log));
    }
    // An input that the linked program doesn't use has location -1 and is left out.
    for (const std::string& name : perInstance) {
        if (const GLint location = glGetAttribLocation(program, name.c_str()); location >= 0)
            m_instanceInputs.push_back({name, static_cast<GLuint>(location), IsEngineName(name)});
    }
    return {};
}

std::string Program::FindUniforms(const PropertyBlock& defaults) {
    const GLuint program = m_program.Get();
    // `AddUniform` sets sampler units with `glUniform1i`, which writes to the program in use.
    UseProgram(program);
    if (const GLuint block = glGetUniformBlockIndex(program, "Frame"); block != GL_INVALID_INDEX)
        glUniformBlockBinding(program, block, FrameUniforms::kBinding);

    GLint uniforms = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniforms);
    for (GLint i = 0; i < uniforms; ++i) {
        char name[256] = "";
        GLint count = 0;
        GLenum type = 0;
        glGetActiveUniform(program, i, sizeof name, nullptr, &count, &type, name);
        // Left on the first unit, where a driver may refuse every draw for two kinds of sampler on one unit.
        if (const std::string fault = AddUniform(name, type, count, defaults); !fault.empty())
            return "cannot be drawn: " + fault;
    }
    return {};
}

// Files one active uniform under the way it is sent, and gives a fault if no draw could supply it.
std::string Program::AddUniform(std::string name, GLenum type, int count, const PropertyBlock& defaults) {
    const GLint location = glGetUniformLocation(m_program.Get(), name.c_str());
    if (location < 0) return {};  // a member of the frame's block
    if (name == "u_ObjectRows") {
        m_objectRows = location;
        return {};
    }
    if (name == "u_ClipScale") {
        m_clipScale = location;
        return {};
    }
    // GL reports an array by its first element; the suffix is cut so that the id matches the plain
    // property name.
    const bool isArray = name.ends_with("[0]");
    if (isArray) name.resize(name.size() - 3);

    if (IsSampler(type)) {
        if (type != GL_SAMPLER_2D && type != GL_SAMPLER_CUBE && type != GL_SAMPLER_2D_SHADOW)
            return fmt::format("no texture is given to the kind of sampler that {} is", name);
        // Units 0 to 14 are for samplers and 15 is for uploads, so a sixteenth sampler is refused.
        if (isArray || m_samplers.size() >= kUploadUnit)
            return fmt::format("{} is a sampler beyond the {} that a draw gives textures to", name, kUploadUnit);
        // A sampler's unit is its place in `m_samplers`. `Use` counts units in the same order, so
        // the list must not be reordered later.
        glUniform1i(location, static_cast<GLint>(m_samplers.size()));
        m_samplers.push_back({name, type, IsEngineName(name), SolidTexture(type, defaults.GetVector(name))});
        return {};
    }

    // A matrix is filed with the arrays even when it stands alone, as it doesn't fit the one
    // vector that the other list sends.
    Uniform uniform;
    uniform.id = name;
    uniform.location = location;
    uniform.type = type;
    uniform.count = count;
    uniform.isEngineValue = IsEngineName(name);
    // A vec4 called `Map_Size` gets `Map` as its `sizeOf`, and is filled from that texture's size
    // unless a value is set for it directly.
    if (name.ends_with(kSizeSuffix) && name.size() > kSizeSuffix.size() && type == GL_FLOAT_VEC4)
        uniform.sizeOf = name.substr(0, name.size() - kSizeSuffix.size());
    if (name.ends_with("_ST") || name == "u_LightmapScaleOffset") uniform.unset = {1, 1, 0, 0};
    (isArray || type == GL_FLOAT_MAT4 ? m_arrays : m_vectors).push_back(std::move(uniform));
    return {};
}

void Program::Use(const PropertySources& sources, const Matrix4& object) {
    UseProgram(m_program.Get());
    // A GLSL mat3x4 has three columns of four, so each row of the object's matrix fills a column
    // and nothing is transposed.
    if (m_objectRows >= 0) glUniformMatrix3x4fv(m_objectRows, 1, GL_FALSE, glm::value_ptr(ObjectRows(object).rows[0]));
    for (Uniform& uniform : m_vectors) SendVector(uniform, sources);
    for (Uniform& uniform : m_arrays) SendArray(uniform, sources);

    int unit = 0;
    for (const Sampler& sampler : m_samplers) {
        const bool wantsCube = sampler.type == GL_SAMPLER_CUBE;
        Texture* texture = LivingTexture(sources.Find(sampler.id, sampler.isEngineValue));
        // A texture of the wrong shape counts as missing, since a cube can't be bound for a 2D
        // sampler or the reverse.
        if (!texture || texture->IsCube() != wantsCube) texture = sampler.unset.get();
        BindTexture(unit++, wantsCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, texture ? texture->Prepare() : 0);
    }
    // After the textures, whose preparing may bind a target of its own and then this one again.
    const float clipScale = GuardViewport();
    // GL keeps uniforms with their program, so the scale is sent only when it differs from this
    // program's last one.
    if (m_clipScale >= 0 && std::exchange(m_sentClipScale, clipScale) != clipScale) glUniform1f(m_clipScale, clipScale);
}

// A value that is set goes before a texture's size, and that before `unset`.
void Program::SendVector(Uniform& uniform, const PropertySources& sources) {
    Vector4 vector = uniform.unset;
    if (const auto* value = sources.Find(uniform.id, uniform.isEngineValue)) {
        vector = value->vector;
    } else if (uniform.sizeOf.IsValid()) {
        const Texture* texture = LivingTexture(sources.Find(uniform.sizeOf, uniform.isEngineValue));
        const Vector2 size = texture ? Vector2(texture->Width(), texture->Height()) : Vector2(1.0f);
        // A texture of 512 by 256 gives (1/512, 1/256, 512, 256); without a living texture the
        // size counts as 1 by 1, which keeps the division sound.
        vector = {1.0f / size, size};
    }
    if (vector == uniform.sent) return;
    uniform.sent = vector;
    switch (uniform.type) {
        case GL_FLOAT_VEC4:
            glUniform4fv(uniform.location, 1, glm::value_ptr(vector));
            break;
        case GL_FLOAT_VEC3:
            glUniform3fv(uniform.location, 1, glm::value_ptr(vector));
            break;
        case GL_FLOAT_VEC2:
            glUniform2fv(uniform.location, 1, glm::value_ptr(vector));
            break;
        case GL_FLOAT:
        case GL_BOOL:
            glUniform1f(uniform.location, vector.x);
            break;
        case GL_INT:
            // The limits keep the conversion within an int's range, and as fmax passes over a NaN,
            // that becomes -1e9.
            glUniform1i(uniform.location, static_cast<GLint>(std::fmin(std::fmax(vector.x, -1e9f), 1e9f)));
            break;
    }
}

void Program::SendArray(Uniform& uniform, const PropertySources& sources) {
    const size_t stride = uniform.type == GL_FLOAT_MAT4 ? 16 : uniform.type == GL_FLOAT_VEC4 ? 4 : 1;
    // One buffer serves every call to save allocations, so arrays must be sent from one thread at
    // a time.
    static std::vector<float> floats;
    floats.assign(uniform.count * stride, 0.0f);
    const auto* value = sources.Find(uniform.id, uniform.isEngineValue);
    // An array of another stride is ignored. A short one leaves zeros behind it and a long one is
    // cut: for 8 vec4s, 32 floats, a value of 20 floats leaves the last 12 at 0. Without a fitting
    // value, a matrix uniform's first matrix is the identity.
    if (value && value->stride == stride)
        std::copy_n(value->array.begin(), std::min(floats.size(), value->array.size()), floats.begin());
    else if (stride == 16)
        floats[0] = floats[5] = floats[10] = floats[15] = 1;

    if (floats == uniform.sentArray) return;
    uniform.sentArray = floats;
    switch (uniform.type) {
        case GL_FLOAT_MAT4:
            glUniformMatrix4fv(uniform.location, uniform.count, GL_FALSE, floats.data());
            break;
        case GL_FLOAT_VEC4:
            glUniform4fv(uniform.location, uniform.count, floats.data());
            break;
        case GL_FLOAT:
            glUniform1fv(uniform.location, uniform.count, floats.data());
            break;
    }
}

// Adds what the draw would read from the sources to the hash. The object's matrix takes no part,
// so a caller that depends on it must add it. After a return of false the hash is only partly
// filled.
bool Program::HashInputs(const PropertySources& sources, WordHash& hash) const {
    for (const auto* list : {&m_vectors, &m_arrays}) {
        for (const Uniform& uniform : *list) {
            // The id goes in even where no value is found, so that equal values under different
            // ids don't hash alike.
            hash.Add(uniform.id.Value());
            if (const PropertyBlock::Value* value = sources.Find(uniform.id, uniform.isEngineValue)) {
                hash.Add(value->vector);
                hash.Add(value->array.data(), value->array.size() * sizeof(float));
            } else if (uniform.sizeOf.IsValid()) {
                const Texture* texture = LivingTexture(sources.Find(uniform.sizeOf, uniform.isEngineValue));
                hash.Add(texture ? texture->Width() : 1).Add(texture ? texture->Height() : 1);
            }
        }
    }
    for (const Sampler& sampler : m_samplers) {
        const Texture* texture = LivingTexture(sources.Find(sampler.id, sampler.isEngineValue));
        if (!texture) texture = sampler.unset.get();
        // Only these two kinds are covered by address and revision; a living texture of any other
        // kind ends the hashing.
        if (texture && !dynamic_cast<const ImageTexture*>(texture) && !dynamic_cast<const CubeTexture*>(texture))
            return false;
        hash.Add(texture).Add(texture ? texture->Revision() : 0);
    }
    return true;
}

// Appends without clearing `ids` or removing duplicates. Samplers are left out, as are the
// textures that a `_Size` vector is worked out from.
void Program::AddValuesRead(std::vector<PropertyId>& ids) const {
    for (const auto* list : {&m_vectors, &m_arrays})
        for (const Uniform& uniform : *list) ids.push_back(uniform.id);
}

}  // namespace Engine::Gpu
