/*
 * Keeps one textured quad for each streamed cell, drawn from a pool or copied from a template, and
 * tells the shared `SolidGround` which cells are fully covered. `Add` clears the cell, takes a
 * quad, gives it the coordinates and material of its tile, and places it. The template and the
 * materials are read on first need and may answer late. Cells wait for them in two maps, which
 * `TemplateArrived` and `MaterialArrived` empty and `Remove` keeps free of cells that have left.
 * `Clear` ends the lifetime that those answers depend on.
 */
#include "client/world/map/GroundQuads.h"

#include "client/world/OuterCityMgrBase.h"
#include "client/world/WorldContent.h"
#include "client/world/marks/DrawArea.h"
#include "client/world/pools/MemoryPoolMgr.h"
#include "engine/base/Log.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"

namespace GameFramework {

using namespace Engine;

namespace {

constexpr std::string_view kQuadTag = "tilePrefab";
/// The ids of the first diamond of each atlas, and the first id after them.
constexpr int kFirstOfAtlas[] = {810, 923, 988};

}  // namespace

int GroundAtlas::ImageIndexOf(int tileId) {
    // The ranges are half open: 810 to 922 give 1, 923 to 987 give 2, and 988 onwards gives 3, as
    // do 612 to 630.
    if ((612 <= tileId && tileId <= 630) || tileId >= kFirstOfAtlas[2]) return 3;
    return kFirstOfAtlas[0] <= tileId && tileId < kFirstOfAtlas[1] ? 1 : 2;
}

GroundAtlas::Coordinates GroundAtlas::CoordinatesOf(int n) const {
    // Wide, since the columns come from a downloaded table.
    const int64_t perRow = 2 * int64_t{columns} - 1;
    // A full row and the corner row after it make one group, 8 + 7 = 15 diamonds with 8 columns.
    // The last of a group has remainder 0, so it is set back to place 15 of its own group: n = 15
    // is place 15 of group 0, and n = 16 is place 1 of group 1.
    const bool endsRow = n % perRow == 0;
    const int64_t place = endsRow ? perRow : n % perRow;
    const int64_t row = n / perRow - (endsRow ? 1 : 0);

    const Vector2 cell = 1.0f / Vector2(columns, rows);
    // In units of cells, counted down from the top left. With 8 columns, n = 1 is centred in the
    // first cell at (0.5, 0.5), while n = 9 is the first of the corner row and sits on the corner
    // at (1, 1).
    const Vector2 inCells =
        place <= columns ? Vector2(place, row) + Vector2(-0.5f, 0.5f) : Vector2(place - columns, row + 1);
    // Rows are counted downwards but v runs upwards, hence the flip: in an 8 by 8 atlas, n = 1 has
    // its centre at (0.0625, 0.9375).
    const Vector2 centre{inCells.x * cell.x, 1 - inCells.y * cell.y};
    const Vector2 right{cell.x / 2 - inset, 0}, up{0, cell.y / 2 - inset};
    return {centre + up, centre + right, centre - up, centre - right};
}

GroundQuads::GroundQuads() {
    Data::WorldConfigKVMgr& settings = WorldContent::Settings();
    m_atlas = {settings.GetIntValue("MAT_WIDTH_NUM", 8), settings.GetIntValue("MAT_HEIGHT_NUM", 8),
               settings.GetFloatValue("MAT_INTERNAL", 0.0015f)};
    // `CoordinatesOf` divides by both counts. One column or more also keeps its group size at 1 or
    // above, so the remainder there is always defined.
    if (m_atlas.columns < 1 || m_atlas.rows < 1) {
        Log::Error("A ground atlas cannot have {} by {} cells", m_atlas.columns, m_atlas.rows);
        m_atlas = {};
    }
    m_spaceTileId = settings.GetIntValue("OUTER_CITY_SPACE_TILE_ID", 813);
    for (const int tileId : settings.GetIntArrValue("SOLID_TILE_IDS", {})) m_solidTileIds.insert(tileId);
    m_templatePath = WorldContent::PathOf("Tile_ID  ", 5006);
    constexpr int kDefaultMaterials[] = {5003, 5004};
    const auto materials = settings.GetIntArrValue("MATS_RES_ID", kDefaultMaterials);
    m_matPaths.assign(materials.begin(), materials.end());
}

// Gives a quad, or null when none is parked and there is no template to copy. The first call also
// sets up the root and starts reading the template.
std::unique_ptr<BufferItem> GroundQuads::TakeQuad() {
    if (!m_root) {
        m_buffer = &WorldGObjPool::Instance()->GetBuffer("MapTiles");
        m_root = m_buffer->rootTrans;
        m_solid->SetRoot(m_root);
        // Raised before the call, because the template may arrive within it and `TemplateArrived`
        // lowers the flag again. In that case the first quad can be copied straight away.
        m_templateReading = true;
        WorldContent::Instantiate(m_templatePath, m_root,
                                  {&m_lifetime, [this](Handle<Transform> made) { TemplateArrived(made); }});
    }
    // A parked quad needs no template, so it serves even while the template is still being read.
    if (std::unique_ptr<BufferItem> parked = m_buffer->GetItem(kQuadTag)) return parked;
    if (!m_template) return nullptr;
    std::unique_ptr<BufferItem> item = MemoryPoolMgr::Instance().GetPoolBufferItem(kQuadTag);
    item->refTrans = m_template->Owner().Instantiate(m_root)->GetTransform();
    return item;
}

void GroundQuads::TemplateArrived(Handle<Transform> made) {
    m_templateReading = false;
    m_template = made;
    // The template is itself an object in the scene, so it is moved away from the ground and
    // serves only to be copied.
    if (m_template) m_template->SetPosition(WorldGObjPool::kOutOfSight);
    // The height must be known before the waiting cells are added, since adding them can mark
    // cells as solid.
    m_solid->SetQuadHeight(QuadHeightOf(m_template));
    // The map is emptied first because `Add` calls `Remove`, which erases from it and would upset
    // the loop. If the template is missing, the waiting cells are dropped.
    for (const auto& [cell, asked] : std::exchange(m_waitingForTemplate, {})) {
        if (m_template) Add(cell, asked.tileId, asked.position);
    }
}

// Gives no height when the renderer, its mesh or the root is missing, or when the mesh is not a
// single set of triangles.
std::optional<float> GroundQuads::QuadHeightOf(Handle<Transform> made) const {
    const Handle<MeshRenderer> renderer = made ? made->GetComponent<MeshRenderer>() : nullptr;
    if (!renderer || !renderer->SharedMesh() || !m_root) return std::nullopt;
    const MeshData& mesh = renderer->SharedMesh()->Data();
    if (mesh.topology != Topology::Triangles || mesh.SubMeshCount() != 1) return std::nullopt;
    // Each copy is placed at its cell's position and keeps the template's turn and scale in the root.
    Matrix4 inRoot = m_root->WorldToLocal() * made->LocalToWorld();
    // Drops the translation, so the height is measured from the quad's own position and not from
    // where the template is parked.
    inRoot[3] = Vector4(0, 0, 0, 1);
    // The inverse transpose keeps normals at right angles to their surface even when the scale
    // differs between axes.
    const glm::mat3 turnNormal = glm::transpose(glm::inverse(glm::mat3(inRoot)));
    std::vector<Vector3> corners, normals;
    for (const Vector3& position : mesh.positions) corners.push_back(Vector3(inRoot * Vector4(position, 1)));
    for (const Vector3& normal : mesh.normals) normals.push_back(turnNormal * normal);
    return SolidGround::FlatHeightOf(corners, normals, mesh.indices);
}

void GroundQuads::Add(int cell, int tileId, const Vector3& position) {
    // The borders' rebuild that is due draws on the quads that stood when it fell due: a quad that streams in since
    // waits for the scripts to ask for its border. One that goes takes its border off, which carries it out too.
    if (const auto borders = DrawArea::Instance()) borders->Settle();
    // Adding to an occupied cell replaces its quad. This also cancels what the cell was waiting
    // for, so a late answer cannot bring back an older tile.
    Remove(cell);
    std::unique_ptr<BufferItem> quad = TakeQuad();
    if (!quad) {
        if (m_templateReading) m_waitingForTemplate[cell] = {tileId, position};
        return;
    }

    const int image = GroundAtlas::ImageIndexOf(tileId);
    // Ids become places counted from 1 within their atlas: tile 925 has image 2 and is diamond 925
    // - 923 + 1 = 3.
    if (image != 3) m_meshCacheUVs = m_atlas.CoordinatesOf(tileId - kFirstOfAtlas[image - 1] + 1);
    if (const Handle<MeshRenderer> renderer = quad->RefMeshRender(); renderer && renderer->SharedMesh()) {
        renderer->OwnMesh()->SetUv(m_meshCacheUVs);
        renderer->SetEnabled(tileId != m_spaceTileId);
        // Must come before the test of `m_matReading` below, since `MaterialOf` is what starts the
        // read and raises that flag.
        if (renderer->Enabled()) renderer->SetSharedMaterial(MaterialOf(image));
        const auto slot = static_cast<size_t>(image - 1);
        const bool isSolidTile = renderer->Enabled() && IsSolidTile(tileId);
        if (renderer->Enabled() && slot < m_matReading.size() && m_matReading[slot]) {
            // Until the material comes the cell stays not solid, as `Remove` left it; otherwise
            // things under a quad that doesn't show yet could be hidden.
            m_waitingForMaterial[cell] = {slot, isSolidTile};
        } else {
            m_solid->Set(cell, isSolidTile && renderer->SharedMaterial());
        }
    }
    if (OuterCityMgrBase::isDebug) quad->refTrans->Owner().SetName(std::to_string(cell));
    quad->refTrans->SetPosition(position);
    m_quads[cell] = std::move(quad);
}

void GroundQuads::Remove(int cell) {
    m_solid->Set(cell, false);
    m_waitingForTemplate.erase(cell);
    m_waitingForMaterial.erase(cell);
    // Extracting takes the quad out of the map but keeps it alive until it is handed to the pool.
    // A cell without a quad yields an empty entry, and the last two steps are skipped.
    auto entry = m_quads.extract(cell);
    if (const auto borders = DrawArea::Instance(); borders && entry) borders->RemoveGrid(cell);
    if (entry && m_root) m_buffer->RecoverItem(std::move(entry.mapped()));
}

BufferItem* GroundQuads::Find(int cell) {
    const auto entry = m_quads.find(cell);
    return entry == m_quads.end() ? nullptr : entry->second.get();
}

std::shared_ptr<Material> GroundQuads::MaterialOf(int imageIndex) {
    const auto slot = static_cast<size_t>(imageIndex - 1);
    // Images count from 1 and slots from 0. The default list names two materials, so image 3 has
    // none unless the settings list a third.
    if (slot >= m_matPaths.size() || slot >= m_matCaches.size()) return nullptr;
    // One that could not be read is not asked for again in this visit, by every cell that shows its image.
    if (!m_matCaches[slot] && !m_matReading[slot] && !m_matMissing[slot]) {
        // Set before the read begins, so an answer given within the call finds the flag up and can
        // lower it for good. The return below then already has the material.
        m_matReading[slot] = true;
        WorldContent::Read<Material>(
            m_root, WorldContent::PathOf(m_matPaths[slot]),
            {&m_lifetime, [this, slot](std::shared_ptr<Material> material) { MaterialArrived(slot, material); }});
    }
    return m_matCaches[slot];
}

void GroundQuads::MaterialArrived(size_t slot, std::shared_ptr<Material> material) {
    m_matReading[slot] = false;
    m_matMissing[slot] = !material;
    m_matCaches[slot] = std::move(material);
    // The predicate does the work as well as the choosing: it dresses each quad that waited for
    // this slot, then has its entry erased. Those waiting for another slot stay.
    std::erase_if(m_waitingForMaterial, [&](const auto& waiting) {
        if (waiting.second.slot != slot) return false;
        BufferItem* quad = Find(waiting.first);
        const Handle<MeshRenderer> renderer = quad ? quad->RefMeshRender() : nullptr;
        if (renderer && m_matCaches[slot]) renderer->SetSharedMaterial(m_matCaches[slot]);
        // Solid only now that the quad has something to show; without a material it stays open.
        m_solid->Set(waiting.first, renderer && m_matCaches[slot] && waiting.second.isSolidTile);
        return true;
    });
}

void GroundQuads::Clear() {
    // Ended first, so no read still under way can fill the members that are reset below.
    m_lifetime.End();
    if (m_template) m_template->Owner().Destroy();
    m_matCaches = {};
    m_matReading = {};
    m_matMissing = {};
    m_templateReading = false;
    m_waitingForTemplate.clear();
    m_waitingForMaterial.clear();
    m_quads.clear();
    m_solid->Clear();
}

}  // namespace GameFramework
