#pragma once

#include <memory>
#include <optional>
#include <span>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/Handle.h"

namespace Engine {

class Camera;
class CommandList;
class Material;
class Mesh;
class RenderTexture;
class Texture;

struct DrawOptions {
    int layer = 0;
    int subMesh = 0;
    int sortingOrder = 0;
    const PropertyBlock* properties = nullptr;  ///< Copied.
    Handle<Camera> camera = {};                 ///< Empty: every camera whose mask has the layer.
    ShadowCasting castShadows = ShadowCasting::On;
    bool receiveShadows = true;
    std::optional<Rect> scissor = {};  ///< In the camera's viewport coordinates (0 to 1).
};

struct FrameStatistics {
    int draws = 0;
    long triangles = 0;
    /// What instanced draws drew, an instance for each time that it was drawn (by any camera, the shadows' included).
    long instances = 0;
    int cameras = 0;
    /// Clears of depth given to the driver, with those that earlier frames put off.
    int depthClears = 0;
    /// Clears of colour given to the driver, of a whole target or part of one.
    int colorClears = 0;
    /// Times that what had been sent was handed to the driver before the frame's end.
    int handOvers = 0;
    /// Fresh storages given to the driver for what draws hand it afresh each time (cut index lists, instance values).
    int streamStorages = 0;
    /// Copies between framebuffers, resolves of samples among them, that the driver makes on the thread that draws
    /// once all that was sent before them is drawn: that thread waits for the driver at each.
    int copies = 0;
    /// Cameras that copied the kept picture of their still opaque draws in place of drawing them.
    int keptPictures = 0;
    /// Shader variants compiled (each a program of the driver's): some milliseconds each in software.
    int programs = 0;
};

/// Drawing that belongs to no component. Main thread only. Without a GL context nothing is drawn.
namespace Graphics {

/// Queues a draw for the cameras of this frame. It is culled, sorted and lit like a renderer.
void DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4& matrix, std::shared_ptr<Material> material,
              const DrawOptions& options = {});

/// The same for any number of instances, which are one draw. Each camera sends only the instances whose boxes it sees
/// (shadows take in all of them). Entry i of the arrays in `options.properties` belongs to matrix i.
void DrawMeshInstanced(std::shared_ptr<Mesh> mesh, std::span<const Matrix4> matrices,
                       std::shared_ptr<Material> material, const DrawOptions& options = {});

/// Fills `destination` with `source`. No destination means the viewport of the camera that is rendering, or else
/// the screen.
void Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination);

/// The same through one pass of a material, or with -1 through all. The source, if any, is "_MainTex". Where none of
/// those passes can draw (the shader is gone, or the driver refused this variant of it), the source is copied plainly.
/// Whether the material drew.
bool Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
          const Material& material, int pass = -1);

/// Clears colour, depth and stencil.
void Clear(const std::shared_ptr<RenderTexture>& target, const Color& color);

/// Runs a command list now.
void Execute(const CommandList& list);

/// Swaps front and back faces in every draw of a mesh: for views through a mirror.
bool InvertCulling();
void SetInvertCulling(bool invert);

/// Whether each camera that clears colour keeps the picture of its opaque draws while they and the view stand still,
/// copies it in their place, and draws over it only the opaque draws that move or change: a frame of a still view costs
/// a copy in place of most of its draws, for a colour and a depth texture of each such camera's target size (8 bytes a
/// pixel). Off by default; off, the kept pictures go at once.
bool KeepsStillPictures();
void SetKeepsStillPictures(bool keeps);
/// The bytes that the kept pictures hold.
size_t StillPictureBytes();

/// Renders the enabled cameras and ends the frame's queued draws. The scene's render phase calls it.
void RenderFrame();

/// What the last frame drew, with the blits and on-demand renders since the frame before.
const FrameStatistics& LastFrame();

}  // namespace Graphics

}  // namespace Engine
