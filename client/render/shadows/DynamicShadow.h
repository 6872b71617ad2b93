#pragma once

#include <array>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Camera;
class Light;
class RenderTexture;
class SceneObject;
class Shader;
class Transform;
}  // namespace Engine

namespace GameFramework {

class EnvironmentLight;

/// A shadow map of its own for one caster, as a rule a shown character, on a receiver region. Every frame, once the
/// late updates have moved the cameras, it fits an orthographic box in light space round the caster and the part of
/// the receiver that the main camera sees close up, places a hidden depth camera on it and publishes what the scene's
/// shaders sample. The light shines along the component's own +z; the depth camera is its child. All instances are
/// listed in one registry.
///
/// A map texel is a caster where its alpha is set and its blue clear, and holds the caster's depth in red and green;
/// so both the cleared map (black) and a closed one (white) read as lit.
class DynamicShadow : public Engine::ScriptComponent {
public:
    static constexpr const char* M_RGBA32_Shadow = "WV_RGBA32_SHADOW";
    static constexpr const char* M_DynamicShadow = "WV_DYNAMIC_SHADOW";
    static constexpr float kDepthCameraDepth = -50;

    enum POINT_INDEX {
        v3FrontTopLeft,
        v3FrontTopRight,
        v3FrontBottomLeft,
        v3FrontBottomRight,
        v3BackTopLeft,
        v3BackTopRight,
        v3BackBottomLeft,
        v3BackBottomRight,
        COUNT
    };

    /// Eight corners in the order above.
    struct Box {
        std::array<Engine::Vector3, COUNT> corners{};

        void SetAABB(const Engine::Vector3& v3Center, const Engine::Vector3& v3Extents);
        /// A slice of the camera's view in its local space, +z forward.
        void SetFrustumFromCamera(const Engine::Camera& cam, float begin, float end);
        void Transform(const Engine::Matrix4& m4x4);
    };

    struct Triangle {
        Engine::Vector3 pt0{0}, pt1{0}, pt2{0};
        bool culled = false;

        Engine::Vector3& operator[](int index) { return index == 0 ? pt0 : index == 1 ? pt1 : pt2; }
    };

    /// Twelve triangles over the six faces of a box whose corners follow POINT_INDEX.
    static const std::array<int, 36> s_TriIndexes;

    // The registry and the level, shared by all instances.
    static void InitDefaultGlobalVariables();
    /// 1 (hard only) and 2 (all) give every registered instance a map; anything else closes them all.
    static void SetShadowQuality(int level);
    static int Level();
    /// 1024 at level 2, else 512.
    static int ShadowSize();
    static void AddDynamicShow(Engine::SceneObject* root);
    static void EnableDynamicShow(Engine::SceneObject* root, bool enable);
    static void InitAllDynamicShadows();
    static void DisableAllDynamicShadows();
    static std::span<const Engine::Handle<DynamicShadow>> Registered();
    /// Clips the first twelve triangles to the rectangle of the two axes other than `axis` (edges exclusive) and
    /// widens [minPlane, maxPlane] by what is left of them along `axis`. Whether anything was left.
    static bool ComputeMinAndMax(float& minPlane, float& maxPlane, const Engine::Vector3& aabbMin,
                                 const Engine::Vector3& aabbMax, std::span<const Engine::Vector3> aabbPoints,
                                 std::span<const int> iAABBTriIndexes, int axis);

    void Reflect(Engine::Fields& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Hands the main light to the environment light; the fit follows once the frame's camera work is done.
    void OnLateUpdate() override;
    /// Fits and publishes the shadow for the main camera as it stands now: run for each instance that ran its late
    /// call, after all late calls and just before the frame is drawn.
    void Publish();

    bool IsEnable() const;
    const std::shared_ptr<Engine::RenderTexture>& DepthRT() const { return depthTexture_; }
    void InitShadow();
    void CloseShadow();
    void RenderShadows();
    /// Whether a shadow is to be drawn this frame.
    bool FitToView(Engine::Matrix4& proj, Engine::Matrix4& worldToView, Engine::Vector3& viewPos,
                   Engine::Vector2& nearAndFar);

    Engine::Handle<Engine::Camera> depthCam_;
    Engine::Handle<Engine::Transform> receiveScene;
    Engine::Handle<Engine::Transform> castScene;
    Engine::Bounds castBounds{Engine::Vector3(0), Engine::Vector3(0.5f)};
    Engine::Bounds receiveBounds{Engine::Vector3(0), Engine::Vector3(0.5f)};
    Engine::Handle<Engine::Light> mainLight;
    float expBlurOffset = 2;
    float expFactor = 200;
    float exponential = 2;
    Engine::Vector4 exposureIBL{1.1f, 0.99f, 0.97f, 1};
    uint32_t ShadowCastersMask = ~0u;
    float beginDist = 0.1f;
    float endDist = 4;

    // What the last fit produced.
    Engine::Vector2 _nearAndFar{1, 1};
    Engine::Vector3 _viewPos{1, 1, 1};
    Engine::Matrix4 _view{1};
    Engine::Matrix4 _proj{1};

private:
    /// The caster's and the receiver's boxes, in the world.
    void PlaceBoxes();
    /// Narrows the view box to the depths of the main camera's slice that the receiver takes up, in the world. False
    /// when the slice holds none of it.
    bool FitViewSlice(const Engine::Camera& main);
    void PublishFit();
    /// Texels along a side of the map in use; `ShadowSize()` without one.
    float MapSize() const;

    std::shared_ptr<Engine::RenderTexture> depthTexture_;
    std::shared_ptr<Engine::Shader> depthShader_;
    Box receiveBox, castBox, viewBox;
};

}  // namespace GameFramework
