#include "engine/graphics/internal/SampleResolve.h"

#include <array>
#include <string>

#include <GLES3/gl31.h>
#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/graphics/GpuName.h"
#include "engine/graphics/internal/Gpu.h"

namespace Engine::Gpu {

namespace {

constexpr int kMostSamples = 16;

/// A GLES 3.1 entry point, looked up, as a context of 3.0 lacks it.
using StoreSamples = PFNGLTEXSTORAGE2DMULTISAMPLEPROC;

StoreSamples SampleStorage() {
    static const StoreSamples store = [] {
        GLint major = 0, minor = 0;
        glGetIntegerv(GL_MAJOR_VERSION, &major);
        glGetIntegerv(GL_MINOR_VERSION, &minor);
        if (major < 3 || (major == 3 && minor < 1)) return StoreSamples{};
        return reinterpret_cast<StoreSamples>(SDL_GL_GetProcAddress("glTexStorage2DMultisample"));
    }();
    return store;
}

// One triangle over the viewport, after a version line.
constexpr const char* kVertex = R"(
void main() {
    vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// The samples are summed in their order and scaled once, as the driver's resolve does: the average to the last bit.
constexpr const char* kFragment = R"(
precision highp float;
precision highp int;
uniform highp sampler2DMS u_Samples;
uniform ivec2 u_Corner;
out vec4 o_Color;
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy) - u_Corner;
    vec4 sum = texelFetch(u_Samples, at, 0);
    for (int i = 1; i < SAMPLES; ++i) sum += texelFetch(u_Samples, at, i);
    o_Color = sum * (1.0 / float(SAMPLES));
}
)";

bool Compile(GLuint program, GLenum stage, const std::string& code) {
    const GLuint shader = glCreateShader(stage);
    const char* text = code.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        std::array<char, 1024> log{};
        glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
        Log::Warning("a copy by a draw does not compile here: {}", log.data());
    }
    glAttachShader(program, shader);
    glDeleteShader(shader);
    return compiled != 0;
}

struct ResolveProgram {
    Name program{Name::Kind::Program};
    GLint corner = -1;
    bool isTried = false;
    bool isLinked = false;
};

/// The program for so many samples, made at its first use; none where it does not build.
ResolveProgram* ProgramFor(int count) {
    static std::array<ResolveProgram, kMostSamples + 1> programs;
    if (count < 2 || count > kMostSamples) return nullptr;
    ResolveProgram& entry = programs[count];
    if (!entry.program && entry.isTried) entry.isTried = false;  // a new context
    if (!std::exchange(entry.isTried, true)) {
        const GLuint program = entry.program.Ensure();
        const std::string fragment = "#version 310 es\n#define SAMPLES " + std::to_string(count) + "\n" + kFragment;
        GLint linked = 0;
        if (Compile(program, GL_VERTEX_SHADER, std::string("#version 310 es\n") + kVertex) &&
            Compile(program, GL_FRAGMENT_SHADER, fragment)) {
            glLinkProgram(program);
            glGetProgramiv(program, GL_LINK_STATUS, &linked);
        }
        entry.isLinked = linked != 0;
        if (entry.isLinked) {
            UseProgram(program);
            glUniform1i(glGetUniformLocation(program, "u_Samples"), 0);
            entry.corner = glGetUniformLocation(program, "u_Corner");
        }
    }
    return entry.isLinked ? &entry : nullptr;
}

// Each texel's depth as it is stored: a 16-bit depth read as a float and written back rounds to the same value.
constexpr const char* kDepthFragment = R"(#version 300 es
precision highp float;
uniform highp sampler2D u_Depth;
void main() {
    gl_FragDepth = texelFetch(u_Depth, ivec2(gl_FragCoord.xy), 0).r;
}
)";

/// The program of the depth copy, made at its first use; 0 where it does not build.
GLuint DepthCopyProgram() {
    static Name program{Name::Kind::Program};
    static bool isTried = false, isLinked = false;
    if (!program && isTried) isTried = false;  // a new context
    if (!std::exchange(isTried, true)) {
        GLint linked = 0;
        if (Compile(program.Ensure(), GL_VERTEX_SHADER, std::string("#version 300 es\n") + kVertex) &&
            Compile(program.Get(), GL_FRAGMENT_SHADER, kDepthFragment)) {
            glLinkProgram(program.Get());
            glGetProgramiv(program.Get(), GL_LINK_STATUS, &linked);
        }
        isLinked = linked != 0;
        if (isLinked) {
            UseProgram(program.Get());
            glUniform1i(glGetUniformLocation(program.Get(), "u_Depth"), 0);
        }
    }
    return isLinked ? program.Get() : 0;
}

// Each pixel's colour and depth as stored. Where the picture keeps its top row first, as the screen's back buffer may,
// the driver mirrors where the pixels are drawn but not where texels are read: the row is then read mirrored.
constexpr const char* kPictureFragment = R"(#version 300 es
precision highp float;
precision highp int;
uniform highp sampler2D u_Color;
uniform highp sampler2D u_Depth;
uniform ivec2 u_Mirror;
out vec4 o_Color;
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    if (u_Mirror.x != 0) at.y = u_Mirror.y - at.y;
    o_Color = texelFetch(u_Color, at, 0);
    gl_FragDepth = texelFetch(u_Depth, at, 0).r;
}
)";

struct PictureCopyProgram {
    Name program{Name::Kind::Program};
    GLint mirror = -1;
    bool isTried = false;
    bool isLinked = false;
};

/// The program of the picture copy, made at its first use; not linked where it does not build.
const PictureCopyProgram& PictureProgram() {
    static PictureCopyProgram entry;
    if (!entry.program && entry.isTried) entry.isTried = false;  // a new context
    if (!std::exchange(entry.isTried, true)) {
        GLint linked = 0;
        if (Compile(entry.program.Ensure(), GL_VERTEX_SHADER, std::string("#version 300 es\n") + kVertex) &&
            Compile(entry.program.Get(), GL_FRAGMENT_SHADER, kPictureFragment)) {
            glLinkProgram(entry.program.Get());
            glGetProgramiv(entry.program.Get(), GL_LINK_STATUS, &linked);
        }
        entry.isLinked = linked != 0;
        if (entry.isLinked) {
            UseProgram(entry.program.Get());
            glUniform1i(glGetUniformLocation(entry.program.Get(), "u_Color"), 0);
            glUniform1i(glGetUniformLocation(entry.program.Get(), "u_Depth"), 1);
            entry.mirror = glGetUniformLocation(entry.program.Get(), "u_Mirror");
        }
    }
    return entry;
}

/// Draws the one triangle over the viewport with the program and state that are set.
void DrawOverViewport() {
    ExactViewport();
    static Name empty{Name::Kind::VertexArray};
    glBindVertexArray(empty.Ensure());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace

bool ResolvesByDraw() {
    if (!HasContext() || !SampleStorage()) return false;
    GLint samples = 0;
    glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &samples);
    return samples > 1 && ProgramFor(std::min(samples, kMostSamples)) != nullptr;
}

void AllocateSampleTexture(GLenum format, int samples, int width, int height) {
    SampleStorage()(GL_TEXTURE_2D_MULTISAMPLE, samples, format, width, height, GL_TRUE);
}

bool ResolveByDraw(GLuint samples, int count, const PixelBox& at) {
    ResolveProgram* resolve = ProgramFor(count);
    if (!resolve) return false;
    RenderState state;
    state.cull = CullMode::Off;
    state.depthTest = Comparison::Always;
    state.depthWrite = false;
    SetRenderState(state, false);
    SetScissor(std::nullopt);
    UseProgram(resolve->program.Get());
    glUniform2i(resolve->corner, at.x, at.y);
    BindTexture(0, GL_TEXTURE_2D_MULTISAMPLE, samples);
    DrawOverViewport();
    return true;
}

bool CopyDepthByDraw(GLuint depth, GLuint framebuffer, const PixelBox& box) {
    const GLuint program = DepthCopyProgram();
    if (!program) return false;
    // The box as the viewport too, so that the driver need sort the triangle into the box's tiles alone.
    BindFramebuffer(framebuffer, box, false);
    RenderState state;
    state.cull = CullMode::Off;
    state.depthTest = Comparison::Always;
    state.depthWrite = true;
    state.colorMask = 0;
    SetRenderState(state, false);
    SetScissorBox(box);
    UseProgram(program);
    // Read as values, not compared, for this draw alone: it takes the texture's state as it stands when sent.
    BindForUpload(GL_TEXTURE_2D, depth);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    BindTexture(0, GL_TEXTURE_2D, depth);
    DrawOverViewport();
    BindForUpload(GL_TEXTURE_2D, depth);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    return true;
}

bool CopyPictureByDraw(GLuint color, GLuint depth, bool isTopRowFirst, int height, const PixelBox& box) {
    const PictureCopyProgram& copy = PictureProgram();
    if (!copy.isLinked) return false;
    RenderState state;
    state.cull = CullMode::Off;
    state.depthTest = Comparison::Always;
    state.depthWrite = true;
    SetRenderState(state, false);
    SetScissorBox(box);
    UseProgram(copy.program.Get());
    glUniform2i(copy.mirror, isTopRowFirst ? 1 : 0, height - 1);
    BindTexture(0, GL_TEXTURE_2D, color);
    BindTexture(1, GL_TEXTURE_2D, depth);
    DrawOverViewport();
    return true;
}

}  // namespace Engine::Gpu
