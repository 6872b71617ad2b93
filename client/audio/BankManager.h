#pragma once

#include <span>
#include <string>

#include "client/audio/AudioLog.h"
#include "client/audio/AudioObject.h"
#include "client/framework/events/Action.h"
#include "engine/base/OrderedMap.h"
#include "engine/sound/SoundTypes.h"

/// Counts who wants each sound bank, so that only the last release unloads it.
///
/// With a callback the work is done in the background. A call that only moves the counter never calls back.
/// A reload keeps the counter: those who held the bank before still let go of it once each.
namespace Melvane::BankManager {

const Engine::OrderedMap<std::string, int>& LoadedBankList();
/// How often the bank has left the list. A load that is answered later compares it, to tell whether the bank that it
/// finds loaded is still its own or has been let go of and taken again since.
uint64_t ReleaseCount(const std::string& bankName);

void LoadBank(const std::string& bankName, GameFramework::Action finishCallback, AudioObject source,
              AudioTriggerSource trigger);
/// Calls `callback` once the bank is in: after the background load that is under way, whether it succeeds or fails,
/// else at once. For a request that only moved the counter and still waits to hear.
void CallWhenLoaded(const std::string& bankName, GameFramework::Action callback);
void UnloadBank(const std::string& bankName, bool useCounter, GameFramework::Action finishCallback, AudioObject source,
                AudioTriggerSource trigger);
/// Brings the list into line with an answer of the sound engine, and logs it.
void ValidateBank(const std::string& bankName, Engine::SoundResult result, AudioAction action, AudioObject source,
                  AudioTriggerSource trigger);

void ReloadBank(const std::string& bankName);
void RefreshAllBanks();
/// Reloads the banks and packages whose names begin with "Voice", in the current language, and loads again those that
/// an earlier language lacked and that are still held.
void RefreshVoiceBanks();
void OnHotUpdateFinished(std::span<const std::string> updatedFileList);

}  // namespace Melvane::BankManager
