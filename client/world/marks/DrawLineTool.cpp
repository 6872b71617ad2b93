/*
 * Keeps a list of lines and turns what lies in a window round a followed transform into one mesh,
 * drawn for each camera that sees its layer. AddLine, DelLine and Clear change only the list and
 * mark the mesh dirty. OnUpdate rebuilds it when it is dirty or the window has moved, and
 * OnPreCull submits it. Nothing is built before SetFollowTarget has given a target, and nothing is
 * drawn before the material has arrived.
 */
#include "client/world/marks/DrawLineTool.h"

#include <algorithm>

#include "client/resources/manager/ResourceLoader.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;
using LineInfo = DrawLineTool::LineInfo;

namespace {

constexpr std::string_view matPath = "Misc/DrawLine/Material/LineMat";

const ComponentClass<DrawLineTool> kRegistered;
Handle<DrawLineTool> instance;

/// Narrows the range of t in which `p * t <= q`. False when nothing is left.
bool ViewClipCore(float p, float q, float& lower, float& upper) {
    // The line runs parallel to this edge, so the sign of q alone tells whether it is inside.
    if (p == 0) return q >= 0;
    // A negative p means the line comes in across the edge and raises `lower`; a positive one
    // means it goes out and cuts `upper`. For a window from 0 to 10 and a line from -5 to 15, p =
    // -20 and q = -5 give lower 0.25, and p = 20 and q = 15 give upper 0.75.
    const float r = q / p;
    if (p < 0 ? r > upper : r < lower) return false;
    if (p < 0) {
        lower = std::max(lower, r);
    } else {
        upper = std::min(upper, r);
    }
    return true;
}

/// `before` is the length that was clipped off the start. Counting it holds the pattern still as the window moves.
void AddQuad(MeshData& mesh, const LineInfo& line, float before) {
    constexpr float kWidth = DrawLineTool::LINE_WIDTH;
    const float length = line.length();
    // A line of no length has no direction, and dividing by its length would spoil the vertices.
    const Vector2 along = length > 0 ? (line.endPos - line.startPos) / length : Vector2(0);
    const Vector2 aside = Vector2(-along.y, along.x) * (kWidth / 2);

    // Has to come before the vertices are added, as the current count is the new quad's first
    // index.
    mesh.AddQuadIndices(static_cast<uint32_t>(mesh.positions.size()));
    const auto addVertex = [&](bool atEnd, float u) {
        const Vector2 corner = (atEnd ? line.endPos : line.startPos) + (u == 0 ? aside : -aside);
        mesh.positions.emplace_back(corner.x, DrawLineTool::LINE_OFFSET_TO_GROUND, corner.y);
        // The second coordinate counts widths: 1 clipped off and a length of 2 run from 5 to 15.
        mesh.uvs[0].emplace_back(u, (before + (atEnd ? length : 0)) / kWidth, 0, 0);
        mesh.tangents.emplace_back(line.speed, 0, 0, 0);
        Color& color = mesh.colors.emplace_back(line.color);
        // Clears the inner end: the end of a head, the start of a tail.
        if (line.isPart && atEnd == line.isHeadPart) color.a = 0;
    };
    addVertex(false, 1);
    addVertex(false, 0);
    addVertex(true, 0);
    addVertex(true, 1);
}

}  // namespace

Handle<DrawLineTool> DrawLineTool::Instance() {
    return instance;
}

void DrawLineTool::OnCreate() {
    instance = this;
    m_linesMesh = Mesh::Create();
    m_renderLayer = Layers::FromName("OpenCountry");
    Camera::PreCull().Add(this, &DrawLineTool::OnPreCull);
    Hzn::Framework::Managers::ResourceLoader::ReadSimpleRes<Material>(this, matPath, {this, &DrawLineTool::OnMaterial});
}

void DrawLineTool::OnDestroy() {
    Camera::PreCull().Remove(this, &DrawLineTool::OnPreCull);
    m_lines.clear();
    m_linesMesh->Destroy();
}

void DrawLineTool::OnMaterial(std::shared_ptr<Material> material, int) {
    m_lineMat = std::move(material);
}

uint32_t DrawLineTool::lineID() {
    // Starts over at 1, so that the increment cannot wrap to 0.
    if (m_lineIdSeed == UINT32_MAX) m_lineIdSeed = 0;
    return ++m_lineIdSeed;
}

uint32_t DrawLineTool::AddLine(LineInfo line) {
    line.id = lineID();
    const float length = line.length();
    line.isPart = line.isPart && length > LINE_SEGMENT_MAX;
    if (line.isPart) {
        const Vector2 piece = (line.endPos - line.startPos) / length * LINE_SEGMENT_MAX;
        LineInfo& tail = m_lines.emplace_back(line);
        // The tail must not overlap the head: a length of 15 gives pieces 0 to 10 and 10 to 15,
        // one of 30 gives 0 to 10 and 20 to 30. It is filled in before `line.endPos` changes and
        // before the next push, which may move the vector's elements.
        tail.startPos = length < 2 * LINE_SEGMENT_MAX ? line.startPos + piece : line.endPos - piece;
        tail.isHeadPart = false;
        line.endPos = line.startPos + piece;
        line.isHeadPart = true;
    }
    m_lines.push_back(line);
    SetIsDirty();
    return line.id;
}

void DrawLineTool::DelLine(uint32_t targetID) {
    SetIsDirty();
    // Searching from the back meets a part line's head first; `base()` points just past it, so two
    // steps back from there also cover the tail.
    const auto newest = std::ranges::find(m_lines.rbegin(), m_lines.rend(), targetID, &LineInfo::id);
    if (newest == m_lines.rend()) return;
    // A head is stored right after its tail.
    m_lines.erase(newest.base() - (newest->isPart ? 2 : 1), newest.base());
}

void DrawLineTool::Clear() {
    m_lines.clear();
    SetIsDirty();
}

void DrawLineTool::SetFollowTarget(Handle<Transform> target, float rectX, float rectY, float offsetX, float offsetY) {
    m_followTrans = target;
    m_viewRect = {rectX, rectY};
    m_viewOffset = {offsetX, offsetY};
}

void DrawLineTool::OnUpdate() {
    // With an empty list the mesh keeps its old quads, which OnPreCull does not draw.
    if (m_lines.empty() || !m_followTrans) return;
    const Vector2 followed = V3ToV2(m_followTrans->Position());
    const Vector2 leftDown = followed - m_viewRect / 2.0f + m_viewOffset;
    const Vector2 rightTop = followed + m_viewRect / 2.0f + m_viewOffset;
    if (!m_meshIsDirty && leftDown == m_viewLeftDown && rightTop == m_viewRightTop) return;
    m_viewLeftDown = leftDown;
    m_viewRightTop = rightTop;
    ReBuildMesh();
}

void DrawLineTool::ReBuildMesh() {
    m_meshIsDirty = false;
    MeshData& mesh = m_linesMesh->Edit();
    mesh.Clear();
    for (const LineInfo& line : m_lines) {
        // Four vertices make a quad, so lines added earlier win when the limit is reached.
        if (mesh.positions.size() == 4 * LINE_MAX_COUNT) break;
        if (const auto seen = ViewClip(line)) AddQuad(mesh, *seen, glm::distance(line.startPos, seen->startPos));
    }
}

std::optional<LineInfo> DrawLineTool::ViewClip(LineInfo line) const {
    // An end that is no number or endless lies nowhere, and its quad would give the mesh of every route such bounds.
    if (!Math::IsFinite(V2ToV3(line.startPos)) || !Math::IsFinite(V2ToV3(line.endPos))) return std::nullopt;
    const Vector2 start = line.startPos, way = line.endPos - start;
    float lower = 0, upper = 1;
    for (const int axis : {0, 1}) {
        if (!ViewClipCore(-way[axis], start[axis] - m_viewLeftDown[axis], lower, upper) ||
            !ViewClipCore(way[axis], m_viewRightTop[axis] - start[axis], lower, upper)) {
            return std::nullopt;
        }
    }
    // Both ends are worked out from the saved start and way, since moving one must not shift the
    // other.
    if (upper < 1) line.endPos = start + way * upper;
    if (lower > 0) line.startPos = start + way * lower;
    return line;
}

void DrawLineTool::OnPreCull(Camera& camera) {
    if (m_lines.empty() || !m_lineMat || m_linesMesh->VertexCount() == 0) return;
    // Hidden with the map under a scene laid over it, whose cameras may look at the map's layer too.
    if (!Owner().ActiveInHierarchy()) return;
    if ((camera.CullingMask() & Layers::Bit(m_renderLayer)) == 0) return;
    Matrix4 placement(1);
    placement[3] = Vector4(GetTransform().Position(), 1);
    Graphics::DrawMesh(m_linesMesh, placement, m_lineMat,
                       {.layer = m_renderLayer, .camera = &camera, .castShadows = ShadowCasting::Off});
}

}  // namespace GameFramework
