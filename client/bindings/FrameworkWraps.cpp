#include "client/bindings/Wrap.h"
#include "client/data/language/LanguageManager.h"
#include "client/framework/data/DataManager.h"
#include "client/framework/scenes/SceneBase.h"
#include "client/framework/tools/TimeTool.h"
#include "engine/scene/SceneObject.h"
#include "engine/script/LuaValue.h"

using namespace GameFramework;
using Data::PlayerData;
using Engine::ScriptComponent;
using Engine::Script::LuaValue;
using Timer::TimeTool;

namespace GameFramework_ManagerWrap {

void Register(Binder& lua) {
    lua.Class<Manager, ScriptComponent>("Manager")
        .Function("OnInit", &Manager::OnInit)
        .Function("OnEnterGame", &Manager::OnEnterGame)
        .Function("OnReturnLogin", &Manager::OnReturnLogin);
}

const Wrap kWrap("GameFramework", "Manager", &Register);

}  // namespace GameFramework_ManagerWrap

namespace GameFramework_DataManagerWrap {

void Register(Binder& lua) {
    // The client counts on both being there, so a script may replace them but not take them away.
    lua.Class<DataManager, Manager>("DataManager")
        .Variable(
            "m_playerData", [](DataManager& self) { return self.m_playerData; },
            [](DataManager& self, PlayerData& player) { self.m_playerData = Engine::SharedFrom(&player); })
        .Variable(
            "m_languageMgr", [](DataManager& self) { return self.m_languageMgr; },
            [](DataManager& self, Data::LanguageManager& texts) { self.m_languageMgr = Engine::SharedFrom(&texts); })
        .Variable("Instance", &DataManager::Instance);
}

const Wrap kWrap("GameFramework", "DataManager", &Register);

}  // namespace GameFramework_DataManagerWrap

namespace GameFramework_Data_PlayerDataWrap {

void Register(Binder& lua) {
    lua.Class<PlayerData>("PlayerData")
        .Function("SetValue", &PlayerData::SetValue)
        .Function("GetValue", &PlayerData::GetValue)
        .New(Construct<PlayerData>)
        .Variable("WorldID", &PlayerData::WorldID)
        .Variable("WorldName", &PlayerData::WorldName)
        .Variable("CrossWorldID", &PlayerData::CrossWorldID)
        .Variable("ServerID", &PlayerData::ServerID)
        .Variable("isInGuide", &PlayerData::isInGuide)
        .Variable("needPlayCG", &PlayerData::needPlayCG)
        .Variable("Name", &PlayerData::Name)
        .Variable("Icon", &PlayerData::Icon)
        .Variable("Sex", &PlayerData::Sex)
        .Variable("ApiUrl", &PlayerData::ApiUrl)
        .Variable("BirthPlace", &PlayerData::BirthPlace)
        .Variable("isAccountBind", &PlayerData::isAccountBind)
        .Variable("CityRender", &PlayerData::CityRender)
        .Variable("timeZone", &PlayerData::timeZone)
        .Variable("MainCastleLevel", &PlayerData::MainCastleLevel)
        .Variable("CurrentTopUIName", &PlayerData::CurrentTopUIName)
        .Variable("CurrentSceneName", &PlayerData::CurrentSceneName)
        .Variable("LastDisconnectTime", &PlayerData::LastDisconnectTime)
        .Variable("PriceCurrencyCode", &PlayerData::PriceCurrencyCode)
        .Variable("StrPlayerID", &PlayerData::StrPlayerID)
        .Variable("PlayerID", &PlayerData::PlayerID, &PlayerData::SetPlayerID)
        .Variable("Account", &PlayerData::Account)
        .Variable("Ticket", &PlayerData::Ticket)
        .Variable("serverTime", &PlayerData::serverTime, &PlayerData::SetServerTime)
        .Variable("serverTimeSecond", &PlayerData::serverTimeSecond)
        .Variable("isVipActive", &PlayerData::isVipActive)
        .Variable("VipLevel", &PlayerData::VipLevel)
        .Variable("VipExp", &PlayerData::VipExp)
        .Variable("AllianceId", &PlayerData::AllianceId, &PlayerData::SetAllianceId)
        .Variable("playerCastleGrid", &PlayerData::playerCastleGrid)
        .Variable("FightPoint", &PlayerData::FightPoint)
        .Variable("Title", &PlayerData::Title)
        .Variable("CreateTime", &PlayerData::CreateTime)
        .Variable("isCalstleLevelUp", &PlayerData::isCalstleLevelUp)
        .Variable("inMiracleArea", &PlayerData::inMiracleArea);
}

const Wrap kWrap("GameFramework.Data", "PlayerData", &Register);

}  // namespace GameFramework_Data_PlayerDataWrap

namespace GameFramework_SceneBaseWrap {

void Register(Binder& lua) {
    lua.Class<SceneBase>("SceneBase")
        .Function("EnterScene", &SceneBase::EnterScene)
        .Function("LeaveScene", &SceneBase::LeaveScene)
        .Function("SetLoadingDetailType", &SceneBase::SetLoadingDetailType)
        .Function("LoadingEnd", &SceneBase::LoadingEnd)
        .Function("InitController", &SceneBase::InitController)
        .Function("OnSceneTap", &SceneBase::OnSceneTap)
        .Function("Update", &SceneBase::Update)
        .Function("LateUpdate", &SceneBase::LateUpdate)
        .Function("PreLoadingEnd", &SceneBase::PreLoadingEnd)
        .Function("GetLoadingUrl", &SceneBase::GetLoadingUrl)
        .Function("GetLoadingTitle", &SceneBase::GetLoadingTitle)
        .Function("StructureLightingInfo", &SceneBase::StructureLightingInfo)
        .Function("OnEnterGame", &SceneBase::OnEnterGame)
        .New(Construct<SceneBase>)
        .Variable("rootObj", &SceneBase::rootObj)
        .Variable("rootTrn", &SceneBase::rootTrn)
        .Variable("sceneType", &SceneBase::sceneType)
        .Variable("sceneDetailLoadingType", &SceneBase::sceneDetailLoadingType)
        .Variable("needLoading", &SceneBase::needLoading)
        .Variable("isLoading", &SceneBase::isLoading)
        .Variable("sceneHided", &SceneBase::sceneHided)
        .Variable("sceneDelayHided", &SceneBase::sceneDelayHided)
        .Variable("leavedScene", &SceneBase::leavedScene)
        .Variable("BSceneShowed", &SceneBase::BSceneShowed, &SceneBase::SetBSceneShowed)
        .Variable("isFastSwitchIn", &SceneBase::isFastSwitchIn)
        .Variable("isFastSwitchOut", &SceneBase::isFastSwitchOut);
}

const Wrap kWrap("GameFramework", "SceneBase", &Register);

}  // namespace GameFramework_SceneBaseWrap

namespace GameFramework_Timer_TimeToolWrap {

void Register(Binder& lua) {
    lua.Class<TimeTool, ScriptComponent>("TimeTool")
        .Function(
            "Delay", [](TimeTool& self, float time, Action function) { return self.Delay(time, function); },
            &TimeTool::Delay<Engine::Delegate<void(LuaValue)>, LuaValue>)
        .Function("Countdown", Overload<float, Action>(&TimeTool::Countdown),
                  Overload<int, Action, Action>(&TimeTool::Countdown))
        .Function("RemoveTimeEvent", &TimeTool::RemoveTimeEvent)
        .Variable("Instance", &TimeTool::Instance);
}

const Wrap kWrap("GameFramework.Timer", "TimeTool", &Register);

}  // namespace GameFramework_Timer_TimeToolWrap
