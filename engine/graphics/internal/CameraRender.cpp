#include "engine/graphics/internal/CameraRender.h"

#include <algorithm>
#include <optional>
#include <ranges>
#include <unordered_map>
#include <utility>

#include "engine/base/Log.h"
#include "engine/graphics/CommandList.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Projector.h"
#include "engine/graphics/RenderHooks.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/internal/MeshParts.h"
#include "engine/graphics/internal/Program.h"
#include "engine/graphics/internal/Projection.h"
#include "engine/graphics/internal/SeenTriangles.h"
#include "engine/graphics/internal/ShaderPass.h"
#include "engine/graphics/internal/ShadowMap.h"
#include "engine/graphics/internal/StillPicture.h"
#include "engine/scene/SceneObject.h"

namespace Engine::Gpu {

namespace {

const PropertyId kCameraDepthTexture = "_CameraDepthTexture";
const PropertyId kProjector = "u_Projector";
constexpr CameraStage kStages[] = {CameraStage::AfterOpaque, CameraStage::BeforeTransparent};
/// An orthographic camera would see one point of the sky, so it looks at the sky through this angle.
constexpr float kOrthographicSkyAngle = 60;

CameraRender* g_current = nullptr;

/// The depth buffer of a render texture, as a texture.
class DepthView : public Texture {
public:
    explicit DepthView(const std::shared_ptr<RenderTexture>& source)
        : Texture(source->Width(), source->Height(), false), m_source(source) {}

    void SetSource(const std::shared_ptr<RenderTexture>& source) {
        SetSize(source->Width(), source->Height());
        m_source = source;
    }

    unsigned Prepare() override {
        const auto source = m_source.lock();
        return source ? source->DepthTexture() : 0;
    }

protected:
    void Upload(bool) override {}

private:
    std::weak_ptr<RenderTexture> m_source;
};

/// The enabled components of the camera's object that are also a T, in component order, into `siblings`.
template <class T>
void SiblingsThatAre(Camera& camera, std::vector<Handle<Behaviour>>& siblings) {
    camera.Owner().GetComponents(siblings);
    std::erase_if(siblings, [](const auto& sibling) {
        return !sibling->IsActiveAndEnabled() || !dynamic_cast<T*>(sibling.Get());
    });
}

/// Whether a shadow could be seen on the item.
bool ShowsShadows(const DrawItem& item) {
    return item.receivesShadows && std::ranges::any_of(item.shader->Passes(), [](const auto& pass) {
               return pass->Tests(EngineKeywords::Get().shadows);
           });
}

/// How many vertices each camera's opaque queues sent in the last frame that drew them. A camera that goes stays
/// listed until it has not drawn for a while.
class OpaqueSent {
public:
    static OpaqueSent& Get() {
        static OpaqueSent sent;
        return sent;
    }

    /// None where the camera drew no opaque queues in the frame before this one.
    std::optional<long> LastFrame(const Camera& camera) const {
        const auto found = m_sent.find(&camera);
        if (found == m_sent.end() || found->second.frame + 1 != FrameNumber()) return std::nullopt;
        return found->second.vertices;
    }

    void Note(const Camera& camera, long vertices) {
        const uint64_t frame = FrameNumber();
        if (frame - m_swept > kForgetAfter) {
            std::erase_if(m_sent, [&](const auto& entry) { return frame - entry.second.frame > kForgetAfter; });
            m_swept = frame;
        }
        m_sent[&camera] = {vertices, frame};
    }

private:
    static constexpr uint64_t kForgetAfter = 120;
    struct Sent {
        long vertices = 0;
        uint64_t frame = 0;
    };
    std::unordered_map<const Camera*, Sent> m_sent;
    uint64_t m_swept = 0;
};

bool HasWord(std::string_view words, std::string_view word) {
    for (size_t at = 0; at < words.size();) {
        const size_t end = std::min(words.find(' ', at), words.size());
        if (words.substr(at, end - at) == word) return true;
        at = end + 1;
    }
    return false;
}

}  // namespace

struct CameraRender::Storage {
    std::vector<Drawable> drawables;
    std::vector<uint32_t> shownInstances;            ///< Of the drawables.
    std::deque<std::vector<uint32_t>> shownIndices;  ///< Of the items, the first `shownIndicesUsed`; kept for reuse.
    size_t shownIndicesUsed = 0;
    std::vector<Bounds> receivers;
    DrawList items;
    std::deque<PropertyBlock> projectorValues;  ///< A deque, since items point at them.
    std::shared_ptr<DepthView> depthView;
    std::vector<Handle<Behaviour>> effects;
    std::vector<Handle<Behaviour>> hooks;
    std::vector<WaitingHook> waiting;
};

CameraRender::Storage& CameraRender::StorageAt(int depth) {
    // Holds storage by pointer: a deeper render may add to the list while shallower ones hold theirs.
    static std::vector<std::unique_ptr<Storage>> storage;
    while (std::ssize(storage) <= depth) storage.push_back(std::make_unique<Storage>());
    Storage& at = *storage[depth];
    at.drawables.clear();
    at.receivers.clear();
    at.shownIndicesUsed = 0;
    at.items.Clear();
    at.projectorValues.clear();
    return at;
}

CameraRender* CameraRender::Current() {
    return g_current;
}

bool CameraRender::IsRendering(const Camera& camera) {
    const CameraRender* render = g_current;
    while (render && &render->m_camera != &camera) render = render->m_outer;
    return render != nullptr;
}

CameraRender::CameraRender(Camera& camera)
    : m_camera(camera),
      m_outer(g_current),
      m_depth(m_outer ? m_outer->m_depth + 1 : 0),
      m_outerDepth(Shader::Globals().GetTexture(kCameraDepthTexture)),
      m_storage(StorageAt(m_depth)),
      m_drawables(m_storage.drawables),
      m_receivers(m_storage.receivers),
      m_items(m_storage.items),
      m_projectorValues(m_storage.projectorValues),
      m_uniforms(FrameUniforms::Now()) {
    g_current = this;
}

CameraRender::~CameraRender() {
    RenderTexture::ReleaseTemporary(m_intermediate);
    RenderTexture::ReleaseTemporary(m_depthCopy);
    if (m_outer) Shader::Globals().SetTexture(kCameraDepthTexture, m_outerDepth);
    g_current = m_outer;
}

void CameraRender::Run() {
    Log::Guard([this] { Camera::PreCull().Raise(m_camera); });
    CallCameraHooks(&CameraHooks::OnPreCull);
    if (m_camera.IsDestroyed()) return;
    Cull(m_camera, m_drawables, m_storage.shownInstances, m_storage.waiting);
    CallCameraHooks(&CameraHooks::OnPreRender);
    const Target target = OwnTarget();
    if (m_camera.IsDestroyed() || target.viewport.IsEmpty() || (target.texture && target.texture->IsDestroyed()))
        return;
    ++Statistics().cameras;

    SetUpView();
    CollectItems();
    DrawShadows();
    CallWaitingHooks();

    std::vector<Handle<Behaviour>>& effects = m_storage.effects;
    SiblingsThatAre<ImageEffect>(m_camera, effects);
    const bool needsDepth = NeedsDepthTexture();
    const Material* inPlace = InPlaceEffect(effects);
    BeginPicture(!effects.empty() && !inPlace, needsDepth);
    // A picture that goes through a texture of its own anyway gives it to the effect as usual.
    if (m_intermediate) inPlace = nullptr;
    // What was handed over before, such as a shadow map of moving casters, left the driver little to draw: the opaque
    // queues' first part goes as soon as a frame's first. After the pictures of hooks that the camera waited for,
    // which the driver has drawn to their end, they go in two parts instead: the first once it holds more than half of
    // what they sent in the last frame, so that the rest goes with the transparent queues (below) rather than as a
    // part of its own, whose last tiles the driver draws on a few threads while the others stand idle.
    const std::optional<long> sentBefore = OpaqueSent::Get().LastFrame(m_camera);
    if (!m_outer && !m_items.Opaque().empty()) {
        if (!m_storage.waiting.empty() && sentBefore)
            HandOverOnceMore(*sentBefore / 2 + 1);
        else
            HandOverSoon();
    }
    const long handedBefore = VerticesHandedOver();
    const long waitingBefore = VerticesWaiting();
    DrawOpaque();
    OpaqueSent::Get().Note(m_camera, VerticesHandedOver() - handedBefore + VerticesWaiting() - waitingBefore);
    // The driver may start on the opaque part while the rest of the picture is still being sent. But a rest smaller
    // than what it was given of them already would only wait behind that, and then hold all the driver's threads
    // through a tail of its own: it goes with the transparent queues, whose last few tiles leave most of them idle.
    const bool restWaits = !m_outer && VerticesWaiting() < VerticesHandedOver() - handedBefore;
    // A render from another's hook that draws through a texture of its own is copied into its target as it ends, and
    // the copy waits for all of it: a hand-over here would only cut that wait into two parts.
    const bool isCopiedNext = m_outer && m_intermediate;
    if (!m_items.Opaque().empty() && !restWaits && !isCopiedNext) HandOver();
    if (needsDepth) CopyDepth();
    // What the still camera's opaque draws left in depth holds while nothing can push it back: command lists may.
    DrawContext afterOpaque = m_context;
    if (m_seen) {
        m_seen->EndOpaque();
        const auto hasLists = [&](CameraStage stage) { return !m_camera.CommandLists(stage).empty(); };
        if (std::ranges::any_of(kStages, hasLists)) m_seen->DepthMayHaveMoved();
        afterOpaque.seen = m_seen;
    }
    RunCommandLists(CameraStage::AfterOpaque);
    DrawSky(afterOpaque);
    RunCommandLists(CameraStage::BeforeTransparent);
    DrawList::Draw(m_items.Transparent(), afterOpaque);

    CallCameraHooks(&CameraHooks::OnPostRender);
    // One that a hook switched off leaves the picture as it is, as a camera's last effect does.
    if (inPlace && effects.front() && effects.front()->IsActiveAndEnabled()) DrawInPlace(*m_picture, *inPlace);
    FinishPicture(effects);
}

Target CameraRender::OwnTarget() const {
    Target target = Target::Whole(m_camera.TargetTexture());
    target.viewport = target.viewport.Part(m_camera.Viewport());
    return target;
}

Target CameraRender::Picture() const {
    return m_picture ? *m_picture : OwnTarget();
}

template <class Hook>
void CameraRender::CallCameraHooks(Hook hook) {
    if (m_camera.IsDestroyed()) return;
    // A render never calls its own hooks again while they run: a camera that is rendering does not start anew.
    std::vector<Handle<Behaviour>>& hooks = m_storage.hooks;
    SiblingsThatAre<CameraHooks>(m_camera, hooks);
    for (const Handle<Behaviour>& sibling : hooks) {
        if (sibling && sibling->IsActiveAndEnabled())
            Log::Guard([&] { (dynamic_cast<CameraHooks&>(*sibling).*hook)(); });
    }
}

void CameraRender::SetUpView() {
    m_uniforms.SetView(m_camera.ViewMatrix(), m_camera.ProjectionMatrix());
    m_uniforms.cameraPosition = glm::inverse(m_uniforms.view)[3];
    // Read from the matrix, which overrides the camera's own switch.
    const bool isOrthographic = m_uniforms.projection[2][3] == 0;
    m_uniforms.cameraClip = {m_camera.NearClip(), m_camera.FarClip(), isOrthographic, 0};
    m_lights.Gather(m_camera.CullingMask(), m_uniforms);
    m_context.localLightKeywords = EngineKeywords::Get().LocalLights(m_lights.LocalCount());
    if (const Lighting& lighting = Lighting::Current(); lighting.fog) {
        m_context.keywords = EngineKeywords::Get().fog;
        if (lighting.fogMode == FogMode::Linear) m_context.keywords |= EngineKeywords::Get().fogLinear;
    }
}

void CameraRender::CollectItems() {
    for (const Drawable& drawable : m_drawables) {
        if (drawable.isInView) drawable.ForEachItem(m_camera, [&](DrawItem& item) { AddItem(item, drawable); });
    }
    if (!m_camera.ReplacementShader()) AddProjections();
    m_items.Sort(m_camera.SortsByOrderFirst(), m_camera.SortsOpaqueByDistance());
}

void CameraRender::AddItem(DrawItem item, const Drawable& drawable) {
    if (const Shader* replacement = m_camera.ReplacementShader().get()) {
        const std::string& tag = m_camera.ReplacementTag();
        if (!tag.empty() && !HasWord(replacement->Tag(tag), item.material->Tag(tag))) return;
        item.shader = replacement;
    }
    const Vector3 inView = Math::TransformPoint(m_uniforms.view, drawable.bounds.center);
    const float distance = m_uniforms.cameraClip.z != 0 ? -inView.z : glm::length(inView);
    // A distance that is no number would tie with every other, and the sorts need ties that chain.
    const float biased = distance + item.sortingBias;
    item.distance = !std::isnan(biased) ? biased : std::isnan(distance) ? 0 : distance;
    item.hasLocalLights = m_lights.Reach(drawable.bounds);
    item.shownInstances = drawable.shownInstances;
    if (drawable.renderer && item.instances.empty()) item.shownIndices = ShownIndices(item);
    if (ShowsShadows(item)) m_receivers.push_back(drawable.bounds);
    m_items.Add(item);
}

std::span<const uint32_t> CameraRender::ShownIndices(const DrawItem& item) {
    if (!MeshParts::MayDivide(*item.mesh, item.subMesh)) return {};
    if (m_storage.shownIndicesUsed == m_storage.shownIndices.size()) m_storage.shownIndices.emplace_back();
    std::vector<uint32_t>& indices = m_storage.shownIndices[m_storage.shownIndicesUsed];
    indices.clear();
    const Frustum inMesh = Frustum::FromMatrix(m_uniforms.viewProjection * item.matrix);
    if (!MeshParts::GatherShown(*item.mesh, item.subMesh, inMesh, indices)) return {};
    ++m_storage.shownIndicesUsed;
    return indices;
}

void CameraRender::AddProjections() {
    for (const Projector* projector : Projector::Active()) {
        if (!HasLayer(m_camera.CullingMask(), projector->Owner().Layer())) continue;
        PropertyBlock& values = m_projectorValues.emplace_back();
        values.SetMatrix(kProjector, projector->ViewProjection());
        const Frustum beam = Frustum::FromMatrix(projector->ViewProjection());
        for (const Drawable& drawable : m_drawables) {
            if (!drawable.isInView || HasLayer(projector->ignoreLayers, drawable.layer) ||
                !beam.Intersects(drawable.bounds))
                continue;
            drawable.ForEachItem(m_camera, [&](DrawItem& item) {
                const int surfaceQueue = item.queue;
                if (!item.IsOpaque() || item.redraw > 0 || !item.SetMaterial(projector->GetMaterial().get())) return;
                item.queue = std::max(item.queue, surfaceQueue);
                item.redraw = 1;
                item.properties = &values;
                AddItem(item, drawable);
            });
        }
    }
}

void CameraRender::CallWaitingHooks() {
    if (m_storage.waiting.empty()) return;
    // Handed over first, the shadow map is drawn while the hooks render theirs; both are then done before the
    // camera's picture reads them, with little of the picture held up behind them.
    HandOver();
    // A render from a hook sets the engine's own values (the shadow map) for itself.
    const PropertyBlock values = EngineValues();
    for (const WaitingHook& hook : m_storage.waiting) hook.Call(m_camera);
    EngineValues() = values;
}

void CameraRender::DrawOpaque() {
    const ClearMode mode = m_camera.GetClearMode();
    if (mode != ClearMode::Sky && mode != ClearMode::Color) return DrawOpaqueItems(m_context);
    // A camera that clears all it draws on can see which of its triangles show before it draws them.
    SeenTriangles& seen = SeenTriangles::Of(m_camera);
    m_seen = &seen;
    DrawContext context = m_context;
    context.seen = &seen;
    seen.Prepare(
        m_items.Opaque(), m_uniforms.viewProjection, m_context, *m_picture,
        [&] { DrawList::Draw(m_items.Opaque(), context); }, [&] { Clear(m_camera.BackgroundColor(), true); });
    if (Graphics::KeepsStillPictures() &&
        StillPicture::Of(m_camera).DrawOpaque(
            m_items.Opaque(), context, m_uniforms, *m_picture, m_camera.BackgroundColor(),
            [](DrawList::Run run, const DrawContext& with) { DrawList::Draw(run, with); }))
        return;
    DrawOpaqueItems(context);
}

void CameraRender::DrawOpaqueItems(const DrawContext& context) {
    // The background queues (a sky, the ground under all else) cover many pixels with few vertices: handed over on
    // their own, they keep the driver's threads busy while the thread that draws sends the geometry. Not in a render
    // from another's hook, such as a mirror's: the driver is then still drawing what the outer camera sent first.
    const DrawList::Run opaque = m_items.Opaque();
    const auto geometry =
        std::ranges::find_if(opaque, [](const DrawItem* item) { return item->queue >= RenderQueue::kOpaque; });
    const auto background = static_cast<size_t>(geometry - opaque.begin());
    DrawList::Draw(opaque.first(background), context);
    if (!m_outer && background > 0 && background < opaque.size()) HandOverAhead();
    DrawList::Draw(opaque.subspan(background), context);
}

void CameraRender::DrawShadows() {
    if (m_lights.Main() && !m_receivers.empty())
        m_context.shadowKeywords = DrawShadowMap(m_camera, *m_lights.Main(), m_drawables, m_receivers, m_uniforms);
}

bool CameraRender::NeedsDepthTexture() const {
    const auto listSamples = [](const auto& list) { return list->SamplesCameraDepth(); };
    return m_camera.MakesDepthTexture() ||
           std::ranges::any_of(m_items.Items(),
                               [](const DrawItem& item) { return item.shader->SamplesCameraDepth(); }) ||
           std::ranges::any_of(
               kStages, [&](auto stage) { return std::ranges::any_of(m_camera.CommandLists(stage), listSamples); });
}

const Material* CameraRender::InPlaceEffect(const std::vector<Handle<Behaviour>>& effects) const {
    if (effects.size() != 1 || !ReadsPixelsWhereDrawn()) return nullptr;
    // Samples would each be drawn over, where the effect takes their resolve; an sRGB picture is read back decoded,
    // where a picture of its own would have been kept as drawn.
    const std::shared_ptr<RenderTexture>& target = m_camera.TargetTexture();
    if (target && (target->Description().samples > 1 || target->Description().srgb)) return nullptr;
    const Material* material = nullptr;
    Log::Guard([&] { material = dynamic_cast<ImageEffect&>(*effects.front()).InPlaceMaterial(); });
    return material && CanDrawInPlace(*material) ? material : nullptr;
}

void CameraRender::BeginPicture(bool hasEffects, bool needsDepth) {
    const Target target = OwnTarget();
    const ClearMode mode = m_camera.GetClearMode();
    const bool clearsColor = mode == ClearMode::Sky || mode == ClearMode::Color;
    RenderTextureDescription description{.depthBits = 24, .samples = Lighting::Current().antiAliasing};
    if (target.texture) description = target.texture->Description();

    // Command lists sample the picture, so it must be a whole texture.
    const bool hasLists =
        std::ranges::any_of(kStages, [&](auto stage) { return !m_camera.CommandLists(stage).empty(); });
    const bool isWholeTexture = target.texture && target.viewport == Target::Whole(target.texture).viewport;
    const bool isSmoothed = description.samples > 1;
    m_picture = target;
    if (hasEffects || m_camera.ForcesIntermediate() || description.depthBits == 0 ||
        (!isWholeTexture && (hasLists || (isSmoothed && (clearsColor || needsDepth))))) {
        m_intermediate = RenderTexture::GetTemporary({target.viewport.width, target.viewport.height, 24,
                                                      description.format, clearsColor ? description.samples : 1});
        m_picture = Target::Whole(m_intermediate);
    }

    const PixelBox& box = m_picture->viewport;
    m_uniforms.viewportRect = {box.x, box.y, 1.0f / static_cast<float>(box.width),
                               1.0f / static_cast<float>(box.height)};
    Shader::Globals().SetTexture(kCameraDepthTexture, nullptr);
    BindPicture();
    const bool keepsDepth = mode == ClearMode::Nothing && description.depthBits > 0;
    if (m_intermediate && !clearsColor) {
        CopyFramebuffer(target.ReadFramebuffer(), target.viewport, m_picture->DrawFramebuffer(), box,
                        GL_COLOR_BUFFER_BIT | (keepsDepth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
    }
    if (!keepsDepth) Clear(clearsColor ? std::optional(m_camera.BackgroundColor()) : std::nullopt, true);
}

void CameraRender::BindPicture() const {
    BindTarget(*m_picture);
    m_uniforms.Publish();
}

void CameraRender::CopyDepth() {
    // A copy, because the draws that sample it go on testing against the real one.
    const PixelBox& box = m_picture->viewport;
    m_depthCopy = RenderTexture::GetTemporary({box.width, box.height, 24, RenderFormat::None});
    CopyFramebuffer(m_picture->DrawFramebuffer(), box, m_depthCopy->DrawFramebuffer(), {0, 0, box.width, box.height},
                    GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    Shader::Globals().SetTexture(kCameraDepthTexture, DepthViewOf(m_depthCopy));
}

std::shared_ptr<Texture> CameraRender::DepthViewOf(const std::shared_ptr<RenderTexture>& source) {
    // The last frame's view is pointed at the new source, unless someone still holds it.
    std::shared_ptr<DepthView>& view = m_storage.depthView;
    if (view && view.use_count() == 1)
        view->SetSource(source);
    else
        view = std::make_shared<DepthView>(source);
    return view;
}

void CameraRender::RunCommandLists(CameraStage stage) const {
    for (const std::shared_ptr<CommandList>& list : m_camera.CommandLists(stage)) {
        list->Run();
        BindPicture();
    }
}

void CameraRender::DrawSky(const DrawContext& context) const {
    DrawItem item;
    const auto& sky = m_camera.Sky() ? m_camera.Sky() : Lighting::Current().sky;
    if (m_camera.GetClearMode() != ClearMode::Sky || m_camera.ReplacementShader() || !item.SetMaterial(sky.get()))
        return;

    const Matrix4 projection = m_uniforms.cameraClip.z != 0
                                   ? ProjectionOf(false, kOrthographicSkyAngle, m_camera.Aspect(), 1, 2)
                                   : m_uniforms.projection;
    const Matrix4 toWorld = glm::inverse(m_uniforms.view);
    static const auto triangle = Mesh::Create();
    MeshData& data = triangle->Edit();
    data.Clear();
    for (const Vector2 corner : {Vector2(-1, -1), Vector2(-1, 3), Vector2(3, -1)}) {
        data.positions.push_back(Math::TransformVector(toWorld, Unproject(projection, corner, 1)));
        data.uvs[0].emplace_back(corner, 0, 0);
    }
    data.indices = {0, 1, 2};
    item.mesh = triangle.get();
    DrawList::Draw(item, context);
}

void CameraRender::FinishPicture(const std::vector<Handle<Behaviour>>& effects) {
    m_picture.reset();
    if (!m_intermediate) return;
    if (!m_depthCopy) Shader::Globals().SetTexture(kCameraDepthTexture, DepthViewOf(m_intermediate));
    if (effects.empty()) Graphics::Blit(m_intermediate, nullptr);

    std::shared_ptr<RenderTexture> source = m_intermediate;
    const auto runs = [&](size_t index) { return effects[index] && effects[index]->IsActiveAndEnabled(); };
    for (size_t index = 0; index < effects.size(); ++index) {
        ImageEffect* effect = runs(index) ? &dynamic_cast<ImageEffect&>(*effects[index]) : nullptr;
        // An effect that does the next one's work as well draws straight into where that one would draw.
        bool drawsForTheNext = false;
        if (effect && index + 1 < effects.size() && runs(index + 1))
            Log::Guard([&] { drawsForTheNext = effect->DrawsForTheNext(); });
        if (drawsForTheNext) ++index;
        std::shared_ptr<RenderTexture> destination;
        if (index + 1 < effects.size())
            destination =
                RenderTexture::GetTemporary({source->Width(), source->Height(), 0, source->Description().format});
        const bool filled = effect && Log::Guard([&] { effect->OnRenderImage(source, destination); });
        if (!filled) Graphics::Blit(source, destination);
        if (source != m_intermediate) RenderTexture::ReleaseTemporary(source);
        source = destination;
    }
}

}  // namespace Engine::Gpu
