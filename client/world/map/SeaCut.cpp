#include "client/world/map/SeaCut.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "client/world/map/SolidGround.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

namespace {

/// Where the ray through a point of the clip volume's x and y meets the ground's plane at `height`, in turned
/// coordinates; none when it meets it behind the eye, beyond the far plane, or not at all.
std::optional<Vector2> OnGround(const Matrix4& clipToWorld, float x, float y, float height) {
    const Vector4 nearest = clipToWorld * Vector4(x, y, -1, 1);
    const Vector4 farthest = clipToWorld * Vector4(x, y, 1, 1);
    if (!(nearest.w > 0 && farthest.w > 0)) return std::nullopt;
    const Vector3 lift(0, height, 0);
    const Vector3 from = Vector3(nearest) / nearest.w - lift, to = Vector3(farthest) / farthest.w - lift;
    // Only a ray that goes down, from above the ground.
    if (!(from.y > 0 && to.y < 0)) return std::nullopt;
    const float along = from.y / (from.y - to.y);
    const Vector2 turned = SolidGround::Turned(from + (to - from) * along);
    if (!std::isfinite(turned.x) || !std::isfinite(turned.y)) return std::nullopt;
    return turned;
}

}  // namespace

void SeaCut::OnWillRender(Camera& camera) {
    const Handle<Renderer> renderer = GetComponent<Renderer>();
    if (!renderer) return;
    std::optional<Rect> cut;
    const std::shared_ptr<const SolidGround> ground = m_ground.lock();
    // Another camera that draws the sea, such as one rendered from a hook of the main camera's, draws all of it: the
    // main camera's cut stays its own, and what either gathers is whole or its own.
    const std::optional<float> plane = ground ? ground->Plane() : std::nullopt;
    if (plane && &camera == Camera::Main().Get()) {
        const Bounds bounds = renderer->WorldBounds();
        // A sea that reaches above the ground hides it where it does, and is drawn whole.
        if (bounds.center.y + bounds.extents.y < *plane) {
            const Rect pixels = camera.PixelRect();
            cut = Showing(camera.ProjectionMatrix() * camera.ViewMatrix(), static_cast<int>(pixels.width),
                          static_cast<int>(pixels.height), *ground, *plane);
        }
    }
    renderer->SetScissor(cut);
}

void SeaCut::OnDisable() {
    if (const Handle<Renderer> renderer = GetComponent<Renderer>()) renderer->SetScissor(std::nullopt);
}

std::optional<Rect> SeaCut::Showing(const Matrix4& worldToClip, int width, int height, const SolidGround& ground,
                                    float plane) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const Matrix4 clipToWorld = glm::inverse(worldToClip);
    const int columns = (width + kBlock - 1) / kBlock, rows = (height + kBlock - 1) / kBlock;
    std::vector<std::optional<Vector2>> corners(static_cast<size_t>(columns + 1) * static_cast<size_t>(rows + 1));
    for (int row = 0; row <= rows; ++row) {
        const float y = 2.0f * static_cast<float>(std::min(row * kBlock, height)) / static_cast<float>(height) - 1;
        for (int column = 0; column <= columns; ++column) {
            const float x = 2.0f * static_cast<float>(std::min(column * kBlock, width)) / static_cast<float>(width) - 1;
            corners[static_cast<size_t>(row) * static_cast<size_t>(columns + 1) + column] =
                OnGround(clipToWorld, x, y, plane);
        }
    }

    int left = columns, right = 0, bottom = rows, top = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // A block inside what must be drawn already asks nothing more.
            if (left <= column && column < right && bottom <= row && row < top) continue;
            bool covered = true;
            Vector2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
            for (const int corner : {0, 1, columns + 1, columns + 2}) {
                const auto& at = corners[static_cast<size_t>(row) * static_cast<size_t>(columns + 1) + column + corner];
                if (!at) {
                    covered = false;
                    break;
                }
                low = glm::min(low, *at);
                high = glm::max(high, *at);
            }
            covered = covered && ground.CoversBox(low.x - kMargin, high.x + kMargin, low.y - kMargin, high.y + kMargin);
            if (covered) continue;
            left = std::min(left, column);
            right = std::max(right, column + 1);
            bottom = std::min(bottom, row);
            top = std::max(top, row + 1);
        }
    }
    if (left == 0 && bottom == 0 && right == columns && top == rows) return std::nullopt;
    if (left >= right) return Rect{};
    // Widened, so that a viewport that a hook shrinks meanwhile (to a tenth at the least), which rounds the edges to
    // its own pixels, still takes in every pixel of the blocks.
    const auto fraction = [](int blocks, int widen, int size) {
        return static_cast<float>(std::clamp(blocks * kBlock + widen, 0, size)) / static_cast<float>(size);
    };
    const float x0 = fraction(left, -kWiden, width), y0 = fraction(bottom, -kWiden, height);
    return Rect{x0, y0, fraction(right, kWiden, width) - x0, fraction(top, kWiden, height) - y0};
}

}  // namespace GameFramework
