#include "client/world/marks/DrawArea.h"

#include "client/framework/events/EventDispatch.h"
#include "client/framework/events/LuaCall.h"
#include "client/world/WorldContent.h"
#include "client/world/marks/BorderStrip.h"
#include "engine/base/Log.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;
using Hzn::Framework::Managers::ResourceLoader;
using WorldContent::PlayerAlliance;
using WorldContent::Settings;

namespace {

const ComponentClass<DrawArea> kRegistered;
Handle<DrawArea> instance;

// Before anything else prepares the frame's drawing.
const FrameHook kSettle(
    FramePhase::Prepare, [] { instance ? instance->Settle() : void(); }, -1000);

}  // namespace

void DrawArea::CrossData::Reset() {
    if (instance) instance->RemoveEffect(center);
    AllianceID = center = length = 0;
    list.clear();
    dropped.clear();
    ClearChain();
}

void DrawArea::CrossData::ClearChain() {
    chain.clear();
    isBelong.reset();
}

Handle<DrawArea> DrawArea::Instance() {
    return instance;
}

void DrawArea::OnCreate() {
    // The one it takes over from draws what fell due for it first.
    if (instance) instance->Settle();
    instance = this;
    m_effectOff = {0, Settings().GetFloatValue("AREA_EFFECT_Y", 0.1f), 0};
    m_effectPath = WorldContent::PathOf("area_effect", 2100001);
    ResourceLoader::ReadSimpleResSync<Material>(this, WorldContent::PathOf("area_edge", 5100),
                                                {this, &DrawArea::OnMaterial});
    EventDispatch::Instance().AddEvent(EventConst::ALLIANCEID_CHANGE, this, &DrawArea::AllianceChange);
}

void DrawArea::OnDestroy() {
    // Its quads go with the map.
    m_due = false;
    m_dueGround = nullptr;
    EventDispatch::Instance().RemoveEvent(EventConst::ALLIANCEID_CHANGE, this, &DrawArea::AllianceChange);
    CleanAllSpreadEffect();
}

void DrawArea::OnMaterial(std::shared_ptr<Material> material, int) {
    if (!material) return;
    // What fell due before it came is drawn without it, as it was then.
    Settle();
    m_mat = material->Clone();
    m_mat->SetColor("_Diffuse", Settings().GetColor32Value("OTHER_UNION_SCALE_ORANGE", "255;100;0;255"));
    m_ownMat = material->Clone();
    m_ownMat->SetColor("_Diffuse", Settings().GetColor32Value("MY_UNION_SCALE_GREEN", "0;255;0;255"));
    // Borders lie flat on the ground and apart, so the order among them never shows. Other alliances' go a queue
    // earlier: each colour's then follow one another rather than alternating far to near, and are drawn together.
    m_mat->SetQueue(m_mat->Queue() - 1);
    static const PropertyId kReach("_EdgeReach");
    m_reach = material->HasProperty(kReach) ? material->GetFloat(kReach) : 1.0f;
    // Castles drawn while the material was on its way hold an empty border until drawn again.
    std::vector<DrawAreaData> drawn;
    drawn.reserve(m_drawList.size());
    for (const auto& [cell, data] : m_drawList) drawn.push_back(data);
    for (const auto& data : drawn) DrawGrid(data);
    // Shown, unless the edit mode hid them while the material was on its way.
    m_mat->SetKeyword("HIDE_EDGE", !m_isShow);
}

void DrawArea::CreateUV(Edge side) {
    // For the quad's top, right, bottom and left vertex. The line runs where the first coordinate is 0.
    using Channel = std::array<Vector2, 4>;
    constexpr Vector2 L{0, 0}, R{1, 0}, T{1, 1}, B{0, 1};
    constexpr Channel none{T, T, T, T}, left{L, R, T, B}, right{R, L, B, T}, top{L, B, T, R}, bottom{T, R, L, B};
    static constexpr std::array<Channel, 2> kBySide[] = {{none, none},    {left, none},   {right, none},
                                                         {top, none},     {bottom, none}, {left, bottom},
                                                         {right, bottom}, {left, top},    {right, top}};
    if (const auto code = static_cast<size_t>(side); code < std::size(kBySide)) {
        m_uvs = {kBySide[code][0], kBySide[code][1], none};
    }
}

void DrawArea::DrawGrid(const DrawAreaData& drawData) {
    Settle();
    CreateUV(drawData.side);
    if (const Handle<MeshRenderer> render = drawData.render; render && render->SharedMesh()) {
        const int64_t own = m_drawingFor ? *m_drawingFor : PlayerAlliance();
        const std::shared_ptr<Material>& border = drawData.allianceID == own ? m_ownMat : m_mat;
        if (!IsDrawnAs(drawData, border)) {
            const std::shared_ptr<Mesh>& mesh = render->OwnMesh();
            BorderStrip::Remove(mesh->Edit());
            for (int channel = 1; const auto& uvs : m_uvs) mesh->SetUv(uvs, channel++);
            BorderStrip::Add(mesh->Edit(), drawData.side, m_reach);
            render->SetSharedMaterials({render->SharedMaterial(), border});
        }
    }
    m_drawList[drawData.index] = drawData;
}

bool DrawArea::IsDrawnAs(const DrawAreaData& drawData, const std::shared_ptr<Material>& border) const {
    const auto drawn = m_drawList.find(drawData.index);
    if (drawn == m_drawList.end() || drawn->second.render != drawData.render || drawn->second.side != drawData.side) {
        return false;
    }
    const auto& materials = drawData.render->SharedMaterials();
    return materials.size() == 2 && materials[1] == border;
}

void DrawArea::DrawGrid(const OffSetData& data, Handle<MeshRenderer> render) {
    DrawGrid({data.idx, data.side, render, data.belongAlliance});
}

std::optional<DrawArea::DrawAreaData> DrawArea::RemoveGrid(int idx) {
    Settle();
    return TakeBorderOff(idx);
}

std::optional<DrawArea::DrawAreaData> DrawArea::TakeBorderOff(int idx) {
    const auto entry = m_drawList.extract(idx);
    if (!entry) return std::nullopt;
    if (const Handle<MeshRenderer> render = entry.mapped().render) {
        render->SetSharedMaterials({render->SharedMaterial()});
        if (render->SharedMesh()) BorderStrip::Remove(render->OwnMesh()->Edit());
    }
    return entry.mapped();
}

DrawArea::Edge DrawArea::SideOf(int cell) {
    Settle();
    const auto entry = m_sideArr.find(cell);
    return entry == m_sideArr.end() ? Edge::center : entry->second;
}

void DrawArea::CheckGridIndDraw(OffSetData data, Handle<MeshRenderer> render) {
    data.side = SideOf(data.idx);
    if (data.isEdge && data.side != Edge::center) DrawGrid(data, render);
}

void DrawArea::CreateArea(bool isShowEffect, bool showArea) {
    ShowMapEffect(isShowEffect);
    ShowMapArea(showArea);
}

void DrawArea::ShowMapArea(bool show) {
    if (std::exchange(m_isShow, show) == show) return;
    if (m_mat) m_mat->SetKeyword("HIDE_EDGE", !show);
}

void DrawArea::ShowMapEffect(bool show) {
    if (std::exchange(m_isShowEffect, show) == show) return;
    for (const auto& [centre, placed] : m_effectArr) {
        if (placed.effect) placed.effect->SetActive(show);
    }
}

void DrawArea::CreatNewEffect(int centerIdx, int /*length*/) {
    if (m_effectArr.contains(centerIdx)) return;
    // Asked from the middle of a territory's registration or of the player's record being filled, which must go on
    // whatever the scripts do: a lookup that fails places no effect, as one that answers nothing does.
    Script::LuaValues answer;
    Log::Guard([&] { answer = Util::CallMethod("HostLuaHelper.GetAllianceCastlePosition", centerIdx); });
    const Vector3* position = answer.empty() ? nullptr : answer.front().As<Vector3>();
    if (!position || IsDestroyed()) return;
    const uint32_t reading = ++m_lastReading;
    m_effectArr[centerIdx] = {nullptr, reading};
    WorldContent::Instantiate(
        m_effectPath, GetTransform(),
        {this, [this, centerIdx, reading, at = *position + m_effectOff](Handle<Transform> effect) {
             // One removed while on its way, and asked for again since, waits for a reading of its own, and for the
             // place the scripts gave then.
             const auto entry = m_effectArr.find(centerIdx);
             if (entry == m_effectArr.end() || entry->second.reading != reading) {
                 if (effect) effect->Owner().Destroy();
             } else if (!effect) {
                 m_effectArr.erase(entry);
             } else {
                 effect->SetPosition(at);
                 if (!m_isShowEffect) effect->Owner().SetActive(false);
                 entry->second.effect = effect->Owner();
             }
         }});
}

void DrawArea::RemoveEffect(int centerIdx) {
    const auto entry = m_effectArr.extract(centerIdx);
    if (entry && entry.mapped().effect) entry.mapped().effect->Destroy();
}

void DrawArea::CleanAllSpreadEffect() {
    while (!m_effectArr.empty()) RemoveEffect(m_effectArr.begin()->first);
}

void DrawArea::ClearCastleEdgeLine() {
    Log::Guard([] { Util::CallMethod("HostLuaHelper.ClearCastleEdgeLine"); });
}

void DrawArea::AllianceChange() {
    const int64_t alliance = PlayerAlliance();
    if (alliance >= 1) ClearCastleEdgeLine();
    // Placing an effect asks the scripts, which may add and remove castles.
    std::vector<std::pair<int, int>> own;
    for (const auto& [centre, castle] : m_dic) {
        if (castle->AllianceID == alliance) {
            own.emplace_back(centre, castle->length);
        } else {
            RemoveEffect(centre);
        }
    }
    for (const auto& [centre, length] : own) CreatNewEffect(centre, length);
}

}  // namespace GameFramework
