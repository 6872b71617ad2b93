#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "client/world/WorldTool.h"
#include "client/world/pools/MemoryPool.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Material;
class MeshRenderer;
}  // namespace Engine

namespace GameFramework {

/// Outlines the alliances' territories; those of one alliance that touch or overlap share an outline. A border is a
/// second material on the ground quad of a rim cell, which reads the edges to draw from the quad's further texture
/// coordinates, and draws a strip along them that the quad's mesh gains as a second sub-mesh (BorderStrip). There is
/// one, on the world map's objects root.
///
/// A registration or removal marks the outlines' rebuild due, and the rebuild is carried out once, before the frame
/// draws: a server that sends a crowded region at once costs one rebuild, not one a castle. Every call whose answer or
/// effect depends on the rebuilds before it carries out the one due first, as does a ground quad before it streams
/// in, so that what is drawn and answered is what a rebuild at each registration gives.
///
/// Spread over DrawArea.cpp and DrawAreaOutline.cpp (territories and outlines).
class DrawArea : public Engine::ScriptComponent {
public:
    using Edge = WorldTool::Edge;
    using OffSetData = WorldTool::OffSetData;
    /// The renderer of a cell's ground quad; empty while the cell is not streamed in.
    using Ground = std::function<Engine::Handle<Engine::MeshRenderer>(int cell)>;

    /// One castle's territory.
    struct CrossData : IMemoryPoolInterface {
        /// Also removes the castle's effect.
        void Reset() override;
        void ClearChain();
        bool IsLone() const { return !isBelong && chain.empty(); }

        int center = 0;
        int length = 0;
        int64_t AllianceID = 0;
        std::vector<OffSetData> list;
        /// Cells of the lists it was given before, and no longer lists: they lose their borders at the next rebuild.
        std::vector<int> dropped;
        /// The centres of the later castles that this one's square crosses, and that of the earlier one whose chain it
        /// is in, or none while it heads a group. Not 0 for none: a castle may stand on cell 0 and take others.
        std::vector<int> chain;
        std::optional<int> isBelong;
    };

    /// A cell whose ground quad shows a border.
    struct DrawAreaData {
        int index = 0;
        Edge side = Edge::center;
        Engine::Handle<Engine::MeshRenderer> render;
        int64_t allianceID = 0;
    };

    /// Empty outside the world map.
    static Engine::Handle<DrawArea> Instance();

    /// For a centre that is known, only the cells are replaced, and nothing is redrawn yet. The cells' own
    /// `belongAlliance` decides their colour and what they merge with; `allianceID` only places the effect. `ground`
    /// is kept until the rebuild, which may come after the caller has gone: it must answer nothing then.
    void AddCastle(int idx, int length, int64_t allianceID, std::vector<OffSetData> dataList, const Ground& ground);
    void RemoveCastle(int idx, const Ground& ground);
    /// Carries out the rebuild that is due, if one is, with the ground and the player's alliance of the call that
    /// made it due. The frame does so before it draws.
    void Settle();
    /// The edges of a cell that are on an outline, whether it is streamed in or not.
    Edge SideOf(int cell);

    /// Gives a rim cell that has streamed back in its border again.
    void CheckGridIndDraw(OffSetData data, Engine::Handle<Engine::MeshRenderer> render);
    void DrawGrid(const DrawAreaData& drawData);
    void DrawGrid(const OffSetData& data, Engine::Handle<Engine::MeshRenderer> render);
    std::optional<DrawAreaData> RemoveGrid(int idx);

    void CreateArea(bool isShowEffect, bool showArea);
    /// The player's own alliance's borders are always shown.
    void ShowMapArea(bool show);
    void ShowMapEffect(bool show);

    /// The scripts say where the castle stands.
    void CreatNewEffect(int centerIdx, int length);
    void RemoveEffect(int centerIdx);
    void CleanAllSpreadEffect();
    void ClearCastleEdgeLine();
    void AllianceChange();

private:
    using Cells = Engine::OrderedMap<int, OffSetData>;

    void OnCreate() override;
    void OnDestroy() override;
    void OnMaterial(std::shared_ptr<Engine::Material> material, int);
    void CreateUV(Edge side);
    /// Whether the cell's quad shows that side in that material already, as every rebuild draws the cells that did
    /// not change again.
    /// `RemoveGrid` without carrying out the rebuild that is due, for a removal that leaves it due.
    std::optional<DrawAreaData> TakeBorderOff(int idx);
    bool IsDrawnAs(const DrawAreaData& drawData, const std::shared_ptr<Engine::Material>& border) const;

    /// The rebuild, carried out once before the frame draws or before a call that depends on it.
    void MarkDue(const Ground& ground);
    /// Whether the rebuild that is due groups the castle with others; true for a centre that is not known.
    bool GroupedWhenDue(int idx);
    void SplitCastle(const Ground& ground);
    void GroupCastles();
    /// Merges the cells of the owner's chain into the draw set, and collects those that end up inside the outline.
    void Recursive(Cells& drawArr, std::vector<int>& inside, const CrossData& owner);
    void CutRepeat(Cells& drawArr, const std::vector<int>& inside);
    void TakeOff(const std::vector<int>& cells);
    void DrawCombinArea(const Cells& drawArr, const Ground& ground);
    /// Takes a straight edge off the cell and off the neighbour that shares it, or else leaves it waiting for one.
    void CanDraw(OffSetData& data, Edge edge);

    Engine::OrderedMap<int, std::unique_ptr<CrossData>> m_dic;
    /// For the left, right, top and bottom edge, the cells that show it and have met no partner in this rebuild.
    std::array<std::unordered_map<int, OffSetData>, 4> m_unpaired;
    std::unordered_map<int, Edge> m_sideArr;
    std::unordered_map<int, DrawAreaData> m_drawList;
    /// The rebuild that is due: the ground to draw on, and the player's alliance when it fell due, whose borders are
    /// drawn in the player's colour.
    bool m_due = false;
    Ground m_dueGround;
    int64_t m_dueAlliance = 0;
    /// While a rebuild draws: the alliance it draws for.
    std::optional<int64_t> m_drawingFor;
    /// The second to fourth texture coordinates of the side last encoded.
    std::array<std::array<Engine::Vector2, 4>, 3> m_uvs{};

    /// Other alliances' borders, and the player's own.
    std::shared_ptr<Engine::Material> m_mat, m_ownMat;
    /// How far from a side the material colours, as a fraction of a cell: the strip that a border draws.
    float m_reach = 1;
    /// Borders and effects start shown. What is asked for before the material has come holds once it does.
    bool m_isShow = true;

    /// A castle's effect is empty until it has come: it answers late while another read loads its bundle.
    struct CastleEffect {
        Engine::Handle<Engine::SceneObject> effect;
        /// The reading that this effect waits for, or came from: the only one that may fill or drop it.
        uint32_t reading = 0;
    };
    std::unordered_map<int, CastleEffect> m_effectArr;
    uint32_t m_lastReading = 0;
    std::string m_effectPath;
    Engine::Vector3 m_effectOff{0};
    /// Also for those still to come.
    bool m_isShowEffect = true;
};

}  // namespace GameFramework
