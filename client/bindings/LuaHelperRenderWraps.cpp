/*
 * Lets scripts change materials, shader values, lights, skeleton animations and camera effects.
 * Most of the work is left to LuaHelper, and the callback mainly settles which C++ forms a script
 * name stands for. Only the transform form of UpdateLightBuffer goes past LuaHelper, straight to
 * the light controller.
 */
#include "client/bindings/LuaHelperTheme.h"
#include "client/framework/scriptapi/LuaHelperRender.h"
#include "client/render/shadows/ConmmanderLightController.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using namespace GameFramework::Tool;
using Engine::Handle;
using Engine::SceneObject;
using Engine::Transform;

namespace {

using Object = Handle<SceneObject>;

const LuaHelperTheme kTheme([](ScopeBinder helper) {
    // Overload must repeat a function's parameter types exactly, references included, or no form
    // matches. The forms listed under one name differ in argument count: a shader value takes six
    // arguments with four floats or three with an int, and a tiling offset takes five, or six when
    // a string follows the object.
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
        // The two lights come as their objects or as their transforms, which the lighting reads.
        .Function("UpdateLightBuffer", &LuaHelper::UpdateLightBuffer,
                  [](Handle<Transform> mainLight, Handle<Transform> secLight) {
                      // Each handle is tested before it is dereferenced, and an empty one becomes
                      // a null pointer. The two are independent, so with only the main light set
                      // the controller gets its address and null for the second.
                      ImageEffects::ConmmanderLightController::UpdateLightBuffer(mainLight ? &*mainLight : nullptr,
                                                                                 secLight ? &*secLight : nullptr);
                  })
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
