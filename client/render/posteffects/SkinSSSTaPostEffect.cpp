#include "client/render/posteffects/SkinSSSTaPostEffect.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "client/platform/quality/DeviceQuality.h"
#include "client/render/posteffects/RenderScale.h"
#include "client/render/posteffects/SeparableSSS.h"
#include "client/render/scenery/GraphicsUtility.h"
#include "client/resources/manager/ShaderMgr.h"
#include "engine/base/Geometry.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/CommandList.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshData.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/SkinnedRenderer.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;

namespace {

const ComponentClass<SkinSSSTaPostEffect> kRegistered;
const PropertyId SceneColorID("_SceneColor"), SceneColorID_SP("_SceneColor_SP"), KernelId("_Kernel"),
    SSSScaler("_SSSScale"), SceneDepthId("_SceneDepth"), kGrapMainTex("_GrapMainTex"), kScatterAreas("_ScatterAreas");

constexpr Vector4 kWholePicture(0, 0, 1, 1);
/// An area that the shader's quads, widened or not, reduce to no pixel.
constexpr Vector4 kNoArea(2, 2, 2, 2);

float AreaOf(const Vector4& area) {
    return std::max(area.z - area.x, 0.0f) * std::max(area.w - area.y, 0.0f);
}

Vector4 Joined(const Vector4& a, const Vector4& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

bool Overlap(const Vector4& a, const Vector4& b) {
    return a.x <= b.z && b.x <= a.z && a.y <= b.w && b.y <= a.w;
}

/// Joins areas that overlap, then the pairs that join with the least growth, until at most `most` are left.
void Merge(std::vector<Vector4>& areas, size_t most) {
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t a = 0; a < areas.size() && !joined; ++a) {
            for (size_t b = a + 1; b < areas.size() && !joined; ++b) {
                if (!Overlap(areas[a], areas[b])) continue;
                areas[a] = Joined(areas[a], areas[b]);
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(b));
                joined = true;
            }
        }
    }
    while (areas.size() > most) {
        size_t bestA = 0, bestB = 1;
        float least = std::numeric_limits<float>::max();
        for (size_t a = 0; a < areas.size(); ++a) {
            for (size_t b = a + 1; b < areas.size(); ++b) {
                const float growth = AreaOf(Joined(areas[a], areas[b])) - AreaOf(areas[a]) - AreaOf(areas[b]);
                if (growth < least) std::tie(least, bestA, bestB) = std::tuple(growth, a, b);
            }
        }
        areas[bestA] = Joined(areas[bestA], areas[bestB]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
}

/// `kMostAreas` screen quads in one mesh, each carrying the index of its area in z: the shader places it.
const std::shared_ptr<Mesh>& AreaQuads() {
    static const std::shared_ptr<Mesh> quads = [] {
        MeshData data;
        for (int area = 0; area < SkinSSSTaPostEffect::kMostAreas; ++area) {
            const auto first = static_cast<uint16_t>(data.positions.size());
            const auto index = static_cast<float>(area);
            data.positions.insert(data.positions.end(),
                                  {{-1, -1, index}, {-1, 1, index}, {1, 1, index}, {1, -1, index}});
            data.uvs[0].insert(data.uvs[0].end(), {{0, 1, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}});
            for (const uint16_t corner : {0, 1, 2, 0, 2, 3}) data.indices.push_back(first + corner);
        }
        return Mesh::Create(std::move(data));
    }();
    return quads;
}

/// The colour's (r, g, b) scaled to unit length: the kernel weighs the channels against one another. Black stays black.
Vector3 Channels(const Color& color) {
    const Vector3 channels(color.r, color.g, color.b);
    return channels == Vector3(0) ? channels : Math::Normalize(channels);
}

/// Takes the list off the camera; the camera draws straight to its target again once no body scatters on it.
void LetGo(Camera& camera, const std::shared_ptr<CommandList>& list) {
    camera.RemoveCommandList(CameraStage::AfterOpaque, list);
    if (camera.CommandLists(CameraStage::AfterOpaque).empty()) camera.SetForcesIntermediate(false);
}

}  // namespace

void SkinSSSTaPostEffect::Reflect(Fields& fields) {
    fields("SubsurfaceScaler", SubsurfaceScaler);
    fields("_SceneDepth", sceneDepth);
    fields("SubsurfaceColor", SubsurfaceColor);
    fields("SubsurfaceFalloff", SubsurfaceFalloff);
    fields("SSSSshader", SSSSshader);
}

void SkinSSSTaPostEffect::CreateCommandBuffers(Handle<Camera> mCamera) {
    if (!SSSSshader) SSSSshader = Hzn::Framework::Managers::ShaderMgr::Find("Hidden/ZebSkinPostEffect");
    if (SSSSshader) SubsurfaceEffects = Material::Create(SSSSshader);
    // Shown again without a release between, the body keeps one list, on the camera that it is given now.
    if (RenderCamera && SubsurfaceBuffer) LetGo(*RenderCamera, SubsurfaceBuffer);
    SubsurfaceBuffer.reset();
    RenderCamera = mCamera;
    const QualityEnum quality = DeviceQuality::Instance().GetCurrentQuality();
    const bool high = IsHighOrPerfect(quality);
    // It copies the camera's picture into textures and through full-screen passes, which some devices can't. Nor may
    // a shader that the driver refuses run: the skin's second draw would show what its passes never filled.
    const std::shared_ptr<Shader> shader = SubsurfaceEffects ? SubsurfaceEffects->GetShader() : nullptr;
    if (!RenderCamera || !shader || !shader->IsSupported() || !high || !SupportsImageEffects()) {
        allTrue = false;
        return;
    }
    allTrue = true;
    sourceRenderer = GetComponent<Renderer>();
    if (sourceRenderer && sourceRenderer->SharedMaterial()) {
        _sourceSkinMat = sourceRenderer->SharedMaterial();
        skinShader = _sourceSkinMat->GetShader();
        if (skinShader) skinSP2_Mat = Material::Create(skinShader);
    }
    camtransform = &RenderCamera->GetTransform();
    SubsurfaceBuffer = std::make_shared<CommandList>("Separable Subsurface Scatter");
    // The engine has no stencil to clear after a lighting pass; the buffer runs after the opaque queue.
    RenderCamera->AddCommandList(CameraStage::AfterOpaque, SubsurfaceBuffer);
    RenderCamera->SetForcesIntermediate(true);
}

std::vector<Vector4> SkinSSSTaPostEffect::SkinAreas() const {
    if (!sourceRenderer) return {kWholePicture};
    // Only the skin's first sub-mesh is drawn again from the blurred picture.
    auto* skinned = dynamic_cast<SkinnedRenderer*>(sourceRenderer.Get());
    const std::vector<Bounds> parts = skinned ? skinned->PartBounds(0) : std::vector{sourceRenderer->WorldBounds()};
    // Two texels to spare, for the filtering of the reads either side of an edge.
    const Vector2 spare = 2.0f / glm::max(Vector2(RenderCamera->PixelWidth(), RenderCamera->PixelHeight()), Vector2(1));
    std::vector<Vector4> areas;
    for (const Bounds& bounds : parts) {
        Vector2 least(std::numeric_limits<float>::max()), most(std::numeric_limits<float>::lowest());
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 side(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
            const Vector3 seen = RenderCamera->WorldToViewportPoint(bounds.center + bounds.extents * side);
            // Seen from within its box, or with the box reaching behind the eye, the skin may be anywhere.
            if (!(seen.z > RenderCamera->NearClip())) return {kWholePicture};
            least = glm::min(least, Vector2(seen));
            most = glm::max(most, Vector2(seen));
        }
        areas.emplace_back(glm::max(least - spare, Vector2(0)), glm::min(most + spare, Vector2(1)));
    }
    Merge(areas, kMostAreas);
    return areas;
}

void SkinSSSTaPostEffect::OnWillRender(Camera& /*camera*/) {
    if (allTrue) UpdateSubsurface();
}

void SkinSSSTaPostEffect::UpdateSubsurface() {
    if (!RenderCamera || !SubsurfaceBuffer) return;
    SeparableSSS::CalculateKernel(KernelArray, kKernelSamples, Channels(SubsurfaceColor), Channels(SubsurfaceFalloff));
    SubsurfaceEffects->SetVectorArray(KernelId, KernelArray);
    SubsurfaceEffects->SetFloat(SSSScaler, SubsurfaceScaler);
    objDistanceCam = glm::distance(GetTransform().Position(), RenderCamera->GetTransform().Position()) /
                     RenderCamera->FarClip() * sceneDepth;
    SubsurfaceEffects->SetFloat(SceneDepthId, objDistanceCam);
    std::vector<Vector4> areas = SkinAreas();
    areas.resize(kMostAreas, kNoArea);
    SubsurfaceEffects->SetVectorArray(kScatterAreas, areas);

    CommandList& list = *SubsurfaceBuffer;
    list.Clear();
    const auto& target = RenderCamera->TargetTexture();
    // The camera's picture is its viewport, a part of its target texture where its rect is, and the scattering is
    // tested against that picture's depth: a colour of another size would leave the pair incomplete.
    RenderTextureDescription description{RenderCamera->PixelWidth(), RenderCamera->PixelHeight()};
    if (target) description.format = target->Description().format;
    list.GetTemporary(SceneColorID, description);
    list.GetTemporary(SceneColorID_SP, description);
    list.SetGlobalTexture(ShaderIDs::MainTex, TargetId::CameraTarget());
    list.SetTarget(SceneColorID, TargetId::CameraTarget());
    list.DrawMesh(AreaQuads(), Matrix4(1), SubsurfaceEffects, 0, 0);
    list.SetGlobalTexture(ShaderIDs::MainTex, SceneColorID);
    list.SetTarget(SceneColorID_SP, TargetId::CameraTarget());
    list.DrawMesh(AreaQuads(), Matrix4(1), SubsurfaceEffects, 0, 1);
    if (skinSP2_Mat && sourceRenderer) {
        list.SetGlobalTexture(kGrapMainTex, SceneColorID_SP);
        list.SetTarget(TargetId::CameraTarget());
        list.DrawRenderer(sourceRenderer, skinSP2_Mat, 0, 0);
    }
    list.ReleaseTemporary(SceneColorID);
    list.ReleaseTemporary(SceneColorID_SP);
}

void SkinSSSTaPostEffect::OnUpdate() {
    if (!allTrue || !_sourceSkinMat || !skinSP2_Mat) return;
    skinSP2_Mat->CopyPropertiesFrom(*_sourceSkinMat);
    skinSP2_Mat->EnableKeyword("_RunSPFull");
}

void SkinSSSTaPostEffect::ClearSubsurfaceBuffer() {
    if (!allTrue) return;
    allTrue = false;
    if (RenderCamera && SubsurfaceBuffer) LetGo(*RenderCamera, SubsurfaceBuffer);
    SubsurfaceBuffer.reset();
    sourceRenderer = nullptr;
    skinShader.reset();
    SSSSshader.reset();
    RenderCamera = nullptr;
    SubsurfaceEffects.reset();
    _sourceSkinMat.reset();
}

void SkinSSSTaPostEffect::OnDestroy() {
    ClearSubsurfaceBuffer();
}

}  // namespace GameFramework
