/*
 * Builds a sound project of pure tones in memory and writes it as banks under the client's
 * package, so that a test can tell what plays by its pitch. The constructor only prepares settings
 * and files. A test then calls Initialize or StartWithPackage, and whatever it ships itself goes
 * in before that. Listening runs client frames while it records.
 */
#include "tests/client/audio/AudioTest.h"

#include "client/audio/AudioInitSettings.h"
#include "client/audio/PackageManager.h"
#include "engine/base/File.h"
#include "engine/system/Settings.h"

namespace Melvane {

using Engine::SoundBank;
using Testing::AddTone;
using Kind = SoundBank::Action::Kind;

AudioTest::AudioTest() {
    Engine::Settings::Set("sound.output", "capture");
    Engine::Log::SetEnabled(true);

    SoundBank init, setting;
    for (const std::string bus : {"Music", "Sound", "Voice"}) {
        init.buses.push_back({bus, "", 1, false, {{bus + "_Volume", {}, {{0, 0}, {100, 1}}}}});
        setting.events.push_back({bus + "_On", {{Kind::Unmute, bus}}});
        setting.events.push_back({bus + "_Off", {{Kind::Mute, bus}}});
    }
    init.auxBuses = {{kHallBus, {2, 0.8f, 1}}};
    init.parameters = {{"Force", 1}};
    init.groups = {{"Mood", false, {"A", "B"}},
                   {"Marching", false, {"Player", "League", "Neutral", "No"}},
                   {"World_Location", false, {"Cindral", "Elsmere"}},
                   {"Ground", true, {"Stone"}}};

    setting.events.push_back({"Music_Stop", {{Kind::StopBus, "Music"}}});
    for (const auto& [name, hertz] : {std::pair{"Music_Login", kMusicLogin}, {"Music_City", kMusicCity}}) {
        AddTone(setting, name, hertz, 1, true, "Music");
        auto& actions = setting.events.back().actions;
        // The stop goes ahead of the actions already there: behind them it would cut the music
        // that the event has just started.
        actions.insert(actions.begin(), {Kind::StopBus, "Music"});
    }
    // Force scales the level one to one: a slider at 50 with a scale of 0.01 sets 0.5, and the
    // tone is heard at half level.
    AddTone(setting, "Tick", kTick, 0.5, false, "Sound").controls = {{"Force", {}, {{0, 0}, {1, 1}}}};
    AddTone(setting, "Tick_PC", kTickOfPlayer, 0.5, false, "Sound");
    AddTone(setting, "Bell", kBell, 1, true, "Sound").farDistance = 50;
    AddTone(setting, "Clap", kBell, 0.2, false, "Sound").farDistance = 50;
    AddTone(setting, "Vo_Line", kVoLine, 1, false, "Voice");
    setting.clips.back().markers = {{0.2f, "one"}, {0.6f, "two"}};
    SoundBank::Sound& hum = AddTone(setting, "Hum", kHum, 1, true, "Sound");
    hum.crossfade = 0;
    // The index is taken before the clip is appended on the next line, so with eight clips in the
    // bank it is 8, the new clip's place.
    hum.variants.insert(hum.variants.begin(), {{{"Ground", "Stone"}}, {static_cast<uint32_t>(setting.clips.size())}});
    setting.clips.emplace_back().file = Testing::ToneFile(kHumOnStone, 1);
    SoundBank::Sound& drone = AddTone(setting, "Drone", kDrone, 1, true);
    drone.stingers = {{"Flourish", static_cast<uint32_t>(setting.clips.size())}};
    setting.clips.emplace_back().file = Testing::ToneFile(kFlourish, 1);

    Ship("Init.bnk", init.Write());
    Ship("Setting.bnk", setting.Write());
    for (const char* empty : {"Login.bnk", "Outer.bnk"}) Ship(empty, SoundBank().Write());
}

void AudioTest::Initialize(int alternativeListeners) {
    // Set before the start, and on a shared instance, so every call writes it, zero included.
    AudioInitSettings::Instance()->AlternativeListenersCount = alternativeListeners;
    AudioInitSettings::Instance()->Initialize();
}

void AudioTest::Ship(const std::string& fileName, const Engine::Bytes& file) const {
    Engine::File::Write(m_client.Package() / "assets/Patches" / fileName, file);
}

void AudioTest::StartWithPackage(const std::string& name, const Engine::Bytes& package) {
    Ship(name + ".pck", package);
    Initialize();
    PackageManager::LoadPackage(name);
}

Testing::Recording AudioTest::Listen(double seconds) {
    return Testing::Record(seconds, [this](float) { m_client.Frames(1); });
}

Testing::Recording AudioTest::Settled() {
    // This first stretch is dropped. A fade of 0.2 seconds outlasts it, so listen for another 0.1
    // beforehand.
    Listen(0.1);
    return Listen(0.2);
}

}  // namespace Melvane
