/*
 * Copies the component's fields into the global shader properties when it starts. A field changed
 * later does not reach the shaders, and of two such components the one that starts last sets the
 * values.
 */
#include "client/maincity/decorations/CityCloud.h"

#include "engine/graphics/PropertyBlock.h"
#include "engine/graphics/Shader.h"
#include "engine/graphics/Texture.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Fields.h"

namespace GameFramework {

static const Engine::ComponentClass<CityCloud> kRegistered;

// The keys carry the leading underscore of the shader properties, which the members lack; a value
// stored under a key is lost to its field if the key is renamed.
void CityCloud::Reflect(Engine::Fields& fields) {
    fields("_CloudNoise", CloudNoise);
    fields("_RotSpeed", RotSpeed);
    fields("_Rotation", Rotation);
    fields("_CloudXZScale", CloudXZScale);
    fields("_CloudSpeed", CloudSpeed);
    fields("_CloudPow", CloudPow);
    fields("_CloudStr", CloudStr);
    fields("_UnderCloudColor", UnderCloudColor);
    fields("_VYScale", VYScale);
}

void CityCloud::OnStart() {
    Engine::PropertyBlock& globals = Engine::Shader::Globals();
    globals.SetTexture("_CloudNoise", CloudNoise);
    globals.SetVector("_CloudXZScale", CloudXZScale);
    globals.SetFloat("_RotSpeed", RotSpeed);
    globals.SetFloat("_Rotation", Rotation);
    globals.SetFloat("_CloudSpeed", CloudSpeed);
    globals.SetFloat("_CloudPow", CloudPow);
    globals.SetFloat("_CloudStr", CloudStr);
    globals.SetColor("_UnderCloudColor", UnderCloudColor);
    globals.SetFloat("_VYScale", VYScale);
}

}  // namespace GameFramework
