#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client/sprites/SpriteTypes.h"
#include "engine/base/Delegate.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"

namespace Engine {
class Material;
}

namespace GameFramework {

/// What the crowds need to know of the fixed angle that a scene is seen from.
class Interface_AnimSpriteSupportTemplate {
public:
    virtual ~Interface_AnimSpriteSupportTemplate() = default;

    /// The facing on the ground of a `DIRCTION_INDEX_ENUM`, and back.
    virtual Engine::Vector3 GetDirection(int direction) const = 0;
    virtual int GetDirectionIndex(const Engine::Vector3& facing) const = 0;
    using MaterialArrival = Engine::Delegate<void(std::shared_ptr<Engine::Material>)>;

    /// Hands `arrive` a copy of its own, or null: at once, or once another read has loaded the material's bundle. An
    /// empty name asks for the scene's default.
    virtual void GetMaterial(const std::string& name, MaterialArrival arrive) const = 0;
    /// Euler angles that every crowd's particles are given. A billboard turns only by their z.
    virtual Engine::Vector3 GetBillBoardRotation() const = 0;
};

class MainCitySpriteHelper : public Interface_AnimSpriteSupportTemplate {
public:
    Engine::Vector3 GetDirection(int direction) const override;
    int GetDirectionIndex(const Engine::Vector3& facing) const override;
    void GetMaterial(const std::string& name, MaterialArrival arrive) const override;
    Engine::Vector3 GetBillBoardRotation() const override { return {0, 290, 0}; }

private:
    Engine::Lifetime m_lifetime;
};

class OuterCitySpriteHelper : public Interface_AnimSpriteSupportTemplate {
public:
    Engine::Vector3 GetDirection(int direction) const override;
    int GetDirectionIndex(const Engine::Vector3& facing) const override;
    void GetMaterial(const std::string& name, MaterialArrival arrive) const override;
    Engine::Vector3 GetBillBoardRotation() const override { return {320, 0, 0}; }

private:
    Engine::Lifetime m_lifetime;
};

/// The direction of a vector on the screen: a diagonal within the cone of that cosine, otherwise the nearer axis.
/// None for the zero vector.
std::optional<DIRCTION_INDEX_ENUM> ScreenDirection(const Engine::Vector2& vector, float cosThreshold);

}  // namespace GameFramework
