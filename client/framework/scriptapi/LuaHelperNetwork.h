#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Bytes.h"

// The scripts' hold on the game connection, the login and the versions.
namespace GameFramework::Tool::LuaHelper {

/// The scripts' message schema, the asset "Config/protocal". Throws when it is missing.
Engine::Bytes GetProtocalBuffer();

// These three do nothing while there is no network manager.
void SendByteMessage(std::uint16_t messageId, const Engine::Bytes& buffer);
void CloseSocket();
void ReconnectProtoAllReady();
/// Closes the connection and shows a box whose button returns to the login screen.
void ShowReturnLogin(const std::string& content);

/// The scripts have what they need from the server: the login is complete.
void EnterGame();
void ExitGame();
void ReturnLogin();
void ReturnLoginAndCheckAndUpdate();
void LogoutAndReturnLogin();
/// Moves the login screen's progress bar. Its text is fixed, whatever `info` says.
void UpdataProgress(float value, const std::string& info);

// These four throw while there is no player record.
bool IsIOSReview();
bool IsReviewEnv();
bool IsOnlineEnv();
bool IsDevEnv();
/// 0 while there is no player record.
int GetServerEnv();

std::string GetAppVersion();
/// The last part of a four-part display version; otherwise empty.
std::string GetResVersion();
std::string GetShareRootAddress();

}  // namespace GameFramework::Tool::LuaHelper
