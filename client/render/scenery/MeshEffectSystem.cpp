/*
 * Plays a sprite-sheet animation on many mesh copies by writing each copy's cell and tint into its
 * own vertices, so the copies can share one material. OnEnable settles the frame range, clones the
 * meshes and picks first frames. OnUpdate turns the copies and, once an interval has passed, lets
 * StepFrames advance them and Show rewrite their UV channels. sheetData holds the current frame of
 * each copy, at the same index as the content's lists.
 */
#include "client/render/scenery/MeshEffectSystem.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "client/camera/CameraController.h"
#include "engine/base/Geometry.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace GameFramework {

using namespace Engine;

static const ComponentClass<MeshEffectSystem> kRegistered;

namespace {

const PropertyId kOffsetMul("offsetMul");
const PropertyId kOffsetAdd("offsetAdd");
constexpr int kCellChannel = 1;
constexpr int kTintChannel = 2;

}  // namespace

void MeshEffectSystem::Reflect(Fields& fields) {
    fields("lifeTime", lifeTime);
    fields("looping", looping);
    fields("color", color);
    fields("isFrameAnimation", isFrameAnimation);
    fields("gridX", gridX);
    fields("gridY", gridY);
    fields("startFrame", startFrame);
    fields("endFrame", endFrame);
    fields("isGradientColor", isGradientColor);
    fields("gradientColor", gradientColor);
    fields("isBillboard", isBillboard);
    fields("isYBoardboard", isYBoardboard);
    fields("uvBuffer", uvBuffer);
    fields("sharedMesh", sharedMesh);
    fields("sharedMaterial", sharedMaterial);
    fields("meshFilters", meshFilters);
    fields("meshRenders", meshRenders);
    fields("meshTransforms", meshTransforms);
}

void MeshEffectSystem::OnStart() {
    cam = CameraController::Instance().mainCamera();
    camTrans = cam ? cam->GetTransform() : Handle<Transform>();
}

void MeshEffectSystem::OnEnable() {
    // If the first enable stops here, sheetData stays empty and StepFrames has nothing to advance.
    if (!sharedMesh || meshFilters.empty()) return;
    _time = 0;
    // Counts from the content: a grid needs columns and rows, and may hold more cells than an int counts.
    const std::int64_t cells = std::int64_t(gridX) * gridY;
    const bool grid = isFrameAnimation && gridX > 0 && gridY > 0 && cells > 1;
    startFrame = std::max(startFrame, 0);
    // The minimum is taken in 64 bits and cannot exceed endFrame, so it fits an int again. A
    // negative endFrame passes through and is raised to 1 below.
    endFrame = grid ? static_cast<int>(std::min<std::int64_t>(endFrame, cells - 1)) : std::max(endFrame, 1);
    mainTiling = grid ? Vector2(1.0f / gridX, 1.0f / gridY) : Vector2(1, 1);
    // A range that holds no frame would divide by zero below and in every step.
    endFrame = std::max(endFrame, 1);
    // endFrame is exclusive. Start 0 and end 3 play frames 0, 1 and 2, so a lifeTime of 1 gives an
    // interval of 1/3. Start 5 and end 3 become start 2: one frame lasting the whole lifeTime.
    startFrame = std::min(startFrame, endFrame - 1);
    interval = lifeTime / static_cast<float>(endFrame - startFrame);
    sheetData.assign(meshFilters.size(), 0);
    for (int& frame : sheetData) frame = Random::Range(startFrame, endFrame);

    std::shared_ptr<Mesh> first;
    m_copies.clear();
    for (const Handle<MeshRenderer>& filter : meshFilters) {
        if (!filter) continue;
        // Only the first clone is given the UVs; later ones are cloned from it and carry them
        // along. sharedMesh itself is not edited.
        std::shared_ptr<Mesh> copy = first ? first->Clone() : sharedMesh->Clone();
        if (!first) {
            copy->Edit().uvs[0] = uvBuffer;
            first = copy;
        }
        m_copies.push_back(copy);
        filter->SetSharedMesh(std::move(copy));
    }
    for (const Handle<MeshRenderer>& renderer : meshRenders) {
        // Brings back copies that StepFrames hid at the end of a run without looping.
        if (renderer) renderer->SetEnabled(true);
    }
    if (sharedMaterial) {
        sharedMaterial->SetFloat(kOffsetMul, 2);
        sharedMaterial->SetFloat(kOffsetAdd, -1);
    }
    // Writes the first cell and tint now, as the first step comes only after a full interval.
    for (size_t copy = 0; copy < sheetData.size(); ++copy) Show(copy);
}

void MeshEffectSystem::OnUpdate() {
    Face();
    _time += Time::Delta();
    if (_time < interval) return;
    _time = 0;  // the remainder is dropped: a long frame is one step
    StepFrames();
}

void MeshEffectSystem::Face() {
    if (!isBillboard || !cam || !cam->Enabled() || !camTrans) return;
    const Vector3 eye = camTrans->Position();
    for (const Handle<Transform>& copy : meshTransforms) {
        if (!copy) continue;
        // Taking the eye at the copy's own height makes it turn about the vertical axis only, so
        // it stays upright when the camera looks down.
        copy->LookAt(isYBoardboard ? Vector3(eye.x, copy->Position().y, eye.z) : eye);
    }
}

void MeshEffectSystem::StepFrames() {
    if (uvBuffer.empty() || sheetData.empty()) return;
    for (size_t copy = 0; copy < sheetData.size(); ++copy) {
        const int next = sheetData[copy] + 1;
        const Handle<MeshRenderer> renderer = copy < meshRenders.size() ? meshRenders[copy] : nullptr;
        // A copy that does not loop ends after its last frame, endFrame - 1, and stays hidden until enabled again.
        if (!looping && next >= endFrame) {
            if (renderer) renderer->SetEnabled(false);
            continue;
        }
        // The remainder wraps to 0 and the clamp lifts that to startFrame: with start 2 and end 5,
        // frame 4 is followed by 5, then 0, then 2.
        sheetData[copy] = std::clamp(next % endFrame, startFrame, endFrame);
        // A renderer that is switched off still advances its frame, but its mesh is not rewritten.
        if (renderer && renderer->Enabled()) Show(copy);
    }
}

void MeshEffectSystem::Show(size_t copy) {
    const Handle<MeshRenderer> filter = copy < meshFilters.size() ? meshFilters[copy] : nullptr;
    if (!filter || !filter->SharedMesh() || uvBuffer.empty()) return;
    const int frame = sheetData[copy];
    // A tiling of (1, 1) doubles as the mark for no grid: a grid has more than one cell, so at
    // least one of its sides is below 1.
    const bool grid = mainTiling != Vector2(1, 1);
    const Rect part = grid ? Rect::GridCell(frame, gridX, gridY) : Rect{1, 1, 1, 1};
    const Vector4 cell(part.Min(), part.Size());
    Color tint = color;
    // The gradient is read at the frame's time in seconds: with an interval of 1/3, frame 2 reads
    // it at 2/3.
    if (isGradientColor) tint = tint * gradientColor.Evaluate(static_cast<float>(frame) * interval);
    MeshData& data = filter->SharedMesh()->Edit();
    const size_t vertices = data.positions.size();
    data.uvs[0] = uvBuffer;
    // Each channel needs one entry per vertex, so a uvBuffer of another length is cut or padded.
    // Cell and tint are repeated on all vertices, which keeps them constant across the copy.
    data.uvs[0].resize(vertices);
    data.uvs[kCellChannel].assign(vertices, cell);
    data.uvs[kTintChannel].assign(vertices, tint.ToVector());
}

void MeshEffectSystem::OnDestroy() {
    // The exchange empties the member before any mesh is destroyed, so a repeated call would find
    // nothing left to destroy.
    for (const std::shared_ptr<Mesh>& copy : std::exchange(m_copies, {})) copy->Destroy();
    uvBuffer.clear();
    sheetData.clear();
}

}  // namespace GameFramework
