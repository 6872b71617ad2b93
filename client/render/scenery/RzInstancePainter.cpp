/*
 * Draws the children of a root node as GPU instances instead of separate objects. Prepare matches
 * each child to a template, stores its matrix, position and radius, and deactivates the root. From
 * then on each update queues Paint, which publishes the camera planes, sorts the copies by
 * distance if any template has detail levels, and draws. Placements are read only in Prepare, so
 * moving a child later has no effect until it runs again.
 */
#include "client/render/scenery/RzInstancePainter.h"

#include <cmath>

#include "client/render/BeforeDrawing.h"
#include "client/render/scenery/RzInstancePrefabs.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/Math.h"
#include "engine/base/Text.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;

static const ComponentClass<RzInstancePainter> kRegistered;

namespace {

const PropertyId kPositionArray("_PositionArray");
const PropertyId kRadius("_Radius");
const std::array<PropertyId, 6> kPlaneNormals{PropertyId("_PlaneNormal0"), PropertyId("_PlaneNormal1"),
                                              PropertyId("_PlaneNormal2"), PropertyId("_PlaneNormal3"),
                                              PropertyId("_PlaneNormal4"), PropertyId("_PlaneNormal5")};
constexpr std::string_view kLodMark = "_lod";
// The detail children of a "_lod" template: "_lod" replaced by each of these.
constexpr std::array<std::string_view, 3> kLevelMarks{"_lod0", "_lod1", "_lod2"};

Handle<MeshRenderer> RendererOf(const Transform* node) {
    return node ? node->Owner().GetComponent<MeshRenderer>() : Handle<MeshRenderer>();
}

// The draws and the planes go out after the late calls, just before the frame is drawn: the touch camera moves after
// every per-frame call, and the planes of where it stood then would cull, for a frame, the copies that it pans to,
// as its distances then would draw the copies that it comes near at their lowest detail.
BeforeDrawing<RzInstancePainter, &RzInstancePainter::Paint> kPaint(1000);

}  // namespace

void RzInstancePainter::Instances::Clear() {
    matrices.clear();
    positions.clear();
    radii.clear();
    block.Clear();
}

// The three arrays are parallel, one index being one copy, so they have to grow together.
void RzInstancePainter::Instances::Add(const Instances& from, size_t index) {
    matrices.push_back(from.matrices[index]);
    positions.push_back(from.positions[index]);
    radii.push_back(from.radii[index]);
}

// Has to follow the last Add, so that the block holds an entry for each matrix in the draw, in the
// same order.
void RzInstancePainter::Instances::Publish() {
    block.SetVectorArray(kPositionArray, positions);
    block.SetFloatArray(kRadius, radii);
}

void RzInstancePainter::Reflect(Fields& fields) {
    fields("rootNode", rootNode);
    fields("prefabs", prefabs);
}

void RzInstancePainter::OnStart() {
    Prepare();
}

RzInstancePainter::Painted* RzInstancePainter::Match(const SceneObject& copy) {
    if (!prefabs) return nullptr;
    for (const std::shared_ptr<ObjectTemplate>& prefab : prefabs->m_prefabs) {
        if (!prefab || !prefab->Prototype()) continue;
        // A name that merely contains the template's is enough, so "tree (3)" matches "tree". The
        // first usable template in the list wins: with "tree" before "tree_big", a copy of the
        // latter counts as "tree".
        if (copy.Name().find(prefab->Prototype()->Name()) == std::string::npos) continue;
        for (Painted& painted : m_painted) {
            // A template is recorded once, at its first matching child. Callers have to use the
            // returned pointer before the next Match, which may add to m_painted.
            if (painted.prefab == prefab) return &painted;
        }
        Painted painted{.prefab = prefab, .lod = prefab->Prototype()->Name().find(kLodMark) != std::string::npos};
        if (!Record(painted)) return nullptr;
        lodEnabled = lodEnabled || painted.lod;
        return &m_painted.emplace_back(std::move(painted));
    }
    return nullptr;
}

bool RzInstancePainter::Record(Painted& painted) {
    const SceneObject& prototype = *painted.prefab->Prototype();
    const int levels = painted.lod ? LevelCount : 1;
    for (int level = 0; level < levels; ++level) {
        // For a template named "rock_lod" the children "rock_lod0", "rock_lod1" and "rock_lod2"
        // are looked up. If one of them lacks a renderer, mesh or material, the whole template is
        // refused.
        const Handle<MeshRenderer> renderer =
            painted.lod ? RendererOf(prototype.GetTransform()
                                         .Find(Text::Replace(prototype.Name(), kLodMark, kLevelMarks[level]))
                                         .Get())
                        : prototype.GetComponent<MeshRenderer>();
        if (!renderer || !renderer->SharedMesh() || !renderer->SharedMaterial()) return false;
        painted.meshes[level] = renderer->SharedMesh();
        painted.materials[level] = renderer->SharedMaterial();
        // Set on the shared material itself, so anything else that uses that material sees the
        // change too.
        painted.materials[level]->SetInstancingEnabled(true);
    }
    // The instance radius comes from the template's own renderer, also for a "_lod" template.
    return static_cast<bool>(prototype.GetComponent<MeshRenderer>());
}

void RzInstancePainter::Prepare() {
    m_painted.clear();
    lodEnabled = false;
    if (!rootNode) return;
    for (const Handle<Transform>& child : rootNode->Children()) {
        Painted* painted = Match(child->Owner());
        if (!painted) continue;
        const Vector3 position = child->Position();
        const Vector3 scale = child->LocalScale();
        // The renderer needs no check, as Record refuses templates without one. The size comes
        // from the template and the scale from the child: size (2, 2, 1) at scale 2 gives (4, 4,
        // 2), so a radius of 6.
        const Vector3 size = painted->prefab->Prototype()->GetComponent<MeshRenderer>()->WorldBounds().Size();
        painted->all.matrices.push_back(Math::Compose(position, child->Rotation(), scale));
        painted->all.positions.emplace_back(position, 0.0f);
        // The whole diagonal of the scaled box, not half of it.
        painted->all.radii.push_back(glm::length(size * scale));
    }
    // Publishing the full sets once is enough, because they change only in Prepare; the sets per
    // level are published again whenever they are refilled.
    for (Painted& painted : m_painted) painted.all.Publish();
    // Hidden once the placements have been read, so that the children are not drawn a second time
    // beside their instances.
    rootNode->Owner().SetActive(false);
    m_prepared = true;
}

void RzInstancePainter::ChooseLevels(const Vector3& eye) {
    for (Painted& painted : m_painted) {
        for (Instances& level : painted.levels) level.Clear();
        const Instances& all = painted.all;
        for (size_t index = 0; index < all.positions.size(); ++index) {
            // Templates without detail levels stay here at any distance, as they have a mesh for
            // no other level.
            Level level = Full;
            if (painted.lod) {
                const Vector3 offset = Vector3(all.positions[index]) - eye;
                const float distanceSquared = glm::dot(offset, offset);
                // Both bounds are squared, which saves a square root per copy. A copy exactly on a
                // bound falls to the lower detail.
                level = distanceSquared < kFullDistanceSquared     ? Full
                        : distanceSquared < kMiddleDistanceSquared ? Middle
                                                                   : Low;
            }
            painted.levels[level].Add(all, index);
        }
        for (Instances& level : painted.levels) {
            // An empty level is left unpublished, and Draw skips it as well.
            if (!level.matrices.empty()) level.Publish();
        }
    }
}

void RzInstancePainter::PublishPlanes() {
    const Handle<Camera> camera = Camera::Main();
    if (!camera) return;
    // Planes taken from projection times view lie in world space, the same space as the stored
    // positions, so the two can be compared directly.
    m_CameraPlanes = Frustum::FromMatrix(camera->ProjectionMatrix() * camera->ViewMatrix()).planes;
    PropertyBlock& globals = Shader::Globals();
    for (size_t side = 0; side < m_CameraPlanes.size(); ++side) {
        // Packed as the normal in xyz and the distance in w, one global for each side.
        globals.SetVector(kPlaneNormals[side], Vector4(m_CameraPlanes[side].normal, m_CameraPlanes[side].distance));
    }
}

void RzInstancePainter::Draw(const Painted& painted, Level level, const Instances& instances) const {
    // A level is often empty, for instance when no copy stands near the camera.
    if (instances.matrices.empty() || !painted.meshes[level]) return;
    const DrawOptions options{.layer = Owner().Layer(),
                              .properties = &instances.block,
                              .castShadows = ShadowCasting::Off,
                              .receiveShadows = false};
    Graphics::DrawMeshInstanced(painted.meshes[level], instances.matrices, painted.materials[level], options);
}

void RzInstancePainter::OnUpdate() {
    // Nothing is queued until Prepare has found a root.
    if (m_prepared) kPaint.Add(this);
}

void RzInstancePainter::Paint() {
    const Handle<Camera> camera = Camera::Main();
    if (!m_prepared || !camera) return;
    PublishPlanes();
    // Without detail levels the sets published in Prepare are drawn as they are, with no sorting
    // per frame. A single "_lod" template sends all templates through ChooseLevels, where the
    // plain ones land in Full.
    if (!lodEnabled) {
        for (const Painted& painted : m_painted) Draw(painted, Full, painted.all);
        return;
    }
    // Has to precede the draws below, since it refills the levels they read from the camera's
    // position in this frame.
    ChooseLevels(camera->GetTransform().Position());
    for (const Painted& painted : m_painted) {
        for (int level = Full; level < LevelCount; ++level) {
            Draw(painted, static_cast<Level>(level), painted.levels[level]);
        }
    }
}

}  // namespace GameFramework
