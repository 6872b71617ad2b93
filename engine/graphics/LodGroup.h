#pragma once

#include <span>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Engine {

class Camera;
class Renderer;

/// Shows one of several sets of renderers, by how much of a camera's height the object takes.
class LodGroup : public Behaviour {
public:
    struct Level {
        float screenHeight = 0;  ///< The least fraction of the view's height at which the level shows.
        std::vector<Handle<Renderer>> renderers;

        void Reflect(Fields& fields);
    };

    static std::span<LodGroup* const> Active();

    ~LodGroup() override;

    /// Most detailed first. An object too small for the last level is not drawn.
    const std::vector<Level>& Levels() const { return m_levels; }
    void SetLevels(std::vector<Level> levels) { m_levels = std::move(levels); }
    int LevelCount() const { return static_cast<int>(m_levels.size()); }

    /// The object's extent in its own units.
    float Size() const { return m_size; }
    void SetSize(float size) { m_size = size; }

    /// Shows this level (the last, if there are fewer) at any distance. A negative one ends that.
    void ForceLevel(int level) { m_forcedLevel = level; }
    int ForcedLevel() const { return m_forcedLevel; }

    /// The level that a camera shows, or -1.
    int LevelFor(const Camera& camera) const;

    void Reflect(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Level> m_levels;
    float m_size = 1;
    int m_forcedLevel = -1;
};

}  // namespace Engine
