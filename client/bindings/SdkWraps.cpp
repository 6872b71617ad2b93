/*
 * Gives scripts the platform side of the game: login, payment, sharing, device facts, clocks,
 * encoding and pictures in the library SDKLuaHelper, the sharing targets as an enumeration, and a
 * few reporting functions in the shared library LuaHelper. The reporting functions arrive through
 * a theme object, the other two through wraps of their own. Almost everything is a direct binding,
 * so the behaviour lies in the C++ functions and this code settles their script names and which
 * overloads are offered. The enumeration supplies the platform values that the screenshot sharing
 * functions take.
 */
#include "client/bindings/LuaHelperTheme.h"
#include "client/bindings/Wrap.h"
#include "client/framework/scriptapi/LuaHelperReports.h"
#include "client/platform/photos/PicturePicker.h"
#include "client/platform/sdk/SDKLuaHelper.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/gui/widgets/Component.h"
#include "engine/gui/widgets/Loader.h"

using namespace GameFramework;
using namespace GameFramework::Agent;
using namespace GameFramework::Tool;

namespace {

using Name = const std::string&;

// These functions go into LuaHelper and not into SDKLuaHelper below, although both concern outside
// services; scripts must call them on the right library. The theme's lambda has no captures, as it
// is stored as a plain function pointer.
const LuaHelperTheme kTheme([](ScopeBinder helper) {
    // RreportError is spelt the same in the string and in C++. The string is what scripts look up,
    // so renaming the C++ function alone is harmless to them, while changing the string is not.
    helper.Function("TriggerQuilloraAdvertEvent", &LuaHelper::TriggerQuilloraAdvertEvent)
        .Function("RoleReporting", &LuaHelper::RoleReporting)
        .Function("OpenQuestionnaire", &LuaHelper::OpenQuestionnaire)
        .Function("RreportError", &LuaHelper::RreportError);
});

}  // namespace

namespace GameFramework_Agent_SDKLuaHelperWrap {

// Fills a library of functions rather than a class: nothing here constructs an object or takes one
// as self, so scripts call each entry on the library itself. The same name Register is used for
// the enumeration further down, and the surrounding namespaces keep the two definitions from
// clashing.
void Register(Binder& lua) {
    // Overloaded functions need their parameter types spelt out, as a bare address would be
    // ambiguous. OrbitkitInvoke and OpenBrowser each come with two or three strings, so the number
    // of arguments tells the forms apart. ZEBFullScreenShotShare takes a platform and a callback,
    // or has a loader between them; the callback is last in both. That loader is a reference, so
    // the longer form needs a real one, and a call without a loader belongs to the shorter form.
    // The two picture functions come from PicturePicker but are offered here, so scripts find them
    // beside the rest.
    lua.Library("SDKLuaHelper")
        .Function("OrbitkitInvoke", Overload<Name, Name>(&SDKLuaHelper::OrbitkitInvoke),
                  Overload<Name, Name, Name>(&SDKLuaHelper::OrbitkitInvoke))
        .Function("OrbitkitAccountInfo", &SDKLuaHelper::OrbitkitAccountInfo)
        .Function("OrbitkitGuestUpgrade", &SDKLuaHelper::OrbitkitGuestUpgrade)
        .Function("GetLoginPlatform", &SDKLuaHelper::GetLoginPlatform)
        .Function("OpenCafeHome", &SDKLuaHelper::OpenCafeHome)
        .Function("setLanguagePath", &SDKLuaHelper::setLanguagePath)
        .Function("GetLanguageFormOrbitkit", &SDKLuaHelper::GetLanguageFormOrbitkit)
        .Function("GetCountryFormOrbitkit", &SDKLuaHelper::GetCountryFormOrbitkit)
        .Function("GetVTDeviceID", &SDKLuaHelper::GetVTDeviceID)
        .Function("GetOAID", &SDKLuaHelper::GetOAID)
        .Function("GetopId", &SDKLuaHelper::GetopId)
        .Function("GetOpGameId", &SDKLuaHelper::GetOpGameId)
        .Function("GetPlatformName", &SDKLuaHelper::GetPlatformName)
        .Function("Pay", &SDKLuaHelper::Pay)
        .Function("PayGoods", &SDKLuaHelper::PayGoods)
        .Function("IsSDKLogin", &SDKLuaHelper::IsSDKLogin)
        .Function("TestCloseGuide", &SDKLuaHelper::TestCloseGuide)
        .Function("OpenBrowser", Overload<Name, Name>(&SDKLuaHelper::OpenBrowser),
                  Overload<Name, Name, Name>(&SDKLuaHelper::OpenBrowser))
        .Function("OpenScoreShop", &SDKLuaHelper::OpenScoreShop)
        .Function("Restart", &SDKLuaHelper::Restart)
        .Function("GetServerId", &SDKLuaHelper::GetServerId)
        .Function("GetVersion", &SDKLuaHelper::GetVersion)
        .Function("GetLocalResVer", &SDKLuaHelper::GetLocalResVer)
        .Function("GetPlayerID", &SDKLuaHelper::GetPlayerID)
        .Function("RequestReviewIOS", &SDKLuaHelper::RequestReviewIOS)
        .Function("RequestReviewAndroid", &SDKLuaHelper::RequestReviewAndroid)
        .Function("InGameRequestResVersion", &SDKLuaHelper::InGameRequestResVersion)
        .Function("OrbitkitLevelUp", &SDKLuaHelper::OrbitkitLevelUp)
        .Function("OrbitkitOpenForum", &SDKLuaHelper::OrbitkitOpenForum)
        .Function("OrbitkitOpenUserCenter", &SDKLuaHelper::OrbitkitOpenUserCenter)
        .Function("OrbitkitOpenCustomServer", &SDKLuaHelper::OrbitkitOpenCustomServer)
        .Function("TriggerAdvertEvent", &SDKLuaHelper::TriggerAdvertEvent)
        .Function("OrbitkitGAdFB", &SDKLuaHelper::OrbitkitGAdFB)
        .Function("OrbitkitGAdCreateRole", &SDKLuaHelper::OrbitkitGAdCreateRole)
        .Function("OrbitkitGAdLevenUp", &SDKLuaHelper::OrbitkitGAdLevenUp)
        .Function("OrbitkitGAdEffectiveLevel", &SDKLuaHelper::OrbitkitGAdEffectiveLevel)
        .Function("LogToCat", &SDKLuaHelper::LogToCat)
        .Function("OrbitkitLogout", &SDKLuaHelper::OrbitkitLogout)
        .Function("GetUTCTime", &SDKLuaHelper::GetUTCTime)
        .Function("GetUTCDateTime", &SDKLuaHelper::GetUTCDateTime)
        .Function("GetUTCAnyDateTime", &SDKLuaHelper::GetUTCAnyDateTime)
        .Function("GetIPhoneTime", &SDKLuaHelper::GetIPhoneTime)
        .Function("GetIPhoneTimezone", &SDKLuaHelper::GetIPhoneTimezone)
        .Function("IsCrossTheDay", &SDKLuaHelper::IsCrossTheDay)
        .Function("CopyToClipboard", &SDKLuaHelper::CopyToClipboard)
        .Function("GetDeviceBattery", &SDKLuaHelper::GetDeviceBattery)
        .Function("GetDeviceNetwork", &SDKLuaHelper::GetDeviceNetwork)
        .Function("GetBatteryStatus", &SDKLuaHelper::GetBatteryStatus)
        .Function("GetPhoneAutheInfo", &SDKLuaHelper::GetPhoneAutheInfo)
        .Function("ShowPhoneAuthenticationPanel", &SDKLuaHelper::ShowPhoneAuthenticationPanel)
        .Function("GetPaymentProductInfo", &SDKLuaHelper::GetPaymentProductInfo)
        .Function("Set3DCarmeaRTLoader", &SDKLuaHelper::Set3DCarmeaRTLoader)
        .Function("UpdatePhotoAlbum", &SDKLuaHelper::UpdatePhotoAlbum)
        .Function("ZEBLocalImgShare", &SDKLuaHelper::ZEBLocalImgShare)
        .Function("ZEBNetworkImgShare", &SDKLuaHelper::ZEBNetworkImgShare)
        .Function("ZEBSetFullScreenShotLoader", &SDKLuaHelper::ZEBSetFullScreenShotLoader)
        .Function("ZEBFullScreenShotShare", Overload<SharePlatformType, Action>(&SDKLuaHelper::ZEBFullScreenShotShare),
                  Overload<SharePlatformType, Engine::Gui::Loader&, Action>(&SDKLuaHelper::ZEBFullScreenShotShare))
        .Function("ZebMailScreenShotShare", &SDKLuaHelper::ZebMailScreenShotShare)
        .Function("GetCurrentScreenHeight", &SDKLuaHelper::GetCurrentScreenHeight)
        .Function("GetCurrentScreenWidth", &SDKLuaHelper::GetCurrentScreenWidth)
        .Function("GetInitHeight", &SDKLuaHelper::GetInitHeight)
        .Function("GetInitScreenWidth", &SDKLuaHelper::GetInitScreenWidth)
        .Function("EncodeBase64String", &SDKLuaHelper::EncodeBase64String)
        .Function("EncodeURLString", &SDKLuaHelper::EncodeURLString)
        .Function("EncryptMD5", &SDKLuaHelper::EncryptMD5)
        .Function("OpenPlatform", &SDKLuaHelper::OpenPlatform)
        // Pictures always stay readable, so the scripts' last argument is not needed.
        .Function("GetImageFromGallery", &PicturePicker::GetImageFromGallery)
        .Function("GetImageByTakingPicture", &PicturePicker::GetImageByTakingPicture)
        .Function("SDKPushControl", &SDKLuaHelper::SDKPushControl)
        .Function("InvokeSDKFunction", &SDKLuaHelper::InvokeSDKFunction);
}

// The unqualified Register is the one in this namespace. The wrap takes its address while globals
// are being built, and the two strings place the library under GameFramework.Agent for scripts.
const Wrap kWrap("GameFramework.Agent", "SDKLuaHelper", &Register);

}  // namespace GameFramework_Agent_SDKLuaHelperWrap

namespace GameFramework_Agent_SharePlatformTypeWrap {

// The using declaration brings the enumerators into this function's scope, so the table can pair
// each string with a bare enumerator. It is kept inside the function because names as general as
// All or Line would otherwise spread through the namespace.
void Register(Binder& lua) {
    using enum SharePlatformType;
    // The values come from the C++ enumeration and are not repeated as numbers, so reordering or
    // renumbering it there carries over to scripts that use the names. The strings are written by
    // hand: a renamed enumerator keeps its old script name until the string is changed, and a new
    // one is not offered to scripts until it gets a line here.
    lua.Enumeration<SharePlatformType>("SharePlatformType", {{"All", All},
                                                             {"SinaWeibo", SinaWeibo},
                                                             {"WeChatFriends", WeChatFriends},
                                                             {"WeChatCircle", WeChatCircle},
                                                             {"WeChatCollection", WeChatCollection},
                                                             {"QQFriends", QQFriends},
                                                             {"QQSpace", QQSpace},
                                                             {"Facebook", Facebook},
                                                             {"Instagram", Instagram},
                                                             {"KakaoTalk", KakaoTalk},
                                                             {"KakaoStory", KakaoStory},
                                                             {"Line", Line},
                                                             {"Twitter", Twitter},
                                                             {"VKontakte", VKontakte}});
}

// Placed under GameFramework.Agent like SDKLuaHelper, so scripts find the platform values beside
// the functions that take them.
const Wrap kWrap("GameFramework.Agent", "SharePlatformType", &Register);

}  // namespace GameFramework_Agent_SharePlatformTypeWrap
