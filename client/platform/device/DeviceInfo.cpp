#include "client/platform/device/DeviceInfo.h"

#include "client/framework/boot/Debug.h"
#include "client/framework/boot/Singleton.h"
#include "engine/base/Text.h"
#include "engine/system/Device.h"

namespace GameFramework::DeviceInfo {

using namespace Engine;

namespace {

constexpr unsigned kFirstApiLevelWithCutout = 28;
constexpr int kCutoutModeShortEdges = 1;

struct Cache : Singleton<Cache> {
    int m_systemMemorySize = 0;
    std::string androidExternalFileDir;
};

/// The two digits after the hyphen of "Android OS 12 / API-31", or 0.
unsigned ApiLevel() {
    const std::string system = Device::OperatingSystem();
    const size_t hyphen = system.find('-');
    if (hyphen == std::string::npos) return 0;
    return Text::Parse<unsigned>(system.substr(hyphen + 1, 2)).value_or(0);
}

/// Runs on the activity's UI thread.
void DrawIntoCutout(const Native::Value& activity) {
    try {
        const Native::Value window = activity.Call("getWindow");
        const Native::Value attributes = window.Call("getAttributes");
        attributes.Set("layoutInDisplayCutoutMode", kCutoutModeShortEdges);
        window.Call("setAttributes", {attributes});
    } catch (const Native::Error&) {
        // The game is then drawn beside the cut-out, which does no harm.
    }
}

}  // namespace

Native::Value SdkActivity() {
    return Native::GetStatic(kSdkActivityClass, "currentActivity");
}

Native::Value getMemoryInfo() {
    const Native::Value manager = Native::CurrentActivity().Call("getSystemService", {"activity"});
    Native::Value info = Native::New("android.app.ActivityManager$MemoryInfo");
    manager.Call("getMemoryInfo", {info});
    return info;
}

std::string GetCPUName() {
    try {
        return Device::IsAndroid() ? Native::CallStatic(kToolClass, "getCpuName").AsString() : "NULL";
    } catch (const Native::Error&) {
        return "NULL";
    }
}

int systemMemorySize() {
    if (!Device::IsAndroid()) return Device::MemoryMegabytes();
    int& size = Cache::Instance().m_systemMemorySize;
    if (size < 1) size = static_cast<int>(getMemoryInfo().Get("totalMem").AsLong() / kMegabyte);
    return size;
}

int GetUseMemory() {
    try {
        return static_cast<int>(Native::CallStatic(kToolClass, "GetMemory", {Native::CurrentActivity()}).AsFloat());
    } catch (const Native::Error& error) {
        Debug::LogErrorFormat("{0} GetMemory: {1}", kToolClass, error.what());
        return -1;
    }
}

std::string GetIMEI() {
    try {
        return Native::CallStatic(kToolClass, "getIMEI").AsString();
    } catch (const Native::Error& error) {
        Debug::LogErrorFormat("{0} GetIMEI: {1}", kToolClass, error.what());
        return "0";
    }
}

std::string GetAndroidExternalFilesDir() {
    const std::string persistent = Device::PersistentFolder();
    const size_t android = persistent.find("Android");
    return android == std::string::npos || android == 0 ? persistent : persistent.substr(0, android - 1);
}

const std::string& AndroidExternalFilesDir() {
    std::string& root = Cache::Instance().androidExternalFileDir;
    if (root.empty()) root = GetAndroidExternalFilesDir();
    return root;
}

bool UpdatePhotoAlbum(const std::string& path) {
    try {
        const Native::Value activity = Native::CurrentActivity();
        const Native::Value scanner = Native::New("android.media.MediaScannerConnection", {activity, nullptr});
        scanner.CallStatic("scanFile", {activity, Native::Value::Array({path}), nullptr, nullptr});
        return true;
    } catch (const Native::Error&) {
        return false;
    }
}

int GetNotchHeight() {
    try {
        return Native::CallStatic(kToolClass, "GetNotchHeight", {SdkActivity()}).AsInt();
    } catch (const Native::Error&) {
        return 0;
    }
}

void SetNotchOption() {
    try {
        if (ApiLevel() < kFirstApiLevelWithCutout) return;
        const Native::Value activity = SdkActivity();
        activity.Call("runOnUiThread", {Native::Value::Runnable([activity] { DrawIntoCutout(activity); })});
    } catch (const Native::Error&) {
        // No activity: not Android after all.
    }
}

}  // namespace GameFramework::DeviceInfo
