/*
 * Keeps the loaded banks, the open packages and one merged index of what the banks declare.
 * Asynchronous requests wait in a queue while loader threads read their data; `Settle` then
 * carries them out in order on the calling thread. Blocking calls empty that queue first, so they
 * see the result of all earlier requests. Each change to the banks goes through `Install` or
 * `Remove`, which rebuild the index, and finished callbacks are held until `TakeCompletions` hands
 * them out.
 */
#include "engine/sound/SoundLibrary.h"

#include <algorithm>
#include <ranges>
#include <utility>

#include "engine/assets/LoaderThreads.h"
#include "engine/base/Log.h"

namespace Engine {

bool SoundLibrary::IsPlainName(std::string_view name) {
    using namespace std::literals;
    // The set contains a NUL, so it needs the `sv` suffix: as a plain C string it would end before
    // that character.
    return !name.empty() && name != ".." && name.find_first_of("/\\\0"sv) == std::string_view::npos;
}

bool SoundLibrary::Holds(const LoadedSoundBank& bank) const {
    // Compares addresses, so a bank loaded again under the same name doesn't count as the old one,
    // and voices of the old one still get stopped.
    return std::ranges::any_of(m_banks, [&](const auto& held) { return held.get() == &bank; });
}

bool SoundLibrary::Holds(std::string_view name) const {
    return std::ranges::any_of(m_banks, [&](const auto& held) { return held->name == name; });
}

SoundResult SoundLibrary::Load(const std::string& name) {
    Settle(true);
    const Reader reader = Find(name);
    // Deferred, the read runs on this thread when `Install` asks for the result, and not at all if
    // the bank is already loaded.
    return Install(name, reader ? std::async(std::launch::deferred, reader) : std::future<SoundBank>());
}

SoundResult SoundLibrary::Unload(const std::string& name) {
    Settle(true);
    return Remove(name);
}

void SoundLibrary::LoadAsync(const std::string& name, SoundEngine::BankCallback callback) {
    m_requests.push_back({name, true, {}, std::move(callback)});
    if (Reader reader = Find(name)) {
        // A packaged task can't be copied, so the lambda shares it. It also stores an exception
        // from the read, which `Install` meets when it takes the result.
        const auto task = std::make_shared<std::packaged_task<SoundBank()>>(std::move(reader));
        m_requests.back().bank = task->get_future();
        LoaderThreads::Run([task] { (*task)(); }, [] {});
    }
}

void SoundLibrary::UnloadAsync(const std::string& name, SoundEngine::BankCallback callback) {
    m_requests.push_back({name, false, {}, std::move(callback)});
}

std::vector<std::function<void()>> SoundLibrary::TakeCompletions() {
    Settle(false);
    return std::exchange(m_completions, {});
}

SoundResult SoundLibrary::LoadPackage(const std::string& fileName, SoundPackageId& id) {
    auto stream = IsPlainName(fileName) ? Open(fileName) : nullptr;
    if (!stream) return SoundResult::FileNotFound;
    try {
        auto package = std::make_shared<SoundPackage>(std::move(stream));
        id = ++m_lastPackageId;
        m_packages.emplace(id, std::move(package));
        return SoundResult::Success;
    } catch (const std::runtime_error& error) {
        Log::Warning("The sound package {} is damaged: {}", fileName, error.what());
        return SoundResult::InvalidFile;
    }
}

std::shared_ptr<Stream> SoundLibrary::Open(const std::string& fileName) const {
    return m_opener ? m_opener(fileName) : nullptr;
}

SoundLibrary::Reader SoundLibrary::Find(const std::string& name) const {
    if (!IsPlainName(name)) return {};
    std::vector<std::string> files{name + ".bnk"};
    if (!m_language.empty()) files.insert(files.begin(), m_language + "/" + files.front());

    // Packages are the outer loop, so a bank without a language in an earlier package goes before
    // the language's own in a later one.
    for (const auto& entry : m_packages) {
        for (const std::string& file : files) {
            if (!entry.second->Contains(file)) continue;
            // Shares the package, so a read still under way survives the package being unloaded.
            return [package = entry.second, file] { return SoundBank::Read(package->Read(file)); };
        }
    }
    for (const std::string& file : files) {
        if (const auto stream = Open(file)) return [stream] { return SoundBank::Read(stream->ReadAll()); };
    }
    return {};
}

SoundResult SoundLibrary::Install(const std::string& name, std::future<SoundBank> bank) {
    if (Holds(name)) return SoundResult::BankAlreadyLoaded;
    // An invalid future means that `Find` came back empty.
    if (!bank.valid()) return SoundResult::FileNotFound;
    try {
        m_banks.push_back(std::make_shared<LoadedSoundBank>(LoadedSoundBank{bank.get(), name, {}}));
    } catch (const std::runtime_error& error) {
        Log::Warning("The sound bank {} is damaged: {}", name, error.what());
        return SoundResult::InvalidFile;
    }
    // A bank may leave out thousands; the first few say what is wrong with it.
    constexpr size_t kMostTold = 8;
    const std::vector<std::string>& leftOut = m_banks.back()->leftOut;
    for (size_t told = 0; told < std::min(leftOut.size(), kMostTold); ++told)
        Log::Warning("The sound bank {} has {}: that action is left out", name, leftOut[told]);
    // With 20 left out, 8 are named and the last line counts the other 12.
    if (leftOut.size() > kMostTold)
        Log::Warning("The sound bank {} leaves out {} more actions for the same reason", name,
                     leftOut.size() - kMostTold);
    Reindex();
    return SoundResult::Success;
}

SoundResult SoundLibrary::Remove(const std::string& name) {
    const auto gone = [&](const auto& bank) { return bank->name == name; };
    // The event names are collected before the erase, while the bank is still in the list.
    for (const auto& bank : m_banks | std::views::filter(gone)) {
        for (const auto& event : bank->events) m_gone.insert(event.name);
    }
    if (std::erase_if(m_banks, gone) == 0) return SoundResult::NotLoaded;
    Reindex();
    return SoundResult::Success;
}

void SoundLibrary::Settle(bool wait) {
    for (; !m_requests.empty(); m_requests.pop_front()) {
        Request& request = m_requests.front();
        const bool ready =
            !request.bank.valid() || request.bank.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        // Stops at the first load still being read, even if later ones are ready: an unload queued
        // behind it must not overtake it. When waiting, `Install` blocks on the result instead.
        // Unloads and banks not found have no future and count as ready.
        if (!ready && !wait) return;

        const SoundResult result =
            request.loads ? Install(request.name, std::move(request.bank)) : Remove(request.name);
        // Only queued here, so a callback doesn't run inside a blocking `Load` or `Unload`.
        if (request.callback)
            m_completions.push_back([callback = std::move(request.callback), result] { callback(result); });
    }
}

void SoundLibrary::Reindex() {
    ++m_changes;
    // Rebuilt from nothing because the index points into the banks, and entries of a removed one
    // would dangle. Where two banks declare the same name, the one loaded later wins; once it is
    // unloaded, the earlier declaration is back.
    m_index = {};
    for (const auto& bank : m_banks) {
        for (const auto& event : bank->events) m_index.events[event.name] = {bank, &event};
        for (const auto& bus : bank->buses) m_index.buses[bus.name] = &bus;
        for (const auto& group : bank->groups) m_index.groups[group.name] = &group;
        for (const auto& parameter : bank->parameters) m_index.parameters[parameter.name] = parameter.initial;
        for (const auto& auxBus : bank->auxBuses) m_index.reverbs[auxBus.id] = &auxBus.reverb;
    }
}

}  // namespace Engine
