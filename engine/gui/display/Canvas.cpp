#include "engine/gui/display/Canvas.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Shader.h"
#include "engine/gui/display/SceneObjectWrapper.h"
#include "engine/scene/Transform.h"

namespace Engine::Gui {
namespace {

/// How many batches back an object looks for one to join.
constexpr size_t kLookBack = 24;
/// In pixels and texels: how far a place may stray from where the one-to-one mapping puts it.
constexpr float kTexelSlack = 1.0f / 256;

bool IsNear(float value, float target) {
    return std::abs(value - target) <= kTexelSlack;
}

/// Whether a texture coordinate that moves by `slope` texels a pixel, and stands at `atCentre` on a pixel's centre,
/// puts every pixel's centre within `reach` of that one (per axis, in pixels) on a texel's centre: it must follow one
/// axis of the screen at one texel a pixel, or keep still, closely enough that it drifts less than the slack anywhere.
bool IsOneToOne(Vector2 slope, float atCentre, Vector2 reach) {
    const Vector2 size = glm::abs(slope);
    const Vector2 whole = glm::round(size);
    const bool followsOne = whole == Vector2(1, 0) || whole == Vector2(0, 1);
    const bool keepsStill = whole == Vector2(0, 0);
    const float drift = glm::dot(glm::abs(size - whole), reach);
    return (followsOne || keepsStill) && drift <= kTexelSlack && IsNear(atCentre - std::floor(atCentre), 0.5f);
}

float Distance(const Vector3& plane, Vector2 point) {
    return glm::dot(Vector2(plane), point) + plane.z;
}

std::shared_ptr<Material> MakeMaterial(const std::string& shaderName) {
    auto shader = Shader::Find(shaderName);
    if (!shader) {
        Log::Error("There is no shader \"{}\" for a display object", shaderName);
        shader = Shader::Find(Shaders::kImageTop);
    }
    return Material::Create(shader);
}

}  // namespace

void Canvas::Draw(Container& root, float pixelsPerUnit, int& order) {
    if (!root.Visible()) return;
    m_items.swap(m_lastItems);
    m_planes.swap(m_lastPlanes);
    m_items.clear();
    m_planes.clear();
    m_pixelsPerUnit = pixelsPerUnit;
    const bool sameMode = std::exchange(m_mode, root.GetRenderMode()) == root.GetRenderMode();
    List(root, {});
    if (!sameMode || m_items != m_lastItems || m_planes != m_lastPlanes || IsTexelSizeStale()) Rebuild();

    const Matrix4& toWorld = root.GetTransform()->LocalToWorld();
    for (const Batch& batch : std::span(m_batches).first(m_batchCount)) {
        if (batch.wrapper)
            m_items[*batch.wrapper].object->AsWrapper()->TakeOrders(order);
        else
            Graphics::DrawMesh(batch.mesh, toWorld, batch.material,
                               {.layer = batch.layer,
                                .sortingOrder = order++,
                                .castShadows = ShadowCasting::Off,
                                .receiveShadows = false});
    }
}

// The state's matrix is already the object's own. In a loop rather than by recursion, with each object's children
// taken in order before its next sibling: a script may nest objects as deep as it likes.
void Canvas::List(DisplayObject& root, State rootState) {
    std::vector<std::pair<DisplayObject*, State>>& pending = m_pending;
    pending.assign(1, {&root, rootState});
    while (!pending.empty()) {
        auto [object, state] = pending.back();
        pending.pop_back();
        state.alpha *= object->Alpha();
        state.grayed = state.grayed || object->Grayed();
        if (object->AsWrapper()) m_items.push_back({object, 0, 0, {}});
        if (state.alpha <= 0) continue;

        if (const Container* container = object->AsContainer()) {
            if (container->ClipRect()) Clip(*container->ClipRect(), state);
            const auto& children = container->Children();
            for (auto child = children.rbegin(); child != children.rend(); ++child) {
                if (!(*child)->Visible() || ((*child)->AsContainer() && (*child)->AsContainer()->IsWorldRoot())) {
                    continue;
                }
                State inner = state;
                inner.matrix = state.matrix * (*child)->LocalMatrix();
                pending.emplace_back(child->get(), inner);
            }
        } else if (!object->PrepareDrawing(m_pixelsPerUnit).Runs().empty()) {
            if (m_mode == RenderMode::ScreenSpace && object->SnapsToPixels()) {
                state.matrix[3] = glm::round(state.matrix[3]);
            }
            m_items.push_back({object, object->DrawingSerial(), object->Layer(), state});
        }
    }
}

void Canvas::Clip(const Rect& rect, State& state) {
    const auto first = static_cast<uint32_t>(m_planes.size());
    for (uint32_t i = 0; i < state.planeCount; ++i) m_planes.push_back(HalfPlane(m_planes[state.firstPlane + i]));

    const auto place = [&](float x, float y) { return Vector2(Math::TransformPoint(state.matrix, {x, -y, 0})); };
    const std::array corners{place(rect.x, rect.y), place(rect.XMax(), rect.y), place(rect.XMax(), rect.YMax()),
                             place(rect.x, rect.YMax())};
    for (size_t i = 0; i < corners.size(); ++i) {
        const Vector2 along = corners[(i + 1) % 4] - corners[i];
        const Vector2 normal(along.y, -along.x);
        const HalfPlane plane(normal, -glm::dot(normal, corners[i]));
        // The opposite corner tells inside from outside, mirrored or not. An empty box keeps nothing.
        const float opposite = Distance(plane, corners[(i + 2) % 4]);
        const bool isEmpty = opposite == 0 || rect.width <= 0 || rect.height <= 0;
        m_planes.push_back(isEmpty ? HalfPlane(0, 0, -1) : plane * Math::Sign(opposite));
    }
    state.firstPlane = first;
    state.planeCount += 4;
}

void Canvas::Rebuild() {
    ++m_rebuilds;
    m_batchCount = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        if (item.object->AsWrapper()) {
            NewBatch().wrapper = i;
            continue;
        }
        for (const Drawing::Run& run : item.object->GetDrawing().Runs()) AddRun(item, run);
    }

    // Spare batches would keep their textures alive.
    m_batches.resize(m_batchCount);
    // A game's own version of the shader would not be the one that fetches texels.
    const bool fetchesTexels = Shader::IsEngineOwn(Shaders::kImageTop);
    for (Batch& batch : m_batches) {
        if (batch.wrapper) continue;
        const bool isTexelExact = fetchesTexels && batch.shader == Shaders::kImageTop && batch.isTexelExact;
        const std::string_view shader = isTexelExact ? Shaders::kImageTopTexel : batch.shader;
        if (!batch.material || batch.materialShader != shader) {
            batch.materialShader = shader;
            batch.material = MakeMaterial(batch.materialShader);
        }
        batch.material->SetMainTexture(batch.texture ? batch.texture : Texture::White());
        if (batch.texture) batch.judgedSize = {batch.texture->Width(), batch.texture->Height()};
    }
}

bool Canvas::IsTexelSizeStale() const {
    return std::ranges::any_of(std::span(m_batches).first(m_batchCount), [](const Batch& batch) {
        return !batch.wrapper && batch.texture &&
               batch.judgedSize != std::pair{batch.texture->Width(), batch.texture->Height()};
    });
}

std::vector<std::string_view> Canvas::BatchShaders() const {
    std::vector<std::string_view> shaders;
    for (const Batch& batch : std::span(m_batches).first(m_batchCount)) {
        if (!batch.wrapper) shaders.push_back(batch.material->GetShader()->DeclaredName());
    }
    return shaders;
}

// In screen space a unit is a pixel of the stage's camera, and y runs up from the top edge, so pixel centres lie at
// halves on both axes. Each triangle's mapping from the screen to the texture is affine: its slope and its value at
// one pixel centre tell where it puts all the others. Plain colour reads no texture.
bool Canvas::IsTexelExact(const Drawing::Run& run) const {
    if (m_mode != RenderMode::ScreenSpace) return false;
    if (!run.texture) return true;
    const Vector2 size(run.texture->Width(), run.texture->Height());
    for (size_t i = 0; i + 2 < run.indices.size(); i += 3) {
        const Corner& a = m_corners[run.indices[i]];
        const Corner& b = m_corners[run.indices[i + 1]];
        const Corner& c = m_corners[run.indices[i + 2]];
        const Vector2 ab = Vector2(b.position - a.position);
        const Vector2 ac = Vector2(c.position - a.position);
        const float area = ab.x * ac.y - ab.y * ac.x;
        if (area == 0) continue;
        // A texel beyond the texture's edge would be fetched from outside it, where filtering wraps or clamps.
        for (const Corner* corner : {&a, &b, &c}) {
            const Vector2 texel = corner->uv * size;
            if (texel.x < -kTexelSlack || texel.y < -kTexelSlack || texel.x > size.x + kTexelSlack ||
                texel.y > size.y + kTexelSlack)
                return false;
        }
        const Vector2 centre = glm::floor(Vector2(a.position)) + 0.5f;
        // The mapping is affine, so it strays farthest from the grid at a corner.
        const Vector2 reach =
            glm::max(glm::abs(Vector2(a.position) - centre),
                     glm::max(glm::abs(Vector2(b.position) - centre), glm::abs(Vector2(c.position) - centre)));
        for (int axis = 0; axis < 2; ++axis) {
            const float along = (b.uv[axis] - a.uv[axis]) * size[axis];
            const float across = (c.uv[axis] - a.uv[axis]) * size[axis];
            const Vector2 slope = Vector2(along * ac.y - across * ab.y, across * ab.x - along * ac.x) / area;
            const float atCentre = a.uv[axis] * size[axis] + glm::dot(slope, centre - Vector2(a.position));
            if (!IsOneToOne(slope, atCentre, reach)) return false;
        }
    }
    return true;
}

void Canvas::AddRun(const Item& item, const Drawing::Run& run) {
    if (run.indices.empty()) return;
    const auto [low, high] = PlaceCorners(item.state, run);
    std::vector<HalfPlane> cutting;
    if (!FindCuts(item.state, low, high, cutting)) return;
    // On the screen the order of the tree decides, never depth; and there one shader serves for images and text.
    std::string_view shader = item.object->GetShader();
    if (m_mode != RenderMode::WorldSpace && (shader == Shaders::kImage || shader == Shaders::kText))
        shader = Shaders::kImageTop;
    Batch& batch = BatchFor(shader, run.texture, item.layer, Rect::FromCorners(low, high));
    batch.isTexelExact = batch.isTexelExact && IsTexelExact(run);
    AddCorners(batch.mesh->Edit(), run, item.state, cutting);
}

std::pair<Vector2, Vector2> Canvas::PlaceCorners(const State& state, const Drawing::Run& run) {
    Vector2 low(std::numeric_limits<float>::max());
    Vector2 high = -low;
    m_corners.clear();
    for (const Vertex& vertex : run.vertices) {
        const Vector3 position(state.matrix[0] * vertex.position.x - state.matrix[1] * vertex.position.y +
                               state.matrix[3]);
        m_corners.push_back({position, vertex.uv, vertex.color.WithAlpha(vertex.color.a * state.alpha)});
        low = glm::min(low, Vector2(position));
        high = glm::max(high, Vector2(position));
    }
    return {low, high};
}

bool Canvas::FindCuts(const State& state, Vector2 low, Vector2 high, std::vector<HalfPlane>& cutting) const {
    for (const HalfPlane& plane : std::span(m_planes).subspan(state.firstPlane, state.planeCount)) {
        const auto [nearest, farthest] =
            std::minmax({Distance(plane, low), Distance(plane, high), Distance(plane, {low.x, high.y}),
                         Distance(plane, {high.x, low.y})});
        if (farthest <= 0) return false;
        if (nearest < 0) cutting.push_back(plane);
    }
    return true;
}

void Canvas::AddCorners(MeshData& mesh, const Drawing::Run& run, const State& state,
                        std::span<const HalfPlane> cutting) const {
    const auto add = [&](const Corner& corner) {
        mesh.positions.push_back(corner.position);
        mesh.uvs[0].emplace_back(corner.uv, state.grayed ? 1 : 0, run.texture ? 0 : 1);
        mesh.colors.push_back(corner.color);
    };
    if (cutting.empty()) {
        const auto first = static_cast<uint32_t>(mesh.positions.size());
        std::ranges::for_each(m_corners, add);
        for (const uint32_t index : run.indices) mesh.indices.push_back(first + index);
        return;
    }
    for (size_t i = 0; i < run.indices.size(); i += 3) {
        std::vector polygon{m_corners[run.indices[i]], m_corners[run.indices[i + 1]], m_corners[run.indices[i + 2]]};
        for (const HalfPlane& plane : cutting) {
            ClipPolygon(
                polygon, [&](const Corner& corner) { return Distance(plane, corner.position); },
                [](const Corner& a, const Corner& b, float t) {
                    return Corner{glm::mix(a.position, b.position, t), glm::mix(a.uv, b.uv, t),
                                  Math::Lerp(a.color, b.color, t)};
                });
        }
        const auto first = static_cast<uint32_t>(mesh.positions.size());
        std::ranges::for_each(polygon, add);
        for (uint32_t corner = 2; corner < polygon.size(); ++corner)
            mesh.indices.insert(mesh.indices.end(), {first, first + corner - 1, first + corner});
    }
}

bool Canvas::Batch::Overlaps(const Rect& box) const {
    return bounds.Overlaps(box) &&
           std::any_of(boxes.rbegin(), boxes.rend(), [&](const Rect& own) { return own.Overlaps(box); });
}

Canvas::Batch& Canvas::BatchFor(std::string_view shader, const std::shared_ptr<Texture>& texture, int layer,
                                const Rect& box) {
    Batch* chosen = nullptr;
    for (size_t i = m_batchCount; i-- > 0 && m_batchCount - i <= kLookBack && !m_batches[i].wrapper;) {
        Batch& batch = m_batches[i];
        const bool sharesTexture = batch.texture == texture || ((!batch.texture || !texture) && Shaders::IsOwn(shader));
        if (sharesTexture && batch.layer == layer && batch.shader == shader) chosen = &batch;
        if (i > 0 && batch.Overlaps(box)) break;
    }
    if (!chosen) {
        chosen = &NewBatch();
        chosen->shader = shader;
        chosen->layer = layer;
        chosen->bounds = box;
    }
    if (texture) chosen->texture = texture;
    chosen->boxes.push_back(box);
    chosen->bounds = chosen->bounds.Union(box);
    return *chosen;
}

Canvas::Batch& Canvas::NewBatch() {
    if (m_batchCount == m_batches.size()) m_batches.emplace_back().mesh = Mesh::Create();
    Batch& batch = m_batches[m_batchCount++];
    batch.texture = nullptr;
    batch.isTexelExact = true;
    batch.wrapper.reset();
    batch.boxes.clear();
    batch.mesh->Edit().Clear();
    return batch;
}

}  // namespace Engine::Gui
