#include "engine/graphics/Graphics.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/graphics/CommandList.h"
#include "engine/graphics/DebugLines.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/internal/CameraRender.h"
#include "engine/graphics/internal/DrawList.h"
#include "engine/graphics/internal/MeshParts.h"
#include "engine/graphics/internal/SeenTriangles.h"
#include "engine/graphics/internal/ShaderPass.h"
#include "engine/graphics/internal/ShadowMap.h"
#include "engine/graphics/internal/StillPicture.h"
#include "engine/scene/Scene.h"
#include "engine/system/Memory.h"

namespace Engine::Graphics {

namespace {

bool g_invertCulling = false;
bool g_keepsStillPictures = false;
FrameStatistics g_lastFrame;

Gpu::QueuedDraw& Queue(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, const DrawOptions& options) {
    Gpu::QueuedDraw& draw = Gpu::DrawQueue::Get().Add();
    draw.mesh = std::move(mesh);
    draw.material = std::move(material);
    draw.options = options;
    draw.options.properties = nullptr;
    draw.isForOneCamera = options.camera.Id() != EntityId();  // also when that camera is gone
    if (options.properties)
        draw.properties = *options.properties;
    else
        draw.properties.Clear();
    return draw;
}

bool BlitThrough(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
                 const Material* material, int pass) {
    if (!Gpu::HasContext()) return false;
    const Gpu::CameraRender* render = Gpu::CameraRender::Current();
    (render ? render->Uniforms() : Gpu::FrameUniforms::Now()).Publish();
    return Gpu::Blit(source, render && !destination ? render->Picture() : Gpu::Target::Whole(destination), material,
                     pass);
}

/// The cameras of the frame being rendered, kept from frame to frame so that a frame allocates nothing. A frame
/// rendered from inside another (a hook may call RenderFrame) lists its cameras in a vector of its own.
class FrameCameras {
public:
    FrameCameras() : m_usesKept(!std::exchange(s_isKeptInUse, true)) {}
    ~FrameCameras() {
        if (m_usesKept) s_isKeptInUse = false;
    }
    FrameCameras(const FrameCameras&) = delete;
    FrameCameras& operator=(const FrameCameras&) = delete;

    std::vector<Handle<Camera>>& List() { return m_usesKept ? s_kept : m_nested; }

private:
    static inline std::vector<Handle<Camera>> s_kept;
    static inline bool s_isKeptInUse = false;
    bool m_usesKept;
    std::vector<Handle<Camera>> m_nested;
};

void RenderCameras() {
    FrameCameras frameCameras;
    std::vector<Handle<Camera>>& cameras = frameCameras.List();
    // Chosen now: a camera enabled during the frame renders from the next one.
    Camera::All(cameras);
    // Without this the last frame would show through wherever no camera paints. A viewport a fraction of a pixel short
    // of the screen, as one fitted to its aspect may be, still paints every pixel.
    const auto first = std::ranges::find_if(cameras, [](const auto& camera) { return !camera->TargetTexture(); });
    const Gpu::PixelBox screen = Gpu::Target::Whole(nullptr).viewport;
    if (first == cameras.end() || screen.Part((*first)->Viewport()) != screen ||
        (*first)->GetClearMode() == ClearMode::Depth || (*first)->GetClearMode() == ClearMode::Nothing)
        Clear(nullptr, Color::Black());

    DebugLines::Submit();
    for (const Handle<Camera>& camera : cameras) {
        if (camera && camera->IsActiveAndEnabled() && !camera->IsPaintedOver()) Log::Guard([&] { camera->Render(); });
    }
    Gpu::ReportUnseen();
}

void ResetSharedState() {
    Gpu::DrawQueue::Get().Clear();
    Gpu::EngineValues().Clear();
    Gpu::Statistics() = g_lastFrame = {};
    g_invertCulling = false;
    SetKeepsStillPictures(false);
    Lighting::Current() = {};
    Shader::Globals().Clear();
    Shader::GlobalKeywords() = {};
    Shader::SetGlobalMaximumLod(std::numeric_limits<int>::max());
    RenderTexture::DropTemporaries();
    DebugLines::SetVisible(false);
    DebugLines::Age(std::numeric_limits<float>::infinity());
}

const FrameHook kRender(FramePhase::Render, RenderFrame);
const FrameHook kReset(FramePhase::Reset, ResetSharedState);

}  // namespace

void DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4& matrix, std::shared_ptr<Material> material,
              const DrawOptions& options) {
    if (!mesh || !material) return;
    Gpu::QueuedDraw& draw = Queue(std::move(mesh), std::move(material), options);
    draw.matrix = matrix;
    draw.bounds = draw.mesh->LocalBounds().Transformed(matrix);
}

void DrawMeshInstanced(std::shared_ptr<Mesh> mesh, std::span<const Matrix4> matrices,
                       std::shared_ptr<Material> material, const DrawOptions& options) {
    if (!mesh || !material || matrices.empty()) return;
    Gpu::QueuedDraw& draw = Queue(std::move(mesh), std::move(material), options);
    draw.matrix = Matrix4(1.0f);

    // Around the origins, grown by the mesh at the largest scale: looser than a box each, and far cheaper.
    Vector3 min(matrices[0][3]);
    Vector3 max = min;
    float largestScale = 0;
    draw.instances.reserve(matrices.size());
    for (const Matrix4& matrix : matrices) {
        draw.instances.emplace_back(matrix);
        min = glm::min(min, Vector3(matrix[3]));
        max = glm::max(max, Vector3(matrix[3]));
        largestScale = std::max({largestScale, Math::SqrMagnitude(matrix[0]), Math::SqrMagnitude(matrix[1]),
                                 Math::SqrMagnitude(matrix[2])});
    }
    const Bounds& local = draw.mesh->LocalBounds();
    const float reach = glm::length(glm::abs(local.center) + local.extents) * std::sqrt(largestScale);
    draw.bounds = Bounds::FromCorners(min - reach, max + reach);
}

void Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination) {
    BlitThrough(source, destination, nullptr, Gpu::kCameraPasses);
}

bool Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
          const Material& material, int pass) {
    return BlitThrough(source, destination, &material, pass);
}

void Clear(const std::shared_ptr<RenderTexture>& target, const Color& color) {
    if (!Gpu::HasContext() || (target && target->IsDestroyed())) return;
    Gpu::BindTarget(Gpu::Target::Whole(target));
    Gpu::Clear(color, true);
}

void Execute(const CommandList& list) {
    if (Gpu::HasContext()) list.Run();
}

bool InvertCulling() {
    return g_invertCulling;
}

bool KeepsStillPictures() {
    return g_keepsStillPictures;
}

void SetKeepsStillPictures(bool keeps) {
    g_keepsStillPictures = keeps;
    if (!keeps) Gpu::StillPicture::ForgetAll();
}

size_t StillPictureBytes() {
    return Gpu::StillPicture::KeptBytes();
}

void SetInvertCulling(bool invert) {
    g_invertCulling = invert;
}

void RenderFrame() {
    if (Gpu::HasContext()) {
        RenderCameras();
        // Where the thread that draws would otherwise only wait for the driver.
        Gpu::DrawShadowsAhead();
    }
    const bool programsWent = Gpu::ShaderPass::EndFrame() > 0;
    Gpu::DrawQueue::Get().Clear();
    DebugLines::Age(Time::Delta());
    RenderTexture::AgeTemporaries();
    Gpu::MeshParts::Age();
    const bool mergedWent = Gpu::DrawList::Age();
    Gpu::SeenTriangles::Age();
    Gpu::StillPicture::Age();
    // What the driver freed with them would otherwise stay resident under what comes next.
    if (programsWent || mergedWent) Memory::ReleaseFreed();
    ++Gpu::FrameNumber();
    g_lastFrame = std::exchange(Gpu::Statistics(), {});
}

const FrameStatistics& LastFrame() {
    return g_lastFrame;
}

}  // namespace Engine::Graphics
