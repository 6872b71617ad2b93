/*
 * Plays the phone behind the native bridge by defining the Java classes that the client calls.
 * Some answers are fixed when the classes are defined; others read the object's public fields at
 * each call, so a test can change them midway. Calls that act on the phone leave their trace in
 * those fields as well. Callbacks from the client are posted to the main thread rather than run
 * inside the call.
 */
#include "tools/standins/device/Phone.h"

#include "engine/base/File.h"
#include "engine/base/MainThread.h"
#include "engine/system/Device.h"
#include "engine/system/Image.h"
#include "engine/system/Native.h"
#include "tools/standins/InstalledPackage.h"

namespace StandIns {

using namespace Engine;
using Native::Class;
using Native::Instance;
using Native::Value;
using Native::Values;

namespace {

constexpr std::string_view kToolClass = "com.ovra.dalvenitools.PhoneInfo";
constexpr std::string_view kWindowClass = "android.view.Window";
constexpr std::string_view kAttributesClass = "android.view.WindowManager$LayoutParams";
constexpr std::string_view kActivityManagerClass = "android.app.ActivityManager";

// The generic parameter list lets one lambda serve both static methods, which get only the
// arguments, and instance methods, which get the object too. The answer is captured once, so later
// changes on the device don't show.
auto Answering(Value answer) {
    return [answer](auto&&...) { return answer; };
}

// Makes a new object at each call. Only the view is captured, so `type` must name text that lives
// on, as the constants above do.
auto Making(std::string_view type) {
    return [type](auto&&...) { return Native::New(type); };
}

/// A sun on an evening sky, wider than high.
Image Snapshot() {
    Image image{320, 240, {}};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // The disc is centred at (160, 120). The pixel at (160, 51) is 69 away and belongs to
            // the sun; the one at (160, 50) is exactly 70 away and is sky.
            const bool isSun = std::hypot(x - image.width / 2, y - image.height / 2) < 70;
            // From the top row to the bottom one, red falls from 250 to 11 and blue rises from 80
            // to 199, so both stay within a byte.
            const Image::Pixel sky{static_cast<uint8_t>(250 - y), 120, static_cast<uint8_t>(80 + y / 2), 255};
            const Image::Pixel pixel = isSun ? Image::Pixel{255, 220, 110, 255} : sky;
            // Pixels are appended row by row from the top, four bytes each, which is why the image
            // starts with no pixels.
            image.pixels.insert(image.pixels.end(), pixel.begin(), pixel.end());
        }
    }
    return image;
}

}  // namespace

void Phone::Define() {
    if (Device::IsMobile()) DefinePickers();
    if (!Device::IsAndroid()) return;
    DefineFacts();
    DefineActivity();
    DefinePermissions();
}

void Phone::DefineFacts() {
    Class::Define(kToolClass)
        .StaticMethod("getInstance", Making(kToolClass))
        .StaticMethod("getCpuName", Answering(Device::ProcessorName()))
        .StaticMethod("GetMemory", Answering(412.5f))
        .StaticMethod("getIMEI", Answering("000000000000000"))
        .StaticMethod("GetNotchHeight", [this](const Values&) { return notchHeight; })
        .StaticMethod("restartApplication",
                      [this](const Values&) {
                          ++restarts;
                          return Value();
                      })
        .Method("GetSimNetworkState", Answering("4G"))
        .Method("GetSimOperator", Answering("00101"))
        .Method("getCountryZipCode", Answering("44"))
        .Method("getLanguage", Answering("en"))
        .Method("getTimeZone", Answering("GMT+00:00"))
        .Method("getDisplayCountry", Answering("英国"))
        .Method("getDisplayLanguage", Answering("英语"));

    Class::Define("android.app.ActivityManager$MemoryInfo").Field("totalMem", 0);
    Class::Define(kActivityManagerClass).Method("getMemoryInfo", [](Instance&, const Values& arguments) {
        // Megabytes become bytes by a shift of 20. The value is widened first: 4096 megabytes are
        // 4294967296 bytes, too many for 32 bits.
        arguments.at(0).Set("totalMem", std::int64_t{Device::MemoryMegabytes()} << 20);
        return Value();
    });
}

void Phone::DefineActivity() {
    Class::Define(kAttributesClass).Field("layoutInDisplayCutoutMode", 0);
    Class::Define(kWindowClass)
        .Method("getAttributes", Making(kAttributesClass))
        .Method("setAttributes", [this](Instance&, const Values& arguments) {
            // The client changes an attributes object and hands it back, and only this call
            // carries its cutout mode over to the phone.
            cutoutMode = arguments.at(0).Get("layoutInDisplayCutoutMode").AsInt();
            return Value();
        });
    Class::Define(InstalledPackage::kActivityClass)
        .Method("getWindow", Making(kWindowClass))
        .Method("getSystemService",
                [](Instance&, const Values& arguments) {
                    // A service other than "activity" gets an empty value.
                    return arguments.at(0).AsString() == "activity" ? Native::New(kActivityManagerClass) : Value();
                })
        .Method("runOnUiThread", [](Instance&, const Values& arguments) {
            MainThread::Post(arguments.at(0).AsRunnable());
            return Value();
        });
    // The current activity is fetched right here, so `InstalledPackage::Define` must have run
    // before.
    Class::Define("com.ovra.orbitkitlib.OrbitkitLibActivity").StaticField("currentActivity", Native::CurrentActivity());

    Class::Define("android.media.MediaScannerConnection")
        .Constructor([](Instance&, const Values&) {})
        .StaticMethod("scanFile", [this](const Values& arguments) {
            // The paths are the second argument, and they add to those of earlier scans.
            for (const Value& path : arguments.at(1).AsArray()) scanned.push_back(path.AsString());
            return Value();
        });
}

void Phone::DefinePermissions() {
    Class::Define("com.ovra.dalvenitools.AndroidHelper")
        .StaticMethod("CheckSelfPermission", [this](const Values&) { return hasStoragePermission; })
        .StaticMethod("RequestPermissions", [this](const Values& arguments) {
            // With the permission already held the answer is true and no message follows.
            // Otherwise the call returns false and the outcome comes in the message: a granted
            // request with code 5 sends {"requestCode":"5","state":"true"}.
            if (hasStoragePermission) return true;
            hasStoragePermission = grantsStoragePermission;
            Native::SendMessage(
                "[ZEBMessageCenter]", "onRequestPermissionsResult",
                fmt::format(R"({{"requestCode":"{}","state":"{}"}})", arguments.at(1).AsInt(), hasStoragePermission));
            return false;
        });
}

void Phone::DefinePickers() {
    // The runnable is the last argument, whatever comes before it. It is posted only under
    // "Granted"; otherwise the returned text is all the client hears.
    const auto open = [this](const Values& arguments) {
        if (pickerPermission == "Granted") MainThread::Post(arguments.back().AsRunnable());
        return pickerPermission;
    };
    Class::Define("org.marchland.PicturePicker")
        .StaticMethod("pickFromGallery", open)
        .StaticMethod("takePicture", open)
        .StaticMethod("getPickedPath", [this](const Values&) { return PickedPath(); });
}

std::string Phone::PickedPath() const {
    // Cancelling wins over a set picture, and the client sees it as an empty path. The made-up
    // picture is written again at each call that needs it.
    if (cancelsPicker) return {};
    if (!picture.empty()) return picture.string();
    const std::string path = Device::PersistentFolder() + "/picked.jpg";
    File::Write(path, Snapshot().EncodeJpeg());
    return path;
}

}  // namespace StandIns
