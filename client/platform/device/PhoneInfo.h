#pragma once

#include <string>

/// The phone's SIM, network and locale, for the platform SDK. Outside SDK mode every answer is empty.
namespace GameFramework::PhoneInfo {

/// Always empty.
std::string GetIDFA();
/// The kind of the carrier's network while that is in use, else "WIFI".
std::string GetSimNetworkState();
/// "0000000" when the phone doesn't say.
std::string GetSimOperator();

// These are "null" when the phone doesn't say.
std::string GetCountryZipCode();
std::string GetLanguage();
std::string GetTimeZone();
std::string GetDisplayCountry();
std::string GetDisplayLanguage();

}  // namespace GameFramework::PhoneInfo
