#include "engine/graphics/internal/ShadowMap.h"

#include <array>
#include <deque>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/Lighting.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/internal/MeshParts.h"
#include "engine/graphics/internal/Projection.h"
#include "engine/graphics/internal/SampleResolve.h"
#include "engine/graphics/internal/ShaderPass.h"
#include "engine/graphics/internal/WordHash.h"
#include "engine/scene/Transform.h"

namespace Engine::Gpu {

namespace {

const PropertyId kShadowMap = "u_ShadowMap";

constexpr int kSmallestMap = 64;
constexpr int kLargestMap = 4096;
/// The last part of the shadow distance, over which shadows fade out.
constexpr float kFadingPart = 0.15f;
/// How far toward the light a caster counts, in sizes of the view. More would only cost the map its precision.
constexpr float kCasterReach = 4;
constexpr float kWidthsPerDoubling = 4;
constexpr float kRimTexels = 3;
constexpr float kLeastExtent = 0.05f;
/// The map's place moves in steps of this share of its width, so that a panning view draws it again only now and then.
constexpr float kPlaceSteps = 16;

/// A depth buffer that shaders sample by comparison. Each sample compares the four nearest texels and blends the
/// results, which keeps even a hard edge from showing the texels as steps where one of them covers several pixels.
class ShadowTexture : public Texture {
public:
    explicit ShadowTexture(int size) : Texture(size, size, false) {
        SetWrap(TextureWrap::Clamp);
        SetFilter(TextureFilter::Bilinear);
    }

    void Bind() {
        Prepare();
        BindFramebuffer(m_framebuffer.Get(), {0, 0, Width(), Height()}, true);
    }

    /// What the map holds now, if it was drawn since its storage was made: a context lost with its window takes it.
    std::optional<uint64_t> DrawnFrom() {
        Prepare();
        return m_drawnFrom;
    }
    void SetDrawnFrom(std::optional<uint64_t> fingerprint) { m_drawnFrom = fingerprint; }
    GLuint Framebuffer() const { return m_framebuffer.Get(); }
    GLuint Depth() { return Prepare(); }

    /// For a map of moving casters over a copy of a kept layer: which layer, as it was drawn, and the texels that the
    /// casters covered. Nothing where that is not known.
    struct Over {
        const ShadowTexture* layer = nullptr;
        uint64_t layerPrint = 0;
        PixelBox casters;
    };
    std::optional<Over> DrawnOver() {
        Prepare();
        return m_drawnOver;
    }
    void SetDrawnOver(std::optional<Over> over) { m_drawnOver = over; }

protected:
    void Upload(bool) override {
        m_drawnFrom.reset();
        m_drawnOver.reset();
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, Width(), Height());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer.Ensure());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_texture.Get(), 0);
        RebindTarget();
    }

private:
    Gpu::Name m_framebuffer{Gpu::Name::Kind::Framebuffer};
    std::optional<uint64_t> m_drawnFrom;
    std::optional<Over> m_drawnOver;
};

/// How many frames a caster must keep still before it joins the layer that is kept from frame to frame.
constexpr uint64_t kStillFrames = 8;
/// A camera's kept layer, or a caster's record, goes when it has not been used for this many frames.
constexpr uint64_t kForgetAfter = 120;

/// Which casters moved lately, by renderer and sub-mesh, so that a map can keep those that stand still.
class Motions {
public:
    /// Whether the item changed its mesh, place or instances within the last few frames. A draw queued without a
    /// renderer is known by its place in the queue, which the same draws take again each frame: scenery that is
    /// queued anew every frame but stands still is then kept like a renderer's. One seen for the first time counts as
    /// still, so that a scene that has just come, or a whole quality's worth of new scenery, is drawn into the kept
    /// layer once rather than over a copy of it every frame until it has kept still long enough; one that then moves
    /// leaves the layer at its first step. `shape` is the mesh as the camera has it, before the light's pass took a
    /// copy of its positions, which it makes only at its second sight.
    bool IsMoving(const Drawable& drawable, const DrawItem& item, const Mesh& shape) {
        if (!drawable.renderer && !drawable.queued) return true;
        const uint64_t frame = FrameNumber();
        Record& record = m_records[KeyOf(drawable, item)];
        const uint64_t look = Look(item, shape);
        if (record.seenAt != 0 && record.look != look) record.changedAt = frame;
        record.look = look;
        record.seenAt = frame;
        if (frame - m_swept > kForgetAfter) {
            std::erase_if(m_records, [&](const auto& entry) { return frame - entry.second.seenAt > kForgetAfter; });
            m_swept = frame;
        }
        return record.changedAt && frame - *record.changedAt < kStillFrames;
    }

    /// What IsMoving would say now, without taking the sight into account: for a map drawn ahead of its time.
    bool WouldMove(const Drawable& drawable, const DrawItem& item, const Mesh& shape) const {
        if (!drawable.renderer && !drawable.queued) return true;
        const auto found = m_records.find(KeyOf(drawable, item));
        if (found == m_records.end()) return false;
        const Record& record = found->second;
        return record.look != Look(item, shape) ||
               (record.changedAt && FrameNumber() - *record.changedAt < kStillFrames);
    }

private:
    struct Record {
        uint64_t look = 0;
        std::optional<uint64_t> changedAt;  ///< None while it has not changed since it was first seen.
        uint64_t seenAt = 0;
    };
    struct Key {
        const void* queued;
        int renderer;
        int subMesh;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const {
            return std::hash<const void*>()(key.queued) ^ std::hash<int>()(key.renderer) * 31 ^
                   static_cast<size_t>(key.subMesh);
        }
    };

    static Key KeyOf(const Drawable& drawable, const DrawItem& item) {
        // A renderer by its instance, which no later renderer takes over as it may take over its memory.
        return drawable.renderer ? Key{nullptr, drawable.renderer->InstanceId(), item.subMesh}
                                 : Key{drawable.queued, 0, item.subMesh};
    }

    static uint64_t Look(const DrawItem& item, const Mesh& shape) {
        // Another draw that takes a queued draw's place brings another mesh.
        return WordHash()
            .Add(&shape)
            .Add(shape.Version())
            .Add(item.matrix)
            .Add(item.instances.data(), item.instances.size_bytes())
            .Value();
    }

    std::unordered_map<Key, Record, KeyHash> m_records;
    uint64_t m_swept = 0;
};

/// The casters that stand still, as one camera's light sees them: drawn again only when they or the view change.
struct StillLayer {
    std::shared_ptr<ShadowTexture> map;
    uint64_t usedAt = 0;
    /// The seen part's box when the camera last drew its shadows, in the light's view space, and in which frame and
    /// light: how the view moves.
    Bounds seen;
    Matrix4 seenFrom{0.0f};
    uint64_t seenIn = 0;
};

/// The cameras' kept layers. A camera's goes with it; one that stopped drawing lets it go after a while.
std::unordered_map<const Camera*, StillLayer>& StillLayers() {
    static std::unordered_map<const Camera*, StillLayer> layers;
    return layers;
}

/// The kept layer of a camera, with a map of `size`. Layers that no camera used lately are let go.
StillLayer& StillLayerOf(const Camera& camera, int size) {
    auto& layers = StillLayers();
    const uint64_t frame = FrameNumber();
    std::erase_if(layers, [&](const auto& entry) { return frame - entry.second.usedAt > kForgetAfter; });
    StillLayer& layer = layers[&camera];
    if (!layer.map || layer.map->Width() != size) layer.map = std::make_shared<ShadowTexture>(size);
    layer.usedAt = frame;
    return layer;
}

/// The eight corners of what the camera shows between two distances, in the light's view space: the near four, then
/// the far four, each from the bottom left, then up, then right.
std::array<Vector3, 8> ViewCorners(const FrameUniforms& uniforms, const Matrix4& lightView, float near, float far) {
    const Matrix4 toLight = lightView * glm::inverse(uniforms.view);
    std::array<Vector3, 8> corners;
    for (int index = 0; index < 8; ++index) {
        const Vector2 ndc(index & 2 ? 1 : -1, index & 1 ? 1 : -1);
        corners[index] = Math::TransformPoint(toLight, Unproject(uniforms.projection, ndc, index < 4 ? near : far));
    }
    return corners;
}

/// The sides of the view that `corners` span, facing in. A side that has no area faces nowhere and cuts nothing.
std::array<Plane, 6> ViewSides(const std::array<Vector3, 8>& corners) {
    constexpr int kSides[6][3] = {{0, 2, 1}, {4, 5, 6}, {0, 1, 4}, {2, 6, 3}, {0, 4, 2}, {1, 3, 5}};
    Vector3 middle(0);
    for (const Vector3& corner : corners) middle += corner / 8.0f;
    std::array<Plane, 6> sides;
    for (size_t index = 0; index < sides.size(); ++index) {
        const auto& [a, b, c] = kSides[index];
        const Vector3 normal = glm::cross(corners[b] - corners[a], corners[c] - corners[a]);
        sides[index] = glm::length(normal) > 0 ? Plane::Through(corners[a], normal) : Plane{Vector3(0), 0};
        if (sides[index].DistanceTo(middle) < 0) sides[index] = {-sides[index].normal, -sides[index].distance};
    }
    return sides;
}

/// A convex polygon of a few corners: a face of a box, and what is left of it after cuts by the view's six sides.
struct Polygon {
    std::array<Vector3, 4 + 6> corners;
    size_t count = 0;
};

/// Puts in `kept` the part of `polygon` on the inner side of a plane, and says so; a polygon wholly inside, the usual
/// case, is left where it is. This runs for six faces of every receiver against six sides each frame.
bool Cut(const Polygon& polygon, Polygon& kept, const Plane& plane) {
    std::array<float, std::tuple_size_v<decltype(Polygon::corners)>> distances;
    bool isInside = true;
    for (size_t index = 0; index < polygon.count; ++index) {
        distances[index] = plane.DistanceTo(polygon.corners[index]);
        isInside = isInside && distances[index] >= 0;
    }
    if (isInside) return false;
    kept.count = 0;
    const auto add = [&kept](const Vector3& corner) {
        if (kept.count < kept.corners.size()) kept.corners[kept.count++] = corner;
    };
    for (size_t index = 0, next = 1; index < polygon.count; ++index, ++next) {
        if (next == polygon.count) next = 0;
        const Vector3& from = polygon.corners[index];
        const Vector3& to = polygon.corners[next];
        const float a = distances[index], b = distances[next];
        // Each cut by a side of a convex view adds at most one corner; rounding on faces that are nearly one plane
        // could add more, which the room left bounds.
        if (a >= 0) add(from);
        if ((a < 0) != (b < 0)) add(from + (to - from) * (a / (a - b)));
    }
    return true;
}

/// Directions in the light's view, at equal turns, along which the outline of what is seen is measured.
constexpr int kOutlineSides = 16;

/// The second half of the directions are the first half's opposites, exactly, so that one product gives the reach
/// along both.
constexpr int kOutlineAxes = kOutlineSides / 2;

const std::array<Vector2, kOutlineSides>& OutlineDirections() {
    static const std::array<Vector2, kOutlineSides> directions = [] {
        std::array<Vector2, kOutlineSides> made;
        for (int side = 0; side < kOutlineAxes; ++side) {
            const float angle = 2 * Math::kPi * static_cast<float>(side) / kOutlineSides;
            made[side] = {std::cos(angle), std::sin(angle)};
            made[side + kOutlineAxes] = -made[side];
        }
        return made;
    }();
    return directions;
}

/// The parts of the receivers that the camera shows between two distances, in the light's view space: nowhere else can
/// a shadow be seen.
struct SeenPart {
    Bounds box;
    /// How far the seen part reaches along each of the outline's directions, as the light sees it: the sides of a
    /// polygon around it, close to its own outline.
    std::array<float, kOutlineSides> reach;
};

/// The points that a seen part is made of, taken one at a time: the corners of its box and its reach along the
/// outline's directions.
class SeenPoints {
public:
    SeenPoints() {
        m_most.fill(-std::numeric_limits<float>::max());
        m_least.fill(std::numeric_limits<float>::max());
    }

    void Take(const Vector3& point) {
        m_min = glm::min(m_min, point);
        m_max = glm::max(m_max, point);
        for (int axis = 0; axis < kOutlineAxes; ++axis) {
            const float along = glm::dot(OutlineDirections()[axis], Vector2(point));
            m_most[axis] = std::max(m_most[axis], along);
            m_least[axis] = std::min(m_least[axis], along);
        }
    }

    /// Nothing when no point was taken.
    std::optional<SeenPart> Part() const {
        if (m_min.x > m_max.x) return std::nullopt;
        SeenPart part{Bounds::FromCorners(m_min, m_max), {}};
        for (int axis = 0; axis < kOutlineAxes; ++axis) {
            part.reach[axis] = m_most[axis];
            part.reach[axis + kOutlineAxes] = -m_least[axis];
        }
        return part;
    }

private:
    Vector3 m_min{std::numeric_limits<float>::max()};
    Vector3 m_max{-std::numeric_limits<float>::max()};
    std::array<float, kOutlineAxes> m_most;
    std::array<float, kOutlineAxes> m_least;
};

/// Whether every one of the points lies on the inner side of every side.
bool IsWithin(const std::array<Vector3, 8>& points, const std::array<Plane, 6>& sides) {
    return std::ranges::all_of(sides, [&points](const Plane& side) {
        return std::ranges::all_of(points, [&side](const Vector3& point) { return side.DistanceTo(point) >= 0; });
    });
}

/// What the camera shows of the receivers. Each receiver's box is cut to the view, so that a ground that reaches far
/// beyond it takes in only the part that is seen. Nothing when no receiver is in view.
std::optional<SeenPart> SeenReceivers(const FrameUniforms& uniforms, const Matrix4& lightView, float near, float far,
                                      std::span<const Bounds> receivers) {
    const std::array<Vector3, 8> view = ViewCorners(uniforms, lightView, near, far);
    const std::array<Plane, 6> sides = ViewSides(view);
    const Matrix4 fromLight = glm::inverse(lightView);
    constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    SeenPoints seen;
    // The faces are cut from one of these into the other, made once for all the receivers.
    std::array<Polygon, 2> polygons;
    for (const Bounds& receiver : receivers) {
        std::array<Vector3, 8> corners;
        for (int index = 0; index < 8; ++index) {
            const Vector3 sign(index & 4 ? 1 : -1, index & 2 ? 1 : -1, index & 1 ? 1 : -1);
            corners[index] = Math::TransformPoint(lightView, receiver.center + receiver.extents * sign);
        }
        // Most receivers lie wholly in view: their faces would come out of the cuts as they went in.
        if (IsWithin(corners, sides)) {
            for (const Vector3& corner : corners) seen.Take(corner);
            continue;
        }
        for (const auto& face : kFaces) {
            Polygon* polygon = &polygons[0];
            Polygon* spare = &polygons[1];
            polygon->count = 0;
            for (const int corner : face) polygon->corners[polygon->count++] = corners[corner];
            for (const Plane& side : sides) {
                if (Cut(*polygon, *spare, side)) std::swap(polygon, spare);
            }
            for (size_t index = 0; index < polygon->count; ++index) seen.Take(polygon->corners[index]);
        }
        // A view that lies within the receiver touches none of its faces.
        for (const Vector3& corner : view) {
            if (receiver.Contains(Math::TransformPoint(fromLight, corner))) seen.Take(corner);
        }
    }
    return seen.Part();
}

/// A width of the few that a box may take: at least `extent`, so that a box keeps its width while its need changes
/// a little.
float RoundedWidth(float extent) {
    return std::exp2(std::ceil(std::log2(std::max(extent, kLeastExtent)) * kWidthsPerDoubling) / kWidthsPerDoubling);
}

/// Grows a box to hold itself wherever it lies within a step of a coarse grid, and puts it on that grid; its depth
/// too, in the same way: were its near and far ends each rounded out to the grid, each would cross a line of it on
/// its own as the view pans, and the map would be drawn again about twice as often.
Bounds Settle(Bounds box) {
    for (const int axis : {0, 1, 2}) {
        const float width = RoundedWidth(box.extents[axis]);
        const float step = 2 * width / kPlaceSteps;
        box.center[axis] = std::nearbyint(box.center[axis] / step) * step;
        box.extents[axis] = width + step / 2;
    }
    return box;
}

/// Where a caster's shadow may fall on what is seen, as the light sees it: the polygon around the seen part, moved as
/// far as `Settle` moved its box and widened by as far as the box lets the view move, and by the texels that a
/// receiver's samples reach around its own. So it stays the same while the box does, and so does what it takes in.
class Reach {
public:
    Reach(const SeenPart& seen, const Bounds& settled, int mapSize) {
        const Vector2 shift(settled.center - seen.box.center);
        const float size = static_cast<float>(mapSize);
        const float widest = std::max({settled.extents.x, settled.extents.y, kLeastExtent});
        const float texel = 2 * RoundedWidth(widest * size / (size - 2 * kRimTexels)) / size;
        Vector2 margin;
        for (const int axis : {0, 1})
            margin[axis] = RoundedWidth(seen.box.extents[axis]) / kPlaceSteps + texel * kSampleReach;
        for (int side = 0; side < kOutlineSides; ++side) {
            const Vector2& direction = OutlineDirections()[side];
            m_sides[side] = seen.reach[side] + glm::dot(direction, shift) + glm::dot(glm::abs(direction), margin);
        }
    }

    /// Whether the box of a caster, in the light's view space, lies over any of it.
    bool Touches(const Bounds& caster) const {
        const Vector2 min(caster.Min()), max(caster.Max());
        for (int side = 0; side < kOutlineSides; ++side) {
            const Vector2& direction = OutlineDirections()[side];
            // The corner of the caster's box that lies least far along this direction.
            const Vector2 nearest(direction.x > 0 ? min.x : max.x, direction.y > 0 ? min.y : max.y);
            if (glm::dot(direction, nearest) > m_sides[side]) return false;
        }
        return true;
    }

private:
    /// How far from its own texel a receiver's shadow samples reach, with its lift along the normal.
    static constexpr float kSampleReach = kRimTexels + 1;

    std::array<float, kOutlineSides> m_sides;
};

/// Grows a box to one of a few widths and moves it in whole texels, so that the edges of shadows do not crawl as the
/// camera and the casters move. The rim of the map stays empty, and so whatever lies beyond it is lit.
Bounds Steady(Bounds box, int mapSize) {
    const float size = static_cast<float>(mapSize);
    for (const int axis : {0, 1}) {
        box.extents[axis] = RoundedWidth(std::max(box.extents[axis], kLeastExtent) * size / (size - 2 * kRimTexels));
        const float texel = 2 * box.extents[axis] / size;
        box.center[axis] = std::nearbyint(box.center[axis] / texel) * texel;
    }
    box.extents.z += kLeastExtent;
    return box;
}

/// Whether the light may skip the back faces of a surface: when every pass that draws it culls them.
bool IsOneSided(const Shader& shader) {
    return std::ranges::all_of(
        shader.Passes(), [](const auto& pass) { return pass->CastsShadow() || pass->State().cull == CullMode::Back; });
}

/// The material of the casters that have no shadow pass of their own.
const Material* PlainCaster(bool isOneSided) {
    static const auto oneSided = Material::Create("Engine/ShadowCaster");
    static const auto twoSided = Material::Create("Engine/ShadowCasterTwoSided");
    return isOneSided ? oneSided.get() : twoSided.get();
}

/// Turns a camera's item into one for the shadow map; false if it casts no shadow.
bool MakeCaster(DrawItem& item) {
    const bool hasOwnPass =
        std::ranges::any_of(item.shader->Passes(), [](const auto& pass) { return pass->CastsShadow(); });
    if (item.redraw > 0 || (!hasOwnPass && !item.IsOpaque())) return false;
    if (!hasOwnPass) {
        const Material* plain = PlainCaster(IsOneSided(*item.shader));
        item.shader = LivingShader(plain);
        // Solid casters all look alike to the light, and so batch across materials. They need nothing but positions.
        if (!item.material->GetKeywords().Intersects(EngineKeywords::Get().cutout)) {
            item.material = plain;
            item.properties = nullptr;
            item.mesh = &item.mesh->PositionsOnly();
        }
    }
    item.lightmap = nullptr;
    item.scissor.reset();
    item.receivesShadows = false;
    item.sortingOrder = 0;
    item.queue = RenderQueue::kOpaque;
    return item.shader != nullptr;
}

Bounds Encapsulated(Bounds bounds, const Bounds& other) {
    bounds.Encapsulate(other);
    return bounds;
}

/// The casters over a map, apart by whether they stood still lately.
struct Casters {
    DrawList still;
    DrawList moving;
    std::optional<Bounds> movingBounds;  ///< In the light's view space.

    bool IsEmpty() const { return still.Items().empty() && moving.Items().empty(); }
};

/// Where a caster can shadow what is seen, as a projection of the light's view space: over `box` and toward the light
/// from it, up to `farthest`, with a rim of the texels that a receiver's samples reach around its own.
Matrix4 CastersVolume(const Bounds& box, float farthest, int mapSize) {
    const float rim = 2 * std::max(box.extents.x, box.extents.y) / static_cast<float>(mapSize) * (kRimTexels + 1);
    const Vector2 low = Vector2(box.Min()) - rim, high = Vector2(box.Max()) + rim;
    return glm::orthoRH_NO(low.x, high.x, low.y, high.y, -farthest, -box.Min().z);
}

/// Index lists of the casters that leave out the parts of their meshes that can shadow nothing seen, for one map,
/// which draws from them. Their storage serves the next map again.
class ShownIndices {
public:
    static ShownIndices& ForNextMap() {
        static ShownIndices lists;
        return lists.Reset();
    }

    ShownIndices& Reset() {
        m_used = 0;
        return *this;
    }

    /// The parts of the item's mesh that `volume` (from the world) takes in; empty for all of it.
    std::span<const uint32_t> Of(const DrawItem& item, const Matrix4& volume) {
        if (m_used == m_lists.size()) m_lists.emplace_back();
        std::vector<uint32_t>& list = m_lists[m_used];
        list.clear();
        if (!MeshParts::GatherShown(*item.mesh, item.subMesh, Frustum::FromMatrix(volume * item.matrix), list))
            return {};
        return m_lists[m_used++];
    }

private:
    std::deque<std::vector<uint32_t>> m_lists;  ///< A deque, since items point into the lists.
    size_t m_used = 0;
};

/// Takes the casters over `box`, which is in the light's view space, whose shadow can fall within `reach`. Narrows the
/// box to them, which spends the map's texels where there are shadows, and stretches it toward the light to hold them.
/// A large caster, such as a ground, sends only the parts of its mesh that lie over the box, from lists in `shown`.
/// For a map drawn ahead of its time, `isAhead`, the casters' sight leaves their motions as they were.
Casters CollectCasters(const Camera& camera, std::span<const Drawable> drawables, const Matrix4& view, Bounds& box,
                       const Reach& reach, int mapSize, ShownIndices& shown, bool isAhead = false) {
    static Motions motions;
    Casters casters;
    Vector3 min(std::numeric_limits<float>::max());
    Vector3 max = -min;
    const Vector3 farthest = box.Max() + Vector3(0, 0, glm::length(box.Size()) * kCasterReach);
    const Matrix4 volume = CastersVolume(box, farthest.z, mapSize) * view;
    for (const Drawable& drawable : drawables) {
        if (drawable.castShadows == ShadowCasting::Off) continue;
        const Bounds seen = drawable.bounds.Transformed(view);
        const Vector3 gap = glm::abs(seen.center - box.center) - seen.extents - box.extents;
        if (!(gap.x < 0 && gap.y < 0 && seen.Max().z > box.Min().z) || !reach.Touches(seen)) continue;
        drawable.ForEachItem(camera, [&](DrawItem& item) {
            const Mesh& shape = *item.mesh;
            if (!MakeCaster(item)) return;
            if (drawable.renderer && item.instances.empty()) item.shownIndices = shown.Of(item, volume);
            // A caster with a look of its own may change unseen, and so is drawn anew every time.
            const bool isPlain = item.material == PlainCaster(true) || item.material == PlainCaster(false);
            const bool isMoving = !isPlain || (isAhead ? motions.WouldMove(drawable, item, shape)
                                                       : motions.IsMoving(drawable, item, shape));
            (isMoving ? casters.moving : casters.still).Add(item);
            if (isMoving)
                casters.movingBounds = casters.movingBounds ? Encapsulated(*casters.movingBounds, seen) : seen;
            min = glm::min(min, seen.Min());
            max = glm::max(max, seen.Max());
        });
    }
    box = Bounds::FromCorners({Vector2(glm::max(min, box.Min())), box.Min().z}, glm::min(max, farthest));
    return casters;
}

/// A box as a number, to begin a fingerprint with.
uint64_t Fingerprint(const Bounds& box) {
    return WordHash().Add(box).Value();
}

/// The casters and the light's view as one number: the same number means the same map. None where a caster's look
/// could change unseen, as a cutout's texture or a shader's own shadow pass can.
std::optional<uint64_t> Fingerprint(const DrawList& casters, const Matrix4& viewProjection,
                                    uint64_t hash = 14695981039346656037u) {
    WordHash print(hash);
    print.Add(viewProjection);
    for (const DrawItem& item : casters.Items()) {
        if (item.material != PlainCaster(true) && item.material != PlainCaster(false)) return std::nullopt;
        print.Add(item.mesh->Version()).Add(item.subMesh).Add(item.material).Add(item.matrix);
        print.Add(item.instances.data(), item.instances.size_bytes());
    }
    return print.Value();
}

/// The texels of a map over `box` that a part of it covers, both in the light's view space, with a rim for what a
/// shader's own shadow pass may move.
PixelBox TexelsUnder(const Bounds& part, const Bounds& box, int size) {
    const Vector2 span(box.Size());
    const Vector2 rim = span / static_cast<float>(size) * kRimTexels;
    const Vector2 from = (Vector2(part.Min() - box.Min()) - rim) / span;
    const Vector2 across = (Vector2(part.Size()) + 2.0f * rim) / span;
    return PixelBox{0, 0, size, size}.Part({from.x, from.y, across.x, across.y});
}

/// Draws casters into a map, cleared first or not.
void DrawCasters(ShadowTexture& map, DrawList& casters, bool clears) {
    map.Bind();
    if (clears) Clear(std::nullopt, true);
    casters.Sort(false, false);
    // The light sees the casters as they are, also while a mirror turns the camera's faces over.
    const bool inverted = Graphics::InvertCulling();
    Graphics::SetInvertCulling(false);
    DrawList::Draw(casters.Opaque(), {.pass = kShadowPasses});
    Graphics::SetInvertCulling(inverted);
}

/// The light's projection over a map's box, in its view space.
Matrix4 LightProjection(const Bounds& box) {
    return glm::orthoRH_NO(box.Min().x, box.Max().x, box.Min().y, box.Max().y, -box.Max().z, -box.Min().z);
}

/// How many frames ahead a moving view's next place is looked for: enough for the driver to have drawn its layer
/// before the step even where it draws a frame behind, and no more, since a view that turns first wastes it.
constexpr int kForesight = 3;

/// The seen part as it would lie after `frames` more of `motion` and `growth` of its box a frame, in the light's view
/// space. Its outline is moved, not grown: what it takes in is checked again at the step.
SeenPart Moved(SeenPart seen, const Vector3& motion, const Vector3& growth, float frames) {
    seen.box.center += motion * frames;
    seen.box.extents += growth * frames;
    for (int side = 0; side < kOutlineSides; ++side)
        seen.reach[side] += glm::dot(OutlineDirections()[side], Vector2(motion)) * frames;
    return seen;
}

/// The seen part at the map's next place, where the view moves on as it did and steps within kForesight frames. None
/// where the map would take another width first, as it does while the view zooms: that place is not known.
std::optional<SeenPart> NextPlace(const SeenPart& seen, const Bounds& settled, const Bounds& before) {
    const Vector3 motion = seen.box.center - before.center, growth = seen.box.extents - before.extents;
    if (motion == Vector3(0)) return std::nullopt;
    for (int ahead = 1; ahead <= kForesight; ++ahead) {
        SeenPart next = Moved(seen, motion, growth, static_cast<float>(ahead));
        const Bounds place = Settle(next.box);
        if (place.extents != settled.extents) return std::nullopt;
        if (place != settled) return next;
    }
    return std::nullopt;
}

/// The one spare kept layer: that of the place a moving view is about to step to, drawn after the frame's last draw,
/// where the thread that draws would only wait for the driver, so that at the step the layer is there, drawn in an
/// earlier frame, and nothing waits for it. At the step the camera's layer and the spare change places, so that the
/// spare then holds the place left, for a view that turns back. The layer of a place with the same still casters is
/// the same whenever it is drawn, so one that differs in anything shows as another fingerprint and is drawn as usual.
class SpareLayer {
public:
    static SpareLayer& Get() {
        static SpareLayer spare;
        return spare;
    }

    /// Gives `layer` the spare's map in place of its own where the spare holds `print`.
    bool TradeWith(StillLayer& layer, uint64_t print) {
        if (!m_map || m_map->Width() != layer.map->Width() || m_map->DrawnFrom() != print) return false;
        std::swap(m_map, layer.map);
        m_usedAt = FrameNumber();
        return true;
    }

    /// Gathers the still casters of the place where `seen` lies, to be drawn at the frame's end.
    void Plan(const Camera& camera, std::span<const Drawable> drawables, const Matrix4& view, const SeenPart& seen,
              int size, const FrameUniforms& uniforms) {
        const Bounds settled = Settle(seen.box);
        const uint64_t frame = FrameNumber();
        // One place a frame, and not gathered again while the view comes nearer to it.
        const Look look{settled, view, size};
        if (m_isPlanned || (m_looked == look && frame - m_lookedAt <= kForesight)) return;
        m_looked = look;
        m_lookedAt = frame;
        Bounds box = settled;
        Casters casters =
            CollectCasters(camera, drawables, view, box, Reach(seen, box, size), size, m_plan.shown.Reset(), true);
        if (casters.still.Items().empty()) return;
        FrameUniforms fromLight = uniforms;
        fromLight.SetView(view, LightProjection(Steady(box, size)));
        const std::optional<uint64_t> print =
            Fingerprint(casters.still, fromLight.viewProjection, Fingerprint(settled));
        if (!print || (m_map && m_map->Width() == size && m_map->DrawnFrom() == print)) return;
        Drop();
        for (DrawItem item : casters.still.Items()) {
            // Held, with the instances, for the frame's end, to which nothing else need keep them.
            std::shared_ptr<const Object> mesh = item.mesh->weak_from_this().lock();
            if (!mesh) return Drop();
            m_plan.meshes.push_back(std::move(mesh));
            if (!item.instances.empty())
                item.instances = m_plan.instances.emplace_back(item.instances.begin(), item.instances.end());
            m_plan.casters.Add(item);
        }
        m_plan.fromLight = fromLight;
        m_plan.place = settled;
        m_plan.print = *print;
        m_plan.size = size;
        m_isPlanned = true;
    }

    /// Draws what was planned into the spare, unless a caster changed since; lets the spare go when unused lately.
    void DrawPlanned() {
        const uint64_t frame = FrameNumber();
        if (m_isPlanned &&
            Fingerprint(m_plan.casters, m_plan.fromLight.viewProjection, Fingerprint(m_plan.place)) == m_plan.print) {
            if (!m_map || m_map->Width() != m_plan.size) m_map = std::make_shared<ShadowTexture>(m_plan.size);
            KeepingTarget([&] {
                m_plan.fromLight.Publish();
                DrawCasters(*m_map, m_plan.casters, true);
            });
            m_map->SetDrawnFrom(m_plan.print);
            m_usedAt = frame;
        }
        Drop();
        if (m_map && frame - m_usedAt > kForgetAfter) m_map.reset();
    }

private:
    struct Look {
        Bounds place;
        Matrix4 view{0.0f};
        int size = 0;
        bool operator==(const Look&) const = default;
    };
    struct Planned {
        DrawList casters;
        ShownIndices shown;
        std::deque<std::vector<ObjectRows>> instances;  ///< A deque, since the items point into it.
        std::vector<std::shared_ptr<const Object>> meshes;
        FrameUniforms fromLight;
        Bounds place;
        uint64_t print = 0;
        int size = 0;
    };

    void Drop() {
        m_isPlanned = false;
        m_plan.casters.Clear();
        m_plan.instances.clear();
        m_plan.meshes.clear();
    }

    std::shared_ptr<ShadowTexture> m_map;
    uint64_t m_usedAt = 0;
    Planned m_plan;
    bool m_isPlanned = false;
    Look m_looked;
    uint64_t m_lookedAt = 0;
};

}  // namespace

void ForgetShadowsOf(const Camera& camera) {
    StillLayers().erase(&camera);
}

void DrawShadowsAhead() {
    SpareLayer::Get().DrawPlanned();
}

Keywords DrawShadowMap(const Camera& camera, const Light& light, std::span<const Drawable> drawables,
                       std::span<const Bounds> receivers, FrameUniforms& uniforms) {
    const Lighting& lighting = Lighting::Current();
    const float distance = std::min(lighting.shadowDistance, camera.FarClip());
    if (lighting.shadows == ShadowQuality::Off || light.Shadows() == LightShadows::None ||
        light.ShadowStrength() <= 0 || distance <= std::max(camera.NearClip(), 0.0f))
        return {};

    const int size = std::clamp(lighting.shadowResolution, kSmallestMap, kLargestMap);
    const Matrix4 view = ViewFrom({}, light.GetTransform().Rotation());
    const std::optional<SeenPart> seen = SeenReceivers(uniforms, view, camera.NearClip(), distance, receivers);
    if (!seen) return {};
    const Bounds settled = Settle(seen->box);
    Bounds box = settled;
    Casters casters =
        CollectCasters(camera, drawables, view, box, Reach(*seen, box, size), size, ShownIndices::ForNextMap());
    if (casters.IsEmpty()) return {};
    box = Steady(box, size);
    const float texel = 2 * std::max(box.extents.x, box.extents.y) / static_cast<float>(size);

    FrameUniforms fromLight = uniforms;
    fromLight.SetView(view, LightProjection(box));
    // The casters that stood still stay in a layer of the camera's own; those that move are drawn over a copy of it.
    StillLayer& layer = StillLayerOf(camera, size);
    // The parts of the casters that are drawn follow the box they were gathered over.
    const std::optional<uint64_t> stillPrint =
        Fingerprint(casters.still, fromLight.viewProjection, Fingerprint(settled));
    if (!stillPrint || (layer.map->DrawnFrom() != stillPrint && !SpareLayer::Get().TradeWith(layer, *stillPrint))) {
        fromLight.Publish();
        DrawCasters(*layer.map, casters.still, true);
        layer.map->SetDrawnFrom(stillPrint);
    }
    const std::shared_ptr<ShadowTexture> still = layer.map;
    // A view that moves on as it did since the last frame finds the layer of its next place drawn ahead.
    const uint64_t frame = FrameNumber();
    if (layer.seenIn != frame) {
        const bool isFollowing = layer.seenIn + 1 == frame && layer.seenFrom == view;
        const std::optional<SeenPart> next = isFollowing ? NextPlace(*seen, settled, layer.seen) : std::nullopt;
        layer.seen = seen->box;
        layer.seenFrom = view;
        layer.seenIn = frame;
        if (next) SpareLayer::Get().Plan(camera, drawables, view, *next, size, uniforms);
    }
    std::shared_ptr<ShadowTexture> sampled = still;
    if (!casters.moving.Items().empty()) {
        static std::shared_ptr<ShadowTexture> map;
        if (!map || map->Width() != size) map = std::make_shared<ShadowTexture>(size);
        const std::optional<uint64_t> print =
            stillPrint ? Fingerprint(casters.moving, fromLight.viewProjection, *stillPrint) : std::nullopt;
        if (!print || map->DrawnFrom() != print) {
            fromLight.Publish();
            map->Bind();
            // Over the same kept layer, only the texels that the moving casters covered last time need it again.
            const std::optional<ShadowTexture::Over> over = map->DrawnOver();
            const bool isOverLayer =
                stillPrint && over && over->layer == still.get() && over->layerPrint == *stillPrint;
            const PixelBox stale = isOverLayer ? over->casters : PixelBox{0, 0, size, size};
            // A draw, where it can, which the driver queues as any other: its own copy would wait for all before it.
            if (!stale.IsEmpty() && !CopyDepthByDraw(still->Depth(), map->Framebuffer(), stale))
                CopyFramebuffer(still->Framebuffer(), stale, map->Framebuffer(), stale, GL_DEPTH_BUFFER_BIT);
            DrawCasters(*map, casters.moving, false);
            map->SetDrawnFrom(print);
            map->SetDrawnOver(stillPrint
                                  ? std::optional<ShadowTexture::Over>(
                                        {still.get(), *stillPrint, TexelsUnder(*casters.movingBounds, box, size)})
                                  : std::nullopt);
        }
        sampled = map;
    }
    const bool isSoft = lighting.shadows == ShadowQuality::All && light.Shadows() == LightShadows::Soft;

    EngineValues().SetTexture(kShadowMap, sampled);
    uniforms.worldToShadow = Math::Compose(Vector3(0.5f), {}, Vector3(0.5f)) * fromLight.viewProjection;
    uniforms.shadowParams = {Math::Clamp01(light.ShadowStrength()), 1.0f / static_cast<float>(size), texel,
                             light.ShadowBias()};
    uniforms.shadowFade = {-1 / (distance * kFadingPart), 1 / kFadingPart, 0, 0};
    Keywords keywords = EngineKeywords::Get().shadows;
    if (isSoft) keywords |= EngineKeywords::Get().softShadows;
    return keywords;
}

}  // namespace Engine::Gpu
