#pragma once

#include <memory>
#include <unordered_map>

#include "engine/base/Color.h"
#include "engine/base/Object.h"
#include "engine/scene/ScriptComponent.h"

namespace Engine {
class Material;
}

namespace GameFramework {

/// A tint, and the colour that breathes over it. Shared with the scripts.
struct MainCityMarkGridColor : Engine::Object {
    MainCityMarkGridColor(const Engine::Color& main, const Engine::Color& breathe)
        : mainColor(main), breacheColor(breathe) {}

    Engine::Color mainColor;
    Engine::Color breacheColor;
};

/// The grid that shows where a building would stand. The scripts register its colours, and choose among them by id.
class MainCityMarkGrid : public Engine::ScriptComponent {
public:
    static constexpr const char* MAIN_COLOR_PROPERTY_NAME = "_TintColor";
    static constexpr const char* BREATHE_COLOR_PROPERTY_NAME = "_LightCol";

    /// Applies nothing, even to the id that is chosen.
    void RegisterColor(int colorId, std::shared_ptr<MainCityMarkGridColor> color) {
        m_MapColor[colorId] = std::move(color);
    }
    /// Shows at the next update.
    void SetColor(int colorId);

    void OnCreate() override;
    void OnUpdate() override;

private:
    std::shared_ptr<Engine::Material> m_Mat;
    std::unordered_map<int, std::shared_ptr<MainCityMarkGridColor>> m_MapColor;
    int m_CurrColorId = -1;
    bool m_NeedUpdateColor = false;
};

}  // namespace GameFramework
