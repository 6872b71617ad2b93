/*
 * Starts applications without graphics, each keeping its data in a temporary folder, and checks
 * their life from start to quit: pausing, pacing, messages from other threads, a start that fails,
 * and where the data lies. Steps are a fixed length of game time, so frame times and the order of
 * callbacks can be compared exactly. A scripted component writes each callback into a diary that
 * the test owns. On destruction it saves the diary to the preferences, where a second application
 * started on the same folder can read it.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "engine/base/TemporaryFolder.h"
#include "engine/base/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScriptComponent.h"
#include "engine/scene/Value.h"
#include "engine/system/Application.h"
#include "engine/system/Device.h"
#include "engine/system/Native.h"
#include "engine/system/Preferences.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/SetVariable.h"

namespace Engine {
namespace {

/// Refuses the first request to quit.
class Witness : public ScriptComponent {
public:
    explicit Witness(std::string& diary) : m_diary(diary) {}

    void OnUpdate() override { m_diary += "update "; }
    void OnPause(bool paused) override { m_diary += paused ? "pause " : "resume "; }
    // Returns the old value while setting the new one: false for the first request, true for those
    // after it.
    bool OnQuitRequest() override { return std::exchange(m_asked, true); }
    void OnQuit() override { m_diary += "quit "; }
    // Saving this late shows that preferences still take values while objects are being destroyed,
    // and that these reach the next application.
    void OnDestroy() override { Preferences::SetString("farewell", m_diary); }

    // The result tells whether the message was taken: one with a method other than "Hear" is
    // declined and leaves the diary as it was.
    bool OnMessage(std::string_view method, const Value& text) override {
        if (method == "Hear") m_diary += text.AsText();
        return method == "Hear";
    }

private:
    // Belongs to the fixture, so it outlives the component, which goes with the application inside
    // the test's body.
    std::string& m_diary;
    bool m_asked = false;
};

class ApplicationTest : public testing::Test {
protected:
    // Must stay above the options, whose initialiser reads its path.
    TemporaryFolder m_folder;
    ApplicationOptions m_options{.graphics = false, .dataFolder = m_folder.Path(), .fixedStep = 0.25};
    std::string m_diary;
};

TEST_F(ApplicationTest, PausesQuitsWhenAllowedAndLetsObjectsSaveOnTheWayOut) {
    {
        Application application(m_options);
        SceneObject::Create("Game")->AddComponent<Witness>(m_diary);
        application.Step();
        application.SetPaused(true);
        application.Step();
        // Two steps of 0.25 s were made, but the paused one adds nothing to the time.
        EXPECT_EQ(Time::Real(), 0.25);

        Application::Quit();
        // The witness refuses this first request, so the application goes on; the second one,
        // below, is granted and lets Run return.
        application.Step();
        EXPECT_FALSE(application.HasQuit());
        Application::Quit();
        application.Run();
    }
    // The block above has destroyed the first application, so the farewell can only come from what
    // was saved in the shared folder. The new one also starts with an empty scene and a frame
    // count of zero.
    const Application again(m_options);
    // Nothing here calls SetPaused(false), yet a resume and one more update follow the requests to
    // quit.
    EXPECT_EQ(Preferences::GetString("farewell"), "update pause resume update quit ");
    EXPECT_TRUE(Scene::Roots().empty());
    EXPECT_EQ(Time::FrameCount(), 0);
}

TEST_F(ApplicationTest, APacedFixedStepNeverOutrunsTheClock) {
    for (const bool paced : {false, true}) {
        m_options.fixedStep = 0.05;
        m_options.paced = paced;
        Application application(m_options);
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 6; ++frame) {
            application.Step();
            application.WaitForNextFrame();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // Six steps of 0.05 s make 0.3 s of game time either way. Paced, they must take at least
        // five intervals, 0.25 s, of real time; unpaced, they must finish sooner.
        EXPECT_EQ(took.count() >= 0.25, paced) << took.count();
        EXPECT_DOUBLE_EQ(Time::PreciseUnscaled(), 0.3);
    }
}

TEST_F(ApplicationTest, NativeMessagesArriveOnTheNextFrame) {
    const Testing::LogCapture log;
    Application application(m_options);
    SceneObject::Create("Game")->AddComponent<Witness>(m_diary);
    // Joined at once, so this message is queued before the two below and before the step.
    std::thread([] { Native::SendMessage("Game", "Hear", "news "); }).join();
    Native::SendMessage("Game", "Other", "");
    Native::SendMessage("Nobody", "Hear", "");
    EXPECT_EQ(m_diary, "");
    application.Step();
    EXPECT_EQ(m_diary, "news update ");
    // One for the method that the witness declines, one for the object that doesn't exist.
    EXPECT_EQ(log.Count("Nobody took"), 2);
}

TEST_F(ApplicationTest, AFailedStartLeavesRoomForAnother) {
    ApplicationOptions broken = m_options;
    broken.package = m_folder / "missing";
    // The constructor throws, so no destructor of the application runs; the start itself must
    // clear the current one for the next to succeed.
    EXPECT_THROW(Application{broken}, std::runtime_error);
    EXPECT_EQ(Application::Current(), nullptr);
    EXPECT_NO_THROW(Application{m_options});
}

using Testing::SetVariable;

// A relative data home would put the game's data wherever it was started from, a new place at every start: such a
// setting counts as none, and an empty one too.
TEST_F(ApplicationTest, WithoutAFolderOfItsOwnTheDataLiesInTheUsersAbsoluteDataHome) {
    const std::string home = (m_folder / "home of ada").string();
    const std::string dataHome = (m_folder / "données").string();
    // A null data home stands for an unset variable. The space and the accented letter check that
    // such paths come through whole.
    const struct {
        const char* dataHome;
        std::filesystem::path expected;
    } kCases[] = {
        {dataHome.c_str(), m_folder / "données/marchland"},
        {"relative/data", m_folder / "home of ada/.local/share/marchland"},
        {"", m_folder / "home of ada/.local/share/marchland"},
        {nullptr, m_folder / "home of ada/.local/share/marchland"},
    };
    const SetVariable homeVariable("HOME", home.c_str());
    // What a relative folder is taken from, so that one made by mistake lies among the test's own.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(m_folder.Path());
    // With a folder given in the options, the environment would not decide the place.
    m_options.dataFolder.clear();
    for (const auto& test : kCases) {
        const SetVariable dataHomeVariable("XDG_DATA_HOME", test.dataHome);
        const Application application(m_options);
        EXPECT_EQ(std::filesystem::path(Device::PersistentFolder()), test.expected)
            << (test.dataHome ? test.dataHome : "unset");
    }
    // The working folder belongs to the whole process, so later tests would otherwise start in
    // this one's.
    std::filesystem::current_path(before);
}

}  // namespace
}  // namespace Engine
