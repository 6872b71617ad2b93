#pragma once

#include <memory>
#include <string>

#include "engine/motion/Tween.h"

namespace Engine {
class Material;
}

namespace GameFramework {

/// Lets a tween drive one float of a material from a start value to an end value, or by the end value when relative.
/// The material is not owned; one that is gone by then is left alone.
class FloatTweenMatProperty : public Engine::TweenProperty {
public:
    FloatTweenMatProperty(std::shared_ptr<Engine::Material> mat, std::string propertyName, float endValue,
                          float startValue, bool isRelative);

    void Prepare() override;
    void Step(float progress) override;

    bool m_isRelative;
    float m_targetValue;
    float m_startValue;
    float m_diffValue = 0;
    std::weak_ptr<Engine::Material> m_mat;
    std::string m_propertyName;
};

}  // namespace GameFramework
