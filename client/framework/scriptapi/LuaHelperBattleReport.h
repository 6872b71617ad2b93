#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Bytes.h"

// Battle reports come over HTTP or packed with the client. None of these functions calls back: the message inside a
// report reaches the scripts on a later frame, as if the game server had sent it.
namespace GameFramework::Tool::LuaHelper {

/// `apiUrl` ends with its own separator.
void SendSLGBattleHttp(const std::string& apiUrl, const std::string& reportId);
void LoadGuideBattleReport();
/// Reads the asset "Battle/" followed by the name.
void LoadBattleReportFromLocal(const std::string& name);

/// Unwraps a whole report (docs/protocol.md), or logs why it cannot. Not for scripts.
void OnParseBattleReportBytes(std::uint16_t errorCode, Engine::ByteSpan result);

}  // namespace GameFramework::Tool::LuaHelper
