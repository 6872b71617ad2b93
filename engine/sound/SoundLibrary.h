#pragma once

#include <deque>
#include <future>
#include <set>
#include <unordered_map>

#include "engine/base/Text.h"
#include "engine/sound/SoundEngine.h"
#include "engine/sound/SoundPackage.h"
#include "engine/sound/SoundVoice.h"

namespace Engine {

/// The SoundEngine's packages and banks, and the index of all that they declare. Where two banks declare one name,
/// the one loaded later holds. Pointers into the index last until the next load or unload.
class SoundLibrary {
public:
    template <class T>
    using ByName = std::unordered_map<std::string, T, Text::Hash, std::equal_to<>>;

    struct EventEntry {
        std::shared_ptr<LoadedSoundBank> bank;
        const SoundBank::Event* event = nullptr;
    };

    struct Index {
        ByName<EventEntry> events;
        ByName<const SoundBank::Bus*> buses;
        ByName<const SoundBank::Group*> groups;
        ByName<float> parameters;
        std::unordered_map<int32_t, const Reverb*> reverbs;
    };

    explicit SoundLibrary(SoundEngine::FileOpener opener) : m_opener(std::move(opener)) {}

    /// Names come from scripts, and must not lead the opener out of its folders.
    static bool IsPlainName(std::string_view name);

    const Index& Declared() const { return m_index; }
    /// Whether a loaded bank declares the event, or an unloaded one did: its sounds stopped with the unload.
    bool Knows(std::string_view event) const { return m_index.events.contains(event) || m_gone.contains(event); }
    /// Moves on each time that a bank is loaded or unloaded.
    uint64_t Changes() const { return m_changes; }
    const std::vector<std::shared_ptr<LoadedSoundBank>>& Banks() const { return m_banks; }
    bool Holds(const LoadedSoundBank& bank) const;
    bool Holds(std::string_view name) const;

    SoundResult Load(const std::string& name);
    SoundResult Unload(const std::string& name);
    void LoadAsync(const std::string& name, SoundEngine::BankCallback callback);
    void UnloadAsync(const std::string& name, SoundEngine::BankCallback callback);
    /// Carries out the requests that are ready, and hands over the callbacks of all that have been carried out.
    std::vector<std::function<void()>> TakeCompletions();

    SoundResult LoadPackage(const std::string& fileName, SoundPackageId& id);
    bool UnloadPackage(SoundPackageId id) { return m_packages.erase(id) > 0; }
    void UnloadAllPackages() { m_packages.clear(); }
    void SetLanguage(std::string language) { m_language = std::move(language); }

private:
    /// Any thread may call it.
    using Reader = std::function<SoundBank()>;

    struct Request {
        std::string name;
        bool loads = false;
        /// Not valid when the file was not found.
        std::future<SoundBank> bank;
        SoundEngine::BankCallback callback;
    };

    std::shared_ptr<Stream> Open(const std::string& fileName) const;
    /// Empty when there is no such bank.
    Reader Find(const std::string& name) const;
    SoundResult Install(const std::string& name, std::future<SoundBank> bank);
    SoundResult Remove(const std::string& name);
    void Settle(bool wait);
    void Reindex();

    SoundEngine::FileOpener m_opener;
    std::string m_language;
    std::map<SoundPackageId, std::shared_ptr<const SoundPackage>, std::greater<>> m_packages;
    SoundPackageId m_lastPackageId = 0;
    std::vector<std::shared_ptr<LoadedSoundBank>> m_banks;
    Index m_index;
    /// The events of the banks unloaded so far.
    std::set<std::string, std::less<>> m_gone;
    uint64_t m_changes = 0;
    std::deque<Request> m_requests;
    std::vector<std::function<void()>> m_completions;
};

}  // namespace Engine
