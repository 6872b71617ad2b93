/*
 * Tunes the city's touch camera and, apart from that, bakes a terrain mesh into a grid of heights.
 * Enabling the component finds or adds the rig on the main camera, sets it up and starts the entry
 * zoom; holding the two keys repeats the last two steps. The rig is disabled while the tween
 * drives its zoom and is enabled again when the tween completes. The bake is kept in a static
 * member, so a component that has the marks switched on draws the latest one, whoever asked for
 * it.
 */
#include "client/maincity/CityCamMoveTool.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "client/camera/CameraController.h"
#include "client/camera/TouchCameraRig.h"
#include "client/camera/TouchInputController.h"
#include "client/framework/boot/Debug.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/DebugLines.h"
#include "engine/graphics/Mesh.h"
#include "engine/gui/controls/Controls.h"
#include "engine/motion/Tween.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/system/Input.h"

using namespace Engine;

namespace GameFramework {
namespace {

const ComponentClass<CityCamMoveTool> kRegistered;

constexpr float kFocusSeconds = 0.6f;
// The tween's progress is scaled by the change and added to the start: 0 gives 87.237 and 1 gives
// 87.237 - 16.069 = 71.168.
constexpr float kFocusStartZoom = 87.237f;
constexpr float kFocusZoomChange = -16.069f;
constexpr float kLargestExtent = 8192;
constexpr int kMarkSpacing = 4;

/// The height of a triangle over a point of the ground. Its edges belong to it.
std::optional<float> HeightOver(const Vector3& a, const Vector3& b, const Vector3& c, float x, float z) {
    // Twice the signed area, seen from above, of the triangle that p and q form with the point.
    // Each weight belongs to the corner opposite its edge. With corners at (0,0), (4,0) and (0,4)
    // and the point (1,1) the weights are 8, 4 and 4 of 16, so heights of 10, 20 and 30 there give
    // 5 + 5 + 7.5 = 17.5.
    const auto area = [&](const Vector3& p, const Vector3& q) { return (p.x - x) * (q.z - z) - (p.z - z) * (q.x - x); };
    const Vector3 weights(area(b, c), area(c, a), area(a, b));
    const float whole = weights.x + weights.y + weights.z;
    // A triangle that stands upright has no area from above and can't be divided by. Dividing by
    // the sum also cancels the winding: inside the triangle the ratios are positive whichever way
    // its corners run.
    if (whole == 0 || glm::any(glm::lessThan(weights / whole, Vector3(0)))) return std::nullopt;
    return glm::dot(weights, Vector3(a.y, b.y, c.y)) / whole;
}

/// A triangle that names a vertex the mesh lacks, as a damaged model's may, is left out.
std::vector<std::array<uint32_t, 3>> WholeTriangles(const std::vector<uint32_t>& indices, size_t vertices) {
    std::vector<std::array<uint32_t, 3>> triangles;
    // Adding to the index, instead of subtracting from the unsigned size, keeps an empty list from
    // wrapping round. One or two indices left over at the end are dropped.
    for (size_t at = 0; at + 2 < indices.size(); at += 3) {
        const std::array<uint32_t, 3> corners{indices[at], indices[at + 1], indices[at + 2]};
        if (std::ranges::all_of(corners, [&](uint32_t index) { return index < vertices; }))
            triangles.push_back(corners);
    }
    return triangles;
}

/// Fills the height map of the data's ground plan from the triangles, and widens its floor and ceiling to it.
void BakeHeights(Data::maincity_camera_move_data& data, const std::vector<Vector3>& points,
                 const std::vector<std::array<uint32_t, 3>>& triangles) {
    // Both ends count: from -3 to 5 there are 9 points.
    const int width = data.xMax - data.xMin + 1, depth = data.zMax - data.zMin + 1;
    const auto sample = [&](int i, int k) -> std::optional<float> {
        // The first triangle over the point decides, not the highest, so where surfaces overlap
        // the index order matters. A point that misses costs a pass over all the triangles.
        for (const auto& [a, b, c] : triangles) {
            const auto height = HeightOver(points[a], points[b], points[c], static_cast<float>(data.xMin + i),
                                           static_cast<float>(data.zMin + k));
            if (height) return height;
        }
        return std::nullopt;
    };
    // With 5 points, 0 becomes 1, 4 becomes 3 and the rest stay. Below 3 there is no inner point,
    // and clamp must not be given an upper limit under its lower one.
    const auto inward = [](int index, int count) { return count < 3 ? index : std::clamp(index, 1, count - 2); };
    for (int i = 0; i < width; ++i) {
        for (int k = 0; k < depth; ++k) {
            // A point of the border that misses the mesh takes its inner neighbour's height.
            std::optional<float> height = sample(i, k);
            if (!height) height = sample(inward(i, width), inward(k, depth));
            // Appended with z running fastest, so the height of column i and row k lies at i *
            // depth + k, which DrawHeights relies on.
            data.heightMap.push_back(height.value_or(data.floorValue));
            // An interpolated height may stray a rounding error past the vertices' own.
            data.floorValue = std::min(data.floorValue, data.heightMap.back());
            data.ceilingValue = std::max(data.ceilingValue, data.heightMap.back());
        }
    }
}

}  // namespace

Data::maincity_camera_move_data CityCamMoveTool::GetTerrianData(const Mesh& mesh, const Transform& meshNode) {
    std::vector<Vector3> points = mesh.Data().positions;
    // A mesh without points also replaces the earlier bake with an empty one.
    if (points.empty()) return m_baked = {};
    for (Vector3& point : points) point = meshNode.TransformPoint(point);
    Vector3 low = points.front(), high = low;
    for (const Vector3& point : points) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    // Measures the distance from the origin, so a small terrain far out is refused too. The
    // negated form also refuses a length that is not a number, before anything is converted to
    // whole numbers or sized by them.
    if (!(glm::length(low) < kLargestExtent && glm::length(high) < kLargestExtent)) {
        throw std::length_error("the terrain is too large to bake");
    }
    Data::maincity_camera_move_data data{
        {}, low.y, Math::ToInt(low.x), Math::ToInt(high.x), Math::ToInt(low.z), Math::ToInt(high.z), high.y};
    BakeHeights(data, points, WholeTriangles(mesh.Data().indices, points.size()));
    // Stored only once the bake is done: an exception above leaves the earlier result in place.
    return m_baked = data;
}

void CityCamMoveTool::Reflect(Fields& fields) {
    fields("slider", slider);
    fields("text", text);
    fields("toggle", toggle);
    fields("ShowBalls", ShowBalls);
    fields("mInMainCity", mInMainCity);
}

void CityCamMoveTool::OnCreate() {
    if (slider) slider->valueChanged.Add(this, &CityCamMoveTool::ChangeSlider);
    if (toggle) toggle->valueChanged.Add(this, &CityCamMoveTool::ChangeState);
}

void CityCamMoveTool::OnEnable() {
    Instance = this;
    if (slider) {
        slider->SetRange(0.2f, 0.8f);
        slider->SetValue(0.3f);
        // Written here as well, because ChangeSlider returns early while there is no rig, as on
        // the first enabling.
        if (text) text->SetText(fmt::format("{}", slider->GetValue()));
    }
    if (const Handle<Camera> camera = Camera::Main()) {
        TouchCamera = camera->Owner().GetOrAddComponent<Pannix::TouchCameraRig>();
        InputController = camera->Owner().GetOrAddComponent<Pannix::TouchInputController>();
    }
    if (!TouchCamera) return;
    InitCamera();
    OnCameraFocus();
}

void CityCamMoveTool::OnUpdate() {
    if (ShowBalls) DrawHeights();
    if (!TouchCamera || !Input::IsHeld(Key::D) || !Input::IsHeld(Key::LeftControl)) return;
    InitCamera();
    OnCameraFocus();
}

void CityCamMoveTool::InitCamera() {
    Pannix::TouchCameraRig& rig = *TouchCamera;
    rig.SetCameraAxes(Pannix::CameraPlaneAxes::XZ_TOP_DOWN);
    rig.SetPerspectiveZoomMode(Pannix::PerspectiveZoomMode::TRANSLATION);
    CameraController::ApplyCityPreset(rig);
    rig.SetCamZoomMin(60);
    // Derived from both limits, so it has to follow whatever sets them. With the minimum of 60, a
    // maximum of 150 would give steps of 30.
    rig.zoomInterval = (rig.CamZoomMax() - rig.CamZoomMin()) / 3;
    rig.SetInMainCity(mInMainCity);
    rig.SetBoundaryMax({10000, 160});
    rig.ResetCameraBoundaries();
    LogZoom();
}

void CityCamMoveTool::OnCameraFocus() {
    SetTouchCameraEnabled(false);
    TouchCamera->GetTransform().SetPosition({38.6f, 52.5f, 63.9f});
    // The ease overshoots before it settles, so progress passes 1 for a while and the zoom dips
    // below its final value; 1.1 would give about 69.56. The rig is held by handle and checked,
    // since it may be gone before the tween ends.
    const auto zoom = [rig = TouchCamera](float progress) {
        if (rig) rig->SetCamZoom(kFocusStartZoom + kFocusZoomChange * progress);
    };
    // Held keys start it again every frame: an older one that ended would give the camera back while the newest still
    // zooms it.
    Tweens::Stop(m_focusTween);
    m_focusTween = Tweens::Custom(Owner(), kFocusSeconds, zoom)
                       .SetEase(Ease::BackOut)
                       .OnComplete([tool = Handle(this)] {
                           if (tool) tool->SetTouchCameraEnabled(true);
                       })
                       .Id();
    LogZoom();
}

void CityCamMoveTool::LogZoom() const {
    Debug::LogErrorFormat("CamZoom->{0}", TouchCamera->CamZoom());
}

void CityCamMoveTool::ChangeSlider(float value) {
    if (!TouchCamera) return;
    TouchCamera->zoomIntervalTime = value;
    if (text) text->SetText(fmt::format("{}", value));
}

void CityCamMoveTool::ChangeState(bool check) {
    if (TouchCamera) TouchCamera->SetHasPeak(check);
}

bool CityCamMoveTool::TouchCameraEnabled() const {
    return TouchCamera && TouchCamera->Enabled();
}

// Enabling also resets the tilt and the boundaries, which the entry zoom relies on when it hands
// the camera back; disabling touches neither.
void CityCamMoveTool::SetTouchCameraEnabled(bool enabled) {
    if (!TouchCamera) return;
    TouchCamera->SetEnabled(enabled);
    if (!enabled) return;
    TouchCamera->ResetZoomTilt();
    TouchCamera->ResetCameraBoundaries();
}

void CityCamMoveTool::DrawHeights() {
    const int depth = m_baked.zMax - m_baked.zMin + 1;
    // Steps over columns, each depth entries long: with a depth of 9, column 4 starts at entry 36.
    // Without a bake the height map is empty and nothing is drawn.
    for (int i = 0; i * depth < std::ssize(m_baked.heightMap); i += kMarkSpacing) {
        for (int k = 0; k < depth; k += kMarkSpacing) {
            const Vector3 at(i, m_baked.heightMap[i * depth + k], k);
            for (const Vector3& axis : {Math::kRight, Math::kUp, Math::kForward}) DebugLines::Add(at - axis, at + axis);
        }
    }
}

}  // namespace GameFramework
