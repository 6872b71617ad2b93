#pragma once

#include <string_view>

namespace GameFramework {

/// The "msg_id" of the publisher's desktop launcher's messages. A request and its answer share a number.
enum class QlrNetworkEvent {
    LoginResult = 1,
    ReLogin = 2,
    Recharge = 3,
    ReStartGame = 4,
    CustomerService = 5,
    IntegraMall = 6,
    Reward = 7,
    Refresh = 8,
    Relevance = 9,
    ApplicationQuit = 10,
    OpenNewWindow = 11,
    ZebMsgNotify = 12,
    PayGoods = 13,
    SetWindowSize = 14,
    IsExitGame = 15,
    ExitGame = 16,
    ReportException = 17,
    DeviceInformation = 19,
    ClientReport = 20,
};

/// The one launcher message that is not JSON, in both directions.
inline constexpr const char* kQlrHeartbeat = "0";

/// The values of the launcher's field "device_type".
namespace QlrDeviceType {
inline constexpr std::string_view QLR_CLIENT = "0001";
inline constexpr std::string_view QLR_CPU = "0010";
inline constexpr std::string_view QLR_MAC = "0100";
inline constexpr std::string_view QLR_OS = "1000";
}  // namespace QlrDeviceType

}  // namespace GameFramework
