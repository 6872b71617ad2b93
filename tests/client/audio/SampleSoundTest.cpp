/*
 * Plays the sample's sounds through the client's audio classes and measures what comes out, then
 * checks that the packer turns down faulty sound projects. The fixture sends sound to a capture
 * output before audio is initialised, so a test can record a stretch of running frames and look at
 * its peak or at the level of one frequency. The scene tests share one order: load the scene's
 * bank, start its music, record, unload the bank.
 */
#include "client/audio/AudioInitSettings.h"
#include "client/audio/MusicManager.h"
#include "client/audio/SceneBankManager.h"
#include "client/audio/UISound.h"
#include "engine/assets/BuiltInResources.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/base/File.h"
#include "engine/base/Text.h"
#include "engine/gui/widgets/Button.h"
#include "engine/system/Settings.h"
#include "tests/client/audio/AudioTest.h"
#include "tests/support/resources/ServedResources.h"
#include "tools/pack/ContentError.h"
#include "tools/pack/Packer.h"

namespace Melvane {
namespace {

using GameFramework::SceneDetailLoadingType;
using GameFramework::SceneType;

/// The sample's own sound, through the packer, the release and hashed file names.
class SampleSoundTest : public testing::Test {
protected:
    // The members are constructed before this body runs, so the log capture already covers the
    // start-up done here.
    SampleSoundTest() {
        Engine::Settings::Set("sound.output", "capture");
        Engine::Log::SetEnabled(true);
        Engine::BuiltInResources::Load<Engine::ObjectTemplate>("BootScene")->Instantiate();
        AudioInitSettings::Instance()->Initialize(true);
    }

    // Runs before the members are destroyed. Comparing with an empty list, instead of asking
    // whether there are errors, makes a failure print the messages themselves.
    void TearDown() override { EXPECT_EQ(m_log.Errors(), std::vector<std::string>()); }

    // Steps the client one frame for each callback of the recorder and returns the highest peak.
    // Tests also call it just to let time pass and drop the result.
    float Loudness(double seconds) {
        return Testing::Record(seconds, [this](float) { m_client.Frames(1); }).Peak();
    }

    // Declared first, so it is constructed before the client and the resources and outlives both.
    Testing::LogCapture m_log;
    Testing::TestClient m_client;
    Testing::ServedResources m_resources;
};

TEST_F(SampleSoundTest, EachScenesMusicTakesOverFromTheLast) {
    constexpr auto kDetail = SceneDetailLoadingType::Loading_MainCity;
    std::string last;
    using enum SceneType;
    // Only the first entry names std::pair: it fixes the list's element type, and the braced
    // entries after it convert to that.
    for (const auto& [scene, music] : {std::pair{Login, "Music_Login"},
                                       {MainCity, "Music_City"},
                                       {OuterCity, "Music_World"},
                                       {Battle, "Music_Battle"},
                                       {Character, "Music_DrawCard"}}) {
        SceneBankManager::LoadBankByScene(scene, kDetail);
        MusicManager::Instance().PlayMusicByScene(scene, kDetail);
        // The lower limit shows that the music is heard at all, the upper one that it is not too
        // loud.
        const float peak = Loudness(2);
        EXPECT_TRUE(peak > 0.05f && peak < 0.9f) << music << " peaks at " << peak;
        EXPECT_EQ(Sound().PlayingCount(music), 1);
        // The exchange hands back the previous scene's music and stores the current one. In the
        // second round it asks for Music_Login while last becomes Music_City, so the old music has
        // to be over within the two seconds just recorded.
        EXPECT_EQ(Sound().PlayingCount(std::exchange(last, music)), 0);
        SceneBankManager::UnloadBankByScene(scene, kDetail);
    }
    // The last music gets two seconds to die away before the short recording that must be almost
    // silent.
    Loudness(2);
    EXPECT_LT(Loudness(0.2), 1e-4);
}

// The unlock's music is the draw's under the unlock's state. Left set, it took the place of the draw's own music in
// every draw after, and in every later game of the process: the unlock's drums beat in the draw.
TEST_F(SampleSoundTest, TheDrawPlaysItsOwnMusicAfterAnUnlock) {
    using enum SceneType;
    // Lets one second go by before recording, so that the three seconds measured hold less of the
    // change from the scene before.
    const auto visit = [this](SceneType scene) {
        SceneBankManager::LoadBankByScene(scene, SceneDetailLoadingType::None);
        MusicManager::Instance().PlayMusicByScene(scene, SceneDetailLoadingType::None);
        Loudness(1);
        const auto heard = Testing::Record(3, [this](float) { m_client.Frames(1); });
        SceneBankManager::UnloadBankByScene(scene, SceneDetailLoadingType::None);
        return heard;
    };
    const auto before = visit(Character);
    // This recording is dropped, as only what the unlock leaves behind matters.
    visit(UnLockLord);
    const auto after = visit(TheTenLuck);
    // The draw's harp is high, the unlock's drums low.
    EXPECT_GT(after.Level(880), before.Level(880) / 2);
    // Both limits are relative to the first visit. If that read 0.4 at 880 and 0.01 at 90, the
    // later one must read above 0.2 and below 0.02.
    EXPECT_LT(after.Level(90), before.Level(90) * 2);
}

// Asserts nothing itself: an event or state that logs an error fails the test in TearDown.
TEST_F(SampleSoundTest, HasEveryNameThatTheClientUses) {
    SceneBankManager::LoadBankByScene(SceneType::MainCity, SceneDetailLoadingType::None);
    for (const std::string& event : Engine::Text::Split(
             "Sound_Off Voice_Off Music_Off Voice_Play_Start Voice_Play_End UI_Button_StartGame UI_Menu_S_Open "
             "UI_Menu_S_Close UI_Building_Click CG_Music CG_Vo CG_Music_Stop CG_Vo_Stop CutScene_CG CutScene_CG_Stop "
             "Outer_Weather_Play Ambience_City_Weather_Play Ambience_City_Weather_Stop Vo_Herald_Welcome",
             ' ')) {
        AudioManager::PlaySound(event);
    }
    // Pairs a state group with its states, which are split at the spaces below.
    const std::pair<std::string, std::string> groups[] = {
        {"World_Location", "None Default Avelor Brenmark Cindral Dunholt Elsmere Fenwold Garrowin Harlith"},
        {"World_Weather", "None Sunny Cloudy Rain Snow SnowStorm Hot Storm"},
        {"City_Weather", "None Normal Rain Snow"},
        {"Marching", "None Player League Neutral No"},
        {"DrawCard", "None Commander_Unlock"},
    };
    for (const auto& [group, states] : groups) {
        for (const std::string& state : Engine::Text::Split(states, ' ')) AudioManager::SetState(group, state);
    }
}

TEST_F(SampleSoundTest, ClicksSoundByTheirKeys) {
    auto& sounds = GameFramework::Audio::UISound::Instance();
    sounds.LoadConfig();
    for (const char* id : {"", "no such key", "menu_open", "silent"}) {
        const auto button = std::make_shared<Engine::Gui::Button>();
        button->sound = id;
        button->FireClick();
    }
    // The first key is unknown in both calls, so the outcome rests on the second argument.
    sounds.PlaySound("no such key", "menu_close");
    sounds.PlaySound("no such key", "");
    // Four clicks and two direct calls make six requests, and the three counts add up to four: two
    // default clicks, one menu_open and one menu_close, the latter reached only as a second
    // argument.
    EXPECT_EQ(Sound().PlayingCount("UI_Button_Click"), 2);
    EXPECT_EQ(Sound().PlayingCount("UI_Menu_S_Open"), 1);
    EXPECT_EQ(Sound().PlayingCount("UI_Menu_S_Close"), 1);
    EXPECT_GT(Loudness(0.2), 0.05f);
}

TEST(SoundImporter, NamesTheFieldAtFault) {
    // Each project has one fault, paired with words that the error must contain. In the fourth,
    // bank B plays S, which only bank A holds; in the fifth, packages P and Q both claim bank A.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"banks": {"A": {"sounds": {"S": {"bus": "Nowhere"}}}}})", "not among the project's buses"},
        {R"({"banks": {"A": {"sounds": {"S": {"variants": [{"when": {"G": "V"}}]}}}}})", "not a value"},
        {R"({"banks": {"A": {"sounds": {"S": {"clips": "sound.json"}}}}})", "not a sound file"},
        {R"({"banks": {"A": {"sounds": {"S": {}}}, "B": {"events": {"E": {"play": "S"}}}}})", "not in its bank"},
        {R"({"banks": {"A": {}}, "packages": {"P": ["A"], "Q": ["A"]}})", "in a package already"},
    };
    for (const auto& [project, complaint] : cases) {
        // A new folder for each case keeps one project's files out of the next one's run.
        const Engine::TemporaryFolder folder;
        Engine::File::Write(folder / "in/Assets/ResourcesAssets/Sound/sound.json", project);
        try {
            Pack::Packer({folder / "in"}, folder / "out").Run();
            // Reached only when the packer accepts the project; an exception of another type is
            // not caught here and fails the test too.
            ADD_FAILURE() << project;
        } catch (const Pack::ContentError& error) {
            EXPECT_TRUE(Engine::Text::Contains(error.what(), complaint)) << error.what();
        }
    }
}

}  // namespace
}  // namespace Melvane
