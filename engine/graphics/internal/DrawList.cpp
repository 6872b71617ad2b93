#include "engine/graphics/internal/DrawList.h"

#include <cstring>

#include "engine/graphics/Lighting.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/internal/Culling.h"
#include "engine/graphics/internal/SeenTriangles.h"
#include "engine/graphics/internal/ShaderPass.h"

namespace Engine::Gpu {

namespace {

using Run = DrawList::Run;

/// Up to here moving the vertices on the CPU beats a draw of their own...
constexpr int kMostMergedVertices = 300;
/// ...and up to here it beats an instance too.
constexpr int kTinyMeshVertices = 16;

const PropertyId kLightmap = "u_Lightmap";
const PropertyId kLightmapScaleOffset = "u_LightmapScaleOffset";
const Vector4 kWholeLightmap(1, 1, 0, 0);

using Entry = DrawList::Entry;

auto Stage(const Entry& entry) {
    return std::tuple(entry.item->sortingOrder, entry.item->queue, entry.item->redraw);
}

/// Brings together the items that can be drawn in one call.
auto Likeness(const Entry& entry) {
    const DrawItem* item = entry.item;
    return std::tuple(item->material->Serial(), item->properties != nullptr, item->lightmap, item->receivesShadows,
                      item->hasLocalLights, item->mesh->Serial(), item->subMesh, item->distance, item);
}

/// Sorts by `less`, which no two entries tie in, trying first the order that the last sort of as many entries found:
/// a still scene lists its items alike from frame to frame, and seeing that they are in order costs a tenth of a sort.
/// `position` is each entry's place before the sort.
template <class Less>
void SortAsBefore(std::span<Entry> entries, DrawList::SortMemory& memory, Less less) {
    std::vector<uint32_t>& order = memory.order;
    if (order.size() == entries.size()) {
        memory.entries.clear();
        for (const uint32_t position : order) memory.entries.push_back({entries[position].item, 0, position});
        for (Entry& entry : memory.entries) entry.groupDistance = entries[entry.position].groupDistance;
        if (std::ranges::is_sorted(memory.entries, less)) {
            std::ranges::copy(memory.entries, entries.begin());
            return;
        }
    }
    for (size_t i = 0; i < entries.size(); ++i) entries[i].position = static_cast<uint32_t>(i);
    std::ranges::sort(entries, less);
    order.clear();
    for (const Entry& entry : entries) order.push_back(entry.position);
}

/// Sorts by `key`, keeping the order of equals, without the temporary buffer that a stable sort would allocate.
template <class Key>
void SortKeepingOrder(std::span<Entry> entries, DrawList::SortMemory& memory, Key key) {
    SortAsBefore(entries, memory, [&](const Entry& a, const Entry& b) {
        return std::pair(key(a), a.position) < std::pair(key(b), b.position);
    });
}

void SortOpaque(std::span<Entry> entries, std::span<DrawList::SortMemory, 2> memory, bool byDistance) {
    SortAsBefore(entries, memory[0], [](const Entry& a, const Entry& b) {
        return Stage(a) != Stage(b) ? Stage(a) < Stage(b) : Likeness(a) < Likeness(b);
    });
    if (!byDistance) return;

    // Whole materials move by their nearest item, so that the batches stay together.
    for (auto group = entries.begin(); group != entries.end();) {
        const auto end = std::find_if(group, entries.end(), [&](const Entry& entry) {
            return entry.item->material != group->item->material || Stage(entry) != Stage(*group);
        });
        float nearest = group->item->distance;
        for (auto entry = group; entry != end; ++entry) nearest = std::min(nearest, entry->item->distance);
        for (; group != end; ++group) group->groupDistance = nearest;
    }
    SortKeepingOrder(entries, memory[1], [](const Entry& e) { return std::pair(Stage(e), e.groupDistance); });
}

bool SharesState(const DrawItem& a, const DrawItem& b) {
    return a.material == b.material && a.shader == b.shader && b.instances.empty() && a.lightmap == b.lightmap &&
           a.receivesShadows == b.receivesShadows && a.hasLocalLights == b.hasLocalLights && a.scissor == b.scissor &&
           (a.properties == b.properties || (a.properties && b.properties && *a.properties == *b.properties));
}

bool MayBatch(const DrawItem& item) {
    // A batch draws pass by pass, which would change how transparent things with several passes overlap.
    return item.instances.empty() && (item.IsOpaque() || item.shader->PassCount() == 1);
}

bool CanBeInstances(const DrawItem& a, const DrawItem& b) {
    const auto instances = [](const auto& pass) { return pass->Tests(EngineKeywords::Get().instancing); };
    const auto isArray = [](const PropertyBlock::Value& value) { return value.stride != 0; };
    return a.mesh == b.mesh && a.subMesh == b.subMesh && !a.isCombined && a.shownIndices.empty() &&
           b.shownIndices.empty() && a.material->InstancingEnabled() &&
           (a.mesh->VertexCount() > kTinyMeshVertices || !a.shader->AllowsMerging()) &&
           Mirrors(a.matrix) == Mirrors(b.matrix) && std::ranges::all_of(a.shader->Passes(), instances) &&
           !(a.properties && std::ranges::any_of(a.properties->Values(), isArray));
}

bool CanMerge(const DrawItem& item) {
    return !item.isCombined && item.mesh->VertexCount() <= kMostMergedVertices && item.shader->AllowsMerging() &&
           item.mesh->Data().topology == Topology::Triangles;
}

/// The items at the front of `run` for which `joins(index)` holds; the first always belongs.
template <class Joins>
Run Leading(Run run, Joins joins) {
    size_t count = 1;
    while (count < run.size() && SharesState(*run[0], *run[count]) && joins(count)) ++count;
    return run.first(count);
}

/// The draws that an item which may merge can make, whichever its neighbours: alone, or merged with them.
uint8_t FormsOf(const DrawItem& item) {
    if (!MayBatch(item) || !CanMerge(item)) return 0;
    return DrawForm::kWorldSpace | (item.matrix == Matrix4(1.0f) ? 0 : DrawForm::kPlaced);
}

using Kind = SeenTriangles::Batch;

void Send(Run run, const DrawCall& call, Kind kind, const DrawContext& context) {
    if (context.seen)
        context.seen->Send(run, call, kind);
    else
        Draw(call);
}

void DrawGathered(Run run, DrawCall call, const DrawContext& context) {
    const MeshData& data = call.mesh->Data();
    const auto partOf = [&](const DrawItem* item) { return data.SubMeshAt(item->subMesh); };
    const auto leavesGap = [](SubMesh a, SubMesh b) { return a.firstIndex + a.indexCount != b.firstIndex; };
    const auto isWhole = [](const DrawItem* item) { return item->shownIndices.empty(); };
    if (std::ranges::all_of(run, isWhole) && std::ranges::adjacent_find(run, leavesGap, partOf) == run.end()) {
        const SubMesh last = partOf(run.back());
        call.part.indexCount = last.firstIndex + last.indexCount - call.part.firstIndex;
    } else {
        // Each member in the batch's order, a large one by the parts of it in view.
        static std::vector<uint32_t> indices;
        indices.clear();
        for (const DrawItem* item : run) {
            const auto part = isWhole(item)
                                  ? std::span(data.indices).subspan(partOf(item).firstIndex, partOf(item).indexCount)
                                  : item->shownIndices;
            indices.insert(indices.end(), part.begin(), part.end());
        }
        call.indices = indices;
    }
    Send(run, call, Kind::Gathered, context);
}

void DrawInstances(Run run, DrawCall call, const DrawContext& context) {
    static std::vector<ObjectRows> rows;
    static std::vector<Vector4> scaleOffsets;
    rows.clear();
    scaleOffsets.clear();
    for (const DrawItem* item : run) {
        rows.emplace_back(item->matrix);
        if (item->lightmap) scaleOffsets.push_back(item->lightmapScaleOffset);
    }
    if (!scaleOffsets.empty()) EngineValues().SetVectorArray(kLightmapScaleOffset, scaleOffsets);
    call.instances = rows;
    Send(run, call, Kind::Instances, context);
}

/// A mesh's vertices as channels: compact ones are spread out for merging.
const MeshData& ChannelsOf(const Mesh& mesh) {
    if (mesh.CompactVertices().empty()) return mesh.Data();
    static MeshData spread;
    spread.AssignVertices(mesh.CompactVertices());
    return spread;
}

void Merge(Run run, MeshData& data) {
    data.Clear();
    for (const DrawItem* item : run) {
        const MeshData& source = item->mesh->Data();
        const uint32_t first = data.AppendVertices(ChannelsOf(*item->mesh), item->matrix);
        data.AppendIndices(source, source.SubMeshAt(item->subMesh), first, Mirrors(item->matrix));
        if (item->lightmap) data.PlaceInLightmap(first, item->lightmapScaleOffset);
    }
}

/// The meshes merged in the last frames, by what went into them. A run that comes again as it was, as the tiles of a
/// still ground do while the camera pans over them, draws the mesh made then: its vertices are neither moved on the
/// CPU nor sent to the GPU again. Those that no frame asked for lately make room for others, or go once a frame.
class MergedMeshes {
public:
    static MergedMeshes& Get() {
        static MergedMeshes meshes;
        return meshes;
    }

    const Mesh& For(Run run) {
        const uint64_t frame = FrameNumber();
        for (Kept& kept : m_kept) {
            if (!kept.Holds(run)) continue;
            kept.frame = frame;
            return *kept.mesh;
        }
        Kept& slot = Free(frame);
        slot.pieces.clear();
        for (const DrawItem* item : run) slot.pieces.push_back(Piece::Of(*item));
        slot.frame = frame;
        Merge(run, slot.mesh->Edit());
        return *slot.mesh;
    }

    /// True where the last kept meshes went.
    bool Age() {
        const uint64_t frame = FrameNumber();
        return std::erase_if(m_kept, [&](const Kept& kept) { return kept.frame + kFramesKept < frame; }) > 0 &&
               m_kept.empty();
    }

private:
    static constexpr size_t kMostKept = 24;
    static constexpr uint64_t kFramesKept = 2;

    /// What one item brings to a merged mesh, compared bit for bit.
    struct Piece {
        uint64_t version;
        int subMesh;
        bool hasLightmap;
        Matrix4 matrix;
        Vector4 lightmapScaleOffset;

        static Piece Of(const DrawItem& item) {
            Piece piece{};
            piece.version = item.mesh->Version();
            piece.subMesh = item.subMesh;
            piece.hasLightmap = item.lightmap != nullptr;
            piece.matrix = item.matrix;
            if (piece.hasLightmap) piece.lightmapScaleOffset = item.lightmapScaleOffset;
            return piece;
        }
        bool Is(const DrawItem& item) const {
            const bool hasLightmap = item.lightmap != nullptr;
            return version == item.mesh->Version() && subMesh == item.subMesh && this->hasLightmap == hasLightmap &&
                   std::memcmp(&matrix, &item.matrix, sizeof matrix) == 0 &&
                   (!hasLightmap ||
                    std::memcmp(&lightmapScaleOffset, &item.lightmapScaleOffset, sizeof lightmapScaleOffset) == 0);
        }
    };

    struct Kept {
        std::vector<Piece> pieces;
        uint64_t frame = 0;
        std::shared_ptr<Mesh> mesh = Mesh::Create();

        bool Holds(Run run) const {
            return pieces.size() == run.size() &&
                   std::ranges::equal(pieces, run,
                                      [](const Piece& piece, const DrawItem* item) { return piece.Is(*item); });
        }
    };

    /// The slot asked for longest ago, or a new one while there is room and every slot served this frame. Meshes
    /// that no frame asked for lately go first, with their buffers.
    Kept& Free(uint64_t frame) {
        Age();
        const auto oldest = std::ranges::min_element(m_kept, {}, &Kept::frame);
        if (m_kept.size() < kMostKept && (oldest == m_kept.end() || oldest->frame == frame))
            return m_kept.emplace_back();
        return *oldest;
    }

    std::vector<Kept> m_kept;
};

void DrawMerged(Run run, DrawCall call, const DrawContext& context) {
    const Mesh& merged = MergedMeshes::Get().For(run);
    EngineValues().SetVector(kLightmapScaleOffset, kWholeLightmap);
    call.mesh = &merged;
    call.part = merged.Data().SubMeshAt(0);
    // The first item's shown triangles name corners of its own mesh: the merged one is drawn whole.
    call.indices = {};
    call.matrix = Matrix4(1.0f);
    call.flipFaces = false;
    Send(run, call, Kind::Merged, context);
}

void DrawAlone(Run run, DrawCall call, const DrawContext& context) {
    Send(run, call, Kind::Alone, context);
}

struct Batch {
    Run items;
    void (*draw)(Run, DrawCall, const DrawContext&);
};

/// The first item with those after it that can share its call.
Batch NextBatch(Run items) {
    const DrawItem& first = *items[0];
    const auto pairsWithNext = [&](size_t i) { return i + 1 < items.size() && SharesState(first, *items[i + 1]); };
    const auto startsInstances = [&](size_t i) { return pairsWithNext(i) && CanBeInstances(*items[i], *items[i + 1]); };

    if (!pairsWithNext(0) || !MayBatch(first)) return {items.first(1), DrawAlone};
    if (first.isCombined) return {Leading(items, [&](size_t i) { return items[i]->mesh == first.mesh; }), DrawGathered};
    if (startsInstances(0))
        return {Leading(items, [&](size_t i) { return CanBeInstances(first, *items[i]); }), DrawInstances};
    const Run run =
        Leading(items, [&](size_t i) { return CanMerge(first) && CanMerge(*items[i]) && !startsInstances(i); });
    return {run, run.size() > 1 ? DrawMerged : DrawAlone};
}

}  // namespace

DrawCall CallFor(const DrawItem& item, const DrawContext& context) {
    DrawCall call;
    call.mesh = item.mesh;
    call.part = item.mesh->Data().SubMeshAt(item.subMesh);
    call.matrix = item.matrix;
    call.instances = item.instances;
    call.shownInstances = item.shownInstances;
    call.indices = item.shownIndices;
    call.shader = item.shader;
    call.material = item.material;
    call.properties = item.properties;
    call.pass = context.pass;
    call.scissor = item.scissor;
    call.flipFaces = Mirrors(item.matrix);
    call.keywords = context.keywords;
    call.otherForms = FormsOf(item);
    if (item.receivesShadows) call.keywords |= context.shadowKeywords;
    if (item.hasLocalLights) call.keywords |= context.localLightKeywords;
    if (item.lightmap) {
        call.keywords |= EngineKeywords::Get().lightmap;
        EngineValues().SetTexture(kLightmap, *item.lightmap);
        EngineValues().SetVector(kLightmapScaleOffset, item.lightmapScaleOffset);
    }
    return call;
}

DrawItem DrawItem::Of(Renderer& renderer, const Renderer::Geometry& geometry) {
    DrawItem item;
    item.mesh = geometry.mesh;
    item.matrix = geometry.matrix;
    item.isCombined = geometry.isCombined;
    item.pieceEnds = geometry.pieceEnds;
    item.properties = renderer.DrawProperties();
    item.scissor = renderer.Scissor();
    item.receivesShadows = renderer.ReceiveShadows();
    item.sortingOrder = renderer.SortingOrder();
    item.sortingBias = renderer.SortingBias();

    const auto& lightmaps = Lighting::Current().lightmaps;
    const auto index = static_cast<size_t>(renderer.LightmapIndex());
    if (index < lightmaps.size() && lightmaps[index] && !lightmaps[index]->IsDestroyed()) {
        item.lightmap = &lightmaps[index];
        item.lightmapScaleOffset = geometry.isCombined ? kWholeLightmap : renderer.LightmapScaleOffset();
    }
    return item;
}

bool DrawItem::SetMaterial(const Material* newMaterial) {
    material = newMaterial;
    shader = LivingShader(material);
    if (shader) queue = material->Queue();
    return shader != nullptr;
}

void DrawList::Clear() {
    m_items.clear();
    m_entries.clear();
    m_sorted.clear();
    m_opaqueCount = 0;
}

void DrawList::Sort(bool byOrderFirst, bool opaqueByDistance) {
    m_entries.clear();
    for (const DrawItem& item : m_items) {
        if (item.IsOpaque()) m_entries.push_back({&item});
    }
    m_opaqueCount = m_entries.size();
    SortOpaque(m_entries, std::span(m_memory).first<2>(), opaqueByDistance);

    m_sorted.clear();
    for (const Entry& entry : m_entries) m_sorted.push_back(entry.item);
    for (const DrawItem& item : m_items) {
        if (!item.IsOpaque()) m_sorted.push_back(&item);
    }
    std::ranges::sort(std::span(m_sorted).subspan(m_opaqueCount), {}, [](const DrawItem* item) {
        return std::tuple(item->sortingOrder, item->queue, -item->distance, item);
    });
    if (byOrderFirst) {
        m_entries.clear();
        for (const DrawItem* item : m_sorted) m_entries.push_back({item});
        SortKeepingOrder(m_entries, m_memory[2], [](const Entry& e) { return e.item->sortingOrder; });
        for (size_t i = 0; i < m_entries.size(); ++i) m_sorted[i] = m_entries[i].item;
        m_opaqueCount = 0;
    }
}

void DrawList::Draw(Run items, const DrawContext& context) {
    while (!items.empty()) {
        const Batch batch = NextBatch(items);
        batch.draw(batch.items, CallFor(*items[0], context), context);
        items = items.subspan(batch.items.size());
    }
}

bool DrawList::Age() {
    return MergedMeshes::Get().Age();
}

void DrawList::Draw(const DrawItem& item, const DrawContext& context) {
    const DrawItem* const run[] = {&item};
    Send(run, CallFor(item, context), Kind::Alone, context);
}

}  // namespace Engine::Gpu
