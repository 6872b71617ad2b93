/*
 * Keeps a global list of coloured lines, which Submit gathers into one mesh and Age shortens and
 * prunes. Submit must come before Age in a frame, or a line added for zero seconds would vanish
 * undrawn.
 */
#include "engine/graphics/DebugLines.h"

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"

namespace Engine::DebugLines {

namespace {

std::vector<Line> g_lines;
bool g_visible = false;

}  // namespace

void Add(const Vector3& from, const Vector3& to, const Color& color, float seconds) {
    g_lines.push_back({from, to, color, seconds});
}

std::span<const Line> All() {
    return g_lines;
}

bool Visible() {
    return g_visible;
}

void SetVisible(bool visible) {
    g_visible = visible;
}

void Submit() {
    if (!g_visible || g_lines.empty()) return;
    static const auto material = Material::Create("Engine/Sprite");
    MeshData data;
    data.topology = Topology::Lines;
    for (const Line& line : g_lines) {
        for (const Vector3& end : {line.from, line.to}) {
            // The count before the push is the index of the new point: the second line gets 2 and
            // 3.
            data.indices.push_back(static_cast<uint32_t>(data.positions.size()));
            data.positions.push_back(end);
            data.colors.push_back(line.color);
        }
    }
    Graphics::DrawMesh(Mesh::Create(std::move(data)), Matrix4(1.0f), material, {.castShadows = ShadowCasting::Off});
}

void Age(float seconds) {
    for (Line& line : g_lines) line.secondsLeft -= seconds;
    // Written as a negation so that a line whose time is NaN is dropped too, instead of staying
    // forever.
    std::erase_if(g_lines, [](const Line& line) { return !(line.secondsLeft > 0); });
}

}  // namespace Engine::DebugLines
