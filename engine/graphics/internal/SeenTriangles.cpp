#include "engine/graphics/internal/SeenTriangles.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/internal/Culling.h"
#include "engine/graphics/internal/DrawList.h"
#include "engine/graphics/internal/Gpu.h"
#include "engine/graphics/internal/Program.h"
#include "engine/graphics/internal/ShaderPass.h"
#include "engine/graphics/internal/WordHash.h"
#include "engine/system/Memory.h"

namespace Engine::Gpu {

namespace {

const PropertyId kSeenBase = "u_SeenBase";
const PropertyId kSeenVertices = "u_SeenVertices";
/// The picture keeps 8 bits in each of red, green and blue; 0 is the clear colour.
constexpr uint32_t kIdLimit = 1u << 24;
/// The most that a band of the id picture read back at once holds.
constexpr int kReadBytes = 256 * 1024;

/// Fewer triangles than this that a draw may leave out are not worth its own index list.
constexpr size_t kFewestLeftOut = 32;
/// The largest plain picture that a multisampled one is given for its numbers, in pixels (with its depth, eight
/// bytes each): a reflection's strip at four samples is 1.2 million.
constexpr long kMostPlainPixels = 2'000'000;
/// The most pixels of a plain picture that are held at once. A larger one is drawn a band of rows at a time, each
/// band as the same view shifted down by whole pixels, which sends the draws again for each band but holds a fifth
/// of a reflection's 9.4 MB.
constexpr long kMostBandPixels = 256 * 1024;
/// The sample counts whose usual places lie on the centres of a grid with as many cells a side as there are samples;
/// other counts lie on no grid that the plain picture could follow.
constexpr int kGridSamples[] = {2, 4, 8};
/// The side of a block of the still depth, in the picture's pixels: a crowd's sprite covers some forty blocks.
constexpr int kBlock = 4;
/// How much nearer than a piece every block under it must be for the piece to be left out. Worked out on the CPU, a
/// corner's depth may differ from the driver's in its last bits; depth kept in 24 bits steps by 2^-24.
constexpr float kDepthMargin = 1.0f / (1 << 16);
/// How far out a piece's box is taken, in pixels, against the same differences across the screen.
constexpr float kBoxMargin = 1;
/// Depth read back as a whole number over the full range of 32 bits.
constexpr double kDepthUnit = 1.0 / 4294967295.0;

bool g_isTakingPicture = false;
int g_pixelsPerPixel = 1;
long g_lastPlainPixels = 0;
SeenTriangles* g_taking = nullptr;
bool g_isEnabled = true;
bool g_leavesPiecesOut = true;

bool Contains(const std::vector<uint64_t>& sorted, uint64_t key) {
    return std::ranges::binary_search(sorted, key);
}

/// The samples of each pixel of the bound picture; 1 when it is not multisampled.
int SamplesOfPicture() {
    GLint buffers = 0, samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &buffers);
    glGetIntegerv(GL_SAMPLES, &samples);
    return buffers != 0 ? std::max(samples, 1) : 1;
}

/// Whether the bound picture holds 8 bits of each colour in every pixel, kept as written rather than in the sRGB
/// curve, so that numbers come back as drawn.
bool HoldsNumbers() {
    GLint red = 0, green = 0, blue = 0, framebuffer = 0, encoding = GL_LINEAR;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    if (red != 8 || green != 8 || blue != 8 || SamplesOfPicture() != 1) return false;
    // Asked only of a picture that has colour, which a framebuffer without it would refuse.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, framebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0,
                                          GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
    return encoding == GL_LINEAR;
}

/// Whether the numbers of the bound picture, which is `box`, can be drawn into a plain picture with a pixel for each
/// of its samples.
bool HasPlainPicture(const PixelBox& box) {
    const int samples = SamplesOfPicture();
    if (std::ranges::find(kGridSamples, samples) == std::end(kGridSamples)) return false;
    if (long{box.width} * box.height * samples * samples > kMostPlainPixels) return false;
    // A side that a texture cannot have would squeeze the grid off the samples' places.
    const long side = RenderTexture::LargestSide();
    return long{box.width} * samples <= side && long{box.height} * samples <= side;
}

std::span<const uint32_t> IndicesOf(const DrawCall& call) {
    if (!call.indices.empty()) return call.indices;
    return std::span(call.mesh->Data().indices).subspan(call.part.firstIndex, call.part.indexCount);
}

uint32_t InstancesOf(const DrawCall& call) {
    const size_t drawn = call.shownInstances.empty() ? call.instances.size() : call.shownInstances.size();
    return static_cast<uint32_t>(std::max<size_t>(drawn, 1));
}

}  // namespace

int SeenTriangles::PixelsPerPixel() {
    return g_pixelsPerPixel;
}

bool SeenTriangles::IsTakingPicture() {
    return g_isTakingPicture;
}

void SeenTriangles::SetEnabled(bool enabled) {
    g_isEnabled = enabled;
}

void SeenTriangles::SetPiecesLeftOut(bool isOn) {
    g_leavesPiecesOut = isOn;
}

long SeenTriangles::LastPlainPixels() {
    return g_lastPlainPixels;
}

size_t SeenTriangles::KeptCameras() {
    return All().size();
}

uint64_t SeenTriangles::KeyOf(const DrawItem* item) const {
    const auto found = std::ranges::lower_bound(m_keys, item, {}, &std::pair<const DrawItem*, uint64_t>::first);
    return found != m_keys.end() && found->first == item ? found->second : 0;
}

uint64_t SeenTriangles::BatchKey(std::span<const DrawItem* const> run, Batch kind) const {
    WordHash hash;
    hash.Add(kind);
    for (const DrawItem* item : run) hash.Add(KeyOf(item));
    return hash.Value();
}

uint64_t SeenTriangles::ViewKey(const Matrix4& viewProjection, const DrawContext& context, const Target& picture) {
    WordHash view;
    view.Add(viewProjection).Add(picture.viewport).Add(picture.texture.get()).Add(context.pass);
    if (picture.texture) {
        // A target freed and made again may come back at the same address, with other samples or another depth.
        const RenderTextureDescription& made = picture.texture->Description();
        view.Add(made.width).Add(made.height).Add(made.depthBits).Add(made.format).Add(made.samples).Add(made.srgb);
    }
    view.Add(Graphics::InvertCulling()).Add(Shader::GlobalMaximumLod()).Add(Shader::GlobalKeywords().Hash());
    view.Add(context.keywords.Hash()).Add(context.shadowKeywords.Hash()).Add(context.localLightKeywords.Hash());
    return view.Value();
}

uint64_t SeenTriangles::GlobalsHash() const {
    // Global textures are left out, as the effects after the picture swap theirs from frame to frame: a vertex stage
    // that samples one is not told apart.
    WordHash hash;
    for (const PropertyId id : m_valuesRead) {
        const PropertyBlock::Value* value = Shader::Globals().Find(id);
        if (!value) continue;
        hash.Add(id.Value()).Add(value->stride).Add(value->vector);
        hash.Add(value->array.data(), value->array.size() * sizeof(float));
    }
    return hash.Value();
}

uint64_t SeenTriangles::ItemKey(const DrawItem& item) {
    WordHash hash;
    hash.Add(item.mesh->Version()).Add(item.subMesh).Add(item.matrix).Add(item.isCombined);
    hash.Add(item.material->Serial()).Add(item.material->GetKeywords().Hash()).Add(item.shader);
    hash.Add(item.queue).Add(item.redraw).Add(item.receivesShadows).Add(item.hasLocalLights);
    // What the material sets over its passes' own blend and stencil decides whether the draw hides anything.
    const Material& material = *item.material;
    hash.Add(material.BlendOverride().has_value()).Add(material.StencilOverride().has_value());
    if (material.BlendOverride()) hash.Add(*material.BlendOverride());
    if (material.StencilOverride()) hash.Add(*material.StencilOverride());
    hash.Add(item.lightmap != nullptr).Add(item.scissor.has_value());
    if (item.scissor) hash.Add(*item.scissor);
    hash.Add(*static_cast<const PropertyBlock*>(item.material));
    if (item.properties) hash.Add(*item.properties);
    hash.Add(item.shownIndices).Add(item.shownInstances);
    hash.Add(item.instances.data(), item.instances.size_bytes());
    return hash.Value();
}

bool SeenTriangles::Compare(std::span<const DrawItem* const> opaque, uint64_t viewKey, const PixelBox& box) {
    m_lastDrawn = FrameNumber();
    // Kept from frame to frame, so that a steady frame allocates nothing.
    m_order.clear();
    for (const DrawItem* item : opaque) m_order.emplace_back(item, ItemKey(*item));
    // The same items in the same places as in the last frame: what was sorted then still holds, and all stand still.
    const bool isSame = m_order == m_lastOrder;
    std::swap(m_order, m_lastOrder);
    std::vector<uint64_t>& items = m_items;
    if (!isSame) {
        m_keys.assign(m_lastOrder.begin(), m_lastOrder.end());
        std::ranges::sort(m_keys);
        items.clear();
        for (const auto& [item, key] : m_keys) items.push_back(key);
        std::ranges::sort(items);
    }
    // A picture is taken only while the global values its vertex stages read have stayed as they were for a frame:
    // one that changes every frame would otherwise have it taken again every other frame.
    const uint64_t globals = GlobalsHash();
    const bool globalsStayed = std::exchange(m_globalsLastFrame, globals) == globals;

    if (!g_isEnabled || viewKey != m_viewKey || (!HoldsNumbers() && !HasPlainPicture(box))) {
        if (!isSame) std::swap(m_lastItems, items);
        Forget();
        m_viewKey = viewKey;
        return false;
    }

    if (isSame) {
        m_stillItems = m_lastItems;
    } else {
        m_stillItems.clear();
        std::ranges::set_intersection(items, m_lastItems, std::back_inserter(m_stillItems));
        std::swap(m_lastItems, items);
    }
    if (m_hasPicture) {
        // Something that hid others has moved or gone, or something has come to stand still that may hide more.
        const bool isWhole = std::ranges::includes(m_lastItems, m_pictureItems);
        const bool isNewlyStill = !std::ranges::includes(m_pictureAll, m_stillItems);
        if (!isWhole || isNewlyStill || globals != m_globalsAtPicture) {
            m_hasPicture = false;
            m_cuts.clear();
            m_farthest.clear();
        }
    }
    return !m_hasPicture && !m_stillItems.empty() && globalsStayed;
}

void SeenTriangles::Forget() {
    m_hasPicture = false;
    m_cuts.clear();
    m_farthest.clear();
    m_pictureItems.clear();
    m_pictureAll.clear();
}

void SeenTriangles::NoteValuesRead(const Program& program) {
    if (g_taking) program.AddValuesRead(g_taking->m_valuesRead);
}

bool SeenTriangles::BeginPicture(const Target& picture) {
    m_ids = picture;
    m_band = 0;
    m_bands = 1;
    int scale = 1;
    if (!HoldsNumbers()) {
        // The same view over a finer grid of pixels: the projection maps onto whatever the viewport is.
        const int samples = scale = SamplesOfPicture();
        const int width = picture.viewport.width * samples;
        const int height = picture.viewport.height * samples;
        const int rows = static_cast<int>(std::clamp<long>(kMostBandPixels / width, 1, height));
        m_plain = RenderTexture::Create({.width = width, .height = rows, .depthBits = 24});
        g_lastPlainPixels = long{width} * rows;
        BindTarget(Target::Whole(m_plain));
        if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Refused by the driver: a picture that nothing was drawn into would hide every triangle.
            std::exchange(m_plain, nullptr)->Destroy();
            BindTarget(picture);
            return false;
        }
        m_ids = {m_plain, {0, 0, width, height}};
        m_bands = (height + rows - 1) / rows;
    }
    g_pixelsPerPixel = scale;
    m_view = picture.viewport;
    m_blockColumns = (m_view.width + kBlock - 1) / kBlock;
    m_blockRows = (m_view.height + kBlock - 1) / kBlock;
    // Farthest of nothing yet: every block takes the farthest depth of its pixels, the cleared ones included.
    m_farthest.assign(static_cast<size_t>(m_blockColumns) * static_cast<size_t>(m_blockRows), 0.0f);
    static const bool readable = HasExtension("GL_NV_read_depth");
    m_readsDepth = readable && g_leavesPiecesOut;
    m_isTaking = g_isTakingPicture = true;
    g_taking = this;
    m_valuesRead.clear();
    m_participants.clear();
    m_pictureItems.clear();
    m_pictureAll = m_stillItems;
    m_nextId = 1;
    m_seen.clear();
    // The id picture is no part of what the frame shows.
    m_sentBefore = {Statistics().draws, Statistics().triangles, Statistics().instances};
    m_dithers = glIsEnabled(GL_DITHER);
    glDisable(GL_DITHER);
    if (m_plain)
        BindBand();
    else
        Clear(Color(0, 0, 0, 0), true);
    return true;
}

void SeenTriangles::BindBand() {
    // Each band is the whole view, moved down so that the band's rows land on the plain picture's.
    const PixelBox& all = m_ids.viewport;
    BindTarget({m_plain, {all.x, all.y - m_band * m_plain->Height(), all.width, all.height}});
    Clear(Color(0, 0, 0, 0), true);
}

bool SeenTriangles::NextBand() {
    if (m_band == 0) m_seen.assign((m_nextId + 63) / 64, 0);
    const PixelBox& box = m_ids.viewport;
    const int rows = m_plain ? m_plain->Height() : box.height;
    const int first = m_band * rows;
    ReadIds({box.x, box.y + (m_plain ? 0 : first), box.width, std::min(rows, box.height - first)}, first);
    if (++m_band == m_bands) return false;
    m_nextId = 1;
    BindBand();
    return true;
}

void SeenTriangles::ReadIds(const PixelBox& box, int firstRow) {
    // A band of rows at a time, so that no copy of the whole picture is ever held.
    const int rows = std::max(1, std::min(box.height, kReadBytes / (4 * std::max(box.width, 1))));
    std::vector<uint8_t> pixels(static_cast<size_t>(box.width) * static_cast<size_t>(rows) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_ids.DrawFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (int row = 0; row < box.height; row += rows) {
        const int band = std::min(rows, box.height - row);
        glReadPixels(box.x, box.y + row, box.width, band, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        for (size_t at = 0; at < static_cast<size_t>(box.width) * static_cast<size_t>(band) * 4; at += 4) {
            const uint32_t id = pixels[at] | pixels[at + 1] << 8 | pixels[at + 2] << 16;
            if (id < m_nextId) m_seen[id / 64] |= uint64_t{1} << (id % 64);
        }
    }
    if (m_readsDepth && !ReadDepth(box, firstRow)) m_readsDepth = false;
    RebindTarget();
}

bool SeenTriangles::ReadDepth(const PixelBox& box, int firstRow) {
    const int rows = std::max(1, std::min(box.height, kReadBytes / (4 * std::max(box.width, 1))));
    m_depthRow.resize(static_cast<size_t>(box.width) * static_cast<size_t>(rows));
    const int scale = g_pixelsPerPixel;
    for (int row = 0; row < box.height; row += rows) {
        const int band = std::min(rows, box.height - row);
        glReadPixels(box.x, box.y + row, box.width, band, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, m_depthRow.data());
        if (glGetError() != GL_NO_ERROR) return false;
        for (int y = 0; y < band; ++y) {
            // Each of the plain picture's pixels is one sample of the real picture's pixel.
            const int block = (firstRow + row + y) / scale / kBlock;
            if (block >= m_blockRows) return false;
            float* farthest = &m_farthest[static_cast<size_t>(block) * static_cast<size_t>(m_blockColumns)];
            const uint32_t* depth = &m_depthRow[static_cast<size_t>(y) * static_cast<size_t>(box.width)];
            for (int x = 0; x < box.width; ++x) {
                float& into = farthest[x / scale / kBlock];
                into = std::max(into, static_cast<float>(depth[x] * kDepthUnit));
            }
        }
    }
    return true;
}

bool SeenTriangles::TakesPart(std::span<const DrawItem* const> run, const DrawCall& call, Batch kind) const {
    // A merged batch's corners are moved on the CPU, and a merged piece may be drawn alone in another frame.
    if (kind == Batch::Merged || call.mesh->Data().topology != Topology::Triangles) return false;
    const auto isStill = [&](const DrawItem* item) { return Contains(m_stillItems, KeyOf(item)); };
    return std::ranges::all_of(run, isStill) && DrawsSolid(call);
}

void SeenTriangles::Send(std::span<const DrawItem* const> run, DrawCall call, Batch kind) {
    if (m_isTaking) return DrawIds(run, call, kind);
    if (m_isAfterOpaque) {
        const bool hasPieces = kind == Batch::Alone && run.size() == 1 && !run.front()->pieceEnds.empty();
        if (m_depthHolds && hasPieces && g_leavesPiecesOut)
            SendPieces(run.front()->pieceEnds, call);
        else
            Draw(call);
        if (m_depthHolds && MayPushDepthBack(call)) m_depthHolds = false;
        return;
    }
    if (m_depthHolds && MayPushDepthBack(call)) m_depthHolds = false;
    if (!m_hasPicture || !m_cutsAny || kind == Batch::Merged) return Draw(call);
    const auto found = m_cuts.find(BatchKey(run, kind));
    if (found == m_cuts.end() || found->second.isWhole) return Draw(call);
    const Cut& cut = found->second;
    if (cut.copies) {
        call.mesh = cut.copies.get();
        call.part = {0, static_cast<uint32_t>(cut.copies->Data().indices.size())};
        call.indices = {};
        call.shownInstances = {};
        call.instanceOfCorner = cut.instanceOfCorner;
        return Draw(call);
    }
    if (cut.indices.empty()) return;
    call.indices = cut.indices;
    if (!cut.instances.empty()) call.shownInstances = cut.instances;
    Draw(call);
}

void SeenTriangles::DrawIds(std::span<const DrawItem* const> run, DrawCall call, Batch kind) {
    if (!TakesPart(run, call, kind)) return;
    const auto vertices = static_cast<uint32_t>(call.mesh->VertexCount());
    const uint32_t instances = InstancesOf(call);
    if (vertices == 0 || uint64_t{vertices} * instances >= kIdLimit - m_nextId) return;

    // Every band sends the same draws in the same order, so they take the same numbers each time.
    const uint32_t base = m_nextId;
    m_nextId += vertices * instances;
    if (m_band == 0) {
        Participant& participant = m_participants.emplace_back();
        participant.batch = BatchKey(run, kind);
        participant.mesh = call.mesh;
        participant.base = base;
        participant.vertices = vertices;
        participant.instances = instances;
        const std::span<const uint32_t> indices = IndicesOf(call);
        participant.indices.assign(indices.begin(), indices.end());
        participant.shownInstances.assign(call.shownInstances.begin(), call.shownInstances.end());
        for (const DrawItem* item : run) m_pictureItems.push_back(KeyOf(item));
    }

    EngineValues().SetFloat(kSeenBase, static_cast<float>(base));
    EngineValues().SetFloat(kSeenVertices, static_cast<float>(vertices));
    Draw(call);
}

void SeenTriangles::EndPicture(const Target& picture) {
    m_isTaking = g_isTakingPicture = false;
    g_taking = nullptr;
    g_pixelsPerPixel = 1;
    std::ranges::sort(m_valuesRead, {}, &PropertyId::Value);
    const auto [end, last] = std::ranges::unique(m_valuesRead, {}, &PropertyId::Value);
    m_valuesRead.erase(end, last);
    m_globalsAtPicture = m_globalsLastFrame = GlobalsHash();
    if (!m_readsDepth) m_farthest.clear();
    if (m_dithers) glEnable(GL_DITHER);
    Statistics().draws = m_sentBefore.draws;
    Statistics().triangles = m_sentBefore.triangles;
    Statistics().instances = m_sentBefore.instances;
    std::ranges::sort(m_pictureItems);
    if (m_plain) {
        // Made for this picture alone, as it is taken again only once something has moved.
        std::exchange(m_plain, nullptr)->Destroy();
        BindTarget(picture);
    }
    m_ids = {};
    m_cuts.clear();
    for (const Participant& participant : m_participants) CutFrom(participant, m_seen);
    m_cutsAny = std::ranges::any_of(m_cuts, [](const auto& entry) { return !entry.second.isWhole; });
    m_participants = {};
    m_seen = {};
    m_hasPicture = true;
    // What the numbers read back took goes back now. The id programs stay with their variants, as the picture is
    // taken again each time that something has moved and stands still again.
    Memory::ReleaseFreed();
}

void SeenTriangles::CutFrom(const Participant& participant, const std::vector<uint64_t>& seen) {
    const auto isSeen = [&](uint32_t id) { return (seen[id / 64] >> (id % 64) & 1) != 0; };
    // Which corners show in any instance, and which instances show at all.
    std::vector<uint8_t> corners(participant.vertices, 0);
    std::vector<uint32_t> shownInstances;
    for (uint32_t instance = 0; instance < participant.instances; ++instance) {
        const uint32_t first = participant.base + instance * participant.vertices;
        bool shows = false;
        for (uint32_t corner = 0; corner < participant.vertices; ++corner) {
            if (!isSeen(first + corner)) continue;
            corners[corner] = 1;
            shows = true;
        }
        if (shows) {
            const bool isChosen = !participant.shownInstances.empty();
            shownInstances.push_back(isChosen ? participant.shownInstances[instance] : instance);
        }
    }

    const bool anyShows = !shownInstances.empty();
    const auto [at, isNew] = m_cuts.try_emplace(participant.batch);
    Cut& cut = at->second;
    if (!isNew) {
        // Two batches alike: sent whole rather than told apart.
        cut = {.isWhole = true};
        return;
    }
    const std::vector<uint32_t>& indices = participant.indices;
    for (size_t first = 0; first + 2 < indices.size(); first += 3) {
        // A flat value, as the number is, comes from a triangle's last corner.
        if (indices[first + 2] < participant.vertices && corners[indices[first + 2]])
            cut.indices.insert(cut.indices.end(), indices.begin() + first, indices.begin() + first + 3);
    }
    // A draw given its own index list sends it to the driver every frame, which costs more than the few triangles
    // of a small cut: a cube shows half its faces. Such a draw keeps all its triangles.
    if (anyShows && indices.size() - cut.indices.size() < 3 * kFewestLeftOut) cut.indices = indices;
    const bool allInstances = shownInstances.size() == participant.instances;
    cut.isWhole = cut.indices.size() == indices.size() && allInstances;
    if (participant.instances > 1 && !allInstances) cut.instances = std::move(shownInstances);
    if (cut.isWhole) cut.indices = {};
    if (!anyShows) cut.indices.clear();
    if (anyShows && participant.instances > 1) CopyShown(participant, seen, cut);
}

void SeenTriangles::CopyShown(const Participant& participant, const std::vector<uint64_t>& seen, Cut& cut) {
    const Mesh& mesh = *participant.mesh;
    const MeshData& data = mesh.Data();
    // Compact corners reach the vertex stage through a conversion that a copy in floats might not match.
    if (!mesh.CompactVertices().empty() || data.positions.size() != participant.vertices) return;
    const auto isSeen = [&](uint32_t id) { return (seen[id / 64] >> (id % 64) & 1) != 0; };
    const std::vector<uint32_t>& indices = participant.indices;
    const auto endsSeen = [&](uint32_t first, size_t triangle) {
        return indices[triangle + 2] < participant.vertices && isSeen(first + indices[triangle + 2]);
    };
    size_t shown = 0;
    for (uint32_t instance = 0; instance < participant.instances; ++instance) {
        const uint32_t first = participant.base + instance * participant.vertices;
        for (size_t triangle = 0; triangle + 2 < indices.size(); triangle += 3) shown += endsSeen(first, triangle);
    }
    const size_t perInstance = (cut.isWhole ? indices.size() : cut.indices.size()) / 3;
    const size_t sent = perInstance * (cut.instances.empty() ? participant.instances : cut.instances.size());
    // Each copied corner reads its instance's values as attributes of its own, and the triangles left out must pay
    // for that: a triangle costs the thread that draws some ten times what a corner's few attributes do.
    if (sent < shown + std::max(kFewestLeftOut, shown / 2)) return;

    // Instance by instance and in the mesh's order, as the instanced draw sends them, so that where two triangles
    // meet at one depth the same one is drawn last.
    MeshData copies;
    const auto channel = [&](const auto& values, auto& into, uint32_t corner) {
        if (values.size() == participant.vertices) into.push_back(values[corner]);
    };
    std::vector<uint32_t> copied(participant.vertices);
    for (uint32_t instance = 0; instance < participant.instances; ++instance) {
        const uint32_t first = participant.base + instance * participant.vertices;
        const uint32_t original = participant.shownInstances.empty() ? instance : participant.shownInstances[instance];
        std::ranges::fill(copied, UINT32_MAX);
        for (size_t triangle = 0; triangle + 2 < indices.size(); triangle += 3) {
            if (!endsSeen(first, triangle)) continue;
            for (size_t k = 0; k < 3; ++k) {
                const uint32_t corner = indices[triangle + k];
                if (copied[corner] == UINT32_MAX) {
                    copied[corner] = static_cast<uint32_t>(copies.positions.size());
                    channel(data.positions, copies.positions, corner);
                    channel(data.normals, copies.normals, corner);
                    channel(data.tangents, copies.tangents, corner);
                    channel(data.colors, copies.colors, corner);
                    for (int uv = 0; uv < MeshData::kUvChannels; ++uv) channel(data.uvs[uv], copies.uvs[uv], corner);
                    cut.instanceOfCorner.push_back(original);
                }
                copies.indices.push_back(copied[corner]);
            }
        }
    }
    cut.copies = Mesh::Create(std::move(copies));
    cut.copies->SetName(mesh.Name());
    cut.isWhole = false;
}

void SeenTriangles::SendPieces(std::span<const uint32_t> pieceEnds, DrawCall call) {
    const std::span<const uint32_t> indices = IndicesOf(call);
    if (!call.indices.empty() || pieceEnds.back() > indices.size() || !HidesBehindDepth(call)) return Draw(call);
    const Mesh& mesh = *call.mesh;
    const bool isCompact = !mesh.CompactVertices().empty();
    const Corners corners{.positions = isCompact ? reinterpret_cast<const std::byte*>(mesh.CompactVertices().data())
                                                 : reinterpret_cast<const std::byte*>(mesh.Data().positions.data()),
                          .stride = isCompact ? sizeof(CompactVertex) : sizeof(Vector3),
                          .count = isCompact ? mesh.CompactVertices().size() : mesh.Data().positions.size(),
                          .toClip = m_viewProjection * call.matrix};
    m_pieceIndices.clear();
    size_t first = 0, leftOut = 0;
    for (const uint32_t end : pieceEnds) {
        if (end < first) return Draw(call);
        const std::span<const uint32_t> piece = indices.subspan(first, end - first);
        if (IsHidden(piece, corners))
            ++leftOut;
        else
            m_pieceIndices.insert(m_pieceIndices.end(), piece.begin(), piece.end());
        first = end;
    }
    if (leftOut == 0) return Draw(call);
    m_piecesLeftOut += leftOut;
    m_pieceIndices.insert(m_pieceIndices.end(), indices.begin() + static_cast<ptrdiff_t>(first), indices.end());
    if (m_pieceIndices.empty()) return;
    call.indices = m_pieceIndices;
    Draw(call);
}

bool SeenTriangles::IsHidden(std::span<const uint32_t> indices, const Corners& corners) const {
    if (indices.empty()) return false;
    // A piece's corners follow one another, so every corner of its triangles lies between its lowest and highest;
    // any others there only widen the box.
    const auto [low, high] = std::ranges::minmax(indices);
    if (high >= corners.count) return false;
    float nearest = 1, left = std::numeric_limits<float>::max(), right = -left, bottom = left, top = -left;
    for (uint32_t index = low; index <= high; ++index) {
        // A compact vertex starts with its position.
        const Vector3& position = *reinterpret_cast<const Vector3*>(corners.positions + index * corners.stride);
        const Vector4 clip = corners.toClip * Vector4(position, 1);
        // A corner behind the eye could put the rest of the piece anywhere on the screen.
        if (!(clip.w > 0)) return false;
        const float inverse = 1 / clip.w;
        const float x = clip.x * inverse, y = clip.y * inverse;
        nearest = std::min(nearest, clip.z * inverse);
        left = std::min(left, x);
        right = std::max(right, x);
        bottom = std::min(bottom, y);
        top = std::max(top, y);
    }
    // From the device's cube to the picture's pixels and depth; what is no number keeps the piece.
    nearest = nearest * 0.5f + 0.5f;
    const float width = static_cast<float>(m_view.width) * 0.5f, height = static_cast<float>(m_view.height) * 0.5f;
    const auto block = [](float at, int count) {
        if (!(at > 0)) return 0;
        return std::min(static_cast<int>(at) / kBlock, count - 1);
    };
    const float across = std::max(right - left, top - bottom);
    if (!std::isfinite(nearest) || !std::isfinite(across)) return false;
    const int x0 = block((left + 1) * width - kBoxMargin, m_blockColumns);
    const int x1 = block((right + 1) * width + kBoxMargin, m_blockColumns);
    const int y0 = block((bottom + 1) * height - kBoxMargin, m_blockRows);
    const int y1 = block((top + 1) * height + kBoxMargin, m_blockRows);
    const float limit = nearest - kDepthMargin;
    // From the top, where a figure behind a wall shows first.
    for (int y = y1; y >= y0; --y) {
        const float* row = &m_farthest[static_cast<size_t>(y) * static_cast<size_t>(m_blockColumns)];
        for (int x = x0; x <= x1; ++x) {
            if (!(row[x] < limit)) return false;
        }
    }
    return true;
}

}  // namespace Engine::Gpu
