#include "client/platform/photos/PhonePictureHelper.h"

#include <filesystem>

#include "client/framework/boot/Debug.h"
#include "client/framework/tools/TimeTool.h"
#include "client/platform/photos/HttpRequest.h"
#include "client/platform/photos/PictureDownload.h"
#include "client/platform/photos/PicturePicker.h"
#include "engine/base/Encoding.h"
#include "engine/base/File.h"
#include "engine/graphics/ImageTexture.h"
#include "engine/system/Device.h"
#include "engine/system/Screen.h"
#include "engine/system/WebRequest.h"

namespace GameFramework::Tool::PhonePictureHelper {

using namespace Engine;
namespace fs = std::filesystem;

namespace {

constexpr int kFailed = -1;
constexpr int kNoSizeLimit = -1;
constexpr int kLargestSide = 16384;
constexpr float kStayAwakeDelay = 0.1f;
/// Stands for the upload token in the log.
constexpr const char* kMasked = "***";

bool IsPlainName(std::string_view name) {
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos && !Text::Contains(name, "..");
}

/// The picker is another application, after which the phone may have gone back to its own time-out.
void StayAwakeAgain() {
    Debug::LogFormat("屏幕 sleepTime = {0}", Screen::NeverSleeps() ? "NeverSleep" : "SystemSetting");
    Timer::TimeTool::Instance()->Delay(kStayAwakeDelay, [] { Screen::SetNeverSleeps(true); });
}

/// Uses the picture up, and gives the file's URL.
std::string Save(const Picture& picture, const std::string& path) {
    File::Write(path, picture->EncodePng());
    picture->Destroy();
    return "file://" + path;
}

void LogResponse(int code, const std::string& msg, const std::string& data) {
    Debug::LogFormat("cl UploadPhonePicture - token response resCode = {0}, msg = {1}, data = {2}", code, msg, data);
}

void Upload(const std::string& urlBeforeToken, const std::string& token, const Bytes& file,
            const DelegateUploadPictureComplete& completeCallback) {
    Debug::LogFormat("cl UploadPhonePicture - upload url = {0}", urlBeforeToken + kMasked);
    HttpRequest::Post("upload", urlBeforeToken + Encoding::PercentEncode(token), file,
                      [=](std::string, int code, std::string msg, std::string data) {
                          LogResponse(code, Text::Replace(msg, token, kMasked), Text::Replace(data, token, kMasked));
                          completeCallback(code, msg);
                      });
}

/// An address from another player's data must not copy a local file into the pictures.
void LoadNetworkPicture(const std::string& url, DelegateLoadPictureComplete callback) {
    PictureDownload::Get(url, [url, callback](std::optional<Bytes> file, const std::string& error) {
        if (!file) Debug::LogWarningFormat("cl LoadPhonePicture - {0}: {1}", url, error);
        callback(file ? ImageTexture::Decode(*file, false, PictureDownload::kLargestSide) : nullptr);
    });
}

}  // namespace

void Init() {
    const std::string path = GetLocalPictureTempPath(-1, "0");
    Debug::LogFormat("清空的本地头像资源路径 = {0}", path);
    if (!fs::is_directory(path)) return;
    Debug::LogFormat("确认删除 = {0}", path);
    fs::remove_all(path);
}

std::string GetLocalPictureTempPath(std::int64_t playerID, const std::string& name) {
    if (!IsPlainName(name)) throw std::invalid_argument("a picture's name must not be a path: " + name);
    std::string folder = Device::PersistentFolder() + "/DCIM/Camera";
    if (playerID >= 0) folder += fmt::format("/{}", playerID);
    fs::create_directories(folder);
    return fmt::format("{}/{}.png", folder, name);
}

std::string GetLocalPickPictureTempPath(std::int64_t playerID, const std::string& name) {
    return GetLocalPictureTempPath(playerID, name + "_picked");
}

void PickPhonePicture(std::int64_t playerID, const std::string& picFilename, PICK_TYPE pickType,
                      const std::vector<std::uint32_t>& picClipTemplate, int width, int height, const Color& fillColor,
                      DelegatePickPictureComplete completeCallback) {
    if (!completeCallback) return;
    Debug::LogFormat("cl PickPhonePicture - picClipTemplate = {0}, width = {1}, height = {2}",
                     picClipTemplate.empty() ? "null" : fmt::format("{} words", picClipTemplate.size()), width, height);
    if (!IsPlainName(picFilename)) return completeCallback(kFailed, "bad file name", "");
    if (std::min(width, height) < 1 || std::max(width, height) > kLargestSide) {
        return completeCallback(kFailed, "bad size", "");
    }

    PickPhonePictureImplement(pickType, kNoSizeLimit, [=](Picture picture) {
        Debug::LogFormat("cl PickPhonePicture - complete, tex2D = {0}",
                         picture ? fmt::format("{}x{}", picture->Width(), picture->Height()) : "null");
        StayAwakeAgain();
        if (!picture) return completeCallback(kFailed, "tex2D = null", "");
        FillPicture(picture, width, height, fillColor);
        completeCallback(0, "", Save(picture, GetLocalPickPictureTempPath(playerID, picFilename)));
    });
}

void PickPhonePictureImplement(PICK_TYPE pickType, int maxSize, DelegateLoadPictureComplete callback) {
    std::string permission;
    if (pickType == PICK_TYPE::GALLERY) permission = PicturePicker::GetImageFromGallery(callback, maxSize, "png");
    if (pickType == PICK_TYPE::TAKING_PICTURE) permission = PicturePicker::GetImageByTakingPicture(callback, maxSize);
    if (permission != PicturePicker::kGranted) callback(nullptr);
}

void UploadPhonePicture(const std::string& apiUrl, std::int64_t playerID, const std::string& picFilename,
                        DelegateUploadPictureComplete completeCallback) {
    if (!WebRequest::IsWebAddress(apiUrl)) return completeCallback(kFailed, "not a web address");
    auto file =
        IsPlainName(picFilename) ? File::ReadBytes(GetLocalPickPictureTempPath(playerID, picFilename)) : std::nullopt;
    if (!file) return completeCallback(kFailed, "");

    const std::string tokenUrl = fmt::format("{}playerImage/generate?player_id={}", apiUrl, playerID);
    Debug::LogFormat("cl UploadPhonePicture - token url = {0}", tokenUrl);
    const auto onToken = [=, file = std::move(*file)](std::string, int code, std::string msg, std::string token) {
        LogResponse(code, msg, token.empty() ? "" : kMasked);
        if (code != 0 && code != 200) return completeCallback(code, msg);
        if (token.empty()) return completeCallback(kFailed, "no token");
        Upload(fmt::format("{}playerImage/upload?player_id={}&token=", apiUrl, playerID), token, file,
               completeCallback);
    };
    HttpRequest::Post("token", tokenUrl, {}, onToken);
}

void LoadPhonePicture(std::int64_t playerID, const std::string& filename, const std::string& remoteUrl,
                      DelegateLoadPictureURLComplete completeCallback) {
    if (!completeCallback) return;
    if (!IsPlainName(filename)) return completeCallback("");
    const std::string path = GetLocalPictureTempPath(playerID, filename);
    if (fs::exists(path)) return completeCallback("file://" + path);
    LoadNetworkPicture(remoteUrl, [=](Picture picture) { completeCallback(picture ? Save(picture, path) : ""); });
}

}  // namespace GameFramework::Tool::PhonePictureHelper
