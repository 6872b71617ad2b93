/*
 * Passes the scripts' requests on to the quality, device and picture classes and keeps no state of
 * its own. Two steps are added on the way: a quality change is reported to the performance
 * monitor, and a header icon asked for without a player gets the present player's id.
 */
#include "client/framework/scriptapi/LuaHelperDevice.h"

#include "client/framework/data/DataManager.h"
#include "client/framework/data/PlayerData.h"
#include "client/platform/device/DeviceAgent.h"
#include "client/platform/quality/DeviceQuality.h"
#include "client/platform/sdk/PerfMonitorAgent.h"

namespace GameFramework::Tool::LuaHelper {

// The old level must be read before the change, or the monitor would get the new one twice. The
// new level is read back instead of taken from the argument, so the report shows what
// `DeviceQuality` really holds. Without a monitor the change still takes place.
void ChangeQuality(int quality) {
    const QualityEnum before = DeviceQuality::Instance().GetCurrentQuality();
    DeviceQuality::Instance().ChangeQuality(static_cast<QualityEnum>(quality));
    if (const auto monitor = Agent::PerfMonitorAgent::Instance()) {
        monitor->SetQuality(ToString(before), ToString(DeviceQuality::Instance().GetCurrentQuality()));
    }
}

void ChangeShadowShow(bool showShadow) {
    DeviceQuality::Instance().ChangeShadowShow(showShadow);
}

// Asks `DeviceAgent`, whereas `ChangeQuality` works on `DeviceQuality`; don't take one for the
// other.
int GetDeviceQuality() {
    return DeviceAgent::Instance()->GetDeviceQuality();
}

void SetDeviceQuality(int nQuality) {
    DeviceAgent::Instance()->SetDeviceQuality(nQuality);
}

int GetDeviceQuality_Battle() {
    return DeviceAgent::Instance()->GetDeviceQuality_Battle();
}

void OnSendGMCommand(const std::string& command) {
    DeviceAgent::Instance()->OnSendGMCommand(command);
}

void PickPhonePicture(std::int64_t playerID, const std::string& picFilename, PhonePictureHelper::PICK_TYPE pickType,
                      const std::vector<std::uint32_t>& picClipTemplate, int width, int height,
                      PhonePictureHelper::DelegatePickPictureComplete completeCallback) {
    PhonePictureHelper::PickPhonePicture(playerID, picFilename, pickType, picClipTemplate, width, height, {1, 1, 1, 0},
                                         std::move(completeCallback));
}

// The player is settled when the call is made, so a change of player while the picture loads
// doesn't alter whose picture is fetched.
void LoadCustomHeaderIcon(int headerID, const std::string& remoteUrl,
                          PhonePictureHelper::DelegateLoadPictureURLComplete completeCallback) {
    const std::int64_t playerID = DataManager::Instance()->m_playerData->PlayerID();
    LoadCustomHeaderIcon(playerID, headerID, remoteUrl, std::move(completeCallback));
}

// The number becomes the picture's name as plain decimal text: 12 is looked up as "12".
void LoadCustomHeaderIcon(std::int64_t playerID, int headerID, const std::string& remoteUrl,
                          PhonePictureHelper::DelegateLoadPictureURLComplete completeCallback) {
    PhonePictureHelper::LoadPhonePicture(playerID, std::to_string(headerID), remoteUrl, std::move(completeCallback));
}

}  // namespace GameFramework::Tool::LuaHelper
