/*
 * Publishes a colour to the shaders once and fills an empty reflection probe. OnStart reads the
 * colour field, so SetAmbientColor has to run before it for the new colour to be the one
 * published.
 */
#include "client/render/shadows/LightingAmbient.h"

#include "engine/graphics/ReflectionProbe.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

using namespace Engine;

namespace {
const ComponentClass<LightingAmbient> kRegistered;
}

void LightingAmbient::Reflect(Fields& fields) {
    fields("m_LightingAmbient", m_LightingAmbient);
    fields("m_RefProbe", m_RefProbe);
    fields("refMap", refMap);
}

void LightingAmbient::OnStart() {
    Shader::Globals().SetColor("_AmbienceColor", m_LightingAmbient);
}

void LightingAmbient::OnEnable() {
    // A probe that already has a baked texture keeps it, which also makes repeated enabling
    // harmless.
    if (m_RefProbe && !m_RefProbe->BakedTexture() && refMap) m_RefProbe->SetBakedTexture(refMap);
}

void LightingAmbient::SetAmbientColor(std::string_view text) {
    if (const auto color = Color::FromHtml(text)) m_LightingAmbient = *color;
}

}  // namespace GameFramework
