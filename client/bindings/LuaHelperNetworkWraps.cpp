/*
 * Opens the client's connection, login flow and environment queries to scripts, together with the
 * loading of battle reports. LuaHelper is a namespace that several headers add to, so functions
 * from the battle report and network headers are declared side by side on the same scope.
 */
#include "client/bindings/LuaHelperTheme.h"
#include "client/framework/scriptapi/LuaHelperBattleReport.h"
#include "client/framework/scriptapi/LuaHelperNetwork.h"

namespace {

namespace LuaHelper = GameFramework::Tool::LuaHelper;

const LuaHelperTheme kTheme([](ScopeBinder helper) {
    // These pointers are passed without Overload, which compiles only while each name stands for a
    // single function. Giving one of them a second C++ overload means choosing the form here, or
    // several forms, as the scene switching theme does for SwitchScene.
    helper.Function("SendSLGBattleHttp", &LuaHelper::SendSLGBattleHttp)
        .Function("LoadGuideBattleReport", &LuaHelper::LoadGuideBattleReport)
        .Function("LoadBattleReportFromLocal", &LuaHelper::LoadBattleReportFromLocal)
        .Function("GetProtocalBuffer", &LuaHelper::GetProtocalBuffer)
        .Function("SendByteMessage", &LuaHelper::SendByteMessage)
        .Function("CloseSocket", &LuaHelper::CloseSocket)
        .Function("ReconnectProtoAllReady", &LuaHelper::ReconnectProtoAllReady)
        .Function("ShowReturnLogin", &LuaHelper::ShowReturnLogin)
        .Function("EnterGame", &LuaHelper::EnterGame)
        .Function("ExitGame", &LuaHelper::ExitGame)
        .Function("ReturnLogin", &LuaHelper::ReturnLogin)
        .Function("ReturnLoginAndCheckAndUpdate", &LuaHelper::ReturnLoginAndCheckAndUpdate)
        .Function("LogoutAndReturnLogin", &LuaHelper::LogoutAndReturnLogin)
        .Function("UpdataProgress", &LuaHelper::UpdataProgress)
        .Function("IsIOSReview", &LuaHelper::IsIOSReview)
        .Function("IsReviewEnv", &LuaHelper::IsReviewEnv)
        .Function("IsOnlineEnv", &LuaHelper::IsOnlineEnv)
        .Function("IsDevEnv", &LuaHelper::IsDevEnv)
        .Function("GetServerEnv", &LuaHelper::GetServerEnv)
        .Function("GetAppVersion", &LuaHelper::GetAppVersion)
        .Function("GetResVersion", &LuaHelper::GetResVersion)
        .Function("GetShareRootAddress", &LuaHelper::GetShareRootAddress);
});

}  // namespace
