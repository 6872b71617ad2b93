#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/framework/boot/Singleton.h"

namespace GameFramework {

namespace Messages {
struct LoginResponse;
struct Message;
struct OrbitkitParam;
}  // namespace Messages

/// Carries the client from the player's start to the first scene of the game, and back again to the login screen.
/// It only listens: connect, then request, then answer, and last the scripts' word that they are ready.
class LoginProcess : public Singleton<LoginProcess> {
public:
    static LoginProcess& Intance() { return Instance(); }

    LoginProcess();
    void RemoveEvent();

    /// Appends what the server is told of the device and the platform, at a login or a reconnect.
    static void OrbitkitParam(std::vector<Messages::OrbitkitParam>& params);
    /// Ends the attempt, and tells the player why.
    static void ShowAccountLogOut(const std::string& content);
    /// With `checkAndUpdate` the next login starts by itself.
    static void ReturnLogin(bool checkAndUpdate);

private:
    void ConnectGameServer();
    void OnLoginRequest();
    void OnloginResponse(const std::shared_ptr<Messages::Message>& message);
    void EnterGameScene();

    static void Accept(const Messages::LoginResponse& response);
    static void ExplainRefusal(const Messages::LoginResponse& response);
    static void SetLogSwitchOn(bool on);
    static void LoginTracking();
    static void PlayCGComplete();
};

}  // namespace GameFramework
