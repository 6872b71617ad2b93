/*
 * Plays sounds by key: the table "sound_event" gives the event for a key, and `AudioManager` plays
 * it. `LoadConfig` has the table delivered to `InitData` and hooks `playUISound` into the toolkit.
 * Clicks and scripts both find their event through `EventOrDefault`.
 */
#include "client/audio/UISound.h"

#include "client/audio/AudioManager.h"
#include "client/data/tables/MSPConfigManager.h"
#include "client/framework/boot/Debug.h"
#include "engine/gui/UIConfig.h"

namespace GameFramework::Audio {

void UISound::LoadConfig() {
    // A table that doesn't decode is logged and leaves the clicks without events, as a missing one does.
    Data::MSPConfigManager::GetInstance().LoadConfigPlayingSync("sound_event", {this, &UISound::InitData});
    Engine::Gui::UIConfig::playSound = {this, &UISound::playUISound};
}

void UISound::InitData(const std::string& /*cfgName*/) {
    m_soundConfig = Data::MSPConfigManager::MspConfigs().sound_event.GetDic();
}

void UISound::playUISound(const std::string& id) {
    const std::string event = EventOrDefault(id, "button_click");
    // Still empty only if "button_click" yields nothing either, as when the table is missing.
    if (event.empty()) {
        Debug::LogError("无效的音效事件->" + event);
    } else if (event != "N") {
        Melvane::AudioManager::PlaySound(event);
    }
}

std::string UISound::GetSoundEvent(const std::string& key) const {
    return m_soundConfig && m_soundConfig->contains(key) ? m_soundConfig->at(key).eventName : std::string();
}

void UISound::PlaySound(const std::string& key, const std::string& defaultKey, Melvane::AudioObject object) {
    Melvane::AudioManager::PlaySound(EventOrDefault(key, defaultKey), object);
}

std::string UISound::EventOrDefault(const std::string& key, const std::string& defaultKey) const {
    const std::string event = key.empty() ? key : GetSoundEvent(key);
    // A row with an empty event counts as no row and falls back too. "N" isn't empty, so a key
    // meant to be silent doesn't get the default.
    return event.empty() && !defaultKey.empty() ? GetSoundEvent(defaultKey) : event;
}

}  // namespace GameFramework::Audio
