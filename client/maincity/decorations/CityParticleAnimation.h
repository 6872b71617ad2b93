#pragma once

#include "engine/base/Curve.h"
#include "engine/base/Gradient.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class MeshRenderer;
class PropertyBlock;
}  // namespace Engine

namespace GameFramework {

/// Animates one quad as if it were a particle: the cells of a sheet, a tint, a scale, and turning to the camera.
class CityParticleAnimation : public Engine::ScriptComponent {
public:
    void Reflect(Engine::Fields& fields) override;
    void OnStart() override;
    void OnUpdate() override;

    float lifeTime = 1;
    bool looping = true;
    Engine::Color color = Engine::Color::White();
    /// For when it doesn't step through cells.
    Engine::Vector4 tillingOffset{1, 1, 0, 0};
    /// Cells run from left to right, and from the top row down.
    bool isFrameAnimation = false;
    int gridX = 4, gridY = 4;
    int startFrame = 0, endFrame = 3;
    bool isScale = false;
    Engine::Curve scaleCurveX, scaleCurveY, scaleCurveZ;
    bool isGradientColor = true;
    Engine::Gradient gradientColor;
    bool isBillboard = true;
    /// Turns about the vertical axis only.
    bool isYBoardboard = true;
    /// Writes to this renderer alone, and not to its shared material.
    bool isSetBlock = false;

private:
    void LimitFrames();
    void Advance();
    void ShowCell(int cell);
    void FaceCamera();
    Engine::PropertyBlock* Target() const;
    void ChangeColor(const Engine::Color& tint);
    void ChangeTilingOffset(const Engine::Vector4& tilingOffset);

    Engine::Handle<Engine::MeshRenderer> meshRender;
    int frame = -1;
    /// Seconds into the current cell.
    float time = 0;
    bool finished = false;
    /// The missing renderer is reported once: a colour is applied every frame.
    bool reportedMissing = false;
};

}  // namespace GameFramework
