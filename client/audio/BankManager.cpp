#include "client/audio/BankManager.h"

#include <filesystem>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/audio/MvEngineHelper.h"
#include "client/audio/PackageManager.h"
#include "client/audio/SoundHost.h"
#include "client/framework/boot/Singleton.h"
#include "engine/base/Log.h"

namespace Melvane::BankManager {
namespace {

using Engine::SoundResult;
using GameFramework::Action;

struct State : GameFramework::Singleton<State> {
    Engine::OrderedMap<std::string, int> loadedBankList;
    std::unordered_map<std::string, uint64_t> releases;
    /// The background loads under way, and who waits for each besides the one that asked for it.
    std::unordered_map<std::string, int> running;
    std::unordered_map<std::string, std::vector<Action>> waiting;
    /// Voice banks that the current language has not got, with how often they were held: the next language that has
    /// them gives them back. Their holders may let go of them meanwhile.
    std::unordered_map<std::string, int> lackedByLanguage;
};

auto& Counters() {
    return State::Instance().loadedBankList;
}

void Forget(const std::string& bankName) {
    Counters().erase(bankName);
    ++State::Instance().releases[bankName];
}

/// A release of a bank that a language has taken away lowers the hold that waits for a language that has it.
bool ReleaseLacked(const std::string& bankName, bool useCounter) {
    auto& lacked = State::Instance().lackedByLanguage;
    const auto found = lacked.find(bankName);
    if (found == lacked.end()) return false;
    if (!useCounter || --found->second == 0) lacked.erase(found);
    return true;
}

std::vector<std::string> NamesStartingWith(std::string_view prefix) {
    std::vector<std::string> names;
    for (const auto& [name, counter] : Counters()) {
        if (name.starts_with(prefix)) names.push_back(name);
    }
    return names;
}

void Warn(const std::string& bankName, AudioAction action, const AudioObject& source, AudioTriggerSource trigger,
          const std::string& message) {
    MvEngineHelper::DebugToProfiler(Severity::Warning, AudioObjectType::SoundBank, trigger, action, bankName, source,
                                    message);
}

/// Ends one background load of the bank, and hands over who waited for it once the last load under way has ended:
/// one that joined a load asked for after a release waits for that load, not for the earlier one that the release
/// undid. A callback that loads the bank again starts a load of its own, which those who join it then wait for.
std::vector<Action> EndLoad(const std::string& bankName) {
    State& state = State::Instance();
    if (const auto load = state.running.find(bankName); load != state.running.end()) {
        if (--load->second > 0) return {};
        state.running.erase(load);
    }
    auto waiters = state.waiting.extract(bankName);
    return waiters ? std::move(waiters.mapped()) : std::vector<Action>();
}

Engine::SoundEngine::BankCallback BankCallback(std::string bankName, AudioAction action, Action finishCallback,
                                               AudioObject source, AudioTriggerSource trigger) {
    return [=](SoundResult result) {
        if (result != SoundResult::Success && result != SoundResult::BankAlreadyLoaded) {
            MvEngineHelper::DebugResult(result, AudioObjectType::SoundBank, trigger, action, bankName, source);
            // It was counted when the request was taken, and would never be tried again.
            if (action == AudioAction::Load && !Sound().IsBankLoaded(bankName)) Forget(bankName);
        } else if (action == AudioAction::Load) {
            State::Instance().lackedByLanguage.erase(bankName);
        }
        const std::vector<Action> waiters = action == AudioAction::Load ? EndLoad(bankName) : std::vector<Action>();
        // Each on its own: a script whose callback fails is told so, and those after it still hear.
        Engine::Log::Guard(finishCallback);
        for (const Action& waiter : waiters) Engine::Log::Guard(waiter);
    };
}

/// A reload that fails leaves the bank unloaded: it is no longer counted, so that the next request loads it again.
/// One that succeeds is still held by `holds`, each of whom lets go of it once: counted as one, the bank would go with
/// the first release while the others still sound from it.
void Reload(const std::string& bankName, AudioAction action, int holds) {
    ValidateBank(bankName, Sound().LoadBank(bankName), action, nullptr, AudioTriggerSource::Code);
    if (!Sound().IsBankLoaded(bankName)) return Forget(bankName);
    if (Counters().contains(bankName)) Counters()[bankName] = holds;
}

}  // namespace

const Engine::OrderedMap<std::string, int>& LoadedBankList() {
    return Counters();
}

uint64_t ReleaseCount(const std::string& bankName) {
    const auto found = State::Instance().releases.find(bankName);
    return found == State::Instance().releases.end() ? 0 : found->second;
}

void LoadBank(const std::string& bankName, Action finishCallback, AudioObject source, AudioTriggerSource trigger) {
    constexpr auto kLoad = AudioAction::Load;
    if (Counters().contains(bankName)) {
        return Warn(bankName, kLoad, source, trigger,
                    fmt::format("Sound Bank load counter: {}", ++Counters()[bankName]));
    }
    const SoundResult result =
        finishCallback ? Sound().LoadBankAsync(bankName, BankCallback(bankName, kLoad, finishCallback, source, trigger))
                       : Sound().LoadBank(bankName);
    if (finishCallback && result == SoundResult::Success) ++State::Instance().running[bankName];
    ValidateBank(bankName, result, kLoad, source, trigger);
}

void CallWhenLoaded(const std::string& bankName, Action callback) {
    if (!callback) return;
    if (!State::Instance().running.contains(bankName)) return callback();
    State::Instance().waiting[bankName].push_back(std::move(callback));
}

void UnloadBank(const std::string& bankName, bool useCounter, Action finishCallback, AudioObject source,
                AudioTriggerSource trigger) {
    constexpr auto kUnload = AudioAction::Unload;
    if (!Counters().contains(bankName)) {
        if (ReleaseLacked(bankName, useCounter)) return;
        return Warn(bankName, kUnload, source, trigger, "Sound Bank is already unloaded");
    }
    if (int& counter = Counters()[bankName]; useCounter && counter > 1) {
        return Warn(bankName, kUnload, source, trigger, fmt::format("Sound Bank unload counter: {}", --counter));
    }
    const SoundResult result =
        finishCallback
            ? Sound().UnloadBankAsync(bankName, BankCallback(bankName, kUnload, finishCallback, source, trigger))
            : Sound().UnloadBank(bankName);
    ValidateBank(bankName, result, kUnload, source, trigger);
}

void ValidateBank(const std::string& bankName, SoundResult result, AudioAction action, AudioObject source,
                  AudioTriggerSource trigger) {
    if (result == SoundResult::BankAlreadyLoaded) {
        return Warn(bankName, action, source, trigger,
                    fmt::format("Sound Bank is already {}", action == AudioAction::Load ? "loaded" : "unloaded"));
    }
    MvEngineHelper::DebugResult(result, AudioObjectType::SoundBank, trigger, action, bankName, source);
    if (result != SoundResult::Success) return;
    if (action == AudioAction::Unload) {
        Forget(bankName);
    } else {
        Counters()[bankName] = 1;
        // A request in the background is taken before the bank has come, and may fail.
        if (Sound().IsBankLoaded(bankName)) State::Instance().lackedByLanguage.erase(bankName);
    }
}

void ReloadBank(const std::string& bankName) {
    if (!Counters().contains(bankName)) return;
    const int holds = Counters()[bankName];
    Sound().UnloadBank(bankName);
    Reload(bankName, AudioAction::Load, holds);
}

void RefreshAllBanks() {
    for (const std::string& name : NamesStartingWith("")) ReloadBank(name);
}

void RefreshVoiceBanks() {
    const std::vector<std::string> names = NamesStartingWith(PackageManager::kVoicePrefix);
    for (const std::string& name : names) Sound().UnloadBank(name);
    PackageManager::ReloadVoicePackages();
    // Without its bank the voice would stay silent after a return to a language that has it, as none asks again.
    auto& lacked = State::Instance().lackedByLanguage;
    std::vector<std::pair<std::string, int>> dropped;
    for (const std::string& name : names) {
        const int holds = Counters()[name];
        Reload(name, AudioAction::Reload, holds);
        if (!Counters().contains(name)) dropped.emplace_back(name, holds);
    }
    for (const auto earlier = std::exchange(lacked, {}); const auto& [name, holds] : earlier) {
        // Asked for again meanwhile, from another package that has it, it is held by those as well.
        const int counted = Counters().contains(name) ? Counters()[name] : 0;
        ValidateBank(name, Sound().LoadBank(name), AudioAction::Reload, nullptr, AudioTriggerSource::Code);
        if (Counters().contains(name) && Sound().IsBankLoaded(name)) {
            Counters()[name] = counted + holds;
        } else {
            lacked.emplace(name, holds);
        }
    }
    lacked.insert(dropped.begin(), dropped.end());
}

void OnHotUpdateFinished(std::span<const std::string> updatedFileList) {
    for (const std::string& file : updatedFileList) {
        if (file.ends_with(".bnk")) ReloadBank(std::filesystem::path(file).stem());
    }
}

}  // namespace Melvane::BankManager
