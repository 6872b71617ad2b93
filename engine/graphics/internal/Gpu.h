#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include <GLES3/gl3.h>

#include "engine/base/Bytes.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/graphics/RenderState.h"

namespace Engine {
class RenderTexture;
struct FrameStatistics;
}  // namespace Engine

/// The GL state that the renderer works with, changed only where it differs from what was last set.
/// Nothing is assumed of it after BindTarget, so other code may use GL between targets.
namespace Engine::Gpu {

/// Attribute locations, as in shaders/engine/Common.glsl.
namespace Attribute {
constexpr GLuint kPosition = 0;
constexpr GLuint kNormal = 1;
constexpr GLuint kTangent = 2;
constexpr GLuint kColor = 3;
constexpr GLuint kUv0 = 4;
constexpr GLuint kObjectRows = 8;
constexpr GLuint kFirstPerInstance = 11;
constexpr GLuint kEnd = 16;
}  // namespace Attribute

/// Units below this are for shaders; this one is for uploads.
constexpr int kUploadUnit = 15;

struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    /// The whole pixels of a part given from 0 to 1, cut to this box.
    PixelBox Part(const Rect& fractions) const;
    bool operator==(const PixelBox&) const = default;
};

/// A part of a render texture or, without one, of the screen.
struct Target {
    std::shared_ptr<RenderTexture> texture;
    PixelBox viewport;

    static Target Whole(std::shared_ptr<RenderTexture> texture);
    GLuint DrawFramebuffer() const;
    GLuint ReadFramebuffer() const;
};

bool HasContext();
/// Whether the current context's driver has the extension.
bool HasExtension(std::string_view name);
/// Whether a fragment stage can read the pixel where it draws, as it stands in the target (a framebuffer fetch).
bool ReadsPixelsWhereDrawn();

void BindTarget(const Target& target);
void BindFramebuffer(GLuint framebuffer, const PixelBox& viewport, bool isWhole);
/// Sets the viewport for a draw of the engine's programs, and gives the factor by which they scale their clip
/// positions down: the viewport is scaled up by as much about the bound one's middle, so that each corner lands on
/// the same pixel to the last bit, but a triangle that crosses the target's edge stays inside the clip volume. The
/// software driver clips such a triangle, and sends all that its draw sends beside it down a slower path (some 40 ns
/// more a triangle); the GPUs of phones draw past the edge anyway. 1, and the bound viewport, where the target is a
/// part of a picture or of odd size, or where the driver takes no viewport that large.
float GuardViewport();
/// For a draw of a bare program, which covers the bound viewport itself.
void ExactViewport();
/// Puts the target back after its binding was borrowed.
void RebindTarget();
/// Runs work that binds targets of its own, then binds again the target that was bound before, with its viewport.
void KeepingTarget(const std::function<void()>& work);
/// Clears the viewport.
void Clear(const std::optional<Color>& color, bool depthAndStencil);
/// Clears all of a framebuffer that was bound just to be set up.
void ClearNewFramebuffer();
/// Copies pixels between boxes of one size, and leaves the target bound.
void CopyFramebuffer(GLuint from, const PixelBox& fromBox, GLuint to, const PixelBox& toBox, GLbitfield buffers);

/// The rectangle is in fractions of the viewport.
void SetScissor(const std::optional<Rect>& scissor);
/// Cuts what draws reach to a box of the bound target's pixels, or lifts the cut.
void SetScissorBox(const std::optional<PixelBox>& box);
void SetRenderState(const RenderState& state, bool flipFaces);
void UseProgram(GLuint program);
void BindTexture(int unit, GLenum kind, GLuint texture);
/// Binds on the upload unit and makes that the active one.
void BindForUpload(GLenum kind, GLuint texture);
/// The first level of a colour texture (or of one face of a cube) as RGBA bytes, bottom row first. For a one-channel
/// texture, red holds its value.
Bytes ReadTexture(GLenum face, GLuint texture, int width, int height);

/// The counts of the frame being drawn.
FrameStatistics& Statistics();

/// Gives the driver what has been sent so far. A driver that draws on threads of its own starts only on what it was
/// given, so a picture is handed over in parts while the rest is still being sent.
void HandOver();
/// Notes that a draw sent so many vertices, and hands over once enough of them wait: fewer for the frame's first part.
void HandOverAfter(long vertices);
/// Has the next part handed over as soon as a frame's first, for when what went before gave the driver little to do.
void HandOverSoon();
/// Has the next part handed over once so many more vertices have been sent, whatever the sizes above.
void HandOverOnceMore(long vertices);
/// Hands over a small part ahead of the rest, such as a camera's background: what follows still goes as soon as a
/// frame's first part would have.
void HandOverAhead();
/// The vertices that this frame has handed over so far, and those that it has sent since its last hand-over.
long VerticesHandedOver();
long VerticesWaiting();

}  // namespace Engine::Gpu
