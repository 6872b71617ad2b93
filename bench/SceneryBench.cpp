/*
 * Times how the instance painter sorts a forest into detail levels, at two forest sizes. A
 * prototype tree with three level children becomes the painter's one prefab, and bare scene
 * objects of the same name stand for the trees. The painter is prepared once, then only the level
 * choice is repeated under the clock.
 */
#include "bench/Comparison.h"
#include "client/render/scenery/RzInstancePainter.h"
#include "client/render/scenery/RzInstancePrefabs.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using namespace Engine;
using namespace GameFramework;

Handle<MeshRenderer> Part(const std::string& name, Handle<Transform> parent) {
    // A null parent makes a prototype, where a real one makes an ordinary child in the hierarchy.
    const Handle<SceneObject> object = parent ? SceneObject::Create(name, parent) : SceneObject::CreatePrototype(name);
    const auto renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMesh(Mesh::Cube());
    renderer->SetSharedMaterial(Material::Create("Scenery/Instanced"));
    return renderer;
}

/// Sorts a forest of detail-level trees, spread over 100 x 100 units, into its three levels as each frame does.
template <int kTrees>
void Bucket(benchmark::State& state) {
    const auto tree = Part("tree_lod", nullptr);
    for (const char* level : {"tree_lod0", "tree_lod1", "tree_lod2"}) Part(level, tree->GetTransform());
    const auto prefabs = std::make_shared<RzInstancePrefabs>();
    prefabs->m_prefabs.push_back(std::make_shared<ObjectTemplate>(tree->Owner()));
    const Handle<Transform> root = SceneObject::Create("forest")->GetTransform();
    for (int n = 0; n < kTrees; ++n) {
        // Both coordinates repeat after 100 trees, so 5000 trees put 50 on each spot and 500 put
        // 5, which keeps the mix of distances the same.
        const float x = static_cast<float>((n * 37) % 100), z = static_cast<float>((n * 61) % 100);
        SceneObject::Create("tree_lod", root)->GetTransform().SetLocalPosition({x, 0, z});
    }
    const auto painter = SceneObject::Create("painter")->AddComponent<RzInstancePainter>();
    painter->rootNode = root;
    painter->prefabs = prefabs;
    painter->Prepare();
    for (auto _ : state) {
        painter->ChooseLevels({50, 5, 50});
        benchmark::DoNotOptimize(painter->Templates().front().levels[RzInstancePainter::Low].matrices.data());
    }
    // Read before the reset, since the painter belongs to the scene.
    state.counters["full"] =
        static_cast<double>(painter->Templates().front().levels[RzInstancePainter::Full].matrices.size());
    Scene::Reset();
}

// Ten times the trees: work in proportion to them gives a ratio near 10.
const Bench::Comparison lod("render.lod", 12, Bucket<5000>, Bucket<500>);

}  // namespace
