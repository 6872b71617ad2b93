/*
 * Fills the layer slots of streamed cells with pooled nature objects and hands the chosen ones to
 * `CommandHub` to be drawn. `Add` thins out scenery by device quality, `Remove` returns a cell's
 * objects to their pool, and `SetShown` toggles those that may be covered.
 */
#include "client/world/map/NatureSlots.h"

#include "client/world/objects/CommandHub.h"
#include "client/world/objects/WorldNatureObject.h"
#include "client/world/pools/MemoryPoolMgr.h"

namespace GameFramework {

namespace {

bool IsWorthShowing(const WorldNatureObject& object, int cell) {
    if (object.IsMapTile() || object.IsBlock() || object.IsTequArea()) return true;
    switch (DeviceQuality::Instance().GetCurrentQuality()) {
        case QualityEnum::Low:
            // Keeps one cell in three: of cells 1 to 6, only 1 and 5 stay. Going by the cell's
            // number makes the same cells come back bare each time they stream in.
            return cell % 2 != 0 && cell % 3 != 0;
        case QualityEnum::Middle:
            return cell % 2 != 0;
        default:
            return true;
    }
}

}  // namespace

void NatureSlots::Add(int layer, int cell, int tileId) {
    if (const auto slots = m_cells.find(cell); slots != m_cells.end() && slots->second[layer]) {
        WorldNatureObject& occupant = *slots->second[layer];
        if (occupant.TileID() != tileId) occupant.RecoverObject();
        return;
    }
    std::unique_ptr<WorldNature> nature = MemoryPoolMgr::Instance().GetWorldNature();
    nature->tileIdx = cell;
    nature->tileID = tileId;
    std::shared_ptr<WorldNatureObject> object = WorldNatureObject::pool().GetItem(std::move(nature));
    // The test asks the object itself what it is, so one has to be taken from the pool first and
    // given back if it is left out.
    if (IsWorthShowing(*object, cell)) {
        m_cells[cell][layer] = object;
        CommandHub::Instance().DrawObject(object.get());
    } else {
        WorldNatureObject::pool().RecoverItem(std::move(object));
    }
}

void NatureSlots::Remove(int cell) {
    if (auto slots = m_cells.extract(cell)) {
        for (auto& object : slots.mapped()) WorldNatureObject::pool().RecoverItem(std::move(object));
    }
}

void NatureSlots::SetShown(int layer, int cell, bool isShow) {
    const auto slots = m_cells.find(cell);
    // Cells not streamed, and layers out of range, are ignored.
    if (slots == m_cells.end() || layer < 0 || layer >= kLayers) return;
    if (const auto& object = slots->second[layer]; object && object->IsCanCover()) object->SetShowState(isShow);
}

}  // namespace GameFramework
