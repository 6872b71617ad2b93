#pragma once

#include <cstdint>
#include <string>

#include "client/framework/events/Action.h"
#include "client/platform/sdk/SDKAgent.h"

namespace Engine::Gui {
class Component;
class Loader;
}  // namespace Engine::Gui

/// What scripts may ask of the platform SDK and the device. Outside the run mode that a function needs, it does
/// nothing.
///
/// Spread over SDKLuaHelper.cpp, SDKLuaHelperPictures.cpp (sharing, captures and the album), SDKLuaHelperTime.cpp
/// (dates and times).
namespace GameFramework::Agent::SDKLuaHelper {

// Calls of the SDK, login and account.
/// Sends "key#value#..." to each of "module#function#...". A list of odd length sends nothing.
void OrbitkitInvoke(const std::string& funcParams, const std::string& moduleParams);
/// The same, if the gate is empty or "module#function" answers true.
void OrbitkitInvoke(const std::string& gate, const std::string& funcParams, const std::string& moduleParams);
void InvokeSDKFunction(const std::string& module, const std::string& function, const std::string& json);
void OrbitkitAccountInfo();
void OrbitkitGuestUpgrade();
void OrbitkitLogout();
bool IsSDKLogin();
bool TestCloseGuide();
/// Always -1.
int GetLoginPlatform();
void OrbitkitLevelUp();
void OrbitkitOpenForum();
void OrbitkitOpenUserCenter();
void OrbitkitOpenCustomServer();
void OpenPlatform();
void OpenCafeHome();
void setLanguagePath(const std::string& language);
std::string GetLanguageFormOrbitkit();
std::string GetCountryFormOrbitkit();
std::string GetVTDeviceID();
std::string GetOAID();
std::string GetopId();
std::string GetOpGameId();
/// The same on every platform.
std::string GetPlatformName();
std::string GetServerId();
std::string GetVersion();
std::string GetLocalResVer();
std::string GetPlayerID();

// Pay, products, tracking and authentication. The answers are script events.
void Pay(const std::string& jsonData);
void PayGoods(const std::string& jsonData);
void GetPaymentProductInfo(const std::string& productIds);
void TriggerAdvertEvent(const std::string& eventId, const std::string& eventParam);
void OrbitkitGAdFB();
void OrbitkitGAdCreateRole(const std::string& uid);
void OrbitkitGAdLevenUp(const std::string& lv);
void OrbitkitGAdEffectiveLevel(const std::string& lv);
void GetPhoneAutheInfo();
void ShowPhoneAuthenticationPanel();
void SDKPushControl(int type, const std::string& parameter);

// Web views and the store.
void OpenBrowser(const std::string& url, const std::string& key);
void OpenBrowser(const std::string& url, const std::string& urlParams, const std::string& extend);
/// These two do nothing; scripts still call them.
void OpenScoreShop();
void RequestReviewIOS();
void RequestReviewAndroid();
void Restart();
void InGameRequestResVersion();

// Device, screen and text.
/// In per cent; "-100" when unknown.
std::string GetDeviceBattery();
int GetBatteryStatus();
std::string GetDeviceNetwork();
std::string GetIPhoneTimezone();
int GetCurrentScreenWidth();
int GetCurrentScreenHeight();
int GetInitScreenWidth();
int GetInitHeight();
void CopyToClipboard(const std::string& content);
void LogToCat(const std::string& msg);
std::string EncodeBase64String(const std::string& codeType, const std::string& code);
std::string EncodeURLString(const std::string& codeType, const std::string& code);
std::string EncryptMD5(const std::string& code);

// Time. A zone is in hours, and -1 stands for the device's.
/// The server's time, unpadded: "9:5".
std::string GetUTCTime(int timeZone);
/// "UTC+8 2024-3-7 8:05"
std::string GetUTCDateTime(int timeZone);
std::string GetUTCAnyDateTime(std::int64_t unixMilliseconds);
/// The local time, as "2024-5-20-23-10".
std::string GetIPhoneTime();
/// Whether a new day has begun since a time of that form. Throws for any other text.
bool IsCrossTheDay(const std::string& pastTime);

// Pictures and sharing.
void ZEBLocalImgShare(SharePlatformType platform, const std::string& imgPath, ShareCallback onComplete);
void ZEBNetworkImgShare(SharePlatformType platform, const std::string& imgUrl, ShareCallback onComplete);
void ZEBFullScreenShotShare(SharePlatformType platform, Engine::Gui::Loader& loader, Action done);
/// Shares the UI at a fifth of its size.
void ZEBFullScreenShotShare(SharePlatformType platform, Action done);
/// The view's content stays on the layer "VUI" afterwards. The scripts pass `success` and `failure`, which the share
/// never calls: its outcome reaches them only as the SDK's answer.
void ZebMailScreenShotShare(SharePlatformType platform, Engine::Gui::Component& view, float width, float height,
                            Action done, Action success, Action failure);
void ZEBSetFullScreenShotLoader(float width, float height, Engine::Gui::Loader& loader, Action done);
void Set3DCarmeaRTLoader(float posX, float posY, float posZ, float rotX, float rotY, float rotZ,
                         Engine::Gui::Loader& loader, Action done);
void UpdatePhotoAlbum(Engine::Gui::Loader& loader, Action success, Action failure);

}  // namespace GameFramework::Agent::SDKLuaHelper
