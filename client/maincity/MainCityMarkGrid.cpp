/*
 * Tints the grid's material by colour id: a choice is only noted, and the next update writes its
 * two colours to the material found at creation.
 */
#include "client/maincity/MainCityMarkGrid.h"

#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

static const Engine::ComponentClass<MainCityMarkGrid> kRegistered;

void MainCityMarkGrid::SetColor(int colorId) {
    m_CurrColorId = colorId;
    m_NeedUpdateColor = true;
}

void MainCityMarkGrid::OnCreate() {
    if (const auto renderer = GetComponentInChildren<Engine::Renderer>()) m_Mat = renderer->OwnMaterial();
}

void MainCityMarkGrid::OnUpdate() {
    // The request is spent even if the material or colour is missing, so a colour registered later
    // needs its id chosen again.
    if (!std::exchange(m_NeedUpdateColor, false) || !m_Mat) return;
    const auto chosen = m_MapColor.find(m_CurrColorId);
    if (chosen == m_MapColor.end() || !chosen->second) return;
    m_Mat->SetColor(MAIN_COLOR_PROPERTY_NAME, chosen->second->mainColor);
    m_Mat->SetColor(BREATHE_COLOR_PROPERTY_NAME, chosen->second->breacheColor);
}

}  // namespace GameFramework
