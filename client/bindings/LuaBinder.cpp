#include "client/bindings/LuaBinder.h"

#include "client/bindings/DelegateFactory.h"
#include "client/bindings/GuiWraps.h"
#include "client/bindings/Wraps.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace {

void RegisterConstructors(Binder& lua, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        DelegateFactory::RegisterConstructor(lua.Module(), name);
    }
}

void BindResources(Binder& lua) {
    lua.BeginModule("Hzn");
    lua.BeginModule("Framework");
    lua.BeginModule("Managers");
    Hzn_Framework_Managers_ResourceLoaderWrap::Register(lua);
    lua.EndModule();
    lua.EndModule();
    lua.EndModule();
}

void BindTools(Binder& lua) {
    lua.BeginModule("Tool");
    GameFramework_Tool_LuaHelperWrap::Register(lua);

    GameFramework_Tool_LuaEngineCompomentHelpWrap::Register(lua);

    GameFramework_Tool_LuaBattleTimelineHelpWrap::Register(lua);

    lua.BeginModule("PhonePictureHelper");
    GameFramework_Tool_PhonePictureHelper_PICK_TYPEWrap::Register(lua);
    RegisterConstructors(lua, {"DelegatePickPictureComplete", "DelegateUploadPictureComplete",
                               "DelegateLoadPictureComplete", "DelegateLoadPictureURLComplete"});
    lua.EndModule();
    lua.EndModule();
}

void BindData(Binder& lua) {
    lua.BeginModule("Data");
    GameFramework_Data_PlayerDataWrap::Register(lua);

    GameFramework_Data_LanguageManagerWrap::Register(lua);
    GameFramework_Data_LanguageFontManagerWrap::Register(lua);

    GameFramework_Data_WORLD_AREA_EDGE_TYPEWrap::Register(lua);

    GameFramework_Data_WorldMarchWrap::Register(lua);
    GameFramework_Data_WorldMarchDataWrap::Register(lua);
    GameFramework_Data_WorldDataMgrWrap::Register(lua);
    lua.BeginModule("LanguageManager");
    GameFramework_Data_LanguageManager_LanguageIdWrap::Register(lua);
    lua.EndModule();
    lua.BeginModule("LanguageFontManager");
    GameFramework_Data_LanguageFontManager_LANGUAGE_FONT_TYPEWrap::Register(lua);
    lua.EndModule();
    lua.EndModule();
}

void BindFramework(Binder& lua) {
    lua.BeginModule("GameFramework");
    GameFramework_DataManagerWrap::Register(lua);

    GameFramework_CamInfoWrap::Register(lua);

    GameFramework_MainCityMarkGridWrap::Register(lua);
    GameFramework_LordShowWrap::Register(lua);
    GameFramework_MainCityMarkGridColorWrap::Register(lua);

    GameFramework_OuterCityAreaEdgeEffectConfigWrap::Register(lua);

    GameFramework_RebelsControlWrap::Register(lua);

    GameFramework_MonsterControlWrap::Register(lua);

    GameFramework_MarchControlWrap::Register(lua);

    GameFramework_MarchFightControlWrap::Register(lua);

    GameFramework_OuterCityMgrWrap::Register(lua);

    GameFramework_WorldToolWrap::Register(lua);

    GameFramework_GuildBadgeWrap::Register(lua);

    GameFramework_ScreenOrientationToolWrap::Register(lua);

    GameFramework_ManagerWrap::Register(lua);

    GameFramework_OuterCityMgrBaseWrap::Register(lua);

    GameFramework_SceneBaseWrap::Register(lua);

    lua.BeginModule("Timer");
    GameFramework_Timer_TimeToolWrap::Register(lua);
    lua.EndModule();

    BindTools(lua);
    BindData(lua);

    lua.BeginModule("WorldTool");
    GameFramework_WorldTool_OffSetDataWrap::Register(lua);
    GameFramework_WorldTool_AnimatorNameWrap::Register(lua);
    lua.EndModule();

    lua.BeginModule("Agent");
    GameFramework_Agent_SDKLuaHelperWrap::Register(lua);
    GameFramework_Agent_SharePlatformTypeWrap::Register(lua);
    lua.EndModule();
    lua.EndModule();
}

void BindGui(Binder& lua) {
    lua.BeginModule("Gui");
    GuiWraps::RegisterEvents(lua);
    GuiWraps::RegisterDisplay(lua);
    GuiWraps::RegisterWidget(lua);
    GuiWraps::RegisterLeaves(lua);
    GuiWraps::RegisterComponents(lua);
    GuiWraps::RegisterServices(lua);
    GuiWraps::RegisterExtensions(lua);
    GuiWraps::RegisterGestures(lua);
    GuiWraps::RegisterLayoutEnumerations(lua);
    GuiWraps::RegisterDragAndDrop(lua);
    GuiWraps::RegisterTweens(lua);
    GuiWraps::RegisterRefCounter(lua);

    RegisterConstructors(
        lua, {"Callback", "EventCallback", "TweenCallback", "TweenerCallback", "ListItemRenderer", "ListItemProvider",
              "ListItemOffset", "PlayCompleteCallback", "TransitionHook", "TimerCallback"});

    lua.BeginModule("ContentScaler");
    GuiWraps::RegisterScreenMatchMode(lua);
    lua.EndModule();

    lua.BeginModule("ObjectPool");
    RegisterConstructors(lua, {"InitCallback"});
    lua.EndModule();

    lua.BeginModule("Stage");
    RegisterConstructors(lua, {"MonitorUIClickEventHandler", "PassInputAreaHeightValueHandler"});
    lua.EndModule();

    lua.BeginModule("Package");
    RegisterConstructors(lua, {"ResourceLoader", "CreateObjectCallback"});
    lua.EndModule();
    lua.EndModule();
}

void BindEngine(Binder& lua) {
    lua.BeginModule("Engine");
    Engine_SceneObjectWrap::Register(lua);
    Engine_TransformWrap::Register(lua);
    Engine_InputWrap::Register(lua);
    Engine_RectWrap::Register(lua);
    Engine_PreferencesWrap::Register(lua);
    Engine_ScreenOrientationWrap::Register(lua);
    Engine_ScriptComponentWrap::Register(lua);
    Engine_BehaviourWrap::Register(lua);
    Engine_ComponentWrap::Register(lua);
    lua.EndModule();

    lua.BeginModule("Runtime");
    Runtime_EventOperationWrap::Register(lua);
    lua.EndModule();
}

void BindDelegates(Binder& lua) {
    lua.BeginModule("Delegates");
    RegisterConstructors(
        lua, {"Action", "Action_Engine_SceneObject_int", "Action_Engine_Texture_int", "Action_Engine_Material_int",
              "Action_Engine_Shader_int", "Action_Engine_TextAsset_int", "Action_Engine_Sprites",
              "Action_Engine_SceneObjects", "Action_Engine_Bundle", "Action_object", "Action_int", "Action_bool",
              "Action_string", "Action_Engine_Vector3_float", "Action_GameFramework_SceneBase", "Action_int_string",
              "Action_Engine_Texture"});
    lua.EndModule();

    lua.BeginModule("CBDelegationAnim");
    RegisterConstructors(lua, {"DelegateAnimationComplete"});
    lua.EndModule();

    lua.BeginModule("CBDelegationCommander");
    RegisterConstructors(lua, {"DelegateAnimationComplete"});
    lua.EndModule();

    lua.BeginModule("GLoaderExtensions");
    RegisterConstructors(lua, {"OnUrlTextureLoadFinish"});
    lua.EndModule();
}

}  // namespace

void LuaBinder::Bind(Engine::Script::LuaState& state) {
    const double start = Engine::Time::Real();
    Binder lua(state);
    CBDelegationAnimWrap::Register(lua);
    CBDelegationCommanderWrap::Register(lua);
    Engine_TweenWrap::Register(lua);

    BreathingColorWrap::Register(lua);
    BreathingColorManagerWrap::Register(lua);

    GLoaderExtensionsWrap::Register(lua);

    BezierAnimatorWrap::Register(lua);

    BindResources(lua);
    BindFramework(lua);
    BindGui(lua);
    BindEngine(lua);
    BindDelegates(lua);
    Engine::Log::Info("Register lua type cost time: {{{}}}", static_cast<float>(Engine::Time::Real() - start));
}
