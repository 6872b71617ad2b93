#include "client/bindings/LuaHelperTheme.h"
#include "client/framework/scriptapi/LuaHelperRender.h"
#include "engine/scene/SceneObject.h"

using namespace GameFramework::Tool;
using Engine::Handle;
using Engine::SceneObject;

namespace {

using Object = Handle<SceneObject>;

const LuaHelperTheme kTheme([](ScopeBinder helper) {
    helper.Function("SetMaterialTexture", &LuaHelper::SetMaterialTexture)
        .Function("SetMaterial", &LuaHelper::SetMaterial)
        .Function("SetRenderShaderValue",
                  Overload<Object, const std::string&, float, float, float, float>(&LuaHelper::SetRenderShaderValue),
                  Overload<Object, const std::string&, int>(&LuaHelper::SetRenderShaderValue))
        .Function("SetSkinnedMeshRendererMaterialTilingOffset",
                  Overload<Object, float, float, float, float>(&LuaHelper::SetSkinnedMeshRendererMaterialTilingOffset),
                  Overload<Object, std::string_view, float, float, float, float>(
                      &LuaHelper::SetSkinnedMeshRendererMaterialTilingOffset))
        .Function("InitTrailRenderer", &LuaHelper::InitTrailRenderer)
        .Function("SetBoxCollider", &LuaHelper::SetBoxCollider)
        .Function("UpdateLightBuffer", &LuaHelper::UpdateLightBuffer)
        .Function("DialogueSkeletonFadeIn", &LuaHelper::DialogueSkeletonFadeIn)
        .Function("AddSkeletonCompeleteCallBack", &LuaHelper::AddSkeletonCompeleteCallBack)
        .Function("SetMainCameraPostEffectsAndAfterEffect", &LuaHelper::SetMainCameraPostEffectsAndAfterEffect)
        .Function("SetAfterEffect", &LuaHelper::SetAfterEffect)
        .Function("SetRapidBlurEffect", &LuaHelper::SetRapidBlurEffect)
        .Function("OpenBlurWhenOpenDialogue", &LuaHelper::OpenBlurWhenOpenDialogue)
        .Function("CloseBlurWhenCloseDialogue", &LuaHelper::CloseBlurWhenCloseDialogue)
        .Function("SetSnowCameraPlane", &LuaHelper::SetSnowCameraPlane);
});

}  // namespace
