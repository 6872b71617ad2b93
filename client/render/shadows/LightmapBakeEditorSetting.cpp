/*
 * Names the fields of the bake settings for the engine's field visitor. The component's Reflect
 * hands over whole lists, and the nested records name their own members in Reflect methods of
 * their own, so a new member needs a line in the Reflect of the struct that holds it.
 */
#include "client/render/shadows/LightmapBakeEditorSetting.h"

#include "engine/graphics/Light.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

namespace {
const Engine::ComponentClass<LightmapBakeEditorSetting> kRegistered;
}

void LightmapBakeEditorSetting::BakeTarget::Reflect(Engine::Fields& fields) {
    fields("m_Target", m_Target);
    fields("m_LightmapSize", m_LightmapSize);
}

void LightmapBakeEditorSetting::LightmapInfo::Reflect(Engine::Fields& fields) {
    fields("m_LightmapColor", m_LightmapColor);
    fields("m_LightmapDir", m_LightmapDir);
    fields("m_Shadowmask", m_Shadowmask);
    fields("m_ScaleOffset", m_ScaleOffset);
}

// Nests one level deeper than BakeTarget: m_LightmapInfo is itself a record with a Reflect.
void LightmapBakeEditorSetting::BakeInfo::Reflect(Engine::Fields& fields) {
    fields("m_Target", m_Target);
    fields("m_LightmapInfo", m_LightmapInfo);
}

// Each string equals its member's name; renaming a string changes the key under which that value
// is looked up.
void LightmapBakeEditorSetting::Reflect(Engine::Fields& fields) {
    fields("m_Targets", m_Targets);
    fields("m_Participants", m_Participants);
    fields("m_Lights", m_Lights);
    fields("m_LODEnable", m_LODEnable);
    fields("m_PackAtlas", m_PackAtlas);
    fields("m_AtlasSize", m_AtlasSize);
    fields("m_AtlasPadding", m_AtlasPadding);
    fields("m_UpdateMaterial", m_UpdateMaterial);
    fields("m_LightmapColorSuffix", m_LightmapColorSuffix);
    fields("m_LightmapDirSuffix", m_LightmapDirSuffix);
    fields("m_ShadowmaskSuffix", m_ShadowmaskSuffix);
    fields("m_MatColorPropName", m_MatColorPropName);
    fields("m_MatDirPropName", m_MatDirPropName);
    fields("m_MatShadowmaskPropName", m_MatShadowmaskPropName);
    fields("m_OutputPath", m_OutputPath);
    fields("m_OutputInfo", m_OutputInfo);
}

}  // namespace GameFramework
