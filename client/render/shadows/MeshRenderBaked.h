#pragma once

#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Material;
class Mesh;
class MeshRenderer;
class SkinnedRenderer;
class Transform;
}  // namespace Engine

namespace GameFramework {

/// One renderer's place in the baked lightmaps.
struct MeshRenderLitMapInfo {
    void Reflect(Engine::Fields& fields);
    /// Nothing without a renderer.
    void SetLitMapInfo() const;

    Engine::Handle<Engine::MeshRenderer> meshRnderer;
    int lightmapIndex = -1;
    Engine::Vector4 scaleOffset{1, 1, 0, 0};  ///< x, y scale and z, w offset in the atlas.
};

/// Gives the renderers of a loaded object their baked lightmaps back on its first frame.
class MeshRenderBaked : public Engine::ScriptComponent {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnStart() override;

    std::vector<MeshRenderLitMapInfo> meshRenderLitMapInfos;
    std::vector<int> test;  ///< Kept by the bake tool; nothing reads it.
};

/// Gives a skinned renderer the lightmap slot that a static stand-in was baked with, and hides the stand-in.
class SkinedMeshRendererBaked : public Engine::Component {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnCreate() override;

    Engine::Vector4 scaleOffset{1, 1, 0, 0};
    int lightmapIndex = -1;
    Engine::Handle<Engine::SkinnedRenderer> smr;
    /// What the bake tool used, kept with the object; nothing reads them at run time. A renderer here carries its own
    /// mesh, so the mesh's holder is a renderer too, as the stand-in is; it keeps its name, which templates use.
    std::vector<Engine::Handle<Engine::Transform>> bones;
    std::shared_ptr<Engine::Mesh> mesh;
    std::shared_ptr<Engine::Material> mtl;
    Engine::Handle<Engine::MeshRenderer> meshFilter;
    Engine::Handle<Engine::MeshRenderer> meshRender;
};

}  // namespace GameFramework
