#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/graphics/GpuName.h"
#include "engine/graphics/internal/CameraRecords.h"
#include "engine/graphics/internal/DrawList.h"
#include "engine/graphics/internal/Gpu.h"

namespace Engine {
class Camera;
}  // namespace Engine

namespace Engine::Gpu {

struct FrameUniforms;

/// The colour and depth that a camera's still opaque draws left in its picture, kept while the camera and they stand
/// still, so that it copies them in place of drawing them again and draws over them only the opaque draws that move
/// or change. A player looks at a still town most of the time; its draws are most of what the thread that draws and
/// the driver's pixel threads spend on a frame.
///
/// A draw takes part where every pass of it is opaque, writes depth and all of the colour where it is nearest, has no
/// depth offset, and reads neither the clock nor a picture that is drawn into (a render texture, a camera's depth, the
/// shadow map), and where it was drawn alike in the last frame: then it draws the same pixels again as long as it and
/// what it reads stay the same, and as the nearest fragment wins wherever it is drawn among the others, the draws that
/// move can be drawn after it, which differs only where one of them meets a still one at exactly one depth. The picture
/// is taken once they and the view (its matrices, the camera's light and fog, the global keywords, the picture's
/// target and size, the clear colour) have stood still for a frame, by drawing them into textures of the target's size,
/// which keep their top row first where the target does, so that they cover the same pixels, and depth in 32-bit
/// floats, so that the copy, one draw that writes each pixel's colour and depth as stored, leaves the target's depth as
/// their own draws would. They are taken with all their triangles, not only those that the camera saw: a moving draw
/// may hide some of them while it stays in one place, and the picture is copied on once it leaves. Any change to any of
/// them draws them all again that frame.
///
/// Kept for each camera, while `Graphics::KeepsStillPictures` says so: a colour and a depth texture of its target's
/// size (8 bytes a pixel). Only for cameras that clear colour and draw into one sample a pixel of 8-bit linear colour.
/// Main thread.
class StillPicture : public CameraRecords<StillPicture> {
public:
    using Run = std::span<const DrawItem* const>;

    /// Lets every kept picture go: when the cameras stop keeping them.
    static void ForgetAll();
    /// The bytes that the kept pictures hold on the GPU.
    static size_t KeptBytes();

    /// Draws the camera's opaque items, `opaque`, into `picture`, which is bound and cleared to `background` with its
    /// depth, through `draw`: from the kept picture where it holds them, taking it where they have stood still for a
    /// frame; `draw` takes the items and the context to draw them in. False, with nothing drawn, where the camera is to
    /// draw them as usual.
    template <class Draw>
    bool DrawOpaque(Run opaque, const DrawContext& context, const FrameUniforms& uniforms, const Target& picture,
                    const Color& background, Draw draw) {
        if (!Sort(opaque, context, uniforms, picture, background)) return false;
        if (!m_isCopied) {
            BindKept(picture, background);
            // Whole: what the moving draws hid of them while they stood still shows once they move away.
            DrawContext whole = context;
            whole.seen = nullptr;
            draw(Run(m_still), whole);
            BindTarget(picture);
            m_isKept = true;
        }
        Copy(picture);
        draw(Run(m_moving), context);
        return true;
    }

private:
    /// Splits the items into those that stand still and those that do not, and says whether the kept picture is to
    /// be copied (then `m_isCopied`) or taken.
    bool Sort(Run opaque, const DrawContext& context, const FrameUniforms& uniforms, const Target& picture,
              const Color& background);
    /// Binds the kept textures, made or sized as the picture's target is, and clears them as the picture was.
    void BindKept(const Target& picture, const Color& background);
    void Copy(const Target& picture);
    void Forget();

    Name m_color{Name::Kind::Texture};
    Name m_depth{Name::Kind::Texture};
    Name m_framebuffer{Name::Kind::Framebuffer};
    int m_width = 0;
    int m_height = 0;
    bool m_isTopRowFirst = false;

    uint64_t m_lastKey = 0;  ///< Of the still items and the view in the last frame.
    uint64_t m_keptKey = 0;  ///< Of those that the kept picture holds.
    bool m_isKept = false;
    bool m_isCopied = false;
    std::vector<uint64_t> m_keys;  ///< Of this frame's opaque items in their order; 0 where one cannot stand still.
    std::vector<uint64_t> m_sortedKeys;  ///< The same, sorted.
    std::vector<uint64_t> m_lastItems;   ///< The last frame's, sorted.
    std::vector<const DrawItem*> m_still;
    std::vector<const DrawItem*> m_moving;
};

}  // namespace Engine::Gpu
