/*
 * Maps names to paths and serves their points: whole sampled lines, stretches between nodes,
 * single authored nodes, and a tween along a line. Paths enter through `AddPath`, from a list or
 * from the template that the constructor reads, and are baked there under one shared budget of
 * samples. Lookups go through `Find`, which gives null for an unknown name. `Dispose` leaves the
 * map's entries in place.
 */
#include "client/sprites/paths/KitLitePathManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/framework/boot/Debug.h"
#include "client/resources/manager/PathConverterManager.h"
#include "client/sprites/SpriteContent.h"
#include "engine/base/Text.h"
#include "engine/motion/Tween.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;

KitLitePathManager::KitLitePathManager(Handle<Transform> parent, int resourceId) {
    constexpr const char* kDefault = "Prefabs/Character/2DAnimation/path";
    const std::string asset = resourceId ? PathConverterManager::Instance()->GetResourceName(resourceId) : kDefault;
    const std::string bundle = resourceId ? PathConverterManager::Instance()->GetBundleName(resourceId) : kDefault;
    const auto arrive = [this, bundle, parent](Handle<SceneObject> root) {
        m_loading = false;
        if (!root) return;
        KitLitePathRoot = root;
        root->SetName("KitLitePathRoot");
        SpriteContent::ResourceLoader::AddLifeRef(root, bundle);
        AddEnabled(root->GetComponents<KitLitePath>());
        root->GetTransform().SetParent(parent);
    };
    // Set before the read, since `arrive` can run within the call; set afterwards, the flag would
    // stay true with no answer left to clear it.
    m_loading = true;
    SpriteContent::Read<SceneObject>(nullptr, asset, {&m_reads, arrive});
}

void KitLitePathManager::AddEnabled(const std::vector<Handle<KitLitePath>>& paths) {
    for (const Handle<KitLitePath>& path : paths) {
        if (path && path->Enabled()) AddPath(path->m_pathName, path);
    }
}

void KitLitePathManager::AddPath(const std::string& name, Handle<KitLitePath> path) {
    // A name already taken leaves the newcomer unbaked. A path that comes with points keeps them
    // and takes nothing from the budget.
    if (!path || !m_paths.try_emplace(name, path).second || !path->m_createNodes.empty()) return;
    const size_t samples = path->SampleCount();
    // `m_samples` never exceeds the limit, so the subtraction can't wrap, as a sum with a huge
    // count could. With 2,000,000 of the 2,097,152 used, a spline of 1,000 nodes asks for 99,901
    // and is refused, but stays in the map for `FindNode`.
    if (samples > kMostSamples - m_samples) {
        return Debug::LogError(
            fmt::format("path {}: its {} samples are not made, as the paths of one template make "
                        "at most {}",
                        name, samples, kMostSamples));
    }
    m_samples += samples;
    path->CreateNodes();
}

void KitLitePathManager::Dispose() {
    // A template that another read is still loading would otherwise arrive after the scene part has gone.
    m_reads.End();
    // The ended read won't run `arrive` to clear this, and a sequence that polls `IsLoading` would
    // wait on.
    m_loading = false;
    Destroy(std::exchange(KitLitePathRoot, {}));
}

const KitLitePath* KitLitePathManager::Find(std::string_view name) const {
    const auto found = m_paths.find(Text::ToLower(name));
    return found != m_paths.end() ? found->second.Get() : nullptr;
}

std::span<const Vector3> KitLitePathManager::GetPath(std::string_view name) const {
    const KitLitePath* path = Find(name);
    return path ? path->m_createNodes : std::span<const Vector3>();
}

PathPoints KitLitePathManager::GetPathReversed(std::string_view name) const {
    const auto points = GetPath(name);
    return {points.rbegin(), points.rend()};
}

PathPoints KitLitePathManager::SubPathByNode(std::string_view name, int startIndex, int endIndex,
                                             bool isReversed) const {
    const KitLitePath* path = Find(name);
    if (!path) return {};
    const PathPoints& samples = path->m_createNodes;
    // The last sample needed is endIndex * 100: a spline of three nodes has 201, which allows
    // endIndex 2 but not 3. A large index would overflow an int, hence the 64 bits.
    if (path->m_nodeCount < endIndex || startIndex < 0 || startIndex > endIndex ||
        int64_t{endIndex} * linePointCount >= std::ssize(samples)) {
        Debug::LogError("End Node is out of the Index,please check the path or Animation");
        return {};
    }
    // The extra one keeps the end node's own sample: nodes 1 to 2 give samples 100 to 200, and
    // equal indices a single point.
    PathPoints points(samples.begin() + startIndex * linePointCount, samples.begin() + endIndex * linePointCount + 1);
    if (isReversed) std::ranges::reverse(points);
    return points;
}

std::optional<Vector3> KitLitePathManager::FindNode(std::string_view name, int nodeIndex) const {
    const KitLitePath* path = Find(name);
    if (!path) {
        Debug::LogError("No path with that name (" + Text::ToLower(name) +
                        ") exists! Are you sure you wrote it correctly?");
        return std::nullopt;
    }
    if (nodeIndex < 0 || nodeIndex >= std::ssize(path->m_nodes)) {
        Debug::LogError("node Index is out of Array! Are you sure you wrote it correctly?");
        return std::nullopt;
    }
    return path->m_nodes[nodeIndex];
}

void KitLitePathManager::PathMove(Handle<SceneObject> object, std::string_view name, float speed) const {
    const auto points = GetPath(name);
    // The negated test turns away a NaN speed too.
    if (!object || points.empty() || !(speed > 0)) return;
    object->GetTransform().SetPosition(points.front());
    // One tween for the whole path, not one a sample chained to the next: each of those would start in the frame after
    // the one before it ended, and a spline's hundred samples between two nodes would hold the walk to one a frame.
    struct Walk {
        PathPoints points;
        /// How far along the path each point lies.
        std::vector<float> reached;
    };
    // The tween outlives this call and `points` only views the path's vector, so the walk owns a
    // copy.
    const auto walk = std::make_shared<Walk>(PathPoints(points.begin(), points.end()), std::vector<float>{0});
    for (size_t index = 1; index < points.size(); ++index)
        walk->reached.push_back(walk->reached.back() + glm::distance(points[index - 1], points[index]));
    Tweens::Custom(object, walk->reached.back() / speed, [walk, object](float progress) {
        const std::vector<float>& reached = walk->reached;
        const float along = progress * reached.back();
        // The first point beyond that far along, or the last.
        const size_t next =
            std::min<size_t>(std::ranges::upper_bound(reached, along) - reached.begin(), reached.size() - 1);
        Vector3 place = walk->points[next];
        // `upper_bound` passes over points at equal distance, so the divisor is above 0. With gaps
        // of 3 and 4 units `reached` is 0, 3, 7; half way, `along` is 3.5, `next` is 2 and `part`
        // is 0.125.
        if (next > 0 && along < reached[next]) {
            const float part = (along - reached[next - 1]) / (reached[next] - reached[next - 1]);
            place = Math::LerpUnclamped(walk->points[next - 1], walk->points[next], part);
        }
        if (object) object->GetTransform().SetPosition(place);
    });
}

}  // namespace GameFramework
