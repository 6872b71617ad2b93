// The names by which templates, clones and animations know this folder's components and their fields.
// docs/graphics.md lists them for authors.

#include "engine/graphics/Camera.h"
#include "engine/graphics/LensFlare.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/LodGroup.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/Projector.h"
#include "engine/graphics/ReflectionProbe.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/SkinnedRenderer.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

// No code here reads these objects: their work is done by their constructors during static
// initialisation. Renderer and LodGroup::Level have a Reflect below but no entry, as neither is
// used as a component by itself here.
const ComponentClass<Camera> kCamera;
const ComponentClass<LensFlare> kLensFlare;
const ComponentClass<Light> kLight;
const ComponentClass<LodGroup> kLodGroup;
const ComponentClass<MeshRenderer> kMeshRenderer;
const ComponentClass<Projector> kProjector;
const ComponentClass<ReflectionProbe> kReflectionProbe;
const ComponentClass<SkinnedRenderer> kSkinnedRenderer;
const ComponentClass<SpriteRenderer> kSpriteRenderer;

}  // namespace

// The strings are the lasting names and the members are only bound to them. A member can be
// renamed freely, but changing its string breaks data that uses the old one.
void Camera::Reflect(Fields& fields) {
    fields("depth", m_depth);
    fields("cullingMask", m_cullingMask);
    // The third argument names the values of the enum in one string, separated by spaces, so no
    // single name may contain a space.
    fields("clearMode", m_clearMode, "Sky Color Depth Nothing");
    fields("backgroundColor", m_backgroundColor);
    fields("sky", m_sky);
    fields("targetTexture", m_targetTexture);
    fields("viewport", m_viewport);
    fields("orthographic", m_orthographic);
    fields("orthographicSize", m_orthographicSize);
    fields("fieldOfView", m_fieldOfView);
    fields("nearClip", m_nearClip);
    fields("farClip", m_farClip);
    fields("sortsByOrderFirst", m_sortsByOrderFirst);
}

// Holds what the four renderer classes below share; each calls this first and then adds its own
// fields.
void Renderer::Reflect(Fields& fields) {
    fields("materials", m_materials);
    fields("sortingOrder", m_sortingOrder);
    fields("castShadows", m_castShadows, "Off On ShadowsOnly");
    fields("receiveShadows", m_receiveShadows);
    fields("lightmapIndex", m_lightmapIndex);
    fields("lightmapScaleOffset", m_lightmapScaleOffset);
}

void MeshRenderer::Reflect(Fields& fields) {
    // An override replaces the base version, so without this explicit call the materials, sorting
    // and shadow fields would be lost for this class.
    Renderer::Reflect(fields);
    fields("mesh", m_mesh);
}

void SkinnedRenderer::Reflect(Fields& fields) {
    Renderer::Reflect(fields);
    fields("mesh", m_mesh);
    // Only the references to the bones are listed here; the bones' own fields are not.
    fields("bones", m_bones);
}

void SpriteRenderer::Reflect(Fields& fields) {
    Renderer::Reflect(fields);
    fields("sprite", m_sprite);
    fields("color", m_color);
    fields("flipX", m_flipX);
    fields("flipY", m_flipY);
}

void LensFlare::Reflect(Fields& fields) {
    // A flare is a renderer too, so it also answers to names such as "materials" and
    // "sortingOrder".
    Renderer::Reflect(fields);
    fields("color", color);
    fields("brightness", brightness);
    fields("size", size);
    fields("directional", directional);
}

void Light::Reflect(Fields& fields) {
    fields("type", m_type, "Spot Directional Point");
    fields("color", m_color);
    fields("intensity", m_intensity);
    fields("range", m_range);
    fields("spotAngle", m_spotAngle);
    // Camera uses the same key for its own mask. A key has to be unique only within one component,
    // inherited fields included.
    fields("cullingMask", m_cullingMask);
    fields("shadows", m_shadows, "None Hard Soft");
    fields("shadowStrength", m_shadowStrength);
    fields("shadowBias", m_shadowBias);
}

// Describes a single level, which lets the group below list all its levels as one field.
void LodGroup::Level::Reflect(Fields& fields) {
    fields("screenHeight", screenHeight);
    fields("renderers", renderers);
}

void LodGroup::Reflect(Fields& fields) {
    fields("levels", m_levels);
    fields("size", m_size);
}

void Projector::Reflect(Fields& fields) {
    fields("material", m_material);
    fields("orthographic", orthographic);
    // Both this and the field of view are listed whatever `orthographic` says, so the value not in
    // use is kept as well.
    fields("orthographicSize", orthographicSize);
    fields("fieldOfView", fieldOfView);
    fields("aspect", aspect);
    fields("nearClip", nearClip);
    fields("farClip", farClip);
    fields("ignoreLayers", ignoreLayers);
}

void ReflectionProbe::Reflect(Fields& fields) {
    fields("bakedTexture", m_bakedTexture);
    fields("intensity", m_intensity);
}

}  // namespace Engine
