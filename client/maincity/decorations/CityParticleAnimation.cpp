/*
 * Each frame brings the cell range back within the sheet, writes the fixed tint and tiling, steps
 * the cell clock, and then turns, scales and tints the quad. The cells run on a clock of their
 * own, summed from frame times, while the curves and the gradient read their phase from the game's
 * clock. Colour and tiling both reach the renderer through `Target`, which picks where they are
 * written.
 */
#include "client/maincity/decorations/CityParticleAnimation.h"

#include <algorithm>
#include <cmath>

#include "client/camera/CameraController.h"
#include "client/framework/scriptapi/LuaHelperReports.h"
#include "engine/base/Geometry.h"
#include "engine/base/Time.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace Engine;

namespace GameFramework {
namespace {

const ComponentClass<CityParticleAnimation> kRegistered;
constexpr int kLargestGrid = 4096;

}  // namespace

void CityParticleAnimation::Reflect(Fields& fields) {
    fields("lifeTime", lifeTime);
    fields("looping", looping);
    fields("color", color);
    fields("tillingOffset", tillingOffset);
    fields("isFrameAnimation", isFrameAnimation);
    fields("gridX", gridX);
    fields("gridY", gridY);
    fields("startFrame", startFrame);
    fields("endFrame", endFrame);
    fields("isScale", isScale);
    fields("scaleCurveX", scaleCurveX);
    fields("scaleCurveY", scaleCurveY);
    fields("scaleCurveZ", scaleCurveZ);
    fields("isGradientColor", isGradientColor);
    fields("gradientColor", gradientColor);
    fields("isBillboard", isBillboard);
    fields("isYBoardboard", isYBoardboard);
    fields("isSetBlock", isSetBlock);
}

void CityParticleAnimation::OnStart() {
    meshRender = GetComponentInChildren<MeshRenderer>();
    LimitFrames();
    ChangeColor(color);
    if (!isFrameAnimation) ChangeTilingOffset(tillingOffset);
}

void CityParticleAnimation::OnUpdate() {
    LimitFrames();
    // Switching `looping` on also revives an animation that had already finished.
    if (looping) finished = false;
    if (!isFrameAnimation) ChangeTilingOffset(tillingOffset);
    if (!isGradientColor) ChangeColor(color);
    // A finished animation keeps its last cell, turn and scale, but the fixed tint and tiling
    // above still follow their fields.
    if (finished) return;

    Advance();
    if (isBillboard) FaceCamera();
    // In double: a float of a week's game time steps by 60 ms, and the curves would stutter.
    const float t = lifeTime > 0 ? static_cast<float>(std::fmod(Time::PreciseNow(), lifeTime)) / lifeTime : 0;
    // The phase is that of the game's clock, not of this object's start: with a lifetime of 2,
    // second 7 gives 0.5, and objects of equal lifetime move in step.
    if (isScale)
        GetTransform().SetLocalScale({scaleCurveX.Evaluate(t), scaleCurveY.Evaluate(t), scaleCurveZ.Evaluate(t)});
    if (isGradientColor) ChangeColor(gradientColor.Evaluate(t) * color);
}

// The order matters, as each limit rests on the one before: in a 4 by 4 sheet an `endFrame` of 20
// becomes 15, and a `startFrame` of 18 then becomes 15 too. The largest grid keeps the product
// within an int.
void CityParticleAnimation::LimitFrames() {
    gridX = std::clamp(gridX, 1, kLargestGrid);
    gridY = std::clamp(gridY, 1, kLargestGrid);
    endFrame = std::clamp(endFrame, 0, gridX * gridY - 1);
    // A run from a template that starts past its end, or past the sheet, is its last cell alone.
    startFrame = std::clamp(startFrame, 0, endFrame);
}

void CityParticleAnimation::Advance() {
    // A run of one cell shows it for the lifetime; one that no number times steps with every frame.
    const float interval = std::isnan(lifeTime) ? 0 : lifeTime / static_cast<float>(std::max(endFrame - startFrame, 1));
    time += Time::Delta();
    // Cells 0 to 3 over one second give an interval of a third of a second. `frame` starts at -1,
    // so no cell is written until the first interval has passed.
    if (!(time > interval)) return;
    if (!isFrameAnimation) {
        finished = true;
        return;
    }
    // The first pass starts at the run's first cell, not at the sheet's.
    if (frame = std::max(frame + 1, startFrame); frame > endFrame) {
        frame = looping ? startFrame : endFrame;
        finished = !looping;
    }
    // The remainder is carried over, so uneven frame times don't add up to a drift. At most one
    // cell is stepped a frame; after a long frame the following ones catch up.
    time -= interval;
    ShowCell(frame);
}

void CityParticleAnimation::ShowCell(int cell) {
    const Rect part = Rect::GridCell(std::clamp(cell, 0, gridX * gridY - 1), gridX, gridY);
    // Scale goes in x and y, offset in z and w, as in `tillingOffset`.
    ChangeTilingOffset({part.Size(), part.Min()});
}

void CityParticleAnimation::FaceCamera() {
    Handle<Camera> camera = CameraController::Instance().mainCamera();
    if (!camera) camera = Camera::Main();
    if (!camera || !camera->Enabled() || !meshRender) return;
    Vector3 target = camera->GetTransform().Position();
    // With the target at the quad's own height, the line of sight is level and the quad stays
    // upright.
    if (isYBoardboard) target.y = meshRender->GetTransform().Position().y;
    meshRender->GetTransform().LookAt(target);
}

// Null without a renderer or a material. Without `isSetBlock` the write lands in the shared
// material and shows on whatever else uses it.
PropertyBlock* CityParticleAnimation::Target() const {
    if (!meshRender) return nullptr;
    return isSetBlock ? &meshRender->Properties() : meshRender->SharedMaterial().get();
}

void CityParticleAnimation::ChangeColor(const Color& tint) {
    if (!meshRender) {
        if (!std::exchange(reportedMissing, true))
            Tool::LuaHelper::RreportError("CityParticleAnimation.ChangeColor -> _meshRender is null!");
        return;
    }
    if (PropertyBlock* target = Target()) target->SetColor("_TintColor", tint);
}

void CityParticleAnimation::ChangeTilingOffset(const Vector4& tilingOffset) {
    if (PropertyBlock* target = Target()) target->SetVector("_MainTex_ST", tilingOffset);
}

}  // namespace GameFramework
