/*
 * Brings a picture from a path, an address or raw bytes into a file and passes that file's path to
 * the share module. Each public entry stores the completion callback first and ends in
 * PhotoShareImp. The outcome returns through OnShareCallBack, or straight through FinishShare when
 * a download fails, and FinishShare hands it to the stored callback.
 */
#include "client/platform/sdk/PhotoShare.h"

#include "client/framework/boot/Debug.h"
#include "client/platform/device/DeviceInfo.h"
#include "client/platform/orbitkit/Orbitkit.h"
#include "client/platform/orbitkit/OrbitkitConstants.h"
#include "client/platform/photos/PictureDownload.h"
#include "client/platform/sdk/SDKAgent.h"
#include "client/platform/sdk/SDKPlatform.h"
#include "client/platform/sdk/SDKShareHelper.h"
#include "client/resources/update/TipStrings.h"
#include "engine/base/File.h"
#include "engine/base/WallClock.h"
#include "engine/system/Device.h"

namespace GameFramework::Agent {

using namespace OrbitkitV4;
namespace Device = Engine::Device;

namespace {

// Reported in place of an SDK code when the picture never arrived, so it must differ from the
// success code, 1.
constexpr int kDownloadFailed = 2;

// Builds one line for the log: content "a" and images "b" become
// {content(string):a(string),images(string):b(string)}.
std::string Describe(const Json& params) {
    std::string text;
    for (const auto& [key, value] : params.items()) {
        text += fmt::format("{}{}(string):{}(string)", text.empty() ? "" : ",", key, AsText(value));
    }
    return "{" + text + "}";
}

}  // namespace

void PhotoShare::ZEBLocalPhotoShare(SharePlatformType platform, Text imgPath, ShareCallback onComplete) {
    m_ShareCompleteCallback = std::move(onComplete);
    // Asking for the path makes its folder, which the SDK expects to find.
    SDKShareHelper::GetCaptureScreenFileTempPath();
    PhotoShareImp(platform, imgPath);
}

void PhotoShare::ZEBNetworkPhotoShare(SharePlatformType platform, Text imgUrl, ShareCallback onComplete) {
    m_ShareCompleteCallback = std::move(onComplete);
    // Another player's address must not hand a local file to the share.
    const char joint = Engine::Text::Contains(imgUrl, "?") ? '&' : '?';
    // The ticks make each address new, so a cache keyed by address cannot answer with an older
    // picture. "a.png" gains "?t=" and "a.png?s=1" gains "&t=", which keeps the query well formed.
    const std::string url = fmt::format("{0}{1}t={2}", imgUrl, joint, Engine::WallClock::UtcTicks());
    PictureDownload::Get(url, [platform](std::optional<Engine::Bytes> picture, const std::string& error) {
        // The callback is not captured here but stays in the member, so a share begun during the
        // download takes over the callback this one will finish with.
        PhotoShare& agent = SDKAgent::Instance().Sharing();
        // An empty picture counts as a failure too. This path shows no toast; the caller learns of
        // it only through the code and the error text.
        if (!picture || picture->empty()) return agent.FinishShare(kDownloadFailed, error);
        agent.PhotoShareImp(platform, agent.SavePhoto(*picture));
    });
}

void PhotoShare::ZEBPhotoShare(SharePlatformType platform, Engine::ByteSpan imageData, ShareCallback onComplete) {
    m_ShareCompleteCallback = std::move(onComplete);
    PhotoShareImp(platform, SavePhoto(imageData));
}

std::string PhotoShare::SavePhoto(Engine::ByteSpan imageData) {
    return SavePhoto(imageData, SDKShareHelper::GetCaptureScreenFileTempPath(), false);
}

std::string PhotoShare::SavePhoto(Engine::ByteSpan imageData, Text path, bool isUpdatePhotoAlbum) {
    // With an empty path nothing is written, and the empty path is returned to the caller.
    if (!path.empty()) Engine::File::Write(path, imageData);
    if (isUpdatePhotoAlbum) DeviceInfo::UpdatePhotoAlbum(path);
    return path;
}

void PhotoShare::PhotoShareImp(SharePlatformType platform, Text path) {
    Json params;
    // For All the field is left out altogether, so the request names no single platform.
    if (platform != SharePlatformType::All) params["platform"] = Engine::Text::From(platform);
    if (Device::IsAndroid()) params["title"] = "分享标题";
    params["content"] = "分享内容";
    params["images"] = path;
    if (platform == SharePlatformType::KakaoTalk && Device::IsIos()) params["templateid"] = "25431";
    if (platform == SharePlatformType::QQSpace && Device::IsAndroid()) params["titleUrl"] = "测试标题url";
    if (Debug::Enabled()) Debug::Log("SDKAgent.__PhotoShareImp tmpParamDic = " + Describe(params));
    // The outcome is not read here; it arrives in OnShareCallBack under the same function name,
    // "mobShare".
    Orbitkit::getInstance().Invoke("mobsharesdk", "mobShare", params);
}

void PhotoShare::OnShareCallBack(Text, Text funcName, Text result) {
    if (funcName != "mobShare") return;
    const Json answer = ParseJson(result);
    const int code = AsInt(answer.at("code"));
    // Written back as JSON text, so the message may be an object as well as a plain string.
    const std::string message = WriteJson(answer.at("msg"));
    Debug::LogFormat("MobShareSDK回调 code = {0}, msg = {1}", code, message);
    auto& tips = Hzn::Framework::TipStrings::Instance();
    SDKPlatform::Instance().ShowToast(code == OrbitkitConstants::SUCCESS ? tips.strShareSuccessTip()
                                                                         : tips.strShareFailureTip());
    // The toast has been requested by now, so whatever the callback does comes after it.
    FinishShare(code, message);
}

void PhotoShare::FinishShare(int code, Text message) {
    // Taken first, since the callback may start the next share.
    std::exchange(m_ShareCompleteCallback, nullptr)(code, message);
}

}  // namespace GameFramework::Agent
