#include "client/resources/update/steps/CheckAppVersion.h"

#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/scriptapi/LuaHelperTracking.h"
#include "client/resources/update/UpdateManager.h"
#include "client/resources/update/VersionText.h"
#include "engine/base/Log.h"
#include "engine/system/Application.h"
#include "engine/system/Device.h"
#include "engine/system/WebRequest.h"

namespace Hzn::Framework::Managers {

using GameFramework::Tool::LuaHelper::EventTracking;
using Tracking = GameFramework::EventTrackingEnum;
using GameFramework::Tool::LuaHelper::TrackingExtras;

Engine::Routine CheckAppVersion::DoFlow() {
    m_listener->CheckAppVersion();
    const ServerJson& entry = gm->serverJson;
    const std::string local = gm->bundleUpdate->LocalAppVer();
    isMatch = entry.appRange.empty() ? VersionText::SameRelease(local, entry.appVer)
                                     : VersionText::InRange(local, entry.appRange);
    if (!isMatch) co_return AskForNewApplication();

    EventTracking(Tracking::NO_NeedToChangePackage, "No Need to change package", "0");
    gm->bundleUpdate->SetSourceAssetBundleURL(entry.resAddress);
    m_isComplete = m_updateType == UpdateTime::LoginLater && entry.resVer == AssetBundleUpdate::LocalResVer();
}

void CheckAppVersion::AskForNewApplication() {
    const ServerJson& entry = gm->serverJson;
    EventTracking(Tracking::NeedToChangePackage, "Need to change package", "0",
                  TrackingExtras{{"appVersion", GameFramework::AppConfigManager::Instance().Version()},
                                 {"newAppVersion", entry.appVer},
                                 {"downloadUrl", entry.download}});
    const auto downloadNew = [url = entry.download] {
        // The address comes over the network, so it may name a web page, but never a file or another program.
        if (Engine::WebRequest::IsWebAddress(url)) {
            Engine::Device::OpenUrl(url);
        } else {
            Engine::Log::Warning("The version service gave a download address that is not a web page");
        }
        Engine::Application::Quit();
    };
    m_listener->NeedEntire(false, downloadNew, nullptr);
    m_isError = true;
}

}  // namespace Hzn::Framework::Managers
