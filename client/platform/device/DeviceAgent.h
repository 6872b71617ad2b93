#pragma once

#include <memory>
#include <string>

#include "client/platform/quality/RzDevicesGrading.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

namespace Messages {
struct Message;
}

/// Turns what the device does into what the client does: the back key, quitting, low memory, and the grade. It also
/// relays an operator's commands. The boot makes it, and it lasts the whole run.
class DeviceAgent : public Engine::ScriptComponent {
public:
    /// Empty before the boot has added it.
    static Engine::Handle<DeviceAgent> Instance();

    /// In decimal, for reports; empty until a player has logged in.
    static const std::string& PlayerId();
    static void SetPlayerId(std::string id);

    /// Grades the device and applies the level, the first time.
    void InitDevicesGrading();
    void DelQualityChange(RzDevicesGrading::DeviceGrade grade);
    void LogCallback(const std::string& /*message*/) {}
    /// The grade, which is -1 before grading. Setting saves it for the next start, and applies nothing.
    int GetDeviceQuality() const;
    void SetDeviceQuality(int grade);
    int GetDeviceQuality_Battle() const { return 0; }

    /// In a frame in which the key went down: closes what is topmost, else tells the scripts, else asks to quit.
    /// Every platform's Escape key is taken for this one.
    void OnAndroidBackspace();
    /// A milder variant, which never asks to quit.
    void OnWindowsEscape();
    /// In a frame in which Return went down: answers an open box as its first button, unless a text field has the
    /// keys, whose own Return it is.
    void OnReturn();
    void PopupExitMessage();
    void CloseExitMessageBox();

    /// Sends "/gm FIRST [SECOND [TARGET]]" to the game server.
    void OnSendGMCommand(const std::string& command);
    void GMCommandSuccess(const std::shared_ptr<Messages::Message>& /*response*/) {}
    void LowMemoryCallback();

    void OnCreate() override;
    void OnUpdate() override;
    void OnLowMemory() override { LowMemoryCallback(); }

private:
    /// The rules that both keys share. False when they leave the key unused.
    bool GoBack();
};

}  // namespace GameFramework
