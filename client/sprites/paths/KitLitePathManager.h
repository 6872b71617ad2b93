#pragma once

#include <optional>
#include <span>
#include <unordered_map>

#include "client/sprites/paths/KitLitePath.h"
#include "engine/base/Lifetime.h"
#include "engine/scene/Handle.h"

namespace GameFramework {

/// Paths by name. Lookups lower-case the name, and give no points for a path that is missing or has been destroyed.
class KitLitePathManager {
public:
    static constexpr int linePointCount = CatmullRomStrategy::kSamplesPerSegment;
    /// The samples that one manager's paths make at most: a city's template makes some ten thousand, and a hundred to
    /// each pair of a spline's nodes would let a small template ask for gigabytes. A path beyond them makes none.
    static constexpr size_t kMostSamples = size_t{1} << 21;

    /// The paths on the root of a template, whose instance goes under `parent`. Resource 0 is the city's own. They are
    /// there at once, or once another read has loaded the template's bundle.
    KitLitePathManager(Engine::Handle<Engine::Transform> parent, int resourceId);
    explicit KitLitePathManager(const std::vector<Engine::Handle<KitLitePath>>& paths) { AddEnabled(paths); }

    /// The first path of a name wins.
    void AddPath(const std::string& name, Engine::Handle<KitLitePath> path);
    void RemovePath(const std::string& name) { m_paths.erase(name); }
    /// Destroys the template's instance. A read of the template that is still loading is dropped with it.
    void Dispose();
    /// Its template has been asked for and has not answered yet: its paths are still to come.
    bool IsLoading() const { return m_loading; }

    /// Valid while the path is.
    std::span<const Engine::Vector3> GetPath(std::string_view name) const;
    PathPoints GetPathReversed(std::string_view name) const;
    /// The samples between two nodes of a spline, counted from 0.
    PathPoints SubPathByNode(std::string_view name, int startIndex, int endIndex, bool isReversed) const;
    /// The authored node, or the origin when the path or the node isn't there. Both log what is missing.
    Engine::Vector3 GetNode(std::string_view name, int nodeIndex) const {
        return FindNode(name, nodeIndex).value_or(Engine::Vector3(0));
    }
    std::optional<Engine::Vector3> FindNode(std::string_view name, int nodeIndex) const;

    /// Tweens an object along the whole path, at so many units a second.
    void PathMove(Engine::Handle<Engine::SceneObject> object, std::string_view name, float speed) const;

    Engine::Handle<Engine::SceneObject> KitLitePathRoot;

private:
    void AddEnabled(const std::vector<Engine::Handle<KitLitePath>>& paths);
    const KitLitePath* Find(std::string_view name) const;

    std::unordered_map<std::string, Engine::Handle<KitLitePath>> m_paths;
    /// Made by the paths that this manager baked.
    size_t m_samples = 0;
    bool m_loading = false;
    /// The template's read, which ends with the manager.
    Engine::Lifetime m_reads;
};

}  // namespace GameFramework
