#include "client/platform/device/PermissionManager.h"

#include <nlohmann/json.hpp>

#include "client/framework/boot/Debug.h"
#include "client/framework/boot/Singleton.h"
#include "client/framework/events/EventDispatch.h"
#include "client/platform/device/AndroidPlugin.h"
#include "engine/base/Text.h"
#include "engine/system/Device.h"
#include "engine/system/Preferences.h"

namespace GameFramework::PermissionManager {

using namespace Engine;

namespace {

struct Pending : Singleton<Pending> {
    Pending() {
        EventDispatch::Instance().AddEvent(EventConst::REQUEST_PERMISSION_RESULT, &OnRequestPermissionsResult);
        EventDispatch::Instance().AddEvent(EventConst::IOS_UPDATE_PHOTO_RESULT, &OnIosUpdatePhotoResult);
    }

    Callback callback;
};

/// The callback is taken off first, so that it may ask again.
void Answer(int requestCode, bool granted) {
    std::exchange(Pending::Instance().callback, {})(requestCode, granted);
}

std::string TextOf(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

void AnswerFrom(const std::string& json) {
    const auto result = nlohmann::json::parse(json);
    const auto code = Text::Parse<int>(TextOf(result.at("requestCode")));
    const std::string state = Text::ToLower(Text::Trim(TextOf(result.at("state"))));
    if (!code || (state != "true" && state != "false")) throw std::invalid_argument("bad permission result: " + json);
    Answer(*code, state == "true");
}

}  // namespace

bool RequestPermissions(int requestCode, Callback callback) {
    Pending::Instance().callback = std::move(callback);
    const std::string name = GetPermissionName(requestCode);
    if (!name.empty()) Preferences::SetInt(name, Preferences::GetInt(name) + 1);
    if (name.empty() || !Device::IsAndroid()) {
        Answer(requestCode, false);
        return false;
    }

    const bool granted = AndroidPlugin::RequestPermissions(name, requestCode);
    if (granted) Answer(requestCode, true);
    return granted;
}

bool CheckSelfPermission(int requestCode) {
    const std::string name = GetPermissionName(requestCode);
    return !name.empty() && Device::IsAndroid() && AndroidPlugin::CheckSelfPermission(name);
}

int GetRequestsNumber(int requestCode) {
    return Preferences::GetInt(GetPermissionName(requestCode));
}

std::string GetPermissionName(int requestCode) {
    if (requestCode == WRITE_EXTERNAL_STORAGE_REQUEST_CODE) return std::string(WRITE_EXTERNAL_STORAGE);
    Debug::LogError("GetPermissionName ERROR");
    return {};
}

void IosUpdatePhoto(const std::string& /*path*/, Callback callback) {
    Pending::Instance().callback = std::move(callback);
}

void OnRequestPermissionsResult(const std::string& json) {
    AnswerFrom(json);
}

void OnIosUpdatePhotoResult(const std::string& json) {
    AnswerFrom(json);
}

}  // namespace GameFramework::PermissionManager
