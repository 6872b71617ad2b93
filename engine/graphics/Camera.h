#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Engine {

class CommandList;
class Material;
class RenderTexture;
class Shader;

enum class ClearMode : uint8_t { Sky, Color, Depth, Nothing };

/// Where in a camera's render a command list runs.
enum class CameraStage : uint8_t { AfterOpaque, BeforeTransparent };

/// Draws the scene as seen along its object's +z. The enabled cameras render every frame, lowest depth first, but for
/// those that are painted over.
/// Screen points are pixels from the bottom-left of the camera's target; viewport points run from 0 to 1; the z of
/// both is the distance in front of the camera. A disabled camera still converts points and can be told to Render.
class Camera : public Behaviour {
public:
    static constexpr std::string_view kMainTag = "MainCamera";

    ~Camera() override;

    /// The first enabled camera whose object is tagged kMainTag.
    static Handle<Camera> Main();
    /// The camera that is rendering.
    static Handle<Camera> Current();
    /// The enabled cameras, in the order in which they render.
    static std::vector<Handle<Camera>> All();
    /// The same into `cameras`, which is cleared first: a caller that keeps it from frame to frame allocates nothing.
    static void All(std::vector<Handle<Camera>>& cameras);
    /// Raised for every camera before it culls.
    static Event<Camera&>& PreCull();

    /// Renders now, enabled or not. It may be called while another camera renders.
    void Render();
    /// Whether a camera that renders after this one on the screen clears its colour over all of this one's pixels, so
    /// that nothing this one draws would show. The frame then leaves it out: a display laid over a whole scene costs
    /// only itself.
    bool IsPaintedOver() const;

    float Depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }
    /// Bit n shows layer n.
    uint32_t CullingMask() const { return m_cullingMask; }
    void SetCullingMask(uint32_t mask) { m_cullingMask = mask; }
    ClearMode GetClearMode() const { return m_clearMode; }
    void SetClearMode(ClearMode mode) { m_clearMode = mode; }
    const Color& BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const Color& color) { m_backgroundColor = color; }
    /// This camera's own sky, in place of Lighting's.
    const std::shared_ptr<Material>& Sky() const { return m_sky; }
    void SetSky(std::shared_ptr<Material> sky) { m_sky = std::move(sky); }

    /// None: the screen.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return m_targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { m_targetTexture = std::move(texture); }
    /// The part of the target that is drawn, from 0 to 1.
    const Rect& Viewport() const { return m_viewport; }
    void SetViewport(const Rect& viewport) { m_viewport = viewport; }
    /// The viewport in whole pixels, cut to the target.
    Rect PixelRect() const;
    int PixelWidth() const { return static_cast<int>(PixelRect().width); }
    int PixelHeight() const { return static_cast<int>(PixelRect().height); }

    bool Orthographic() const { return m_orthographic; }
    void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
    /// Half the height of the view, in units.
    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size; }
    /// Vertical, in degrees.
    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    /// May be negative in an orthographic camera.
    float NearClip() const { return m_nearClip; }
    void SetNearClip(float distance) { m_nearClip = distance; }
    float FarClip() const { return m_farClip; }
    void SetFarClip(float distance) { m_farClip = distance; }

    // Each of these three follows the settings above until it is set, and again after it is reset.
    float Aspect() const;
    void SetAspect(float aspect) { m_aspect = aspect; }
    void ResetAspect() { m_aspect.reset(); }
    /// World to view space, which looks down -z. The transform's scale has no part in it.
    Matrix4 ViewMatrix() const;
    void SetViewMatrix(const Matrix4& view) { m_view = view; }
    void ResetViewMatrix() { m_view.reset(); }
    Matrix4 ProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4& projection) { m_projection = projection; }
    void ResetProjectionMatrix() { m_projection.reset(); }

    Vector3 WorldToViewportPoint(const Vector3& point) const;
    Vector3 WorldToScreenPoint(const Vector3& point) const;
    Vector3 ViewportToWorldPoint(const Vector3& point) const;
    Vector3 ScreenToWorldPoint(const Vector3& point) const;
    Vector3 ScreenToViewportPoint(const Vector3& point) const;
    Vector3 ViewportToScreenPoint(const Vector3& point) const;
    /// The rays start on the near plane.
    Ray ViewportPointToRay(const Vector2& point) const;
    Ray ScreenPointToRay(const Vector2& point) const;

    /// Draws everything in one run by sorting order, and only then by queue, so that an opaque model can stand
    /// between two transparent things. The sky and the command lists come before that run.
    bool SortsByOrderFirst() const { return m_sortsByOrderFirst; }
    void SetSortsByOrderFirst(bool on) { m_sortsByOrderFirst = on; }
    /// Whether opaque batches are drawn roughly front to back.
    bool SortsOpaqueByDistance() const { return m_sortsOpaqueByDistance; }
    void SetSortsOpaqueByDistance(bool on) { m_sortsOpaqueByDistance = on; }

    /// Publishes "_CameraDepthTexture" after the opaque queue even if no shader in view samples it.
    bool MakesDepthTexture() const { return m_makesDepthTexture; }
    void SetMakesDepthTexture(bool on) { m_makesDepthTexture = on; }
    /// Renders through an intermediate texture even without image effects or command lists.
    bool ForcesIntermediate() const { return m_forcesIntermediate; }
    void SetForcesIntermediate(bool on) { m_forcesIntermediate = on; }

    /// Draws everything with `shader` and its own material's values. With a tag, an object is drawn only if its
    /// material's value of the tag is among the blank-separated values that `shader` gives that tag.
    void SetReplacementShader(std::shared_ptr<Shader> shader, std::string tag);
    void ResetReplacementShader() { SetReplacementShader(nullptr, {}); }
    const std::shared_ptr<Shader>& ReplacementShader() const { return m_replacementShader; }
    const std::string& ReplacementTag() const { return m_replacementTag; }

    void AddCommandList(CameraStage stage, std::shared_ptr<CommandList> list);
    void RemoveCommandList(CameraStage stage, const std::shared_ptr<CommandList>& list);
    const std::vector<std::shared_ptr<CommandList>>& CommandLists(CameraStage stage) const;

    void Reflect(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_depth = 0;
    uint32_t m_cullingMask = ~0u;
    ClearMode m_clearMode = ClearMode::Sky;
    Color m_backgroundColor{0.16f, 0.2f, 0.27f, 0};
    std::shared_ptr<Material> m_sky;
    std::shared_ptr<RenderTexture> m_targetTexture;
    Rect m_viewport{0, 0, 1, 1};
    bool m_orthographic = false;
    float m_orthographicSize = 5;
    float m_fieldOfView = 60;
    float m_nearClip = 0.3f;
    float m_farClip = 1000;
    std::optional<float> m_aspect;
    std::optional<Matrix4> m_view;
    std::optional<Matrix4> m_projection;
    bool m_sortsByOrderFirst = false;
    bool m_sortsOpaqueByDistance = true;
    bool m_makesDepthTexture = false;
    bool m_forcesIntermediate = false;
    std::shared_ptr<Shader> m_replacementShader;
    std::string m_replacementTag;
    std::array<std::vector<std::shared_ptr<CommandList>>, 2> m_commandLists;
};

}  // namespace Engine
