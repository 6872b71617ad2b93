#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Camera;
class Material;
class Mesh;
}  // namespace Engine

namespace GameFramework {

/// Draws the routes of the marches as one mesh of flat quads, clipped to a window round the camera. There is one, on
/// the world map's objects root.
class DrawLineTool : public Engine::ScriptComponent {
public:
    /// Visible pieces beyond this are not drawn.
    static constexpr size_t LINE_MAX_COUNT = 720;
    /// Also the length after which the pattern repeats.
    static constexpr float LINE_WIDTH = 0.2f;
    /// Of a part line's head and tail.
    static constexpr float LINE_SEGMENT_MAX = 10;
    static constexpr float LINE_OFFSET_TO_GROUND = 0.05f;

    struct LineInfo {
        float length() const { return glm::distance(startPos, endPos); }

        uint32_t id = 0;
        /// World x and z.
        Engine::Vector2 startPos{0}, endPos{0};
        Engine::Color color;
        float speed = 0;
        /// Only the two ends are drawn, fading towards the middle.
        bool isPart = false;
        bool isHeadPart = false;
    };

    /// Empty outside the world map.
    static Engine::Handle<DrawLineTool> Instance();
    static Engine::Vector2 V3ToV2(const Engine::Vector3& v) { return {v.x, v.z}; }
    static Engine::Vector3 V2ToV3(const Engine::Vector2& v) { return {v.x, 0, v.y}; }

    /// Gives the line's id, which is never 0.
    uint32_t AddLine(LineInfo line);
    void DelLine(uint32_t targetID);
    void Clear();
    /// Hands out the next id.
    uint32_t lineID();

    void SetFollowTarget(Engine::Handle<Engine::Transform> target, float rectX, float rectY, float offsetX,
                         float offsetY);
    void SetIsDirty() { m_meshIsDirty = true; }
    const Engine::Vector2& ViewLeftDown() const { return m_viewLeftDown; }
    const Engine::Vector2& ViewRightTop() const { return m_viewRightTop; }
    /// As of the last frame that had lines.
    const Engine::Mesh& LinesMesh() const { return *m_linesMesh; }

private:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnMaterial(std::shared_ptr<Engine::Material> material, int);
    void OnPreCull(Engine::Camera& camera);

    void ReBuildMesh();
    /// What lies inside the window.
    std::optional<LineInfo> ViewClip(LineInfo line) const;

    std::vector<LineInfo> m_lines;
    uint32_t m_lineIdSeed = 0;
    Engine::Handle<Engine::Transform> m_followTrans;
    Engine::Vector2 m_viewRect{0}, m_viewOffset{0};
    Engine::Vector2 m_viewLeftDown{0}, m_viewRightTop{0};
    bool m_meshIsDirty = false;
    std::shared_ptr<Engine::Mesh> m_linesMesh;
    std::shared_ptr<Engine::Material> m_lineMat;
    int m_renderLayer = 0;
};

}  // namespace GameFramework
