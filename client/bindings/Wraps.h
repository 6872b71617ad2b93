#pragma once

#include "engine/script/Binder.h"

// The wraps: each declares one class, library or enumeration in the module that is open. They are named after the full
// name that scripts see, and are defined in this folder, a file for each theme. See docs/binding.md.

using Engine::Script::Binder;
using Engine::Script::Construct;
using Engine::Script::Overload;

// clang-format off
namespace CBDelegationAnimWrap { void Register(Binder& lua); }
namespace CBDelegationCommanderWrap { void Register(Binder& lua); }
namespace BreathingColorWrap { void Register(Binder& lua); }
namespace BreathingColorManagerWrap { void Register(Binder& lua); }
namespace GLoaderExtensionsWrap { void Register(Binder& lua); }
namespace BezierAnimatorWrap { void Register(Binder& lua); }
namespace Engine_TweenWrap { void Register(Binder& lua); }
namespace Hzn_Framework_Managers_ResourceLoaderWrap { void Register(Binder& lua); }
namespace GameFramework_DataManagerWrap { void Register(Binder& lua); }
namespace GameFramework_CamInfoWrap { void Register(Binder& lua); }
namespace GameFramework_MainCityMarkGridWrap { void Register(Binder& lua); }
namespace GameFramework_MainCityMarkGridColorWrap { void Register(Binder& lua); }
namespace GameFramework_OuterCityAreaEdgeEffectConfigWrap { void Register(Binder& lua); }
namespace GameFramework_RebelsControlWrap { void Register(Binder& lua); }
namespace GameFramework_MonsterControlWrap { void Register(Binder& lua); }
namespace GameFramework_MarchControlWrap { void Register(Binder& lua); }
namespace GameFramework_MarchFightControlWrap { void Register(Binder& lua); }
namespace GameFramework_OuterCityMgrWrap { void Register(Binder& lua); }
namespace GameFramework_WorldToolWrap { void Register(Binder& lua); }
namespace GameFramework_GuildBadgeWrap { void Register(Binder& lua); }
namespace GameFramework_ScreenOrientationToolWrap { void Register(Binder& lua); }
namespace GameFramework_ManagerWrap { void Register(Binder& lua); }
namespace GameFramework_OuterCityMgrBaseWrap { void Register(Binder& lua); }
namespace GameFramework_SceneBaseWrap { void Register(Binder& lua); }
namespace GameFramework_Tool_LuaHelperWrap { void Register(Binder& lua); }
namespace GameFramework_Tool_LuaEngineCompomentHelpWrap { void Register(Binder& lua); }
namespace GameFramework_Tool_LuaBattleTimelineHelpWrap { void Register(Binder& lua); }
namespace GameFramework_LordShowWrap { void Register(Binder& lua); }
namespace GameFramework_Tool_PhonePictureHelper_PICK_TYPEWrap { void Register(Binder& lua); }
namespace GameFramework_Data_PlayerDataWrap { void Register(Binder& lua); }
namespace GameFramework_Data_LanguageManagerWrap { void Register(Binder& lua); }
namespace GameFramework_Data_LanguageFontManagerWrap { void Register(Binder& lua); }
namespace GameFramework_Data_WORLD_AREA_EDGE_TYPEWrap { void Register(Binder& lua); }
namespace GameFramework_Data_WorldMarchWrap { void Register(Binder& lua); }
namespace GameFramework_Data_WorldMarchDataWrap { void Register(Binder& lua); }
namespace GameFramework_Data_WorldDataMgrWrap { void Register(Binder& lua); }
namespace GameFramework_Data_LanguageManager_LanguageIdWrap { void Register(Binder& lua); }
namespace GameFramework_Data_LanguageFontManager_LANGUAGE_FONT_TYPEWrap { void Register(Binder& lua); }
namespace GameFramework_Timer_TimeToolWrap { void Register(Binder& lua); }
namespace GameFramework_WorldTool_OffSetDataWrap { void Register(Binder& lua); }
namespace GameFramework_WorldTool_AnimatorNameWrap { void Register(Binder& lua); }
namespace GameFramework_Agent_SDKLuaHelperWrap { void Register(Binder& lua); }
namespace GameFramework_Agent_SharePlatformTypeWrap { void Register(Binder& lua); }
namespace Engine_SceneObjectWrap { void Register(Binder& lua); }
namespace Engine_TransformWrap { void Register(Binder& lua); }
namespace Engine_InputWrap { void Register(Binder& lua); }
namespace Engine_RectWrap { void Register(Binder& lua); }
namespace Engine_PreferencesWrap { void Register(Binder& lua); }
namespace Engine_ScreenOrientationWrap { void Register(Binder& lua); }
namespace Engine_ScriptComponentWrap { void Register(Binder& lua); }
namespace Engine_BehaviourWrap { void Register(Binder& lua); }
namespace Engine_ComponentWrap { void Register(Binder& lua); }
namespace Runtime_EventOperationWrap { void Register(Binder& lua); }
// clang-format on
