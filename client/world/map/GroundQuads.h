#pragma once

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "client/world/map/SolidGround.h"
#include "client/world/pools/WorldGObjPool.h"
#include "engine/base/Lifetime.h"

namespace GameFramework {

/// How the diamonds of the ground lie in an atlas: each row of cells holds one in every cell, and is followed by those
/// that fit on the corners between it and the next row.
struct GroundAtlas {
    /// Of the top, right, bottom and left corner.
    using Coordinates = std::array<Engine::Vector2, 4>;

    /// Which atlas shows a ground tile: 1, 2 or 3.
    static int ImageIndexOf(int tileId);
    /// Of the atlas's n-th diamond, counted from 1.
    Coordinates CoordinatesOf(int n) const;

    int columns = 8;
    int rows = 8;
    /// Keeps the neighbours from bleeding in.
    float inset = 0.0015f;
};

/// The textured diamonds of the cells that the map is streaming.
class GroundQuads {
public:
    GroundQuads();

    void Add(int cell, int tileId, const Engine::Vector3& position);
    void Remove(int cell);
    /// Null for a cell without one.
    BufferItem* Find(int cell);
    /// Empty before the first quad.
    Engine::Handle<Engine::Transform> Root() const { return m_root; }
    /// Lets go of everything. The scene objects end with the pool.
    void Clear();
    /// The cells whose quad hides all under it, for as long as these quads last.
    std::weak_ptr<const SolidGround> Solid() const { return m_solid; }

private:
    struct Asked {
        int tileId;
        Engine::Vector3 position;
    };

    std::unique_ptr<BufferItem> TakeQuad();
    /// The template, and the atlas materials, answer late while another read loads their bundle. The cells that
    /// asked for them meanwhile are given them when they come.
    void TemplateArrived(Engine::Handle<Engine::Transform> made);
    /// Null while the material is being read, or when it can't be.
    std::shared_ptr<Engine::Material> MaterialOf(int imageIndex);
    void MaterialArrived(size_t slot, std::shared_ptr<Engine::Material> material);
    /// The third image has no layout: its quads take whatever coordinates were worked out last, so none is solid.
    bool IsSolidTile(int tileId) const {
        return GroundAtlas::ImageIndexOf(tileId) != 3 && m_solidTileIds.contains(tileId);
    }
    /// Where the template's copies lie flat over their whole cell, the height of their plane.
    std::optional<float> QuadHeightOf(Engine::Handle<Engine::Transform> made) const;

    GroundAtlas m_atlas;
    int m_spaceTileId;
    /// Tiles that the content says cover their whole cell, with no cut-out.
    std::unordered_set<int> m_solidTileIds;
    std::string m_templatePath;
    std::vector<int> m_matPaths;

    WorldGObjPool::PoolBuffer* m_buffer = nullptr;  ///< Valid while `m_root` is.
    Engine::Handle<Engine::Transform> m_root;
    Engine::Handle<Engine::Transform> m_template;
    std::unordered_map<int, std::unique_ptr<BufferItem>> m_quads;
    std::array<std::shared_ptr<Engine::Material>, 3> m_matCaches;
    std::array<bool, 3> m_matReading{}, m_matMissing{};
    bool m_templateReading = false;
    /// Cells without a quad until the template comes, and quads without a material until theirs does.
    std::unordered_map<int, Asked> m_waitingForTemplate;
    struct Waiting {
        size_t slot;
        bool isSolidTile;
    };
    std::unordered_map<int, Waiting> m_waitingForMaterial;
    /// Shared with the sea, which may outlive the map by a frame.
    std::shared_ptr<SolidGround> m_solid = std::make_shared<SolidGround>();
    /// Until `Clear`: reads that answer after it are not taken.
    Engine::Lifetime m_lifetime;
    /// The third image has no layout, and its tiles take whatever was worked out last.
    GroundAtlas::Coordinates m_meshCacheUVs{};
};

}  // namespace GameFramework
