#pragma once

#include <array>
#include <memory>
#include <unordered_map>

namespace GameFramework {

class WorldNatureObject;

/// The nature objects of the cells that the map is streaming: a slot on each cell for each layer.
class NatureSlots {
public:
    static constexpr int kLayers = 5;

    /// Below high quality, some of the mere scenery is left out.
    void Add(int layer, int cell, int tileId);
    void Remove(int cell);
    /// Only what may be covered is affected.
    void SetShown(int layer, int cell, bool isShow);
    /// Lets go of everything. The scene objects end with the pool.
    void Clear() { m_cells.clear(); }

private:
    std::unordered_map<int, std::array<std::shared_ptr<WorldNatureObject>, kLayers>> m_cells;
};

}  // namespace GameFramework
