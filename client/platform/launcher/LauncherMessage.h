#pragma once

/// The "msg_id" of the launcher's messages. A request and its answer share a number.
namespace GameFramework::LauncherMessage {

enum : int {
    kLogin = 1,
    kReLogin = 2,
    kPay = 3,
    kRestart = 4,
    kCustomerService = 5,
    kShop = 6,
    kReward = 7,
    kHello = 9,
    kOpenWindow = 11,
    kNotification = 12,
    kPayGoods = 13,
    kWindowSize = 14,
    kExitButton = 15,
    kExit = 16,
    kToken = 17,
    kDeviceInformation = 19,
    kReport = 20,
};

/// The one message that is not JSON.
inline constexpr const char* kHeartbeat = "0";

}  // namespace GameFramework::LauncherMessage
