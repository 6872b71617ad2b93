/*
 * Records full-screen draws in a fixed order: optional source texture, then targets, then the
 * quad. The order matters because a draw goes to the targets set before it. Overloads that take a
 * source bind it and forward to the one without.
 */
#include "client/render/scenery/GraphicsUtility.h"

#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"

namespace GameFramework::GraphicsUtility {

using namespace Engine;

namespace {

const PropertyId kMainTex("_MainTex");

void DrawQuad(CommandList& list, std::shared_ptr<Material> material, int pass) {
    // The identity matrix leaves the corners where they are, already in clip space; the 0 picks
    // the mesh's first part.
    list.DrawMesh(FullScreenQuad(), Matrix4(1.0f), std::move(material), 0, pass);
}

}  // namespace

const std::shared_ptr<Mesh>& FullScreenQuad() {
    // A local static is initialised once, even if several threads arrive together, so later calls
    // return the same mesh.
    static const std::shared_ptr<Mesh> quad = [] {
        MeshData data;
        data.positions = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
        // V runs against y: corner (-1, -1) gets UV (0, 1) and corner (-1, 1) gets (0, 0).
        data.uvs[0] = {{0, 1, 0, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}};
        // The quad 0, 1, 2, 3 as two triangles.
        data.indices = {0, 1, 2, 0, 2, 3};
        return Mesh::Create(std::move(data));
    }();
    return quad;
}

void BlitSRT(CommandList& list, TargetId destination, std::shared_ptr<Material> material, int pass) {
    list.SetTarget(std::move(destination));
    DrawQuad(list, std::move(material), pass);
}

void BlitSRT(CommandList& list, TargetId source, TargetId destination, std::shared_ptr<Material> material, int pass) {
    list.SetGlobalTexture(kMainTex, std::move(source));
    BlitSRT(list, std::move(destination), std::move(material), pass);
}

void BlitMRT(CommandList& list, std::vector<TargetId> colors, TargetId depth, std::shared_ptr<Material> material,
             int pass) {
    list.SetTargets(std::move(colors), std::move(depth));
    DrawQuad(list, std::move(material), pass);
}

void BlitMRT(CommandList& list, TargetId source, std::vector<TargetId> colors, TargetId depth,
             std::shared_ptr<Material> material, int pass) {
    list.SetGlobalTexture(kMainTex, std::move(source));
    BlitMRT(list, std::move(colors), std::move(depth), std::move(material), pass);
}

void BlitStencil(CommandList& list, TargetId colorSource, TargetId color, TargetId depthStencil,
                 std::shared_ptr<Material> material, int pass) {
    // With three target ids the first is the source; with two, both are outputs.
    list.SetGlobalTexture(kMainTex, std::move(colorSource));
    BlitStencil(list, std::move(color), std::move(depthStencil), std::move(material), pass);
}

void BlitStencil(CommandList& list, TargetId color, TargetId depthStencil, std::shared_ptr<Material> material,
                 int pass) {
    // The depth-stencil target is bound beside the colour one to give the pass's stencil test a
    // buffer to work on.
    list.SetTarget(std::move(color), std::move(depthStencil));
    DrawQuad(list, std::move(material), pass);
}

}  // namespace GameFramework::GraphicsUtility
