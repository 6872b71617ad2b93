#pragma once

#include <memory>
#include <string>

#include "client/audio/AudioObject.h"
#include "client/data/tables/MSPConfigs.h"
#include "client/framework/boot/Singleton.h"

namespace GameFramework::Audio {

/// Plays sounds by the keys of the table "sound_event": for every click in the UI, and for scripts.
class UISound : public Singleton<UISound> {
public:
    /// Loads the table and takes over the toolkit's clicks.
    void LoadConfig();
    void InitData(const std::string& cfgName);

    /// A click. A key without a row sounds like "button_click", and one whose event is "N" is silent.
    void playUISound(const std::string& id);
    /// Empty for a key without a row.
    std::string GetSoundEvent(const std::string& key) const;
    void PlaySound(const std::string& key, const std::string& defaultKey, Melvane::AudioObject object = nullptr);

private:
    std::string EventOrDefault(const std::string& key, const std::string& defaultKey) const;

    std::shared_ptr<const Data::RSound_event::Map> m_soundConfig;
};

}  // namespace GameFramework::Audio
