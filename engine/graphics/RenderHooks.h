#pragma once

#include <memory>
#include <span>

namespace Engine {

class Camera;
class Material;
class RenderTexture;

// A component takes part in drawing by also deriving from one of these. It is called only while it is enabled.

/// For a component on a camera's object.
class CameraHooks {
public:
    virtual void OnPreCull() {}
    /// After the culling. It may shrink the camera's viewport, and restore it in an ImageEffect.
    virtual void OnPreRender() {}
    /// After the transparent queue, before the image effects.
    virtual void OnPostRender() {}

protected:
    ~CameraHooks() = default;
};

/// For a component on a camera's object. The effects of a camera are chained in component order.
class ImageEffect {
public:
    /// Must fill `destination`, as a rule with Graphics::Blit. The last effect's destination is none, which a blit
    /// takes to mean the camera's own target and its viewport as it is at that moment.
    virtual void OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                               const std::shared_ptr<RenderTexture>& destination) = 0;
    /// The material that draws the effect over the camera's picture in place, for an effect that makes each pixel
    /// from the same pixel of the picture alone; null, as by default, to be called through OnRenderImage. Its shaders
    /// read that pixel from `o_Color` under the keyword "IN_PLACE". Asked of a camera's only effect, before the
    /// camera draws: where the driver can read a pixel where it draws, the camera then draws straight into its
    /// target, and the driver need not finish the picture before the effect reads it.
    virtual const Material* InPlaceMaterial() { return nullptr; }
    /// Whether the effect, called now, also does all that the next enabled effect on the camera would do, which would
    /// then only copy the picture on. The camera then hands this one the next one's destination and leaves the next
    /// one out of this frame: one full-screen pass and one texture less. Asked just before OnRenderImage.
    virtual bool DrawsForTheNext() { return false; }

protected:
    ~ImageEffect() = default;
};

/// For a component on a renderer's object.
class VisibilityHooks {
public:
    static std::span<VisibilityHooks* const> All();

    /// A camera has culled and is about to draw the renderer. Other cameras may be rendered from here.
    virtual void OnWillRender(Camera&) {}
    /// Whether OnWillRender comes once the camera has gathered what it draws and sent its shadow map, just before it
    /// begins its own picture, rather than straight after the culling. A picture that the hook renders for the
    /// renderer alone to read then goes to the driver after the shadow map and ahead of all of the camera's own, so
    /// that both are drawn by the time the camera reads them, with little else held up behind them. Such a hook must
    /// not change what the camera has already gathered: draws that it queues, or renderers that it turns off, count
    /// from the next camera on.
    virtual bool IsCalledBeforeThePicture() const { return false; }
    virtual void OnBecameVisible() {}
    /// At the end of the first frame in which no camera saw the renderer.
    virtual void OnBecameInvisible() {}

    /// Calls one of the two above if this is a change.
    void SetSeen(bool seen);

protected:
    VisibilityHooks();
    VisibilityHooks(const VisibilityHooks&) = delete;
    VisibilityHooks& operator=(const VisibilityHooks&) = delete;
    virtual ~VisibilityHooks();

private:
    bool m_seen = false;
};

}  // namespace Engine
