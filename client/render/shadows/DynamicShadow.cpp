/*
 * Fits an orthographic depth camera to the part of a caster whose shadow can show in the main
 * camera's view, and hands its map and matrices to the shaders. Quality levels 1 and 2 have
 * InitShadow take a pooled map, which CloseShadow returns. Each frame OnLateUpdate queues the
 * component on kFit, which later runs Publish: RenderShadows calls FitToView, and on a hit
 * PublishFit moves the camera and sets the globals. All instances share the level, the list of
 * shadows and the globals, so the last one to publish wins.
 */
#include "client/render/shadows/DynamicShadow.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "client/render/BeforeDrawing.h"
#include "client/render/shadows/EnvironmentLight.h"
#include "client/resources/manager/ShaderMgr.h"
#include "client/scenes/show/CharacterAction.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;

namespace {

const ComponentClass<DynamicShadow> kRegistered;

constexpr int kLargeMap = 1024, kSmallMap = 512;
constexpr float kCasterMargin = 0.1f;
constexpr float kDepthNear = 1;
constexpr float kDepthFar = 100;
/// The near clip of a fitted depth camera: the smallest positive float, which keeps the near plane on the caster.
constexpr float kFittedNear = std::numeric_limits<float>::denorm_min();
// A triangle that crosses an edge becomes at most two, and there are four edges, so one triangle
// grows to no more than 2, 4, 8 and at last 16 pieces.
constexpr int kClipBuffer = 16;
constexpr std::string_view kDepthShader = "Durovid/RzShadowDepth";

const PropertyId kSMTex2D("_SMTex2D"), kW2SMatrix("_W2SMatrix"), kW2SNearQFar("_W2SNearQFar"),
    kDynamicShadowParams("_DynamicShadowParams"), kShadowData("_ShadowData"), kShadowBias("_ShadowBias"),
    kShadowMatrix("_ShadowMatrix"), kShadowTex("_ShadowTex");

struct Registry {
    int level = 0;
    std::vector<Handle<DynamicShadow>> list;
    EnvironmentLight environment;
};

Registry& Shared() {
    static Registry registry;
    return registry;
}

void Register(const Handle<DynamicShadow>& shadow) {
    std::vector<Handle<DynamicShadow>>& list = Shared().list;
    std::erase_if(list, [](const Handle<DynamicShadow>& entry) { return !entry; });
    if (std::ranges::find(list, shadow) == list.end()) list.push_back(shadow);
}

void Unregister(const DynamicShadow& shadow) {
    std::erase_if(Shared().list,
                  [&shadow](const Handle<DynamicShadow>& entry) { return !entry || &*entry == &shadow; });
}

std::vector<Handle<DynamicShadow>> ShadowsUnder(SceneObject* root) {
    if (!root) return {};
    return root->GetComponentsInChildren<DynamicShadow>(false);
}

void SetKeywords(bool map, bool fitted) {
    Shader::GlobalKeywords().Set(DynamicShadow::M_RGBA32_Shadow, map);
    Shader::GlobalKeywords().Set(DynamicShadow::M_DynamicShadow, fitted);
}

/// On a platform with reversed depth the bias keeps its sign; ours runs from -1 to 1.
constexpr float kBiasSign = -1;

// The fit is made after the late calls, just before the frame is drawn: the touch camera moves in the late calls, and
// a fit to where it stood before would, for a frame, leave out the shadow of a caster that it jumps or pans to.
BeforeDrawing<DynamicShadow, &DynamicShadow::Publish> kFit(0);

}  // namespace

// Two triangles for each of the six box faces, as indices into Box::corners, where 0 to 3 are the
// front and 4 to 7 the back. Winding doesn't matter, since the triangles are only clipped and
// measured.
const std::array<int, 36> DynamicShadow::s_TriIndexes{0, 1, 2, 1, 2, 3, 4, 5, 6, 5, 6, 7, 0, 2, 4, 2, 4, 6,
                                                      1, 3, 5, 3, 5, 7, 0, 1, 4, 1, 4, 5, 2, 3, 6, 3, 6, 7};

void DynamicShadow::Box::SetAABB(const Vector3& c, const Vector3& e) {
    corners[v3FrontTopLeft] = {c.x - e.x, c.y + e.y, c.z - e.z};
    corners[v3FrontTopRight] = {c.x + e.x, c.y + e.y, c.z - e.z};
    corners[v3FrontBottomLeft] = {c.x - e.x, c.y - e.y, c.z - e.z};
    corners[v3FrontBottomRight] = {c.x + e.x, c.y - e.y, c.z - e.z};
    for (int corner = 0; corner < 4; ++corner) corners[corner + 4] = corners[corner] + Vector3(0, 0, 2 * e.z);
}

// The corners are in the camera's own space, with depth along +z. The half height at a distance is
// that distance times the tangent of half the field of view: 60 degrees at distance 10 gives 5.77,
// and an aspect of 2 makes the half width 11.5.
void DynamicShadow::Box::SetFrustumFromCamera(const Camera& cam, float begin, float end) {
    const float nearDistance = std::max(begin, cam.NearClip()), farDistance = std::min(end, cam.FarClip());
    const float slope = std::tan(cam.FieldOfView() * 0.5f * Math::kDegreesToRadians), aspect = cam.Aspect();
    const float hN = nearDistance * slope, wN = hN * aspect, hF = farDistance * slope, wF = hF * aspect;
    corners = {Vector3(wN, hN, nearDistance),   Vector3(-wN, hN, nearDistance), Vector3(wN, -hN, nearDistance),
               Vector3(-wN, -hN, nearDistance), Vector3(wF, hF, farDistance),   Vector3(-wF, hF, farDistance),
               Vector3(wF, -hF, farDistance),   Vector3(-wF, -hF, farDistance)};
}

void DynamicShadow::Box::Transform(const Matrix4& m4x4) {
    for (Vector3& corner : corners) {
        const Vector4 moved = m4x4 * Vector4(corner, 1);
        corner = Vector3(moved) / moved.w;
    }
}

// Clips the triangles to the rectangle of aabbMin and aabbMax on the two axes other than `axis`,
// then widens minPlane and maxPlane by the depths of what is left; depth itself isn't clipped.
// Both planes are read as well as written, so a caller starts them at the largest and the lowest
// float. Returns false, with the planes untouched, when nothing is inside.
bool DynamicShadow::ComputeMinAndMax(float& minPlane, float& maxPlane, const Vector3& aabbMin, const Vector3& aabbMax,
                                     std::span<const Vector3> aabbPoints, std::span<const int> iAABBTriIndexes,
                                     int axis) {
    const int c0 = axis == 0 ? 1 : 0, c1 = axis == 2 ? 1 : 2;
    struct Edge {
        int axis;
        float at;
        bool greater;
    };
    const std::array<Edge, 4> edges{Edge{c0, aabbMin[c0], true}, Edge{c0, aabbMax[c0], false},
                                    Edge{c1, aabbMin[c1], true}, Edge{c1, aabbMax[c1], false}};
    std::array<Triangle, kClipBuffer> list;
    bool any = false;
    const size_t triangles = std::min<size_t>(12, iAABBTriIndexes.size() / 3);
    for (size_t t = 0; t < triangles; ++t) {
        const auto point = [&](int k) -> Vector3 {
            const int index = iAABBTriIndexes[t * 3 + k];
            return index >= 0 && static_cast<size_t>(index) < aabbPoints.size() ? aabbPoints[index] : Vector3(0);
        };
        list[0] = {point(0), point(1), point(2), false};
        int count = 1;
        for (const Edge& edge : edges) {
            const int c = edge.axis;
            // A point exactly on the edge counts as outside. A triangle that is cut therefore has
            // its inner and outer points at different values on this axis, so the divisions by
            // w[c], u[c], p[c] and q[c] don't meet zero.
            const auto inside = [&edge, c](const Vector3& p) { return edge.greater ? p[c] > edge.at : p[c] < edge.at; };
            for (int i = 0; i < count; ++i) {
                Triangle& tri = list[i];
                if (tri.culled) continue;
                bool in0 = inside(tri.pt0), in1 = inside(tri.pt1), in2 = inside(tri.pt2);
                // Three swaps in this order bring the inside points to the front: one inside is
                // then pt0, two inside are pt0 and pt1.
                if (in1 && !in0) std::swap(tri.pt0, tri.pt1), std::swap(in0, in1);
                if (in2 && !in1) std::swap(tri.pt1, tri.pt2), std::swap(in1, in2);
                if (in1 && !in0) std::swap(tri.pt0, tri.pt1), std::swap(in0, in1);
                const int inCount = int(in0) + int(in1) + int(in2);
                if (inCount == 0) {
                    tri.culled = true;
                } else if (inCount == 1) {
                    // Both outer points slide along their sides to the edge. With the edge at 0,
                    // pt0 at 2 and pt2 at -2, h is -2 and w[c] is -4, so the new point lies half
                    // way.
                    const float h = edge.at - tri.pt0[c];
                    const Vector3 u = tri.pt1 - tri.pt0, w = tri.pt2 - tri.pt0;
                    tri.pt1 = tri.pt0 + w * (h / w[c]);
                    tri.pt2 = tri.pt0 + u * (h / u[c]);
                } else if (inCount == 2 && count < kClipBuffer) {
                    // The cut leaves a four-sided piece, stored as two triangles in slots i and i
                    // + 1. The triangle already in i + 1 moves to the end first, or it would be
                    // lost, and the raised count lets this loop still reach it. Raising i steps
                    // over the half that is already cut. With i = 0 and count = 3, slot 1 moves to
                    // slot 3 and the loop goes on at slot 2.
                    if (i + 1 < count) list[count] = list[i + 1];
                    const Triangle whole = tri;
                    const float h = edge.at - whole.pt2[c];
                    const Vector3 p = whole.pt0 - whole.pt2, q = whole.pt1 - whole.pt2;
                    list[i + 1] = {whole.pt0, whole.pt1, whole.pt2 + p * (h / p[c]), false};
                    list[i] = {list[i + 1].pt1, list[i + 1].pt2, whole.pt2 + q * (h / q[c]), false};
                    ++count;
                    ++i;
                }
            }
        }
        for (int i = 0; i < count; ++i) {
            if (list[i].culled) continue;
            for (const Vector3* vertex : {&list[i].pt0, &list[i].pt1, &list[i].pt2}) {
                minPlane = std::min(minPlane, (*vertex)[axis]);
                maxPlane = std::max(maxPlane, (*vertex)[axis]);
            }
            any = true;
        }
    }
    return any;
}

void DynamicShadow::InitDefaultGlobalVariables() {
    Shader::Globals().SetTexture(kSMTex2D, nullptr);
    SetKeywords(false, false);
}

void DynamicShadow::SetShadowQuality(int level) {
    // Recorded first, so that the maps made now have the new level's size.
    Shared().level = level;
    if (level == 1 || level == 2) return InitAllDynamicShadows();
    DisableAllDynamicShadows();
}

int DynamicShadow::Level() {
    return Shared().level;
}

int DynamicShadow::ShadowSize() {
    return Shared().level == 2 ? kLargeMap : kSmallMap;
}

float DynamicShadow::MapSize() const {
    // A level chosen while the map stands leaves it at its size, which is what its texels measure.
    return static_cast<float>(depthTexture_ ? depthTexture_->Width() : ShadowSize());
}

std::span<const Handle<DynamicShadow>> DynamicShadow::Registered() {
    return Shared().list;
}

void DynamicShadow::AddDynamicShow(SceneObject* root) {
    for (const Handle<DynamicShadow>& shadow : ShadowsUnder(root)) Register(shadow);
}

void DynamicShadow::EnableDynamicShow(SceneObject* root, bool enable) {
    for (const Handle<DynamicShadow>& shadow : ShadowsUnder(root)) {
        if (enable) {
            shadow->InitShadow();
            Register(shadow);
        } else {
            shadow->CloseShadow();
            Unregister(*shadow);
        }
    }
    // Dead handles are dropped before the test, as one left in the list would keep the globals
    // from being reset after the last living shadow has gone.
    std::erase_if(Shared().list, [](const Handle<DynamicShadow>& entry) { return !entry; });
    if (Shared().list.empty()) InitDefaultGlobalVariables();
}

void DynamicShadow::InitAllDynamicShadows() {
    // A copy is walked, so that a shadow registered or removed on the way can't invalidate the
    // loop.
    for (const Handle<DynamicShadow>& shadow : std::vector(Shared().list)) {
        if (shadow) shadow->InitShadow();
    }
}

void DynamicShadow::DisableAllDynamicShadows() {
    for (const Handle<DynamicShadow>& shadow : std::vector(Shared().list)) {
        if (shadow) shadow->CloseShadow();
    }
    InitDefaultGlobalVariables();
}

void DynamicShadow::Reflect(Fields& fields) {
    fields("depthCam_", depthCam_);
    fields("receiveScene", receiveScene);
    fields("castScene", castScene);
    fields("castBounds", castBounds);
    fields("receiveBounds", receiveBounds);
    fields("mainLight", mainLight);
    fields("expBlurOffset", expBlurOffset);
    fields("expFactor", expFactor);
    fields("exponential", exponential);
    fields("exposureIBL", exposureIBL);
    fields("ShadowCastersMask", ShadowCastersMask);
    fields("beginDist", beginDist);
    fields("endDist", endDist);
}

// Registers without making a map. OnEnable makes it if the level is already 1 or 2; otherwise
// SetShadowQuality does so once such a level is chosen.
void DynamicShadow::OnCreate() {
    if (!depthCam_) depthCam_ = GetComponentInChildren<Camera>(true);
    if (depthCam_) {
        depthCam_->SetEnabled(false);
        depthCam_->SetDepth(kDepthCameraDepth);
        depthCam_->SetTargetTexture(nullptr);
    }
    AddDynamicShow(&Owner());
}

void DynamicShadow::OnEnable() {
    if (Shared().level == 1 || Shared().level == 2) InitShadow();
}

void DynamicShadow::OnDisable() {
    CloseShadow();
}

void DynamicShadow::OnDestroy() {
    EnableDynamicShow(&Owner(), false);
    // A component on its way out may no longer be among its object's; its map goes back to the pool all the same.
    CloseShadow();
    Unregister(*this);
    if (Shared().list.empty()) InitDefaultGlobalVariables();
}

bool DynamicShadow::IsEnable() const {
    return depthCam_ && depthTexture_;
}

// Returns at once when camera and map are there, so a repeated call takes no second map from the
// pool. Without the depth shader no map is made, and RenderShadows does nothing until a later call
// succeeds.
void DynamicShadow::InitShadow() {
    if (IsEnable()) return;
    depthShader_ = Hzn::Framework::Managers::ShaderMgr::Find(kDepthShader);
    if (!depthShader_) return;
    depthTexture_ = RenderTexture::GetTemporary({ShadowSize(), ShadowSize(), 16, RenderFormat::Rgba8});
    depthTexture_->SetFilter(TextureFilter::Point);

    if (!depthCam_) depthCam_ = GetComponentInChildren<Camera>(true);
    if (!depthCam_) {
        const Handle<SceneObject> child = SceneObject::Create("DepthCamera", GetTransform());
        child->GetTransform().SetLocalPosition(Vector3(0));
        depthCam_ = child->AddComponent<Camera>();
    }
    Camera& camera = *depthCam_;
    camera.SetEnabled(false);
    camera.SetTargetTexture(depthTexture_);
    camera.SetDepth(kDepthCameraDepth);
    // These clip planes stand only until the first hit, when PublishFit replaces them with the
    // fitted ones.
    camera.SetNearClip(kDepthNear);
    camera.SetFarClip(kDepthFar);
    camera.SetBackgroundColor(Color::White());
    camera.SetCullingMask(ShadowCastersMask);
    camera.SetSortsOpaqueByDistance(false);
    camera.SetMakesDepthTexture(false);
    camera.SetReplacementShader(depthShader_, "RenderType");
    camera.SetBackgroundColor(Color(0, 0, 0, 0));
    camera.SetClearMode(ClearMode::Color);

    Shader::Globals().SetTexture(kSMTex2D, depthTexture_);
    SetKeywords(true, false);
}

// The camera lets go of the map before the pool gets it back and may hand it to another user. The
// exchange empties depthTexture_, so a second call releases nothing. Another shadow that still has
// a map binds it again at its next hit.
void DynamicShadow::CloseShadow() {
    if (depthCam_) {
        depthCam_->SetEnabled(false);
        depthCam_->SetTargetTexture(nullptr);
    }
    if (depthTexture_) RenderTexture::ReleaseTemporary(std::exchange(depthTexture_, nullptr));
    Shader::Globals().SetTexture(kSMTex2D, Texture::White());
}

void DynamicShadow::OnLateUpdate() {
    Shared().environment.UpdateMainLight(mainLight ? &*mainLight : nullptr, exposureIBL);
    kFit.Add(this);
}

// RenderShadows comes first, as the matrix below is read from the camera that it places. After a
// miss the camera still has its last pose.
void DynamicShadow::Publish() {
    RenderShadows();
    if (!depthCam_) return;
    Shader::Globals().SetMatrix(kShadowMatrix, depthCam_->ProjectionMatrix() * depthCam_->ViewMatrix());
    Shader::Globals().SetTexture(kShadowTex, depthTexture_);
}

void DynamicShadow::RenderShadows() {
    if (!IsEnable()) return;
    const bool hit = FitToView(_proj, _view, _viewPos, _nearAndFar);
    // On a miss the depth camera is off, so the receivers get white and no shadow keywords instead
    // of an outdated map.
    depthCam_->SetEnabled(hit);
    if (!hit) {
        Shader::Globals().SetTexture(kSMTex2D, Texture::White());
        return SetKeywords(false, false);
    }
    PublishFit();
}

void DynamicShadow::PublishFit() {
    PropertyBlock& globals = Shader::Globals();
    Camera& camera = *depthCam_;
    globals.SetTexture(kSMTex2D, depthTexture_);
    Shader::EnableKeyword(M_DynamicShadow);
    // _viewPos is in the space of this component's transform, so it is the right local position
    // only for a camera that is a direct child of it, as the one InitShadow makes is.
    camera.GetTransform().SetLocalPosition(_viewPos);
    camera.SetProjectionMatrix(_proj);
    camera.SetNearClip(_nearAndFar.x);
    camera.SetFarClip(_nearAndFar.y);
    globals.SetMatrix(kW2SMatrix, camera.ProjectionMatrix() * camera.ViewMatrix());

    if (mainLight) {
        globals.SetVector(kShadowData, {std::clamp(1 - mainLight->ShadowStrength(), 0.0f, 1.0f), 0, 0, 0});
        // With clip depth from -1 to 1, GLM's _proj[2][2] is -2 divided by the fitted depth, so
        // this turns a bias in light-space length into clip depth: 0.05 over a depth of 20 gives
        // 0.005.
        globals.SetVector(kShadowBias, {kBiasSign * mainLight->ShadowBias() * _proj[2][2], 1, 0.11f, -4});
    } else {
        globals.SetVector(kShadowData, Vector4(0));
        globals.SetVector(kShadowBias, Vector4(0));
    }
    const float nearClip = camera.NearClip(), farClip = camera.FarClip(), range = farClip - nearClip;
    // FitToView accepts only a depth above zero, with a near plane of almost nothing, so range is
    // in effect the far plane. expBlurOffset counts texels: 2 on a 512 map becomes about 0.0039 of
    // its width.
    globals.SetVector(kDynamicShadowParams, {expBlurOffset / MapSize(), exponential, expFactor / range, expFactor});
    globals.SetVector(kW2SNearQFar, {nearClip, farClip / range, farClip, 1 / farClip});
}

// Sets both boxes in world space, anew for each fit, because FitToView turns them into light space
// in place. castScene must not be null. The fixed bounds follow an object's position but not its
// rotation or scale. A missing receiver becomes this object and stays so.
void DynamicShadow::PlaceBoxes() {
    if (const Handle<CharacterAction> character = castScene->GetComponent<CharacterAction>()) {
        const Bounds bounds = character->GetBounds();
        castBox.SetAABB(bounds.center, bounds.extents + Vector3(kCasterMargin));
    } else {
        castBox.SetAABB(castScene->Position() + castBounds.center, castBounds.extents);
    }
    if (!receiveScene) receiveScene = &GetTransform();
    receiveBox.SetAABB(receiveScene->Position() + receiveBounds.center, receiveBounds.extents);
}

// Narrows the view to the depths at which the receiver lies. The first pass, in camera space,
// clips a copy of the receiver to the rectangle around the whole slice; the second rebuilds the
// slice between the depths found and moves it to world space. With beginDist 1 and a receiver at
// depths 8 to 20, the slice runs from 8 to 20.
bool DynamicShadow::FitViewSlice(const Camera& main) {
    viewBox.SetFrustumFromCamera(main, beginDist, endDist);
    Vector3 viewMin(std::numeric_limits<float>::max()), viewMax(std::numeric_limits<float>::lowest());
    for (const Vector3& corner : viewBox.corners) {
        viewMin = glm::min(viewMin, corner);
        viewMax = glm::max(viewMax, corner);
    }
    Box receiverSeen = receiveBox;
    receiverSeen.Transform(main.GetTransform().WorldToLocal());
    float nearDepth = std::numeric_limits<float>::max(), farDepth = std::numeric_limits<float>::lowest();
    // A receiver that the slice doesn't reach at all gives no shadow either.
    if (!ComputeMinAndMax(nearDepth, farDepth, viewMin, viewMax, receiverSeen.corners, s_TriIndexes, 2)) return false;
    // Both depths negative means a receiver wholly behind the camera. One that starts behind and
    // reaches ahead is kept, its near end raised to beginDist.
    if (farDepth < 0 && nearDepth < 0) return false;

    viewBox.SetFrustumFromCamera(main, std::max(nearDepth, beginDist), farDepth);
    viewBox.Transform(main.GetTransform().LocalToWorld());
    return true;
}

// Finds the box to draw in the space of this transform, whose +z is the light's direction. The
// outputs are written only at the end, so a false return leaves them as they were.
bool DynamicShadow::FitToView(Matrix4& proj, Matrix4& worldToView, Vector3& viewPos, Vector2& nearAndFar) {
    if (!castScene) return false;
    PlaceBoxes();
    const Matrix4 toLight = GetTransform().WorldToLocal();
    const Handle<Camera> main = Camera::Main();
    // Under a display that paints over the whole view, nothing of the receiver shows.
    if (!main || main->IsPaintedOver() || !FitViewSlice(*main)) return false;

    const float texel = glm::distance(viewBox.corners[0], viewBox.corners[6]) / MapSize();
    // The boxes change space only here, since FitViewSlice needs the receiver in world space.
    castBox.Transform(toLight);
    receiveBox.Transform(toLight);

    Vector3 vMin(std::numeric_limits<float>::max()), vMax(std::numeric_limits<float>::lowest());
    Vector2 cMin(std::numeric_limits<float>::max()), cMax(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < COUNT; ++corner) {
        const Vector3 seen = Math::TransformPoint(toLight, viewBox.corners[corner]);
        vMin = glm::min(vMin, seen);
        vMax = glm::max(vMax, seen);
        cMin = glm::min(cMin, Vector2(castBox.corners[corner]));
        cMax = glm::max(cMax, Vector2(castBox.corners[corner]));
    }
    // Rounds down to whole texels on both sides, so the clip rectangle moves in texel steps as the
    // view drifts. With a texel of 0.1, 3.27 becomes 3.2 and -0.05 becomes -0.1.
    const auto snap = [texel](float value) { return texel > 0 ? texel * std::floor(value / texel) : value; };
    const Vector3 clipMin(snap(vMin.x), snap(vMin.y), vMin.z), clipMax(snap(vMax.x), snap(vMax.y), vMax.z);

    float casterNear = std::numeric_limits<float>::max(), deepest = std::numeric_limits<float>::lowest();
    const bool castHit = ComputeMinAndMax(casterNear, deepest, clipMin, clipMax, castBox.corners, s_TriIndexes, 2);
    float receiverNear = std::numeric_limits<float>::max();
    // The same `deepest` goes through both calls, so the far side takes in caster and receiver
    // alike. The receiver's near depth stays out of the fit, and if it isn't hit the caster's
    // depth stands.
    ComputeMinAndMax(receiverNear, deepest, clipMin, clipMax, receiveBox.corners, s_TriIndexes, 2);
    if (!castHit) return false;

    // Light runs along z, so a part of the caster outside the view's x and y can't shade it, and
    // the map is spent on the overlap alone. A view from -5 to 5 and a caster from 3 to 9 leave 3
    // to 5.
    const float left = std::max(vMin.x, cMin.x), right = std::min(vMax.x, cMax.x);
    const float bottom = std::max(vMin.y, cMin.y), top = std::min(vMax.y, cMax.y);
    const float nearest = std::min(casterNear, vMin.z);
    // A caster flat across the light, or seen from it as a point, casts no shadow; its box of no width, height or
    // depth would make the projection divide by zero and fill the shadow globals with infinities. One that meets the
    // clip rectangle only where it was snapped outwards, beside the view, would make a mirrored box between the two.
    if (!(right > left && top > bottom && deepest > nearest)) return false;
    // The camera sits in the middle of the near face, so the projection is symmetric and starts at
    // depth 0. Sides at 3 and 5 give cx = 4 and an extent of -1 to 1; depths 10 to 30 give a far
    // plane of 20.
    const float cx = (left + right) / 2, cy = (bottom + top) / 2;
    viewPos = {cx, cy, nearest};
    worldToView = toLight;
    proj = glm::ortho(left - cx, right - cx, bottom - cy, top - cy, 0.0f, deepest - nearest);
    nearAndFar = {kFittedNear, deepest - nearest};
    return true;
}

}  // namespace GameFramework
