#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/graphics/internal/Culling.h"
#include "engine/graphics/internal/ViewLights.h"

namespace Engine::Gpu {

/// One render of one camera, from the pre-cull hooks to the last image effect. Renders nest: a hook may start
/// another. So nothing is drawn until the hooks have run, but for the shadow map before those called just ahead of
/// the picture, and what is drawn after any of them binds its target anew.
class CameraRender {
public:
    /// The innermost render, or null.
    static CameraRender* Current();
    static bool IsRendering(const Camera& camera);

    explicit CameraRender(Camera& camera);
    CameraRender(const CameraRender&) = delete;
    CameraRender& operator=(const CameraRender&) = delete;
    ~CameraRender();

    void Run();

    Camera& GetCamera() const { return m_camera; }
    const FrameUniforms& Uniforms() const { return m_uniforms; }
    const DrawContext& Context() const { return m_context; }
    const ViewLights& Lights() const { return m_lights; }
    /// Where the scene is being drawn: an intermediate texture if there is one, until the image effects begin.
    /// Otherwise the camera's target, with the viewport as it is now.
    Target Picture() const;

private:
    struct Storage;
    static Storage& StorageAt(int depth);

    Target OwnTarget() const;
    template <class Hook>
    void CallCameraHooks(Hook hook);

    void SetUpView();
    void CollectItems();
    void AddItem(DrawItem item, const Drawable& drawable);
    /// The indices of the parts of a large mesh that the view takes in, or none to draw all of it.
    std::span<const uint32_t> ShownIndices(const DrawItem& item);
    void AddProjections();
    void DrawShadows();
    /// Calls the hooks that wait for the picture to begin, once what was sent before is handed over.
    void CallWaitingHooks();
    bool NeedsDepthTexture() const;

    /// The material of the camera's only effect, where it can draw over the picture in place.
    const Material* InPlaceEffect(const std::vector<Handle<Behaviour>>& effects) const;
    void BeginPicture(bool hasEffects, bool needsDepth);
    void DrawOpaque();
    /// The sorted opaque items, the background queues handed over ahead of the rest in a camera of its own.
    void DrawOpaqueItems(const DrawContext& context);
    void BindPicture() const;
    void CopyDepth();
    std::shared_ptr<Texture> DepthViewOf(const std::shared_ptr<RenderTexture>& source);
    void RunCommandLists(CameraStage stage) const;
    void DrawSky(const DrawContext& context) const;
    void FinishPicture(const std::vector<Handle<Behaviour>>& effects);

    Camera& m_camera;
    CameraRender* m_outer;
    int m_depth;  ///< How many renders this one is nested in.
    std::shared_ptr<Texture> m_outerDepth;

    // Working storage, kept from frame to frame for renders at this depth, so that a steady frame allocates nothing.
    Storage& m_storage;
    std::vector<Drawable>& m_drawables;
    std::vector<Bounds>& m_receivers;  ///< In the world, of the items in view that show shadows.
    DrawList& m_items;
    std::deque<PropertyBlock>& m_projectorValues;
    FrameUniforms m_uniforms;
    ViewLights m_lights;
    DrawContext m_context;
    SeenTriangles* m_seen = nullptr;  ///< Of a camera that clears what it draws on, once its opaque items are drawn.

    std::optional<Target> m_picture;
    std::shared_ptr<RenderTexture> m_intermediate;
    std::shared_ptr<RenderTexture> m_depthCopy;
};

}  // namespace Engine::Gpu
