// Quality, pictures, operators' commands and the screen's orientation.

#include "client/bindings/LuaHelperTheme.h"
#include "client/bindings/Wrap.h"
#include "client/framework/scriptapi/LuaHelperDevice.h"
#include "client/platform/device/ScreenOrientationTool.h"

using namespace GameFramework;
using namespace GameFramework::Tool;

namespace {

using Url = const std::string&;
using Loaded = PhonePictureHelper::DelegateLoadPictureURLComplete;

// Adds to the script helper and declares no class of its own, so these names share one scope with
// what other themes add and must differ from theirs.
const LuaHelperTheme kTheme([](ScopeBinder helper) {
    // Two script names lead to functions called `PickPhonePicture`: the plain one to the helper's,
    // and the one with a fill colour to that of `PhonePictureHelper`. `LoadCustomHeaderIcon` takes
    // three arguments, or four with a 64-bit number in front. `Url` and `Loaded` stand for the
    // exact parameter types by which `Overload` picks between them.
    helper.Function("ChangeQuality", &LuaHelper::ChangeQuality)
        .Function("ChangeShadowShow", &LuaHelper::ChangeShadowShow)
        .Function("GetDeviceQuality", &LuaHelper::GetDeviceQuality)
        .Function("SetDeviceQuality", &LuaHelper::SetDeviceQuality)
        .Function("GetDeviceQuality_Battle", &LuaHelper::GetDeviceQuality_Battle)
        .Function("OnSendGMCommand", &LuaHelper::OnSendGMCommand)
        .Function("PickPhonePicture", &LuaHelper::PickPhonePicture)
        .Function("PickPhonePictureWithFillColor", &PhonePictureHelper::PickPhonePicture)
        .Function("UploadPhonePicture", &PhonePictureHelper::UploadPhonePicture)
        .Function("LoadPhonePicture", &PhonePictureHelper::LoadPhonePicture)
        .Function("LoadCustomHeaderIcon", Overload<int, Url, Loaded>(&LuaHelper::LoadCustomHeaderIcon),
                  Overload<std::int64_t, int, Url, Loaded>(&LuaHelper::LoadCustomHeaderIcon));
});

}  // namespace

namespace GameFramework_Tool_PhonePictureHelper_PICK_TYPEWrap {

void Register(Binder& lua) {
    using PhonePictureHelper::PICK_TYPE;
    lua.Enumeration<PICK_TYPE>("PICK_TYPE",
                               {{"TAKING_PICTURE", PICK_TYPE::TAKING_PICTURE}, {"GALLERY", PICK_TYPE::GALLERY}});
}

// Scripts find the enum inside its owner, at `GameFramework.Tool.PhonePictureHelper.PICK_TYPE`.
const Wrap kWrap("GameFramework.Tool.PhonePictureHelper", "PICK_TYPE", &Register);

}  // namespace GameFramework_Tool_PhonePictureHelper_PICK_TYPEWrap

namespace GameFramework_ScreenOrientationToolWrap {

void Register(Binder& lua) {
    using namespace ScreenOrientationTool;
    // A library and not a class, because `ScreenOrientationTool` is a namespace and there is
    // nothing to construct. The last two variables have a setter, so assigning to them from a
    // script runs a function and does not merely store a value.
    lua.Library("ScreenOrientationTool")
        .Function("Init", &Init)
        .Function("ScreenOrientationChange", &ScreenOrientationChange)
        .Function("CheckScreenOrientationChange", &CheckScreenOrientationChange)
        .Function("TriggerEvent", &TriggerEvent)
        .Variable("InitWidth", &InitWidth)
        .Variable("InitHeight", &InitHeight)
        .Variable("Width", &Width)
        .Variable("Height", &Height)
        .Variable("CurrentOrientation", &CurrentOrientation, &SetCurrentOrientation)
        .Variable("AutoRotation", &AutoRotation, &SetAutoRotation);
}

const Wrap kWrap("GameFramework", "ScreenOrientationTool", &Register);

}  // namespace GameFramework_ScreenOrientationToolWrap
