#include "engine/graphics/internal/Gpu.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/internal/Culling.h"
#include "engine/system/Screen.h"
#include "engine/system/Window.h"

namespace Engine::Gpu {

namespace {

/// What GL was last told; empty or 0 where that is not known.
struct Known {
    std::optional<RenderState> state;
    std::optional<bool> flipFaces;
    std::optional<std::optional<PixelBox>> scissor;
    GLuint program = 0;
    std::array<GLuint, kUploadUnit> textures{};
};

struct BoundTarget {
    GLuint framebuffer = 0;
    PixelBox viewport;
    bool isWhole = true;
    /// Whether the viewport set is the larger one of `GuardViewport`.
    bool isGuarded = false;
};

/// The factor by which `GuardViewport` scales: a power of two, so that every corner lands on the same pixel to the
/// last bit.
constexpr int kGuardFactor = 2;

Known g_known;
BoundTarget g_target;
/// Whether the bound target's depth holds only what a whole clear left (the far plane), so that a draw which tests
/// LessEqual without writing passes everywhere and needs no test. Anything that may write depth forgets it.
bool g_depthIsClear = false;
/// The screen's framebuffer, while a whole clear of its depth and stencil is put off until a draw tests or writes
/// them. A clear costs a software driver a pass over every pixel, and a camera laid over the others (the GUI's, the
/// weather's) often clears depth only to draw what neither reads nor writes it; the clear at the start of the next
/// frame then does for both. Only the screen's: its depth is never sampled, so nothing else can read it unpaid.
std::optional<GLuint> g_owedDepthClear;

/// Vertices sent since the driver was last given work, and the frame that sent them. A frame ends by giving the
/// driver all it holds, so what the last one sent after its last hand-over does not count towards this one's.
long g_sentSinceHandOver = 0;
long g_handedOverInFrame = 0;
uint64_t g_sentInFrame = 0;
// The driver's threads stand idle from the frame's start until they are given work, so the first part goes sooner.
// Later ones are larger, since each costs the thread that draws some 0.1 to 0.2 ms on the software driver.
constexpr long kVerticesFirst = 12000;
constexpr long kVerticesLater = 30000;
/// Whether a camera asked for its next part to go as soon as a frame's first does.
bool g_firstPartWaits = false;
/// How many vertices the next part waits for where a camera asked for a size of its own; 0 where none did.
long g_nextPartAt = 0;

GLenum ToGl(BlendFactor factor) {
    constexpr GLenum kFactors[] = {GL_ZERO,      GL_ONE,
                                   GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR,
                                   GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA,
                                   GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR,
                                   GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA};
    return kFactors[static_cast<size_t>(factor)];
}

GLenum ToGl(Comparison comparison) {
    return GL_NEVER + static_cast<GLenum>(comparison);  // listed in GL's order
}

GLenum ToGl(StencilAction action) {
    constexpr GLenum kActions[] = {GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT};
    return kActions[static_cast<size_t>(action)];
}

bool Switch(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
    return on;
}

}  // namespace

void SetScissorBox(const std::optional<PixelBox>& box) {
    if (g_known.scissor && *g_known.scissor == box) return;
    g_known.scissor.emplace(box);
    if (Switch(GL_SCISSOR_TEST, box.has_value())) glScissor(box->x, box->y, box->width, box->height);
}

namespace {

void ApplyRenderState(const RenderState& state) {
    const auto& blend = state.blend;
    if (Switch(GL_BLEND, blend != RenderState::Blend())) {
        glBlendFuncSeparate(ToGl(blend.source), ToGl(blend.destination), ToGl(blend.sourceAlpha),
                            ToGl(blend.destinationAlpha));
    }
    const auto& stencil = state.stencil;
    if (Switch(GL_STENCIL_TEST, stencil.test != Comparison::Always || stencil.onPass != StencilAction::Keep)) {
        glStencilFunc(ToGl(stencil.test), stencil.reference, stencil.readMask);
        glStencilOp(GL_KEEP, GL_KEEP, ToGl(stencil.onPass));
    }
    glStencilMask(stencil.writeMask);
    if (Switch(GL_CULL_FACE, state.cull != CullMode::Off))
        glCullFace(state.cull == CullMode::Front ? GL_FRONT : GL_BACK);
    if (Switch(GL_DEPTH_TEST, state.depthTest != Comparison::Always || state.depthWrite))
        glDepthFunc(ToGl(state.depthTest));
    glDepthMask(state.depthWrite);
    if (Switch(GL_POLYGON_OFFSET_FILL, state.offsetFactor != 0 || state.offsetUnits != 0))
        glPolygonOffset(state.offsetFactor, state.offsetUnits);
    const auto writes = [&](int channel) { return static_cast<GLboolean>(state.colorMask >> channel & 1); };
    glColorMask(writes(0), writes(1), writes(2), writes(3));
}

/// Whether a draw in `state` reads or writes depth or stencil where the bound target's depth is clear.
bool UsesDepth(const RenderState& state, bool depthIsClear) {
    const bool testsDepth =
        state.depthTest != Comparison::Always && !(depthIsClear && state.depthTest == Comparison::LessEqual);
    const auto& stencil = state.stencil;
    return testsDepth || state.depthWrite || stencil.test != Comparison::Always ||
           stencil.onPass != StencilAction::Keep;
}

/// Makes the clear that was put off, into the framebuffer it was owed to, whatever is bound.
void PayDepthClear() {
    const std::optional<GLuint> owed = std::exchange(g_owedDepthClear, std::nullopt);
    if (!owed) return;
    GLint scissor[4];
    GLint draw = 0;
    GLint read = 0;
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, *owed);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(~0u);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    ++Statistics().depthClears;
    // The masks are set again with the next state; the scissor and the bindings are as they were.
    g_known.state.reset();
    if (scissored) glEnable(GL_SCISSOR_TEST);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
}

void WatchForClosing() {
    [[maybe_unused]] static const bool watching = [] {
        Window::Closing().Add([] {
            Texture::ReadBackAllPixels();
            Name::ForgetAll();
            g_known = {};
            g_target = {};
            g_owedDepthClear.reset();
        });
        return true;
    }();
}

}  // namespace

unsigned Name::Ensure() {
    if (Get()) return m_name;
    WatchForClosing();
    m_context = s_context;
    switch (m_kind) {
        case Kind::Buffer:
            glGenBuffers(1, &m_name);
            break;
        case Kind::Texture:
            glGenTextures(1, &m_name);
            break;
        case Kind::VertexArray:
            glGenVertexArrays(1, &m_name);
            break;
        case Kind::Framebuffer:
            glGenFramebuffers(1, &m_name);
            break;
        case Kind::Renderbuffer:
            glGenRenderbuffers(1, &m_name);
            break;
        case Kind::Program:
            m_name = glCreateProgram();
            break;
    }
    if (m_name) ++s_alive[static_cast<size_t>(m_kind)];
    return m_name;
}

void Name::TakeFrom(Name& other) {
    if (&other == this) return;
    Reset();
    m_name = std::exchange(other.m_name, 0);
    m_context = other.m_context;
}

void Name::Reset() {
    const GLuint name = Get();
    m_name = 0;
    if (!name) return;
    --s_alive[static_cast<size_t>(m_kind)];
    switch (m_kind) {
        case Kind::Buffer:
            glDeleteBuffers(1, &name);
            break;
        case Kind::Texture:
            glDeleteTextures(1, &name);
            break;
        case Kind::VertexArray:
            glDeleteVertexArrays(1, &name);
            break;
        case Kind::Framebuffer:
            glDeleteFramebuffers(1, &name);
            break;
        case Kind::Renderbuffer:
            glDeleteRenderbuffers(1, &name);
            break;
        case Kind::Program:
            glDeleteProgram(name);
            break;
    }
    // GL hands names out again.
    g_known = {};
    if (m_kind == Kind::Framebuffer && g_owedDepthClear == name) g_owedDepthClear.reset();
    if (m_kind == Kind::Framebuffer && g_target.framebuffer == name) {
        g_target = {};
        g_depthIsClear = false;
    }
}

PixelBox PixelBox::Part(const Rect& fractions) const {
    const auto edge = [](float fraction, int size) {
        return static_cast<int>(std::nearbyint((fraction > 0 ? std::min(fraction, 1.0f) : 0.0f) * size));
    };
    const int left = edge(fractions.x, width);
    const int bottom = edge(fractions.y, height);
    return {x + left, y + bottom, std::max(edge(fractions.x + fractions.width, width) - left, 0),
            std::max(edge(fractions.y + fractions.height, height) - bottom, 0)};
}

Target Target::Whole(std::shared_ptr<RenderTexture> texture) {
    const PixelBox box = texture ? PixelBox{0, 0, texture->Width(), texture->Height()}
                                 : PixelBox{0, 0, Screen::Width(), Screen::Height()};
    return {std::move(texture), box};
}

GLuint Target::DrawFramebuffer() const {
    return texture ? texture->DrawFramebuffer() : Screen::Framebuffer();
}

GLuint Target::ReadFramebuffer() const {
    return texture ? texture->ReadFramebuffer() : Screen::Framebuffer();
}

bool HasContext() {
    return Window::Current() != nullptr;
}

bool HasExtension(std::string_view name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        if (name == reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i))) return true;
    }
    return false;
}

bool ReadsPixelsWhereDrawn() {
    if (!HasContext()) return false;
    static const bool reads = HasExtension("GL_EXT_shader_framebuffer_fetch");
    return reads;
}

void BindTarget(const Target& target) {
    BindFramebuffer(target.DrawFramebuffer(), target.viewport,
                    target.viewport == Target::Whole(target.texture).viewport);
}

void BindFramebuffer(GLuint framebuffer, const PixelBox& viewport, bool isWhole) {
    // An owed clear waits through other targets: the next frame binds its pictures and the shadow map before the
    // screen, whose clear then does for it.
    g_known = {};
    g_target = {framebuffer, viewport, isWhole};
    g_depthIsClear = g_owedDepthClear == framebuffer;
    RebindTarget();
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // What a mesh without these channels reads.
    glVertexAttrib4f(Attribute::kNormal, 0, 1, 0, 0);
    glVertexAttrib4f(Attribute::kTangent, 1, 0, 0, 1);
    glVertexAttrib4f(Attribute::kColor, 1, 1, 1, 1);
}

float GuardViewport() {
    const PixelBox& box = g_target.viewport;
    static const GLint largest = [] {
        GLint dimensions[2] = {0, 0};
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dimensions);
        return std::min(dimensions[0], dimensions[1]);
    }();
    // Scaled about its middle, the box must keep whole pixels at its corners.
    const bool guards = g_target.isWhole && box.width % 2 == 0 && box.height % 2 == 0 &&
                        std::max(box.width, box.height) <= largest / kGuardFactor;
    if (!guards) return 1.0f;
    if (!std::exchange(g_target.isGuarded, true))
        glViewport(box.x - box.width / 2 * (kGuardFactor - 1), box.y - box.height / 2 * (kGuardFactor - 1),
                   box.width * kGuardFactor, box.height * kGuardFactor);
    return 1.0f / static_cast<float>(kGuardFactor);
}

void ExactViewport() {
    const PixelBox& box = g_target.viewport;
    if (std::exchange(g_target.isGuarded, false)) glViewport(box.x, box.y, box.width, box.height);
}

void RebindTarget() {
    glBindFramebuffer(GL_FRAMEBUFFER, g_target.framebuffer);
}

void KeepingTarget(const std::function<void()>& work) {
    const BoundTarget kept = g_target;
    const auto rebind = [&kept] { BindFramebuffer(kept.framebuffer, kept.viewport, kept.isWhole); };
    try {
        work();
    } catch (...) {
        rebind();
        throw;
    }
    rebind();
}

void Clear(const std::optional<Color>& color, bool depthAndStencil) {
    const bool putsOff = depthAndStencil && g_target.isWhole && g_target.framebuffer == Screen::Framebuffer();
    if (depthAndStencil && !putsOff && g_owedDepthClear == g_target.framebuffer) PayDepthClear();
    const bool clearsDepth = depthAndStencil && !putsOff;
    if (color || clearsDepth) {
        // Only the masks matter to a clear, and one of colour alone leaves an owed clear owed.
        RenderState clearing;
        if (!clearsDepth) {
            clearing.depthTest = Comparison::Always;
            clearing.depthWrite = false;
        }
        SetRenderState(clearing, false);
        SetScissorBox(g_target.isWhole ? std::nullopt : std::optional(g_target.viewport));
        if (color) glClearColor(color->r, color->g, color->b, color->a);
        glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (clearsDepth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
        if (clearsDepth) ++Statistics().depthClears;
        if (color) ++Statistics().colorClears;
    }
    if (putsOff) g_owedDepthClear = g_target.framebuffer;
    if (depthAndStencil && g_target.isWhole) g_depthIsClear = true;
}

void ClearNewFramebuffer() {
    g_known = {};
    SetRenderState({}, false);
    SetScissorBox(std::nullopt);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void CopyFramebuffer(GLuint from, const PixelBox& fromBox, GLuint to, const PixelBox& toBox, GLbitfield buffers) {
    const bool copiesDepth = buffers & (GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (copiesDepth && (g_owedDepthClear == from || g_owedDepthClear == to)) PayDepthClear();
    glDisable(GL_SCISSOR_TEST);
    g_known.scissor.reset();
    if (buffers & GL_DEPTH_BUFFER_BIT) g_depthIsClear = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(fromBox.x, fromBox.y, fromBox.x + fromBox.width, fromBox.y + fromBox.height, toBox.x, toBox.y,
                      toBox.x + toBox.width, toBox.y + toBox.height, buffers, GL_NEAREST);
    ++Statistics().copies;
    RebindTarget();
}

void SetScissor(const std::optional<Rect>& scissor) {
    SetScissorBox(scissor ? std::optional(g_target.viewport.Part(*scissor)) : std::nullopt);
}

void SetRenderState(const RenderState& state, bool flipFaces) {
    if (g_known.flipFaces != flipFaces) {
        g_known.flipFaces = flipFaces;
        glFrontFace(flipFaces ? GL_CCW : GL_CW);
    }
    if (g_owedDepthClear == g_target.framebuffer && UsesDepth(state, g_depthIsClear)) PayDepthClear();
    RenderState applied = state;
    if (state.depthWrite) g_depthIsClear = false;
    // Every fragment lies at or before the far plane, which is all a cleared buffer holds.
    if (g_depthIsClear && state.depthTest == Comparison::LessEqual) applied.depthTest = Comparison::Always;
    if (g_known.state != applied) {
        g_known.state = applied;
        ApplyRenderState(applied);
    }
}

void UseProgram(GLuint program) {
    if (std::exchange(g_known.program, program) != program) glUseProgram(program);
}

void BindTexture(int unit, GLenum kind, GLuint texture) {
    if (std::exchange(g_known.textures[unit], texture) == texture && texture != 0) return;
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(kind, texture);
}

void BindForUpload(GLenum kind, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + kUploadUnit);
    glBindTexture(kind, texture);
}

Bytes ReadTexture(GLenum face, GLuint texture, int width, int height) {
    Bytes pixels(size_t{4} * width * height);
    GLint read = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, face, texture, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

FrameStatistics& Statistics() {
    static FrameStatistics statistics;
    return statistics;
}

/// Starts the counts anew if this is another frame than the one that last sent vertices.
void CountInThisFrame() {
    if (std::exchange(g_sentInFrame, FrameNumber()) == FrameNumber()) return;
    g_sentSinceHandOver = 0;
    g_handedOverInFrame = 0;
    g_nextPartAt = 0;
}

void HandOver() {
    glFlush();
    CountInThisFrame();
    g_handedOverInFrame += g_sentSinceHandOver;
    g_sentSinceHandOver = 0;
    g_firstPartWaits = false;
    g_nextPartAt = 0;
    ++Statistics().handOvers;
}

void HandOverSoon() {
    g_firstPartWaits = true;
}

void HandOverOnceMore(long vertices) {
    CountInThisFrame();
    g_nextPartAt = g_sentSinceHandOver + std::max(vertices, 1L);
}

void HandOverAhead() {
    const bool firstWaits = g_firstPartWaits || Statistics().handOvers == 0;
    HandOver();
    g_firstPartWaits = firstWaits;
}

void HandOverAfter(long vertices) {
    CountInThisFrame();
    g_sentSinceHandOver += vertices;
    const bool isFirst = g_firstPartWaits || Statistics().handOvers == 0;
    const long limit = g_nextPartAt > 0 ? g_nextPartAt : isFirst ? kVerticesFirst : kVerticesLater;
    if (g_sentSinceHandOver >= limit) HandOver();
}

long VerticesHandedOver() {
    CountInThisFrame();
    return g_handedOverInFrame;
}

long VerticesWaiting() {
    CountInThisFrame();
    return g_sentSinceHandOver;
}

}  // namespace Engine::Gpu
