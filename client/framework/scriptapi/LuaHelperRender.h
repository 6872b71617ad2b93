#pragma once

#include <string>
#include <string_view>

#include "client/framework/events/Action.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Handle.h"

namespace Engine {
class SceneObject;
}

/// How single objects are drawn, and the main camera's screen effects, for the scripts. Empty objects are ignored.
namespace GameFramework::Tool::LuaHelper {

/// Loads the picture and makes it the main texture of every renderer below, inactive ones too.
void SetMaterialTexture(Engine::Handle<Engine::SceneObject> gameObject, const std::string& texturePath);
void SetMaterial(Engine::Handle<Engine::SceneObject> gameObject, const std::string& materialPath);
/// On the first renderer below, when it is a mesh renderer.
void SetRenderShaderValue(Engine::Handle<Engine::SceneObject> gameObject, const std::string& posName, float posX,
                          float posY, float posZ, float posW);
void SetRenderShaderValue(Engine::Handle<Engine::SceneObject> gameObject, const std::string& posName, int pos);
/// The main texture's tiling and offset of the object's own skinned renderer, or of a descendant's by its path.
void SetSkinnedMeshRendererMaterialTilingOffset(Engine::Handle<Engine::SceneObject> gameObject, float tillingX,
                                                float tillingY, float offsetX, float offsetY);
void SetSkinnedMeshRendererMaterialTilingOffset(Engine::Handle<Engine::SceneObject> gameObject,
                                                std::string_view nodeName, float tillingX, float tillingY,
                                                float offsetX, float offsetY);
/// Restarts every active trail below.
void InitTrailRenderer(Engine::Handle<Engine::SceneObject> tChild);
void SetBoxCollider(const Engine::Vector3& box, Engine::Handle<Engine::SceneObject> trans);
/// The globals of the show's key and second light.
void UpdateLightBuffer(Engine::Handle<Engine::SceneObject> mainLight, Engine::Handle<Engine::SceneObject> secLight);

/// Keeps the colour of the skeleton on the object's first child, with a new alpha.
void DialogueSkeletonFadeIn(Engine::Handle<Engine::SceneObject> gameObj, float alpha);
/// At each completion of the first skeleton animation below: it stops being moved and drawn, and `callBack` runs.
void AddSkeletonCompeleteCallBack(Engine::Handle<Engine::SceneObject> obj, Action callBack);

/// False remembers and switches off the main camera's post effect and colour grading; true puts them back.
void SetMainCameraPostEffectsAndAfterEffect(bool active);
/// A JSON object of the after-effect settings. Ignored on the world map below High.
void SetAfterEffect(std::string_view ctrlJson);
void SetRapidBlurEffect(int samNum, float spreadSize, int iterations);
/// The blurred, frozen scene behind a dialogue.
void OpenBlurWhenOpenDialogue();
void CloseBlurWhenCloseDialogue();
/// The cheap snow in front of the camera, for Low and Middle; higher qualities, and false, remove it.
void SetSnowCameraPlane(bool isAdd);

}  // namespace GameFramework::Tool::LuaHelper
