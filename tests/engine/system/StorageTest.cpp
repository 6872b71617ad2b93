/*
 * Checks preferences, settings and device facts against real files in temporary folders. All three
 * are reached through static calls and so keep their state from one test to the next, which is why
 * the tests end by closing, clearing or resetting what they used. Opening the same preferences
 * path again stands for a restart: the values must then come from the file. Failures are brought
 * about for real, by a killed child process, a file in a folder's place or a descriptor limit, and
 * are judged by the log and by what a later open reads.
 */
#include <clocale>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/base/File.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/system/Device.h"
#include "engine/system/Preferences.h"
#include "engine/system/Settings.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/MadeLocale.h"

namespace Engine {
namespace {

TEST(Preferences, KeepTypedValuesOfAnyContentWithoutBeingSaved) {
    const TemporaryFolder folder;
    // The length is given because the text holds a zero byte, at which the constructor would
    // otherwise stop after 7 of the 9 bytes. The "%20" must come back as three characters and not
    // as a space.
    const std::string awkward("a b\n%20\0\xFF", 9);
    Preferences::Open(folder / "prefs");
    Preferences::SetInt("count", -7);
    Preferences::SetFloat("volume", 0.1f);
    Preferences::SetString(awkward, awkward);
    Preferences::SetString("", "");
    Preferences::SetInt("gone", 1);
    Preferences::DeleteKey("gone");

    // Nothing was closed or saved by hand before this, so each change must already be in the file.
    Preferences::Open(folder / "prefs");
    EXPECT_EQ(Preferences::GetInt("count"), -7);
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.1f);
    EXPECT_EQ(Preferences::GetString(awkward), awkward);
    EXPECT_TRUE(Preferences::HasKey(""));
    EXPECT_FALSE(Preferences::HasKey("gone"));
    // "count" was stored as a whole number, so reading it as a float gives the fallback 5 and not
    // -7.
    EXPECT_EQ(Preferences::GetFloat("count", 5), 5);
    Preferences::Close();
}

TEST(Preferences, ADamagedFileIsSetAside) {
    // In turn: an empty file, one without its closing "end", one whose number is no number, and
    // one where the line break before "end" is lost. A reader that took the 1 from "1end" and went
    // on would wrongly accept the last.
    for (const char* damaged :
         {"", "preferences 1\nint a 1\n", "preferences 1\nint a x\nend\n", "preferences 1\nint a 1end\n"}) {
        const TemporaryFolder folder;
        const Testing::LogCapture log;
        File::Write(folder / "prefs", damaged);
        Preferences::Open(folder / "prefs");
        EXPECT_FALSE(Preferences::HasKey("a"));
        EXPECT_EQ(File::ReadText(folder / "prefs.damaged"), damaged);
        EXPECT_EQ(log.Count("damaged"), 1);
    }
    Preferences::Close();
}

TEST(Preferences, SurviveAKillWhileWriting) {
    const TemporaryFolder folder;
    Preferences::Open(folder / "prefs");
    // A long value makes the file large, which gives the kill a better chance of landing in the
    // middle of a write.
    Preferences::SetString("kept", std::string(20'000, 'k'));
    for (int round = 1; round <= 8; ++round) {
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        // In the child the condition stays true, so it writes until it is killed; in the parent it
        // is false at once.
        for (int count = 0; writer == 0; ++count) Preferences::SetInt("count", count);
        // The wait grows from 3 to 24 milliseconds, so the kills fall at different points of the
        // child's work.
        usleep(round * 3000);
        kill(writer, SIGKILL);
        // The child must be gone before the file is opened again, or it could still be writing.
        waitpid(writer, nullptr, 0);
        Preferences::Open(folder / "prefs");
        ASSERT_EQ(Preferences::GetString("kept").size(), 20'000u);
    }
    Preferences::Close();
}

TEST(Preferences, AChangeThatCouldNotBeWrittenIsWrittenByTheNextAttempt) {
    // None of these changes a value in memory, where "music" is already 0. A shortcut for "nothing
    // changed" must therefore not skip the write that is still owed.
    const std::vector<std::pair<std::string, std::function<void()>>> attempts{
        {"the same change again", [] { Preferences::SetInt("music", 0); }},
        {"a deletion of nothing", [] { Preferences::DeleteKey("never set"); }},
        {"closing", [] { Preferences::Close(); }},
    };
    for (const auto& [name, attempt] : attempts) {
        SCOPED_TRACE(name);
        const TemporaryFolder folder;
        const std::filesystem::path data = folder / "data";
        Preferences::Open(data / "prefs");
        Preferences::SetInt("music", 1);
        // The folder can take nothing while a file stands in its place, even for a process that may write anywhere.
        std::filesystem::remove_all(data);
        File::Write(data, "in the way");
        {
            const Testing::LogCapture log;
            Preferences::SetInt("music", 0);
            EXPECT_EQ(log.Count("Cannot save the preferences"), 1);
        }
        // This leaves no folder at all, so the attempt must also make "data" again.
        std::filesystem::remove(data);
        attempt();
        Preferences::Open(data / "prefs");
        // The fallback is 1, so a missing file fails the check just as the old value would.
        EXPECT_EQ(Preferences::GetInt("music", 1), 0);
    }
    Preferences::Close();
}

TEST(Preferences, AWriteThatKeepsFailingIsLoggedOncePerSpell) {
    const TemporaryFolder folder;
    const std::filesystem::path data = folder / "data";
    Preferences::Open(data / "prefs");
    const Testing::LogCapture log;
    for (int spell = 1; spell <= 2; ++spell) {
        SCOPED_TRACE(spell);
        std::filesystem::remove_all(data);
        File::Write(data, "in the way");
        // As a script that sets its value every frame on a full disk.
        for (int frame = 0; frame < 5; ++frame) Preferences::SetInt("music", 0);
        Preferences::SetInt("music", spell);
        Preferences::DeleteKey("never set");
        // The capture spans both spells, so the count adds up: seven calls in the first spell
        // leave one line, and seven more in the second make it two.
        EXPECT_EQ(log.Count("Cannot save the preferences"), spell);
        std::filesystem::remove(data);
        // A write that succeeds ends the spell, which lets the next failure be logged again.
        Preferences::SetInt("music", spell);
    }
    Preferences::Open(data / "prefs");
    EXPECT_EQ(Preferences::GetInt("music"), 2);
    Preferences::Close();
}

TEST(Preferences, AFileThatCannotBeReadNowIsNeitherSetAsideNorWrittenOver) {
    const TemporaryFolder folder;
    Preferences::Open(folder / "prefs");
    Preferences::SetString("language", "th");
    {
        // With no descriptor to spare the file can't be opened, as after an error of the disk.
        rlimit limits{};
        ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limits), 0);
        // The lowest free descriptor is what dup returns. With 0 to 4 open it gives 5, and a limit
        // of 5 then admits no new descriptor while the open ones keep working.
        const int spare = dup(0);
        ASSERT_GE(spare, 0);
        close(spare);
        const rlimit none{static_cast<rlim_t>(spare), limits.rlim_max};
        const Testing::LogCapture log;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
        Preferences::Open(folder / "prefs");
        // Lifted before the checks, since reporting or the later open may need a descriptor.
        setrlimit(RLIMIT_NOFILE, &limits);
        EXPECT_EQ(log.Count("Cannot read the preferences"), 1);
    }
    Preferences::SetInt("music", 0);
    EXPECT_EQ(Preferences::GetInt("music", 1), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.damaged"));

    Preferences::Open(folder / "prefs");
    // "music" was set after the failed read, so finding "th" shows that the file was not replaced
    // by what memory held.
    EXPECT_EQ(Preferences::GetString("language"), "th");
    Preferences::Close();
}

TEST(Settings, HaveDottedNamesAndOverrideTheDevice) {
    const TemporaryFolder folder;
    File::Write(folder / "settings.json",
                R"({"key": "hunter2", "device": {"processorCount": 3, "supportsInstancing": true, "reachability": 1,
            "supportsDepthTextures": true}})");
    Settings::Load(folder / "settings.json");
    Device::OverrideFromSettings();
    EXPECT_EQ(Device::ProcessorCount(), 3);
    EXPECT_TRUE(Device::SupportsInstancing());
    EXPECT_TRUE(Device::SupportsDepthTextures()) << "said so, with no window";
    EXPECT_FALSE(Device::SupportsImageEffects());
    EXPECT_EQ(Device::NetworkReachability(), Reachability::CarrierData);
    EXPECT_GT(Device::MemoryMegabytes(), 0);
    EXPECT_EQ(Settings::Text("absent", "fallback"), "fallback");

    try {
        Settings::Int("key");
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        // The whole message is compared: it names the setting but must not give away its value.
        EXPECT_STREQ(error.what(), "The setting \"key\" is not a whole number");
    }
    File::Write(folder / "settings.json", "[1]");
    EXPECT_THROW(Settings::Load(folder / "settings.json"), std::runtime_error);
    EXPECT_THROW(Settings::Load(folder / "missing.json"), std::runtime_error);
    Settings::Clear();
    Device::Reset();
}

TEST(Device, FoldersFollowTheKindOfPackage) {
    const TemporaryFolder folder;
    const std::string root = folder.Path().string();
    File::Write(folder / "game.apk", "");
    Device::SetFolders(folder / "game.apk", folder / "saved/here/");
    EXPECT_EQ(Device::StreamingFolder(), "jar:file://" + root + "/game.apk!/assets");
    EXPECT_EQ(Device::PersistentFolder(), root + "/saved/here");
    EXPECT_GT(Device::FreeStorageBytes(), 0);

    Device::SetFolders(folder.Path(), folder.Path());
    EXPECT_EQ(Device::StreamingFolder(), root + "/assets");
    // A folder can't be made below a file, so this must throw.
    EXPECT_THROW(Device::SetFolders(folder.Path(), folder / "game.apk/below"), std::runtime_error);
    Device::Reset();
}

TEST(Device, OpensOnlyAddressesWithAScheme) {
    std::vector<std::string> opened;
    // The lambda refers to a local of this test and must not be called after it.
    Device::Overrides().openUrl = [&](const std::string& url) { opened.push_back(url); };
    // "-a:b" has a colon but starts with a dash, which a launched program could take for an
    // option. The last address must arrive with its "$(x)" untouched.
    for (const char* url : {"", ":", "--help", "-a:b", "/bin/sh", "market://details?id=$(x)"}) Device::OpenUrl(url);
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=$(x)"});
    Device::Reset();
}

// A scheme is ASCII's: the letters that a script's single-byte locale makes of bytes above 127 start none.
TEST(Device, OpensNoAddressWhoseSchemeIsLettersOfAScriptsSingleByteLocale) {
    const Testing::MadeLocale latin("de_DE", "ISO-8859-1");
    if (!latin.Made() || !std::setlocale(LC_CTYPE, latin.Name().c_str())) {
        GTEST_SKIP() << "no single-byte locale can be made here";
    }
    std::vector<std::string> opened;
    Device::Overrides().openUrl = [&](const std::string& url) { opened.push_back(url); };
    // In ISO-8859-1 the byte 0xC3 is a letter, so a check that followed the locale would let the
    // first two through. The third holds the kinds of character that a scheme may have after its
    // first letter.
    for (const char* url : {"\xC3\xAA:x", "a\xC3\xAA:x", "Ab1+-.:x"}) Device::OpenUrl(url);
    EXPECT_EQ(opened, std::vector<std::string>{"Ab1+-.:x"});
    Device::Reset();
}

}  // namespace
}  // namespace Engine
