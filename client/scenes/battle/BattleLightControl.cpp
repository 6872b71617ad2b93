/*
 * Pushes a reflected float into a shader global; of several components, the last to update wins.
 */
#include "client/scenes/battle/BattleLightControl.h"

#include "engine/graphics/PropertyBlock.h"
#include "engine/graphics/Shader.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

const Engine::ComponentClass<BattleLightControl> kRegistered;

void BattleLightControl::Reflect(Engine::Fields& fields) {
    fields("battleLightControl", battleLightControl);
}

void BattleLightControl::OnUpdate() {
    // Built once, on the first update, and shared by every instance.
    static const Engine::PropertyId global(kShaderGlobal);
    Engine::Shader::Globals().SetFloat(global, battleLightControl);
}

}  // namespace GameFramework
