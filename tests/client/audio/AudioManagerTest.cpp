#include <filesystem>
#include <future>
#include <limits>

#include "client/audio/AudioInit.h"
#include "client/audio/AudioInitLoadData.h"
#include "client/audio/AudioInitSettings.h"
#include "client/audio/BankManager.h"
#include "client/audio/GlobalAudioEmitter.h"
#include "client/audio/MusicManager.h"
#include "client/audio/PackageManager.h"
#include "client/audio/SceneBankManager.h"
#include "client/audio/SoundPathSettings.h"
#include "client/audio/components/AudioEmitter3D.h"
#include "client/audio/components/AudioListener3D.h"
#include "client/audio/components/AudioSetters.h"
#include "client/framework/boot/Singleton.h"
#include "client/framework/events/EventDispatch.h"
#include "client/scenes/show/LordShow.h"
#include "engine/assets/LoaderThreads.h"
#include "engine/base/File.h"
#include "engine/graphics/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/script/LuaState.h"
#include "engine/sound/SoundPackage.h"
#include "engine/system/Device.h"
#include "tests/client/audio/AudioTest.h"

namespace Melvane {
namespace {

using Engine::SoundBank;
using GameFramework::SceneDetailLoadingType;
using GameFramework::SceneType;

int CounterOf(const std::string& bank) {
    return BankManager::LoadedBankList().contains(bank) ? BankManager::LoadedBankList().at(bank) : 0;
}

Engine::Bytes BankWith(const std::string& eventName) {
    SoundBank bank;
    Testing::AddTone(bank, eventName, 1200, 1, true);
    return bank.Write();
}

TEST_F(AudioTest, BeforeStartUpOnlyTheSoundSwitchIsKept) {
    AudioManager::PlayMusic("Music_Login");
    AudioManager::LoadBank("Outer");
    AudioManager::SetMusicEnabled(false);
    AudioManager::SetSoundEnabled(false);
    EXPECT_TRUE(m_log.Errors().empty());

    Initialize(2);
    Initialize(2);
    EXPECT_EQ(GlobalAudioEmitter::GlobalObject()->GetTransform().ChildCount(), 3);
    EXPECT_EQ(CounterOf("Login"), 1);
    EXPECT_EQ(CounterOf("Outer"), 0);
    AudioManager::PlayMusic("Music_Login");
    AudioManager::PlaySound("Hum");
    const auto heard = Settled();
    EXPECT_TRUE(heard.Has(kMusicLogin) && !heard.Has(kHum));
}

TEST_F(AudioTest, WithTheEngineDisabledComponentsRemoveThemselves) {
    AudioInitSettings::Instance()->DisableSoundEngine = true;
    Initialize();
    const auto emitter = Spawn<Components::AudioEmitter3D>({});
    m_client.Frames(1);
    EXPECT_FALSE(emitter || AudioInitSettings::Initialized() || GlobalAudioEmitter::GlobalObject());
}

TEST_F(AudioTest, MusicReplacesMusicAndIsNotRestarted) {
    Initialize();
    int ends = 0;
    AudioManager::PlayMusic("Music_Login", Engine::SoundCallbackType::EndOfEvent, [&] { ++ends; });
    AudioManager::PlayMusic("Music_Missing");
    AudioManager::PlayMusic("Music_Login");
    EXPECT_TRUE(Settled().Has(kMusicLogin));
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(m_log.Errors(),
              std::vector<std::string>{"AudioError: Music_PostEvent\tName: Music_Missing\tTrigger: Code\t"
                                       "HostObject: Global Audio Emitter\tMessage: Music Event not found"});

    AudioManager::PlayMusic("Music_City");
    const auto heard = Settled();
    EXPECT_TRUE(heard.Has(kMusicCity) && !heard.Has(kMusicLogin));
    EXPECT_EQ(ends, 1);
    AudioManager::StopMusic();
    EXPECT_FALSE(Settled().Has(kMusicCity));
    AudioManager::PlayLastMusic();
    EXPECT_TRUE(Settled().Has(kMusicCity));
}

TEST_F(AudioTest, ThePlayersSettingsTouchOneChannelAndSurviveARestart) {
    Initialize();
    AudioManager::SetMusicEnabled(false);
    AudioManager::SetSoundVolume(50);
    for (int run = 0; run < 2; ++run) {
        Initialize();
        AudioManager::PlayMusic("Music_City");
        AudioManager::PlaySound("Hum");
        AudioManager::MuteAudio();
        EXPECT_FALSE(Settled().Has(kHum));
        AudioManager::UnmuteAudio();
        const auto heard = Settled();
        EXPECT_FALSE(heard.Has(kMusicCity));
        EXPECT_NEAR(heard.Level(kHum), 0.5, 0.06);
        Engine::Scene::Reset();
        GameFramework::ReleaseSingletons();
    }
}

TEST_F(AudioTest, StoppingFadesForAtMostTenSeconds) {
    Initialize();
    for (const auto& [fade, waited, level] : {std::tuple{1.0f, 0.4, 0.5}, {-1.0f, 0.1, 0.0}, {15.0f, 4.9, 0.5}}) {
        AudioManager::PlaySound("Hum");
        Listen(0.1);
        AudioManager::StopSound("Hum", nullptr, fade);
        Listen(waited);
        EXPECT_NEAR(Listen(0.2).Level(kHum), level, 0.08) << fade;
        Sound().StopAll();
    }
}

// A paused application runs no frames, while the mixer would go on looping what it was given.
TEST_F(AudioTest, AGameSentToTheBackgroundFallsSilentUntilItComesBack) {
    Initialize();
    AudioManager::PlaySound("Hum");
    EXPECT_TRUE(Settled().Has(kHum));
    Engine::Scene::NotifyPause(true);
    EXPECT_LT(Testing::Record(1, [](float) {}).Peak(), 1e-4);
    Engine::Scene::NotifyPause(false);
    EXPECT_TRUE(Settled().Has(kHum));
}

TEST_F(AudioTest, VoiceActionsDefaultToTheLastVoice) {
    Initialize();
    AudioManager::PauseVoice();
    AudioManager::PlayVoice("Vo_Line");
    AudioManager::PauseVoice("", 0);
    EXPECT_FALSE(Listen(2).Has(kVoLine));
    AudioManager::ResumeVoice();
    EXPECT_TRUE(Settled().Has(kVoLine));
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(AudioTest, ResettingGoesToThePreviousStateByItsOddRule) {
    Initialize();
    for (const auto& [sequence, afterReset] : {std::pair{"A", "None"}, {"AB", "A"}, {"ABB", "B"}, {"ABA", "A"}}) {
        Engine::Scene::Reset();
        GameFramework::ReleaseSingletons();
        Initialize();
        for (const char state : std::string_view(sequence)) AudioManager::SetState(fmt::format(" Mood / {} ", state));
        AudioManager::SetState("Mood", "Unknown");
        AudioManager::ResetLastState("Mood");
        EXPECT_EQ(AudioManager::GetState("Mood"), afterReset) << sequence;
    }
    AudioManager::SetState("Mood/A/B");
    AudioManager::SetSwitch("Ground");
    EXPECT_TRUE(m_log.Contains("Invalid State format") && m_log.Contains("Invalid Switch format"));
}

TEST_F(AudioTest, ABankHeldByTwoScenesOutlivesTheFirstRelease) {
    for (const char* bank : {"Ambience_Outer.bnk", "Battle_Common.bnk"}) Ship(bank, BankWith("Outer_Weather_Stop"));
    Initialize();
    constexpr auto kDetail = SceneDetailLoadingType::None;
    for (const SceneType scene : {SceneType::Login, SceneType::OuterCity, SceneType::Battle})
        SceneBankManager::LoadBankByScene(scene, kDetail);
    SceneBankManager::UnloadBankByScene(SceneType::Login, kDetail);
    SceneBankManager::UnloadBankByScene(SceneType::OuterCity, kDetail);
    EXPECT_TRUE(Sound().IsBankLoaded("Battle_Common"));
    EXPECT_FALSE(Sound().IsBankLoaded("Outer") || Sound().IsBankLoaded("Login"));
    SceneBankManager::UnloadBankByScene(SceneType::Battle, kDetail);
    SceneBankManager::UnloadBankByScene(SceneType::Battle, kDetail);
    EXPECT_FALSE(Sound().IsBankLoaded("Battle_Common"));
    EXPECT_TRUE(m_log.Errors().empty());
}

// A bank that the sound engine already holds, though nobody here asked for it, is not counted: letting go of it leaves
// it loaded.
TEST_F(AudioTest, ABankTheEngineAlreadyHoldsIsNotCountedAndOutlivesItsRelease) {
    Ship("Outer.bnk", BankWith("Outer_Weather_Stop"));
    Initialize();
    ASSERT_EQ(Sound().LoadBank("Outer"), Engine::SoundResult::Success);
    BankManager::LoadBank("Outer", {}, nullptr, AudioTriggerSource::Code);
    EXPECT_EQ(CounterOf("Outer"), 0);
    BankManager::UnloadBank("Outer", true, {}, nullptr, AudioTriggerSource::Code);
    EXPECT_TRUE(Sound().IsBankLoaded("Outer"));
    EXPECT_TRUE(m_log.Errors().empty());
}

// A lord display takes its own hold on the bank that the lord scene also holds: disposed of twice, or set up twice,
// it gives back only the one it took.
TEST_F(AudioTest, ALordDisplayGivesBackOnlyItsOwnHoldOnItsBank) {
    Ship(std::string(GameFramework::LordShow::kSoundBank) + ".bnk", BankWith("Commander_Breath"));
    Initialize();
    constexpr auto kDetail = SceneDetailLoadingType::None;
    SceneBankManager::LoadBankByScene(SceneType::Character, kDetail);
    const std::string bank(GameFramework::LordShow::kSoundBank);
    ASSERT_EQ(CounterOf(bank), 1);

    const auto display = Engine::SceneObject::Create("LordDisplay");
    const auto lord = Engine::SceneObject::Create("Root")->AddComponent<GameFramework::LordShow>();
    lord->InitLordShowBg(display, nullptr);
    lord->InitLordShowBg(display, nullptr);
    EXPECT_EQ(CounterOf(bank), 2);
    lord->Dispose();
    lord->Dispose();
    EXPECT_EQ(CounterOf(bank), 1);
    EXPECT_TRUE(Sound().IsBankLoaded(bank));

    // Set up again after its disposal, it holds the bank again.
    lord->InitLordShowBg(display, nullptr);
    EXPECT_EQ(CounterOf(bank), 2);
    lord->Dispose();
    SceneBankManager::UnloadBankByScene(SceneType::Character, kDetail);
    EXPECT_FALSE(Sound().IsBankLoaded(bank));
}

TEST_F(AudioTest, AFailedBackgroundLoadCallsBackAndCanBeTriedAgain) {
    Initialize();
    int callbacks = 0;
    const auto load = [&] {
        AudioManager::LoadBank("Late", [&] { ++callbacks; });
        EXPECT_GT(CounterOf("Late"), 0);
        Engine::LoaderThreads::Wait();
        m_client.Frames(1);
    };
    load();
    EXPECT_EQ(CounterOf("Late"), 0);
    EXPECT_TRUE(m_log.Contains("FileNotFound"));

    Ship("Late.bnk", BankWith("Shipped"));
    load();
    load();
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(CounterOf("Late"), 2);

    Engine::File::Write(Engine::Device::PersistentFolder() + "/Patches/Late.bnk", BankWith("Patched"));
    BankManager::OnHotUpdateFinished(std::vector<std::string>{"any/Late.bnk", "Outer.bnk"});
    AudioManager::PlaySound("Patched");
    EXPECT_EQ(Playing("Patched"), 1);
    EXPECT_EQ(CounterOf("Late"), 2);
    EXPECT_EQ(CounterOf("Outer"), 0);
}

TEST_F(AudioTest, ALanguageChangeReloadsVoicePackagesAndBanks) {
    for (const std::string language : {"English", "7"}) {
        Ship("Voice_" + language + ".pck",
             Engine::SoundPackage::Write({{language + "/Voice.bnk", BankWith("Vo_" + language)}}));
    }
    Initialize();
    PackageManager::LoadPackage("Voice");
    AudioManager::LoadBank("Voice");
    AudioManager::LoadBank("Voice");
    AudioManager::SetVoiceLanguage(Languages{7});
    AudioManager::PlayVoice("Vo_7");
    EXPECT_EQ(Playing("Vo_7"), 1);
    EXPECT_EQ(CounterOf("Voice"), 2);

    PackageManager::ReloadAllPackages();
    PackageManager::LoadPackage("Voice");
    EXPECT_TRUE(m_log.Errors().empty());
    PackageManager::UnloadPackage("Voice");
    BankManager::ReloadBank("Voice");
    EXPECT_TRUE(m_log.Contains("FileNotFound"));
}

// A bank reloaded from a patched file, or for a new language, is still held by all who held it: the first of two to
// let go leaves it loaded for the other, also after a language that lacked it has given it back.
TEST_F(AudioTest, AReloadedBankIsStillHeldByEachOfItsHolders) {
    Ship("Late.bnk", BankWith("Shipped"));
    for (const std::string language : {"English", "7"}) {
        Ship("Voice_" + language + ".pck",
             Engine::SoundPackage::Write({{language + "/Voice.bnk", BankWith("Vo_" + language)}}));
    }
    Ship("Voice_8.pck", Engine::SoundPackage::Write({{"8/Other.bnk", BankWith("Vo_Other")}}));
    Initialize();
    PackageManager::LoadPackage("Voice");
    for (const char* bank : {"Late", "Late", "Voice", "Voice"}) AudioManager::LoadBank(bank);

    BankManager::OnHotUpdateFinished(std::vector<std::string>{"Late.bnk"});
    AudioManager::SetVoiceLanguage(Languages{7});
    AudioManager::SetVoiceLanguage(Languages{8});
    AudioManager::SetVoiceLanguage(Languages::English);
    for (const char* bank : {"Late", "Voice"}) {
        EXPECT_EQ(CounterOf(bank), 2) << bank;
        AudioManager::UnloadBank(bank);
        EXPECT_TRUE(Sound().IsBankLoaded(bank)) << bank;
        AudioManager::UnloadBank(bank);
        EXPECT_FALSE(Sound().IsBankLoaded(bank)) << bank;
    }
}

// A reload that fails has already unloaded the bank: still counted, it would never be loaded again, as every later
// request would only raise its count. Both reloads: a patched bank that can't be read, a language whose voice lacks it.
TEST_F(AudioTest, ABankWhoseReloadFailsIsNoLongerCountedAndTheNextRequestLoadsIt) {
    Ship("Late.bnk", BankWith("Shipped"));
    Ship("Voice_English.pck", Engine::SoundPackage::Write({{"English/Voice.bnk", BankWith("Vo_English")}}));
    Ship("Voice_7.pck", Engine::SoundPackage::Write({{"7/Other.bnk", BankWith("Vo_Other")}}));
    Initialize();
    PackageManager::LoadPackage("Voice");
    for (const char* bank : {"Late", "Voice"}) AudioManager::LoadBank(bank);

    const std::string patch = Engine::Device::PersistentFolder() + "/Patches/Late.bnk";
    Engine::File::Write(patch, Engine::ToBytes("not a bank"));
    BankManager::OnHotUpdateFinished(std::vector<std::string>{"Late.bnk"});
    AudioManager::SetVoiceLanguage(Languages{7});
    for (const char* bank : {"Late", "Voice"}) {
        EXPECT_FALSE(Sound().IsBankLoaded(bank)) << bank;
        EXPECT_EQ(CounterOf(bank), 0) << bank;
    }

    Engine::File::Write(patch, BankWith("Patched"));
    AudioManager::LoadBank("Late");
    AudioManager::PlaySound("Patched");
    EXPECT_EQ(Playing("Patched"), 1);
    EXPECT_EQ(CounterOf("Late"), 1);
}

// A language whose voice lacks a bank drops it; its holders still want it, and a language that has it gives it back.
// Those that let go of it meanwhile take it with them.
TEST_F(AudioTest, AVoiceBankThatALanguageLacksComesBackWithALanguageThatHasIt) {
    Ship("Voice_English.pck", Engine::SoundPackage::Write({{"English/Voice.bnk", BankWith("Vo_English")},
                                                           {"English/Voice_Extra.bnk", BankWith("Vo_Extra")}}));
    Initialize();
    PackageManager::LoadPackage("Voice");
    for (const char* bank : {"Voice", "Voice", "Voice_Extra"}) AudioManager::LoadBank(bank);
    AudioManager::SetVoiceLanguage(Languages{7});
    EXPECT_FALSE(Sound().IsBankLoaded("Voice"));
    AudioManager::UnloadBank("Voice_Extra");
    AudioManager::UnloadBank("Voice");
    // Asked for while the language lacks it, it fails to load in the background, and counts for none.
    bool heard = false;
    AudioManager::LoadBank("Voice", [&] { heard = true; });
    m_client.FramesAfterLoads(2);
    EXPECT_TRUE(heard);

    AudioManager::SetVoiceLanguage(Languages::English);
    AudioManager::PlayVoice("Vo_English");
    EXPECT_EQ(Playing("Vo_English"), 1);
    EXPECT_EQ(CounterOf("Voice"), 1);
    EXPECT_FALSE(Sound().IsBankLoaded("Voice_Extra"));
    AudioManager::UnloadBank("Voice");
    EXPECT_FALSE(Sound().IsBankLoaded("Voice"));
}

// A reference goes by its name's channel; music is not stopped through it, and only effects take the player's variant.
// One without an id, a name or, for a state, a group id does nothing.
TEST_F(AudioTest, AReferencePostsOnItsNamesChannel) {
    Initialize();
    const AudioEventRef music = Ref("Music_Login");
    music.Post(nullptr, AudioTriggerSource::Code, true);
    music.Stop(nullptr, 0);
    Ref("Vo_Line").Post(nullptr, AudioTriggerSource::Code, true);
    Ref("Tick").Post(nullptr, AudioTriggerSource::Code, true);
    m_client.Frames(2);
    EXPECT_EQ(Playing("Music_Login") + Playing("Vo_Line") + Playing("Tick_PC"), 3);
    EXPECT_EQ(Playing("Tick"), 0);

    AudioEventRef noId = Ref("Tick"), noName = Ref("Tick");
    noId.ID = 0;
    noName.name.clear();
    auto noGroup = Ref<StateRef>("A", "Mood");
    noGroup.groupID = 0;
    noId.Post(nullptr);
    noName.Post(nullptr);
    noGroup.SetValue(nullptr);
    EXPECT_EQ(Playing("Tick"), 0);
    EXPECT_EQ(AudioManager::GetState("Mood"), "");
    EXPECT_EQ(Ref<StateRef>("Battle", "Music").FullName(), "Music/Battle");
}

// A voice stopped through its reference fades over the reference's time, as an effect does.
TEST_F(AudioTest, AVoiceStoppedThroughItsReferenceFadesOverTheTimeGiven) {
    Initialize();
    const AudioEventRef line = Ref("Vo_Line");
    for (const auto& [fadeOutTime, lowest, highest] : {std::tuple{0.5f, 0.3f, 1.0f}, {0.0f, 0.0f, 0.02f}}) {
        SCOPED_TRACE(fadeOutTime);
        line.Post(nullptr);
        const float heard = Listen(0.1).Level(kVoLine);
        ASSERT_GT(heard, 0.01f);
        line.Stop(nullptr, fadeOutTime);
        Listen(0.05);
        const float fading = Listen(0.1).Level(kVoLine) / heard;
        EXPECT_GE(fading, lowest);
        EXPECT_LE(fading, highest);
        Sound().StopAll();
        Settled();
    }
}

// References are equal by id and name, and those with settings of their own by those too; a bank's counter plays no
// part. A reference is never equal to one of another kind.
TEST_F(AudioTest, ReferencesAreEqualByTheirNamesAndTheirOwnSettings) {
    const auto same = [](const AudioBaseType& one, const AudioBaseType& other) {
        EXPECT_EQ(one.Equals(other), other.Equals(one));
        return one.Equals(other);
    };
    const auto event = Ref<AudioEventRefExt>("Tick");
    auto fade = event, stop = event;
    fade.FadeOutTime = 0.5f;
    stop.StopOnDisable = true;
    EXPECT_TRUE(same(event, Ref<AudioEventRefExt>("Tick")));
    EXPECT_FALSE(same(event, fade));
    EXPECT_FALSE(same(event, stop));
    EXPECT_TRUE(same(Ref("Tick"), Ref("Tick")));
    EXPECT_FALSE(same(Ref("Tick"), Ref("Clap")));
    EXPECT_FALSE(event.Equals(Ref("Tick")));

    const auto bank = Ref<BankRefExt>("Battle");
    auto unload = bank, counter = bank, finish = bank;
    unload.UnloadOnDisable = !bank.UnloadOnDisable;
    counter.UseCounter = !bank.UseCounter;
    finish.LoadFinishEvents.push_back(Ref("Tick"));
    EXPECT_FALSE(same(bank, unload));
    EXPECT_TRUE(same(bank, counter));
    EXPECT_FALSE(same(bank, finish));

    const auto bus = Ref<AuxBusRefExt>("Hall");
    auto louder = bus;
    louder.SendAmount = 0.5f;
    EXPECT_FALSE(same(bus, louder));

    const auto state = Ref<StateRefExt>("Battle", "Music");
    auto kept = state, otherGroup = Ref<StateRefExt>("Battle", "Mood");
    kept.ResetOnDisable = !state.ResetOnDisable;
    EXPECT_FALSE(same(state, kept));
    EXPECT_FALSE(same(state, otherGroup));
    EXPECT_TRUE(same(state, Ref<StateRefExt>("Battle", "Music")));
}

TEST_F(AudioTest, ARegionsMusicIsHeldForTenSeconds) {
    Initialize();
    const auto after = [&](int seconds, uint32_t region) {
        m_client.Frames(seconds * 30 + 1);
        MusicManager::Instance().SwitchOuterMusic(region);
        return AudioManager::GetState("World_Location");
    };
    EXPECT_EQ(after(10, 3), "Cindral");
    EXPECT_EQ(after(4, 5), "Cindral");
    EXPECT_EQ(after(6, 9), "Cindral");
    EXPECT_EQ(after(0, 5), "Elsmere");
    // Entering the map again ends the hold of the region that plays.
    MusicManager::Instance().PlayMusicByScene(SceneType::OuterCity, SceneDetailLoadingType::None);
    EXPECT_EQ(after(1, 3), "Cindral");
    // Asked again for the region that plays, the music keeps the time it began: the next may take over 10 s after it.
    EXPECT_EQ(after(11, 3), "Cindral");
    EXPECT_EQ(after(1, 5), "Elsmere");
}

TEST_F(AudioTest, TheMarchingStateFollowsTheRunningMarches) {
    Initialize();
    constexpr int kMonster = 1, kCastle = 2, kStay = 4, kReinforce = 9;
    // Scripts that never end their marches: the count stops at its largest, and does not start again from 0.
    std::vector<int> unended(256, kCastle);
    std::string stillPlayer;
    for (size_t start = 0; start < unended.size(); ++start) stillPlayer += "Player ";
    unended.push_back(-kCastle);
    // A negative type ends a march.
    const std::pair<std::vector<int>, std::string> cases[] = {
        {{kMonster, kCastle, -kCastle}, "Neutral Player Neutral "},
        {{kCastle, kCastle, kReinforce, -kCastle}, "Player Player None League "},
        {{kReinforce, kMonster, -kMonster, -kReinforce}, "League None League No "},
        {{kMonster, kMonster, -kMonster, -kMonster}, "Neutral Neutral None No "},
        {{-kCastle, -kMonster, kStay}, "No None None "},
        {unended, stillPlayer + "None "},
    };
    for (const auto& [marches, expected] : cases) {
        MusicManager::Instance().ResetOuterMusicCooldown();
        std::string states;
        for (const int type : marches) {
            AudioManager::SetState("Marching", "None");
            type > 0 ? MusicManager::Instance().StartMarching(type) : MusicManager::Instance().EndMarching(-type);
            states += AudioManager::GetState("Marching") + " ";
        }
        EXPECT_EQ(states, expected);
    }
}

// The marches are the player's: one that the last game never ended plays no part in the next.
TEST_F(AudioTest, TheMarchesOfTheLastGameEndWithTheReturnToLogin) {
    Initialize();
    constexpr int kMonster = 1, kCastle = 2;
    MusicManager& music = MusicManager::Instance();
    music.StartMarching(kCastle);
    GameFramework::EventDispatch::Instance().TriggerEvent(GameFramework::EventConst::RETURN_LOGIN);
    std::string states = AudioManager::GetState("Marching");
    music.StartMarching(kMonster);
    states += " " + AudioManager::GetState("Marching");
    music.EndMarching(kMonster);
    states += " " + AudioManager::GetState("Marching");
    EXPECT_EQ(states, "No Neutral No");

    // With no march under way the return leaves the state alone.
    AudioManager::SetState("Marching", "League");
    GameFramework::EventDispatch::Instance().TriggerEvent(GameFramework::EventConst::RETURN_LOGIN);
    EXPECT_EQ(AudioManager::GetState("Marching"), "League");
}

TEST_F(AudioTest, ScriptsHearASubtitledVoicesMarkersAndItsEnd) {
    Initialize();
    m_client.EnterGame();
    m_client.TakeEvents();
    m_client.Lua().DoString(R"(
        GameFramework.Tool.LuaHelper.PlaySubtitlesPanelVoice("Vo_Line")
        GameFramework.Tool.LuaHelper.LoadBank("Outer", function() GameEvent.OnEvent("loaded") end, nil))");
    Engine::LoaderThreads::Wait();
    EXPECT_TRUE(Listen(1.2).Has(kVoLine));
    EXPECT_EQ(m_client.TakeEvents(), "loaded() 18(4,one) 18(4,two) 18(1)");
}

// A script waits for its callback before it plays: one that asks for a bank another asked for first hears once the
// bank is in, as the first does, and the bank is counted once for each of them.
TEST_F(AudioTest, AScriptAskingForABankAnotherHoldsIsCalledBackOnceItIsLoaded) {
    Initialize();
    m_client.EnterGame();
    m_client.TakeEvents();
    const auto ask = [&](std::string_view bank, std::string_view who) {
        m_client.Lua().DoString(fmt::format(
            R"(GameFramework.Tool.LuaHelper.LoadBank("{}", function() GameEvent.OnEvent("{}") end, nil))", bank, who));
    };
    const auto settle = [&] {
        Engine::LoaderThreads::Wait();
        m_client.Frames(1);
        return m_client.TakeEvents();
    };
    ask("Outer", "first");
    ask("Outer", "second");
    EXPECT_EQ(m_client.TakeEvents(), "");
    EXPECT_EQ(settle(), "first() second()");
    ask("Outer", "third");
    EXPECT_EQ(m_client.TakeEvents(), "third()");
    EXPECT_EQ(settle(), "");
    EXPECT_EQ(CounterOf("Outer"), 3);

    // A load that fails calls back every script that waited for it, and counts none of them.
    ask("Missing", "first");
    ask("Missing", "second");
    EXPECT_EQ(settle(), "first() second()");
    EXPECT_EQ(CounterOf("Missing"), 0);

    // A loader's finish events still follow its own load alone: a script that joins it, before or after it has been
    // reported, sounds them no more.
    Engine::SoundBank late;
    Testing::AddTone(late, "Done", kBell, 1, true);
    Ship("Late.bnk", late.Write());
    Spawn<Components::LoadBank>([](Components::LoadBank& loader) {
        loader.Banks = {Ref<BankRefExt>("Late")};
        loader.Banks[0].LoadFinishEvents = {Ref("Done")};
    });
    m_client.Frames(1);
    ask("Late", "during");
    EXPECT_EQ(settle(), "during()");
    ask("Late", "after");
    EXPECT_EQ(settle(), "after()");
    EXPECT_EQ(Playing("Done"), 1);
    EXPECT_EQ(CounterOf("Late"), 3);
}

// A script whose callback fails must not keep the others that wait for the same load from hearing: the load's end
// called the first one and then the rest, and a failure on the way left those after it waiting for good.
// A bank asked for, let go of and asked for again before its first read has been reported: a script that joins the
// second load hears once that load has ended, and not when the first is reported, which the release has undone. With
// a slow read (here the loader threads are busy) it would otherwise play into a bank that is not there.
TEST_F(AudioTest, AScriptJoiningASecondLoadOfABankWaitsForThatLoad) {
    Initialize();
    m_client.EnterGame();
    m_client.TakeEvents();
    const auto ask = [&](std::string_view who) {
        m_client.Lua().DoString(fmt::format(
            R"(GameFramework.Tool.LuaHelper.LoadBank("Outer", function() GameEvent.OnEvent("{}") end, nil))", who));
    };
    ask("first");
    Engine::LoaderThreads::Wait();
    AudioManager::UnloadBank("Outer");  // as a scene left at once does, without waiting
    ASSERT_FALSE(Sound().IsBankLoaded("Outer"));

    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    for (int thread = 0; thread < 2; ++thread) Engine::LoaderThreads::Run([released] { released.wait(); }, [] {});
    ask("second");
    ask("third");
    m_client.Frames(1);
    EXPECT_EQ(m_client.TakeEvents(), "first()");
    EXPECT_FALSE(Sound().IsBankLoaded("Outer")) << "the second read is still under way";

    release.set_value();
    Engine::LoaderThreads::Wait();
    m_client.Frames(1);
    EXPECT_EQ(m_client.TakeEvents(), "second() third()");
    EXPECT_TRUE(Sound().IsBankLoaded("Outer"));
    EXPECT_EQ(CounterOf("Outer"), 2);
}

TEST_F(AudioTest, AScriptsBankCallbackThatFailsLeavesTheOthersCalledBack) {
    Initialize();
    m_client.EnterGame();
    m_client.TakeEvents();
    for (const std::string_view callback : {"error('the first fails')", "GameEvent.OnEvent('second')",
                                            "error('the third fails')", "GameEvent.OnEvent('fourth')"}) {
        m_client.Lua().DoString(
            fmt::format(R"(GameFramework.Tool.LuaHelper.LoadBank("Outer", function() {} end, nil))", callback));
    }
    Engine::LoaderThreads::Wait();
    m_client.Frames(1);
    EXPECT_EQ(m_client.TakeEvents(), "second() fourth()");
    EXPECT_EQ(m_log.Count("fails"), 2) << "each failure is told";
    EXPECT_EQ(CounterOf("Outer"), 4);
}

// Letting go of a bank that another still holds, or that is no longer held, only moves the count: the script that
// waits to hear is called back at once, and the last release after the bank has been unloaded.
TEST_F(AudioTest, AScriptLettingGoOfABankIsCalledBackWhetherOrNotItUnloads) {
    Initialize();
    m_client.EnterGame();
    AudioManager::LoadBank("Outer");
    AudioManager::LoadBank("Outer");
    m_client.TakeEvents();
    const auto release = [&](std::string_view who) {
        m_client.Lua().DoString(fmt::format(
            R"(GameFramework.Tool.LuaHelper.UnloadBank("Outer", true, function() GameEvent.OnEvent("{}") end, nil))",
            who));
        return m_client.TakeEvents();
    };
    EXPECT_EQ(release("kept"), "kept()");
    EXPECT_TRUE(Sound().IsBankLoaded("Outer"));
    EXPECT_EQ(release("last"), "");
    m_client.Frames(1);
    EXPECT_EQ(m_client.TakeEvents(), "last()");
    EXPECT_FALSE(Sound().IsBankLoaded("Outer"));
    EXPECT_EQ(release("gone"), "gone()");
}

// A request that is dropped loads nothing, and a script that waits for it hears so at once: with the sound engine
// turned off, and without a name.
TEST_F(AudioTest, AScriptsBankRequestThatIsDroppedCallsBackAtOnce) {
    m_client.EnterGame();
    m_client.TakeEvents();
    const auto ask = [&](std::string_view bank) {
        m_client.Lua().DoString(fmt::format(
            R"(GameFramework.Tool.LuaHelper.LoadBank("{}", function() GameEvent.OnEvent("heard") end, nil))", bank));
        return m_client.TakeEvents();
    };
    AudioInitSettings::Instance()->DisableSoundEngine = true;
    Initialize();
    EXPECT_EQ(ask("Outer"), "heard()");
    AudioInitSettings::Instance()->DisableSoundEngine = false;
    Initialize();
    ASSERT_TRUE(AudioInitSettings::Initialized());
    EXPECT_EQ(ask(""), "heard()");
    EXPECT_EQ(CounterOf("Outer") + CounterOf(""), 0);
}

// A voice that can't be posted will never end by itself: the panel that waits for its end is told at once, and once.
TEST_F(AudioTest, ASubtitledVoiceThatCannotPlayEndsAtOnce) {
    Initialize();
    m_client.EnterGame();
    m_client.TakeEvents();
    m_client.Lua().DoString(R"(GameFramework.Tool.LuaHelper.PlaySubtitlesPanelVoice("Vo_Missing"))");
    m_client.Frames(3);
    EXPECT_EQ(m_client.TakeEvents(), "18(1)");
}

// The voice plays on across a return to login, but the next game's scripts never asked for its callbacks.
TEST_F(AudioTest, ASubtitledVoicesCallbacksStayWithTheGameThatPlayedIt) {
    Initialize();
    m_client.EnterGame();
    m_client.Lua().DoString(R"(GameFramework.Tool.LuaHelper.PlaySubtitlesPanelVoice("Vo_Line"))");
    GameFramework::EventDispatch::Instance().TriggerEvent(GameFramework::EventConst::RETURN_LOGIN);
    m_client.EnterGame();
    m_client.TakeEvents();
    EXPECT_TRUE(Listen(1.2).Has(kVoLine));
    EXPECT_EQ(m_client.TakeEvents(), "");
}

// A trigger goes to the object that it names, registered as an emitter or not; only without one does it go to the
// global emitter, whose music then takes the flourish.
TEST_F(AudioTest, ATriggerGoesToTheObjectItNamesAndWithoutOneToTheGlobalEmitter) {
    Initialize();
    AudioManager::PlaySound("Drone");
    ASSERT_TRUE(Settled().Has(kDrone));
    AudioManager::PostTrigger("Flourish", Engine::SceneObject::Create("Bystander"));
    EXPECT_FALSE(Settled().Has(kFlourish)) << "nothing plays on the bystander";
    AudioManager::PostTrigger("Flourish");
    EXPECT_TRUE(Settled().Has(kFlourish));
}

// A parameter set on an emitter holds there; set on any other object it is set for all.
TEST_F(AudioTest, AParameterOnAnEmitterHoldsThereAndOnAnyOtherObjectEverywhere) {
    Initialize();
    const auto emitter = Spawn<Components::AudioEmitter3D>({});
    m_client.Frames(1);
    const struct {
        AudioObject setOn, playedOn;
        float level;
    } cases[] = {{emitter->Owner(), emitter->Owner(), 0.5f},
                 {emitter->Owner(), nullptr, 1},
                 {Engine::SceneObject::Create("Bystander"), nullptr, 0.5f}};
    for (const auto& each : cases) {
        AudioManager::SetRTPCValue("Force", 0.5f, each.setOn);
        AudioManager::PlaySound("Tick", each.playedOn);
        EXPECT_NEAR(Listen(0.2).Level(kTick), each.level, 0.06) << &each - cases;
        Sound().StopAll();
    }
}

// The flags of a list are added up, as the scripts' numbers are: one listed twice asks for neither end nor markers.
TEST_F(AudioTest, AListOfCallbackFlagsIsAddedUp) {
    using Type = Engine::SoundCallbackType;
    Initialize();
    const struct {
        std::vector<Type> flags;
        std::string heard;
    } cases[] = {{{Type::EndOfEvent}, "1 "},
                 {{Type::Marker}, "4 4 "},
                 {{Type::EndOfEvent, Type::Marker}, "4 4 1 "},
                 {{Type::EndOfEvent, Type::EndOfEvent}, ""}};
    for (const auto& each : cases) {
        std::string heard;
        AudioManager::PlayVoice("Vo_Line", each.flags, [&heard](Type type, const auto&) {
            heard += fmt::format("{} ", static_cast<int>(type));
        });
        Listen(1.2);
        EXPECT_EQ(heard, each.heard) << each.flags.size();
    }
}

// Choosing the language that is in use changes nothing: its voice banks are not loaded again under what they play.
TEST_F(AudioTest, ChoosingTheLanguageInUseAgainLeavesItsVoiceAlone) {
    Ship("Voice_7.pck", Engine::SoundPackage::Write({{"7/Voice.bnk", BankWith("Vo_7")}}));
    Initialize();
    AudioManager::SetVoiceLanguage(Languages{7});
    PackageManager::LoadPackage("Voice");
    AudioManager::LoadBank("Voice");
    AudioManager::PlayVoice("Vo_7");
    AudioManager::SetVoiceLanguage(Languages{7});
    Settled();
    EXPECT_EQ(Playing("Vo_7"), 1);
}

// Start-up loads its three banks in turn, and the start-up package only in package mode, ahead of them.
TEST_F(AudioTest, StartUpLoadsItsBanksInTurnAndItsPackageOnlyInPackageMode) {
    SoundBank packed;
    Testing::AddTone(packed, "Packed", 1200, 1, true);
    Ship("Init.pck", Engine::SoundPackage::Write({{"Init.bnk", packed.Write()}}));
    for (const bool packageMode : {false, true}) {
        Engine::Scene::Reset();
        GameFramework::ReleaseSingletons();
        AudioInitSettings::Instance()->PackageMode = packageMode;
        Initialize();
        std::vector<std::string> banks;
        for (const auto& [name, count] : BankManager::LoadedBankList()) banks.push_back(name);
        EXPECT_EQ(banks, (std::vector<std::string>{"Init", "Setting", "Login"})) << packageMode;
        AudioManager::PlaySound("Packed");
        EXPECT_EQ(Playing("Packed"), packageMode ? 1 : 0) << packageMode;
    }
}

// The init data lets go of its banks whether or not it loaded them: they may have come in some other way.
TEST_F(AudioTest, InitDataThatLoadsNoBanksStillReleasesThem) {
    Initialize();
    AudioManager::LoadBank("Outer");
    AudioInitLoadData data;
    data.LoadBanks = false;
    data.Banks = {Ref<BankRef>("Outer")};
    data.LoadAudioData();
    EXPECT_EQ(CounterOf("Outer"), 1);
    data.UnloadAudioData();
    EXPECT_EQ(CounterOf("Outer"), 0);
}

// A start-up tried again after the sound engine failed to come up builds a new global emitter: the old one goes at
// once, with the listeners under it.
TEST_F(AudioTest, ANewGlobalEmitterTakesThePlaceOfTheOldWithItsListeners) {
    Initialize(1);
    const AudioObject old = GlobalAudioEmitter::GlobalObject();
    ASSERT_EQ(old->GetTransform().ChildCount(), 2);
    const AudioObject next = Engine::SceneObject::Create(std::string(GlobalAudioEmitter::kObjectName));
    next->AddComponent<GlobalAudioEmitter>();
    EXPECT_FALSE(old);
    EXPECT_EQ(GlobalAudioEmitter::GlobalObject(), next);
}

// Start-up puts a listener on the main camera only when its settings ask for one.
TEST_F(AudioTest, StartUpPutsAListenerOnTheMainCameraOnlyWhenAsked) {
    for (const bool asked : {false, true}) {
        Engine::Scene::Reset();
        GameFramework::ReleaseSingletons();
        const auto camera = Engine::SceneObject::Create("eye")->AddComponent<Engine::Camera>();
        camera->Owner().SetTag(std::string(Engine::Camera::kMainTag));
        AudioInitSettings::Instance()->AddListenerToMainCamera = asked;
        Initialize();
        EXPECT_EQ(static_cast<bool>(camera->GetComponent<Components::AudioListener3D>()), asked) << asked;
    }
}

// A start-up component hands its settings to the layer, and starts it only when it is asked to.
TEST_F(AudioTest, AStartUpComponentGivesItsSettingsAndStartsOnlyWhenAsked) {
    const auto settings = std::make_shared<AudioInitSettings>();
    settings->AlternativeListenersCount = 1;
    Spawn<AudioInit>([&](AudioInit& init) {
        init.InitOnAwake = false;
        init.AudioInitSettings = settings;
    });
    EXPECT_FALSE(AudioInitSettings::Initialized());
    EXPECT_EQ(AudioInitSettings::Instance(), settings);
    Spawn<AudioInit>({});
    ASSERT_TRUE(AudioInitSettings::Initialized());
    EXPECT_EQ(GlobalAudioEmitter::GlobalObject()->GetTransform().ChildCount(), 2);
}

// Fades reach the engine as whole milliseconds, cut towards zero, from none up to ten seconds.
TEST(AudioFades, AreWholeMillisecondsCutTowardsZeroWithinTenSeconds) {
    const std::pair<float, int> cases[] = {{15, 10'000}, {10, 10'000},  {9.9999f, 9'999},
                                           {0.2f, 200},  {0.0127f, 12}, {0.0125f, 12},
                                           {0, 0},       {-1, 0},       {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& [seconds, milliseconds] : cases)
        EXPECT_EQ(AudioManager::FadeMilliseconds(seconds), milliseconds) << seconds;
}

TEST(SoundPathSettings, FixesSeparators) {
    for (auto [path, fixed] : {std::pair<std::string, std::string>{" \\a\\b ", "/a/b/"}, {"", ""}, {"a/", "a/"}}) {
        SoundPathSettings::FixPathSeparator(path);
        EXPECT_EQ(path, fixed);
    }
}

// A change of language reads the voice again and nothing else: other banks keep their holds, other packages their
// files.
TEST_F(AudioTest, ALanguageChangeLeavesWhatHoldsNoVoiceAsItIs) {
    Ship("Voice_English.pck", Engine::SoundPackage::Write({{"English/Voice.bnk", BankWith("Vo_English")}}));
    Ship("Voice_7.pck", Engine::SoundPackage::Write({{"7/Voice.bnk", BankWith("Vo_7")}}));
    Ship("Extra.pck", Engine::SoundPackage::Write({{"Extra.bnk", BankWith("Extra_Hum")}}));
    Initialize();
    for (const char* package : {"Voice", "Extra"}) PackageManager::LoadPackage(package);
    for (const char* bank : {"Extra", "Extra", "Voice"}) AudioManager::LoadBank(bank);
    ASSERT_EQ(CounterOf("Extra"), 2);
    std::filesystem::remove(m_client.Package() / "assets/Patches/Extra.pck");
    AudioManager::SetVoiceLanguage(Languages{7});
    EXPECT_EQ(CounterOf("Extra"), 2) << "a bank of no voice keeps its holds";
    EXPECT_EQ(CounterOf("Voice"), 1);
    EXPECT_TRUE(m_log.Errors().empty()) << "a package of no voice is not read again";
    AudioManager::PlayVoice("Vo_7");
    EXPECT_EQ(Playing("Vo_7"), 1);
}

// A package let go of is forgotten: reloading everything leaves it unread, and its banks can no longer be loaded.
TEST_F(AudioTest, APackageLetGoOfIsNotReadAgainByAReload) {
    StartWithPackage("Extra", Engine::SoundPackage::Write({{"Extra.bnk", BankWith("Extra_Hum")}}));
    PackageManager::UnloadPackage("Extra");
    PackageManager::ReloadPackage("Extra");
    PackageManager::ReloadAllPackages();
    AudioManager::LoadBank("Extra");
    EXPECT_EQ(CounterOf("Extra"), 0);
}

// A reload whose unload fails finds nothing of the package left in the engine, which refuses only an unload of what it
// no longer holds: it reads the package again, and the one copy that the engine then holds is the one let go of next.
TEST_F(AudioTest, AReloadOfAPackageThatTheEngineNoLongerHoldsReadsItOnceAgain) {
    StartWithPackage("Extra", Engine::SoundPackage::Write({{"Extra.bnk", BankWith("Extra_Hum")}}));
    ASSERT_EQ(Sound().UnloadAllPackages(), Engine::SoundResult::Success);
    PackageManager::ReloadPackage("Extra");
    AudioManager::LoadBank("Extra");
    EXPECT_EQ(CounterOf("Extra"), 1) << "read again";
    AudioManager::UnloadBank("Extra");
    PackageManager::UnloadPackage("Extra");
    AudioManager::LoadBank("Extra");
    EXPECT_EQ(CounterOf("Extra"), 0) << "a copy stayed behind";
}

// The city lets go of its banks only when it is left for what its loading type names; the show's opening sound goes
// out before the show's bank is asked for, so that it cannot come from that bank.
TEST_F(AudioTest, TheCityLetsGoOfItsBanksOnlyWhenLeftAsTheCityAndTheShowSoundsBeforeItsBank) {
    for (const char* bank : {"Ambience_City", "Ambience_Building", "Interface_Building", "Soldier_Idle"})
        Ship(std::string(bank) + ".bnk", BankWith(std::string(bank) + "_Hum"));
    Ship("Commander_Idle.bnk", BankWith("UI_Menu_L_Open_Setting"));
    Initialize();
    SceneBankManager::LoadBankByScene(SceneType::MainCity, SceneDetailLoadingType::None);
    for (const auto detail : {SceneDetailLoadingType::None, SceneDetailLoadingType::Loading_Battle_Quests}) {
        SceneBankManager::UnloadBankByScene(SceneType::MainCity, detail);
        EXPECT_EQ(CounterOf("Soldier_Idle"), 1) << static_cast<int>(detail);
    }
    SceneBankManager::UnloadBankByScene(SceneType::MainCity, SceneDetailLoadingType::Loading_MainCity);
    EXPECT_EQ(CounterOf("Soldier_Idle"), 0);

    SceneBankManager::LoadBankByScene(SceneType::Character, SceneDetailLoadingType::None);
    EXPECT_EQ(CounterOf("Commander_Idle"), 1);
    EXPECT_EQ(Playing("UI_Menu_L_Open_Setting"), 0);
}

// A film whose path names a cut-scene posts its sound at the start and its stop at the end; another film posts nothing.
TEST_F(AudioTest, ACutScenesFilmSoundsAtItsStartAndItsEnd) {
    SoundBank bank;
    for (const char* event : {"CutScene_CG", "CutScene_CG_Stop"}) Testing::AddTone(bank, event, 1200, 1, true);
    Ship("Films.bnk", bank.Write());
    Initialize();
    AudioManager::LoadBank("Films");
    MusicManager::Instance().PlayVideoMusic("Video/intro.mp4");
    MusicManager::Instance().EndVideoMusic("Video/intro.mp4");
    EXPECT_EQ(Playing("CutScene_CG") + Playing("CutScene_CG_Stop"), 0);
    MusicManager::Instance().PlayVideoMusic("Video/cg_intro.mp4");
    EXPECT_EQ(std::pair(Playing("CutScene_CG"), Playing("CutScene_CG_Stop")), std::pair(1, 0));
    MusicManager::Instance().EndVideoMusic("Video/cg_intro.mp4");
    EXPECT_EQ(Playing("CutScene_CG_Stop"), 1);
}

}  // namespace
}  // namespace Melvane
