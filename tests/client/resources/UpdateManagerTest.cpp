/*
 * Runs the resource update of a whole client, frame by frame, against patch and version servers in
 * the same process, and checks what the player is shown, which files are asked for and what is
 * left on disk. A test publishes releases, announces one, and builds a `Client` over a package and
 * a data folder; the folder outlives the client, so a restart meets whatever the last run left
 * there. The servers' request logs are the main evidence, and reading them through `Fetched`
 * empties them, so the order of the checks matters. Later fixtures add the game's scripts on top
 * or put a file-serving web server in place of the patch server. Two tests start this same program
 * again as a child process and kill it in mid-update.
 */
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "client/data/language/LanguageContent.h"
#include "client/data/records/Formatter.h"
#include "client/framework/boot/AppConfigManager.h"
#include "client/framework/boot/Framework.h"
#include "client/framework/boot/GameStart.h"
#include "client/framework/events/Action.h"
#include "client/framework/events/EventDispatch.h"
#include "client/framework/lua/LuaManager.h"
#include "client/platform/device/PermissionManager.h"
#include "client/platform/sdk/ZEBMessageCenter.h"
#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/ResourceMgr.h"
#include "client/resources/package/BuiltInPackage.h"
#include "client/resources/package/BundleSystem.h"
#include "client/resources/update/FileDigest.h"
#include "client/resources/update/PreUpdateManasger.h"
#include "client/resources/update/SoundFiles.h"
#include "client/resources/update/TipStrings.h"
#include "client/resources/update/UpdateListener.h"
#include "client/resources/update/UpdateManager.h"
#include "client/resources/update/VersionText.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Ed25519.h"
#include "engine/base/Encoding.h"
#include "engine/base/File.h"
#include "engine/base/Md5.h"
#include "engine/base/Time.h"
#include "engine/script/LuaState.h"
#include "engine/system/Native.h"
#include "engine/system/WebRequest.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/LuaChecks.h"
#include "tests/support/resources/StaticWebServer.h"
#include "tests/support/resources/TestContent.h"
#include "tools/driver/Pilot.h"
#include "tools/standins/InstalledPackage.h"
#include "tools/standins/PatchServer.h"
#include "tools/standins/VersionService.h"

namespace Hzn::Framework::Managers {
namespace {

namespace fs = std::filesystem;
using Engine::DeviceProfile;
using GameFramework::Action;
using GameFramework::EventConst;
using enum StandIns::HttpFault::Kind;
using Strings = std::vector<std::string>;

const TipStrings& Tips() {
    return TipStrings::Instance();
}

/// One start of a client that has only its resource layer, with a player who watches the login screen's events.
class Client {
public:
    // The last message box shown. `texts` holds the title, then the message, then the button's
    // caption; an empty `cancel` means that the box can't be refused.
    struct Box {
        Strings texts;
        Action ok, cancel;
    };

    // The event handlers below capture `this`, so a client has to stay where it was built; the
    // fixture constructs it in place inside its optional.
    Client(const fs::path& package, const fs::path& dataFolder, DeviceProfile profile)
        : pilot({.graphics = false,
                 .profile = profile,
                 .package = package,
                 .dataFolder = dataFolder,
                 .fixedStep = Driver::Pilot::kStep}) {
        StandIns::InstalledPackage::Define();
        Core::BuiltInPackage::Mount();
        GameFramework::Framework::Instance().AddManager<ResourceMgr>(GameFramework::ManagerType::ResourceMgr);

        auto& bus = GameFramework::EventDispatch::Instance();
        // `Wait` takes 9007 or 9016 as the end of a run. The other ids are recorded so that a test
        // can compare the whole sequence, as in 9019 then 9007 for a first download.
        for (const int id : {9007, 9016, 9019, 9021, 9023})
            bus.AddEvent(EventConst{id}, Action([this, id] { events.push_back(id); }));
        bus.AddEvent(EventConst::LOGIN_PROGRESS_BAR_TEXT,
                     Engine::Delegate<void(std::string)>([this](std::string text) { status = text; }));
        bus.AddEvent(EventConst::LOGIN_PROGRESS_BAR_UPDATE,
                     Engine::Delegate<void(float)>([this](float value) { progress.push_back(value); }));
        bus.AddEvent(EventConst::LOGIN_POP_MESSAGEBOX,
                     Engine::Delegate<void(Strings, Action, Action)>([this](Strings texts, Action ok, Action cancel) {
                         // A newer box replaces one that nobody answered, so `box` is the latest
                         // and not the first.
                         box = {texts, ok, cancel};
                     }));

        // These values come from the configuration that `Prepare` packs into the built-in bundle,
        // which is how a test turns updating off or supplies a key for the version list.
        const auto& config = GameFramework::AppConfigManager::Instance();
        Options options;
        options.IsUpdateResource = config.IsUpdateResource();
        options.Version = config.Version();
        options.platform = AssetBundleUtility::GetPlatformName();
        options.versionListKey = config.VersionListKey();
        UpdateManager::GetInstance()->Init(options).AddListener(std::make_shared<GameFramework::UpdateListener>());
    }

    /// Each of these runs until the update is over, giving "done", or a message box is up, giving its title.
    std::string Run(UpdateTime updateTime = UpdateTime::LoginFront) {
        // Just the events start afresh. `progress`, `status` and `mostRequests` carry on from
        // earlier runs, and so does `box`: one left unanswered would end the next `Wait` at once
        // with its old title.
        events.clear();
        UpdateManager::CheckAndUpdate(updateTime);
        return Wait();
    }
    std::string Ok() {
        // The box is taken away before its action runs, because the action may put up the next
        // box, which clearing afterwards would lose. With no box up, `value` throws and the test
        // fails there. The events are kept, so a run and its retries read as one sequence.
        std::exchange(box, std::nullopt).value().ok();
        return Wait();
    }
    /// The same, agreeing to the download.
    std::string RunAndAgree(UpdateTime updateTime = UpdateTime::LoginFront) {
        // One question is answered at most. A box with another title is given back as the outcome
        // and stays up for the test to inspect or to answer with `Ok`.
        const std::string outcome = Run(updateTime);
        return outcome == Tips().strNetTypeTip() ? Ok() : outcome;
    }

    // Gives the text up to its first space, which for a chapter is its version: "2 ab12..." gives
    // "2". A text without a space comes back whole, since `substr` up to `npos` takes everything.
    // Without an asset the placeholder stays, so a failed read shows up in the comparison.
    static std::string Read(const std::string& path) {
        std::string text = "(unreadable)";
        ResourceLoader::ReadSimpleResSync<Engine::TextAsset>(nullptr, path, [&](auto asset, int) {
            if (asset) text = asset->Text().substr(0, asset->Text().find(' '));
        });
        return text;
    }

    std::vector<int> events;
    std::vector<float> progress;
    std::string status;
    std::optional<Box> box;
    // The highest number of web requests seen running at once. It is sampled each time `Wait`
    // tests its condition, so a peak between two tests of it would be missed.
    std::size_t mostRequests = 0;
    // Declared last, so it is destroyed first: an event raised while the application shuts down
    // still finds the lists, the status and the box that the handlers write to.
    Driver::Pilot pilot;

private:
    // A box wins over the end of the run, and an end event wins over quitting. "quit" therefore
    // means that the application stopped without an end event, and "stuck" that the limit passed
    // with nothing to show.
    std::string Wait() {
        const bool ended = pilot.Until(
            [this] {
                mostRequests = std::max(mostRequests, Engine::WebRequest::RunningCount());
                return box || std::ranges::count(events, 9007) + std::ranges::count(events, 9016) > 0;
            },
            30);
        return box ? box->texts.at(0) : ended ? "done" : pilot.App().HasQuit() ? "quit" : "stuck";
    }
};

/// Finds a bundle's entry in a stored ZIP by its name, in the central directory or in its local header.
std::size_t FindEntry(const std::string& zip, const std::string& md5, std::string_view signature, std::size_t header) {
    // The name occurs both in the entry's local header and in the central directory. Each hit is
    // tested by stepping back over the fixed part of the header: with a `header` of 30, a name at
    // 1000 counts if the signature stands at 970. The check of `at` against `header` keeps that
    // subtraction from wrapping below zero.
    const std::string name = "assets/Patches/" + md5;
    for (std::size_t at = zip.find(name); at != std::string::npos; at = zip.find(name, at + 1)) {
        if (at >= header && zip.compare(at - header, signature.size(), signature) == 0) return at - header;
    }
    throw std::runtime_error("no entry for " + md5);
}

/// Changes the package's entry of a bundle as a packaging tool might, or as a damaged disk does.
void AlterPackagedBundle(const fs::path& package, const std::string& md5, bool compress) {
    // The fixed parts of the two ZIP headers, which come right before the entry's name.
    constexpr std::size_t kDirectoryHeader = 46, kLocalHeader = 30;
    std::string zip = Engine::File::ReadText(package).value();
    if (compress) {
        // Only the directory's record changes: offset 10 holds the compression method and offset
        // 20 the low byte of the compressed size. The local header and the stored bytes stay as
        // they were.
        const std::size_t header = FindEntry(zip, md5, "PK\x01\x02", kDirectoryHeader);
        zip[header + 10] = 8;  // deflated, and a byte shorter
        --zip[header + 20];
    } else {
        const std::size_t header = FindEntry(zip, md5, "PK\x03\x04", kLocalHeader);
        // Reads two bytes, low one first, so 0x34 0x12 gives 0x1234. The cast to `unsigned char`
        // matters: a plain `char` of 0x80 or more may be negative and would fill the upper bits
        // with ones.
        const auto field = [&](std::size_t at) {
            return std::size_t{static_cast<unsigned char>(zip[header + at])} |
                   std::size_t{static_cast<unsigned char>(zip[header + at + 1])} << 8;
        };
        // The data begins after the fixed header, the name and the extra field, whose lengths
        // stand at 26 and 28. The name here has 15 + 32 = 47 characters, so without an extra field
        // the data starts 77 bytes into the entry.
        const std::size_t data = header + kLocalHeader + field(26) + field(28);
        // The compressed size has four bytes, read as two halves: a low half of 5000 and a high
        // half of 1 make 65536 + 5000 = 70536.
        const std::size_t size = field(18) | field(20) << 16;
        // The size and the headers are kept, so the damage can't be told from the directory, only
        // from the contents.
        std::fill_n(zip.begin() + static_cast<std::ptrdiff_t>(data), size, 'x');
    }
    Engine::File::Write(package, zip);
}

/// The package has version 1. Version 2, which the servers offer, changes all ten of its chapters.
class UpdateTest : public testing::Test {
protected:
    static constexpr int kChapters = 10;

    // `moreConfig` is pasted in right after the value of "path", so it has to begin with a comma.
    // Texts, scripts and a signing key must be set before this call, since the package and both
    // releases are made here.
    void Prepare(const std::string& moreConfig = {}, const std::string& versionUrl = {}) {
        const auto config = fmt::format(R"({{"ver": "1.0.0.5", "path": "{}"{}}})",
                                        versionUrl.empty() ? versions.VersionUrl() : versionUrl, moreConfig);
        Engine::BundleWriter builtIn("builtin");
        builtIn.AddText("assets/resources/appconfig.json", config);
        if (texts) {
            GameFramework::Data::LanguageContent language;
            for (const auto& [id, text] : *texts) language.language[id] = text;
            const auto file = GameFramework::Data::Serialize(language);
            builtIn.AddText("assets/resources/Config/Language/lang_zh_cn.bytes", std::string(Engine::AsText(file)));
        }
        content.BuiltIn(builtIn);
        // These two are the same in both versions, so an update has no reason to fetch them:
        // "Unchanged" must still be readable from the package afterwards.
        content.Text("Unchanged.txt", "same").Raw("video/intro.mp4", "frames");
        // Both versions are published and offered in turn, so afterwards version 2 is the one
        // announced and `latest` describes it. A test that wants a run with nothing to download
        // offers "1" again.
        for (const char* version : {"1", "2"}) {
            for (int i = 0; i < kChapters; ++i) SetChapter(i, version);
            Offer(Publish(version));
        }
    }

    /// Its first word is the version; the rest makes it some kilobytes that don't compress.
    void SetChapter(int number, const std::string& version) {
        // Each round appends the digest of all the text so far together with the chapter's number,
        // so chapters of one version differ from each other. From "2 " the text grows by 32
        // characters a round and stops after 375 rounds, at 12,002.
        std::string text = version + " ";
        while (text.size() < 12'000) text += Engine::Md5::HexOf(text + std::to_string(number));
        content.Text(fmt::format("Chapter{}.txt", number), text);
    }

    // Gives the version back so that publishing and offering fit in one expression. `latest` moves
    // to this release even when it is only announced as the next one, and `Md5Of` then answers
    // from its list.
    std::string Publish(const std::string& version) {
        latest = content.Publish(version);
        return version;
    }

    void Offer(const std::string& version, const std::string& next = {}) {
        versions.SetEntries({{.version = "1.0.0",
                              .resVersion = version,
                              .patch = patches.PatchUrl(),
                              .preResVersion = next,
                              .prePatch = patches.PatchUrl()}});
    }

    /// Publishes version 2 again with a chapter changed to "5", as a release rebuilt under its version; neither the
    /// server nor the device keeps the chapter's old file, whose name this gives.
    std::string RebuildVersion2(int chapter) {
        // The old name has to be looked up first, because publishing replaces `latest`. The
        // version number stays "2", so a client that holds the earlier list can't tell from the
        // number that it is out of date.
        const std::string stale = Md5Of(fmt::format("chapter{}", chapter));
        SetChapter(chapter, "5");
        Publish("2");
        fs::remove(content.Release().PatchFolderPath() / stale);
        fs::remove(data / "Patches" / stale);
        return stale;
    }

    // Starts the client again on the same data folder. The old one is destroyed before the logs
    // are cleared, so they hold requests of the new one alone. The reference is good until the
    // next restart.
    Client& Restart(DeviceProfile profile = DeviceProfile::Android) {
        client.reset();
        patches.ClearRequests();
        versions.ClearRequests();
        return client.emplace(content.Release().Package(profile), data.Path(), profile);
    }

    // Looks in the list published last, where names are lower case and without the text's
    // extension: "Chapter3.txt" is "chapter3". The name has to be in the list, as the result of
    // the search is used unchecked. The digest is also the file's name on the server and in the
    // data folder.
    std::string Md5Of(const std::string& name) const {
        return std::ranges::find(latest.rows, name, &AssetBundleInfo::AssetBundleName)->MD5;
    }

    /// The last part of each path that the patch server was asked for.
    Strings Fetched() {
        // Names come in the order in which the server was asked. Reading them empties the log, so
        // a second call tells just what was fetched since; some tests call this merely to start
        // counting from here.
        Strings names;
        for (const auto& request : patches.Requests()) names.push_back(fs::path(request.path).filename());
        patches.ClearRequests();
        return names;
    }

    /// How many downloaded files have their final name, each of which must be whole.
    int CountSoundFiles() const {
        int count = 0;
        // With an error code the iterator is simply at its end when the folder doesn't exist, so a
        // client that has downloaded nothing counts as 0. Partial files and strays fail the name
        // test and are passed over.
        std::error_code missing;
        for (const auto& file : fs::directory_iterator(data / "Patches", missing)) {
            if (!VersionText::IsMd5(file.path().filename().string())) continue;
            EXPECT_EQ(AssetBundleUtility::GetMD5HashFromFile(file), file.path().filename());
            ++count;
        }
        return count;
    }

    /// The player's language, for those who set it before `Prepare`.
    std::optional<std::map<std::uint32_t, std::string>> texts;
    Testing::TestContent content;
    Pack::ResourceVersion latest;
    Engine::TemporaryFolder data;
    // Serves the release's folder as it is on disk, so a test that removes or rewrites a file
    // there changes the server's answer at once. It takes the path from `content`, which must
    // therefore be declared earlier.
    StandIns::PatchServer patches{content.Release().PatchFolderPath()};
    StandIns::VersionService versions;
    // The last member, so it is destroyed first, while the servers and the data folder still
    // exist.
    std::optional<Client> client;
};

TEST_F(UpdateTest, AFreshInstallAsksAndDownloadsAndLaterStartsFetchOnlyWhatChanged) {
    Prepare();
    ASSERT_EQ(Restart().Run(), Tips().strNetTypeTip());
    // Until the player agrees, the list is all that has been fetched. This call also empties the
    // log, so the count further down is of bundles alone, one for each changed chapter.
    EXPECT_EQ(Fetched(), Strings{"version2"});
    ASSERT_EQ(client->Ok(), "done");
    EXPECT_EQ(client->events, (std::vector{9019, 9007}));
    EXPECT_EQ(client->status, Tips().strComplete());
    // Ten files are enough to fill all the places for parallel transfers, so the peak shows the
    // limit of a login download.
    EXPECT_EQ(client->mostRequests, 4u);
    EXPECT_GT(client->progress.back(), 0.8f);
    EXPECT_EQ(Fetched().size(), std::size_t{kChapters});
    EXPECT_EQ(Client::Read("Chapter3") + Client::Read("Unchanged"), "2same");
    const auto video = Core::BundleSystem::Open(ResourceLoader::AssetBundleName2FilePath("video/intro.mp4"), false);
    EXPECT_EQ(video->ReadAll(), Engine::ToBytes("frames"));

    ASSERT_EQ(client->Run(UpdateTime::LoginLater), "done");
    EXPECT_EQ(client->events, (std::vector{9021, 9016}));

    // The restart cleared the logs: the version service is asked once, and the patch server not at
    // all, because the cached list already has the version offered.
    ASSERT_EQ(Restart().Run(), "done");
    EXPECT_EQ(versions.Requests().size(), 1u);
    EXPECT_EQ(Fetched(), Strings{});

    SetChapter(3, "3");
    Offer(Publish("3"));
    ASSERT_EQ(client->Run(UpdateTime::LoginLater), Tips().strNetTypeTip());
    EXPECT_FALSE(client->box->cancel) << "there is no way back from pressing start";
    ASSERT_EQ(client->Ok(), "done");
    EXPECT_EQ(Fetched(), (Strings{"version3", Md5Of("chapter3")}));
    // Chapter 3 gives "3" and chapter 4, which version 3 left alone, still gives "2".
    EXPECT_EQ(Client::Read("Chapter3") + Client::Read("Chapter4"), "32");
    EXPECT_EQ(CountSoundFiles(), kChapters) << "the old chapter is gone";

    int replies = 0;
    versions.ClearRequests();
    UpdateManager::InGameRequestResVersion([&](const std::string&) { ++replies; });
    EXPECT_TRUE(client->pilot.Until([&] { return replies == 1; }));
    // Frames to spare, in which a second answer would have time to arrive and be counted.
    client->pilot.Frames(30);
    EXPECT_EQ(replies, 1) << "one answer, however many runs there were";
    EXPECT_EQ(versions.Requests().size(), 1u);
}

TEST_F(UpdateTest, EveryProfileReadsItsOwnKindOfPackage) {
    Prepare();
    for (const auto profile : {DeviceProfile::Ios, DeviceProfile::Windows, DeviceProfile::Osx, DeviceProfile::Editor}) {
        // The client has to be gone before its download folder is deleted. The cached list
        // survives the deletion, so each profile must notice from the disk that its ten chapters
        // are missing.
        client.reset();
        fs::remove_all(data / "Patches");
        EXPECT_EQ(Restart(profile).RunAndAgree(), "done");
        EXPECT_EQ(Client::Read("Chapter0") + Client::Read("Unchanged"), "2same");
        EXPECT_EQ(CountSoundFiles(), kChapters);
    }
}

TEST_F(UpdateTest, WithUpdatingOffThePackageIsAllThereIs) {
    Prepare(R"(, "isUpdateResource": false)");
    ASSERT_EQ(Restart().Run(), "done");
    ASSERT_EQ(client->Run(UpdateTime::LoginLater), "done");
    // The version service is still asked once in each of the two runs; it is the patch server that
    // hears nothing.
    EXPECT_EQ(versions.Requests().size(), 2u);
    EXPECT_EQ(Fetched(), Strings{});
    EXPECT_EQ(Client::Read("Chapter0"), "1");
}

TEST_F(UpdateTest, TheExpansionEditionWaitsForItsFileAndFindsThePatchInIt) {
    Prepare(R"(, "isOBBVersion": true)");
    const Pack::Release& release = content.Release();
    // The expansion file is moved away before the client starts, and the downloader gets both the
    // place where the file belongs and the place it can be had from.
    fs::rename(release.MainExpansionFile(), data / "store");
    client.emplace(release.ExpansionPackage(), data.Path(), DeviceProfile::Android);
    Engine::Device::Overrides().streamingFolder = release.ExpansionStreamingFolder();
    StandIns::InstalledPackage::DefineExpansionDownloader(release.MainExpansionFile(), data / "store");

    ASSERT_EQ(client->Run(), "done");
    // Just the list was fetched, yet chapter 0 reads as version 2 below, so the changed chapters
    // came out of the expansion files.
    EXPECT_EQ(Fetched(), Strings{"version2"});
    EXPECT_EQ(Client::Read("Chapter0") + Client::Read("Unchanged"), "2same");
}

TEST_F(UpdateTest, AnExpansionEditionThatCantReadItsFilesAsksOnceForStorage) {
    Prepare(R"(, "isOBBVersion": true)");
    const Pack::Release& release = content.Release();
    // Moves both expansion files into the data folder, or back. `rename` throws if its source
    // isn't there, so hiding and showing have to alternate.
    const auto hide = [&](bool hidden) {
        for (const fs::path& file : {release.MainExpansionFile(), release.PatchExpansionFile()}) {
            const fs::path elsewhere = data / file.filename();
            hidden ? fs::rename(file, elsewhere) : fs::rename(elsewhere, file);
        }
    };
    hide(true);
    client.emplace(release.ExpansionPackage(), data.Path(), DeviceProfile::Android);
    Engine::Device::Overrides().streamingFolder = release.ExpansionStreamingFolder();
    GameFramework::Agent::ZEBMessageCenter::Init();
    // The phone keeps the files from the game until the player allows storage.
    int asked = 0;
    namespace Native = Engine::Native;
    Native::Class::Define("com.ovra.dalvenitools.AndroidHelper")
        .StaticMethod("CheckSelfPermission", [&](const Native::Values&) { return asked > 0; })
        .StaticMethod("RequestPermissions", [&](const Native::Values& arguments) {
            // Only the first request brings the files back; a second call would find nothing to
            // move and throw. The counter also flips the answer of `CheckSelfPermission`, which
            // refuses until the first request.
            if (++asked == 1) hide(false);
            // The player's answer arrives as a message and carries the request code that the
            // client passed in, while the call itself returns at once.
            Native::SendMessage("[ZEBMessageCenter]", "onRequestPermissionsResult",
                                fmt::format(R"({{"requestCode":"{}","state":"True"}})", arguments.at(1).AsInt()));
            return false;
        });

    ASSERT_EQ(client->Run(), "done");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(GameFramework::PermissionManager::GetRequestsNumber(1), 1);
    EXPECT_EQ(Fetched(), Strings{"version2"});
    EXPECT_EQ(Client::Read("Chapter0") + Client::Read("Unchanged"), "2same");
}

TEST_F(UpdateTest, EachFailureOfTheVersionServiceHasItsMessageAndARetry) {
    Prepare();
    // The package already has version 1, so the first run ends without a question or a download.
    Offer("1");
    ASSERT_EQ(Restart().Run(), "done");

    versions.Stop();
    ASSERT_EQ(client->Run(UpdateTime::LoginLater), Tips().strErrorUpdateFailedTitle());
    EXPECT_EQ(client->box->texts[1], Tips().strErrorGetAppVersion());
    versions.Start();
    const std::pair<const char*, std::string> cases[] = {
        {"", Tips().strErrorGetAppVersionEmpty()},
        {R"({"status": 1})", Tips().strErrorGetAppVersionState()},
        {R"({"android": [{"name": "no version"}]})", Tips().strErrorGetAppVersionState()},
        {R"({"android": [{"version": "1.0.0", "patch": "file:///etc/"}]})", Tips().strErrorGetAppVersionState()},
        {R"({"android": [{"version": "1.0.0", "patch": "http://127.0.0.1:1/", "prePatch": "/etc/"}]})",
         Tips().strErrorGetAppVersionState()},
    };
    for (const auto& [reply, message] : cases) {
        // The reply is set before the box is answered, because `Ok` starts the retry that will
        // read it. Each turn answers the box that the previous failure left up.
        versions.SetRawReply(reply);
        ASSERT_EQ(client->Ok(), Tips().strErrorUpdateFailedTitle());
        EXPECT_EQ(client->box->texts[1], message) << reply;
    }
    versions.SetRawReply(std::nullopt);
    EXPECT_EQ(client->Ok(), "done");
    // Six failures, from the stopped service and then the five replies, come before the two events
    // of the run that succeeds. They add up because `Ok` doesn't clear the list.
    EXPECT_EQ(client->events, (std::vector{9023, 9023, 9023, 9023, 9023, 9023, 9021, 9016}));
}

TEST_F(UpdateTest, TheLastMatchingEntryIsTakenAndAPlatformBuildLearnsItsServer) {
    Prepare(R"(, "isSDK": true)");
    const std::string patch = patches.PatchUrl();
    versions.SetEntries({{.version = "1.0", .resVersion = "2", .patch = patch, .host = "first", .port = 1},
                         {.version = "1.0.0.9", .resVersion = "1", .patch = patch, .host = "second", .port = 2},
                         {.version = "2.0.0", .resVersion = "2", .patch = patch, .host = "third", .port = 3}});
    ASSERT_EQ(Restart().Run(), "done");
    const auto& config = GameFramework::AppConfigManager::Instance();
    EXPECT_EQ(fmt::format("{}:{} {}", config.serverHost, config.serverPort, UpdateManager::localResVer()),
              "second:2 1");
}

TEST_F(UpdateTest, AnOutdatedApplicationIsSentToTheStoreAndNeverEnters) {
    Prepare();
    versions.SetEntries(
        {{.version = "1.1.0", .resVersion = "1", .patch = patches.PatchUrl(), .appRange = "1.0.0-1.1.0"}});
    EXPECT_EQ(Restart().Run(), "done");

    versions.SetEntries({{.version = "1.1.0", .download = "https://store.example/new"}});
    ASSERT_EQ(Restart().Run(), Tips().strAppVerError());
    std::string opened;
    Engine::Device::Overrides().openUrl = [&](const std::string& url) { opened = url; };
    // Time in which the client could wrongly go on behind the box; the empty list of events below
    // shows that it didn't.
    client->pilot.Frames(30);
    EXPECT_EQ(client->Ok(), "quit");
    EXPECT_EQ(opened, "https://store.example/new");
    EXPECT_EQ(client->events, std::vector<int>{});

    opened.clear();
    versions.SetEntries({{.version = "1.1.0", .download = "file:///etc/passwd"}});
    ASSERT_EQ(Restart().Run(), Tips().strAppVerError());
    Engine::Device::Overrides().openUrl = [&](const std::string& url) { opened = url; };
    EXPECT_EQ(client->Ok(), "quit");
    EXPECT_EQ(opened, "") << "an address that is not a web page is never opened";
}

TEST_F(UpdateTest, ATranslationWhoseFieldsDontFitItsValuesIsShownAsItStands) {
    // The download question, the progress and the repair texts, each with a field that no value fills.
    texts = {{{0xA719A368, "Download?"}, {0xD9D127E5, "{0} MB {3}"}, {0xC8B68FE0, "{0} of {"}, {0x046914E0, "{9}"}}};
    Prepare();
    ASSERT_EQ(Restart().Run(), "Download?");
    // A text that can't be filled in is shown raw, fields and all, and the download can still be
    // agreed to.
    EXPECT_EQ(client->box->texts[1], "{0} MB {3}");
    ASSERT_EQ(client->Ok(), "done");
    EXPECT_EQ(Client::Read("Chapter0"), "2");
}

TEST_F(UpdateTest, RefusingTheDownloadOrHavingNoRoomQuits) {
    Prepare();
    ASSERT_EQ(Restart().Run(), Tips().strNetTypeTip());
    // The action is called directly, so the box stays recorded. The application quits within the
    // next frames and not inside the call.
    client->box->cancel();
    client->pilot.Frames(2);
    EXPECT_TRUE(client->pilot.App().HasQuit());

    content.Raw("video/long.mp4", std::string(2 << 20, 'v'));
    Offer(Publish("3"));
    Restart();
    // One byte less than 3 MiB is free. The 2 MiB film and the ten small chapters would fit in
    // that, so the refusal shows that the client wants more room than the bare sum of the files.
    Engine::Device::Overrides().freeStorageBytes = (3 << 20) - 1;
    ASSERT_EQ(client->Run(), Tips().strNoEnoughSpace());
    EXPECT_EQ(client->Ok(), "quit");
    EXPECT_EQ(CountSoundFiles(), 0);
}

TEST_F(UpdateTest, RepairFetchesWhatFailedAndAsksAfterThreePasses) {
    Prepare();
    Offer("1");
    ASSERT_EQ(Restart().Run(), "done");
    Offer("2");
    // Two faults strike once and are mended by a repair pass. The third has no `times` and lasts
    // until the faults are cleared, which is what brings up the message.
    patches.AddFault({.kind = Corrupt, .pathContains = Md5Of("chapter1"), .times = 1});
    patches.AddFault({.kind = Cut, .pathContains = Md5Of("chapter2"), .times = 1, .afterBytes = 100});
    patches.AddFault({.kind = Status, .pathContains = Md5Of("chapter9")});

    ASSERT_EQ(client->RunAndAgree(UpdateTime::LoginLater), Tips().strErrorRepairFailedTitle());
    // Four requests: the download itself and one in each of three repair passes. Agreeing to the
    // box then starts three more passes, which ask for this file alone since the other nine are
    // whole.
    EXPECT_EQ(std::ranges::count(Fetched(), Md5Of("chapter9")), 4);
    EXPECT_EQ(CountSoundFiles(), kChapters - 1);
    ASSERT_EQ(client->Ok(), Tips().strErrorRepairFailedTitle());
    EXPECT_EQ(Fetched(), Strings(3, Md5Of("chapter9")));

    patches.ClearFaults();
    ASSERT_EQ(client->Ok(), "done");
    EXPECT_EQ(Client::Read("Chapter1") + Client::Read("Chapter2") + Client::Read("Chapter9"), "222");
}

TEST_F(UpdateTest, AStoreThatAnswers403ForAFileItLacksHasTheListAskedForAgain) {
    Prepare();
    ASSERT_EQ(Restart().RunAndAgree(), "done");
    const std::string stale = Md5Of("chapter3");
    SetChapter(3, "5");
    Publish("2");
    // With the local copy gone, the cached list sends the client for the old name. The refusal
    // makes it take the list again, and that one names the new file, whose text starts with "5".
    fs::remove(data / "Patches" / stale);
    // As object stores answer for a name that they don't hold, so as not to say which names exist.
    patches.AddFault({.kind = Status, .pathContains = stale, .status = 403});

    ASSERT_EQ(Restart().RunAndAgree(), "done");
    EXPECT_EQ(std::ranges::count(Fetched(), "version2"), 1);
    EXPECT_EQ(Client::Read("Chapter3"), "5");
}

TEST_F(UpdateTest, ACachedListThatNamesFilesTheServerLacksIsAskedForAgainOnce) {
    Prepare();
    ASSERT_EQ(Restart().RunAndAgree(), "done");
    const fs::path server = content.Release().PatchFolderPath();
    RebuildVersion2(3);

    ASSERT_EQ(Restart().RunAndAgree(), "done") << "the list was republished under its version";
    Strings fetched = Fetched();
    EXPECT_EQ(std::ranges::count(fetched, "version2"), 1);
    // The order shows the cause: the list is asked for after the old name has failed, and the new
    // file comes last.
    EXPECT_EQ(fetched.back(), Md5Of("chapter3"));
    EXPECT_EQ(Client::Read("Chapter3"), "5");
    EXPECT_EQ(Engine::File::ReadText(data / "Version/version"), Engine::File::ReadText(latest.listFile));

    // Now the server's own list names a file that it lacks, which no retry can mend.
    const fs::path missing = server / Md5Of("chapter3");
    // Kept in memory so that the same file can be put back on the server at the end of the test.
    const auto bytes = Engine::File::ReadBytes(missing).value();
    fs::remove(missing);
    fs::remove(data / "Patches" / Md5Of("chapter3"));
    ASSERT_EQ(Restart().RunAndAgree(), Tips().strErrorRepairFailedTitle());
    EXPECT_EQ(client->box->texts,
              (Strings{Tips().strErrorRepairFailedTitle(), Tips().strErrorCheckAndRepair(), Tips().strOk()}));
    EXPECT_FALSE(client->box->cancel);
    fetched = Fetched();
    EXPECT_EQ(std::ranges::count(fetched, "version2"), 1);
    // The download and three passes ask for the file, but the list is asked for once: it was
    // fetched anew and still names the file, so asking again would change nothing.
    EXPECT_EQ(std::ranges::count(fetched, Md5Of("chapter3")), 4);
    const double asked = Engine::Time::PreciseUnscaled();
    ASSERT_EQ(client->Ok(), Tips().strErrorRepairFailedTitle());
    EXPECT_EQ(Fetched(), Strings(3, Md5Of("chapter3"))) << "the list is fresh now";
    EXPECT_GE(Engine::Time::PreciseUnscaled() - asked, 3)
        << "the retry is seen, pass by pass, before the message is back";

    Engine::File::Write(missing, bytes);
    ASSERT_EQ(client->Ok(), "done");
    EXPECT_EQ(Client::Read("Chapter3"), "5");
}

TEST_F(UpdateTest, ABrokenListIsNeitherBelievedNorKept) {
    Prepare();
    ASSERT_EQ(Restart().RunAndAgree(), "done");
    const std::string sound = *Engine::File::ReadText(latest.listFile);
    // A list has its version on the first line and then rows of name, digest and size with tabs
    // between them. The second field here is no digest, so the cached copy is dropped and the
    // server is asked.
    Engine::File::Write(data / "Version/version", "2\nchapter0\tdamaged\t1");
    Engine::File::Write(data / "precious", "not a bundle");

    fs::remove(latest.listFile);
    ASSERT_EQ(Restart().Run(), Tips().strErrorUpdateFailedTitle());
    EXPECT_TRUE(client->box->texts[1].ends_with("(404)"));
    // An empty reply, a sign-in page, and a list that is sound but for one row. In that row the
    // digest is a path: joined to the download folder it would lead to `precious`, one level up,
    // which must come through untouched.
    for (const std::string& broken :
         {std::string(), std::string("<html>Sign in</html>"), sound + "\nevil\t../precious\t3"}) {
        Engine::File::Write(latest.listFile, broken);
        ASSERT_EQ(client->Ok(), Tips().strErrorUpdateFailedTitle());
        // A failed list costs the player nothing that was already downloaded: all ten chapters are
        // still there, and neither the damaged copy nor the broken reply is stored as the cached
        // list.
        EXPECT_EQ(CountSoundFiles(), kChapters);
        EXPECT_FALSE(fs::exists(data / "Version/version"));
    }
    Engine::File::Write(latest.listFile, sound);
    EXPECT_EQ(client->Ok(), "done");
    EXPECT_TRUE(fs::exists(data / "precious"));
}

TEST_F(UpdateTest, AFileDamagedInPlaceBetweenRunsIsFetchedAgainBeforeItIsRead) {
    Prepare();
    ASSERT_EQ(Restart().RunAndAgree(), "done");
    Fetched();
    // Of the right size, as a disk that zeroes or garbles a file in place leaves it.
    const fs::path zeroed = data / "Patches" / Md5Of("chapter3"), garbled = data / "Patches" / Md5Of("chapter1");
    // The size is kept, so comparing sizes with the list would not find the damage.
    Engine::File::Write(zeroed, std::string(fs::file_size(zeroed), '\0'));
    std::string text = Engine::File::ReadText(garbled).value();
    // Flipping the lowest bit of the last byte changes the digest and leaves the length as it was.
    text.back() ^= 1;
    Engine::File::Write(garbled, text);

    ASSERT_EQ(Restart().RunAndAgree(), "done");
    // The two transfers may run side by side, so the order of their requests isn't fixed.
    EXPECT_TRUE(std::ranges::is_permutation(Fetched(), Strings{Md5Of("chapter1"), Md5Of("chapter3")}));
    EXPECT_EQ(Client::Read("Chapter1") + Client::Read("Chapter3"), "22");
    EXPECT_EQ(CountSoundFiles(), kChapters);
    // Another start fetches nothing, so the files that were replaced are accepted like the rest.
    ASSERT_EQ(Restart().RunAndAgree(), "done");
    EXPECT_EQ(Fetched(), Strings{});
}

TEST_F(UpdateTest, TheFirstOpenCheckNeitherHoldsTheFrameNorIsWaitedFor) {
    Prepare();
    // The hook runs wherever a file is digested, which may be another thread, so the count is
    // atomic and the hook holds a share of it.
    const auto digests = std::make_shared<std::atomic<int>>(0);
    FileDigest::SetBeforeRead([digests] { ++*digests; });
    ASSERT_EQ(Restart().RunAndAgree(), "done");
    EXPECT_EQ(*digests, kChapters) << "each file is digested once, as it arrives";
    Fetched();
    // Touched, so this run must digest it again, on a disk that answers only once the test lets it (or gives up).
    const fs::path touched = data / "Patches" / Md5Of("chapter2");
    fs::last_write_time(touched, fs::last_write_time(touched) - std::chrono::hours(1));
    // Shared with the hook because its thread may still be waiting in there when the client is
    // gone, or when a failed assertion has ended the test. References to local variables would
    // dangle by then.
    const auto entered = std::make_shared<std::atomic<bool>>(false),
               release = std::make_shared<std::atomic<bool>>(false);
    FileDigest::SetBeforeRead([entered, release] {
        *entered = true;
        // Long enough that a frame loop or a shutdown that waited for it can't pass for one that didn't.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!*release && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });

    Client& stalled = Restart();
    const auto started = std::chrono::steady_clock::now();
    // Called directly because `Run` would wait for the end of an update that can't end while the
    // digest is held up.
    UpdateManager::CheckAndUpdate(UpdateTime::LoginFront);
    ASSERT_TRUE(stalled.pilot.Until([entered] { return entered->load(); })) << "the run digests the touched file";
    const int firstFrame = Engine::Time::FrameCount();
    stalled.pilot.Frames(60);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30)) << "the frames went on";
    EXPECT_GE(Engine::Time::FrameCount() - firstFrame, 60);
    EXPECT_EQ(stalled.events, std::vector<int>{}) << "the comparison waits for the digest";
    EXPECT_FALSE(stalled.box);
    const auto stopping = std::chrono::steady_clock::now();
    // The client is shut down while the digest is still stuck. The hook gives up after 60 seconds,
    // so ending within 15 proves that the shutdown didn't wait for it.
    client.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(15)) << "no one waits for the digest";

    *release = true;
    // The hook is taken away before the next start, which then digests the touched file at full
    // speed and finds nothing to fetch.
    FileDigest::SetBeforeRead({});
    ASSERT_EQ(Restart().RunAndAgree(), "done");
    EXPECT_EQ(Fetched(), Strings{}) << "the touched file is whole";
    EXPECT_EQ(Client::Read("Chapter2"), "2");
}

TEST_F(UpdateTest, AFolderOfSmallFilesIsDigestedByAFewThreadsAndNotOneEach) {
    Prepare();
    Restart();
    constexpr int kFiles = 300;
    const fs::path folder = data / "many";
    Strings names;
    for (int i = 0; i < kFiles; ++i) {
        const std::string body = fmt::format("file {}", i);
        // Every tenth is damaged: its name is not its digest.
        names.push_back(Engine::Md5::HexOf(i % 10 == 0 ? body + "!" : body));
        Engine::File::Write(folder / names.back(), body);
    }
    // A thread that starts for one small file costs more than the file's digest, and each is seen done a frame later.
    const auto later = std::make_shared<std::atomic<int>>(0);
    // `files` belongs to the thread, so `later` counts the digests that were not a thread's first.
    // With 300 files on 4 threads that gives 296; with a thread for each file it would be 0.
    FileDigest::SetBeforeRead([later] {
        thread_local int files = 0;
        if (++files > 1) ++*later;
    });
    const Engine::RoutineHandle routine =
        ResourceMgr::Instance()->StartRoutine(UpdateManager::CheckFiles(folder, names));
    EXPECT_TRUE(client->pilot.Until([&] { return !routine; }));
    FileDigest::SetBeforeRead({});
    // More than 270 of the 300 means that fewer than 30 threads started.
    EXPECT_GT(*later, kFiles * 9 / 10) << "files digested after another on the same thread";
    int kept = 0;
    for (const std::string& name : names) {
        // The check deletes a file whose name is not its digest, so 270 should remain, each
        // remembered as sound.
        if (!fs::exists(folder / name)) continue;
        ++kept;
        EXPECT_TRUE(SoundFiles::Knows(folder / name));
    }
    EXPECT_EQ(kept, kFiles - kFiles / 10);
}

TEST_F(UpdateTest, TheComparisonSharesFilesSkipsForeignScriptsAndDeletesTheRest) {
    Prepare();
    ASSERT_EQ(Restart().RunAndAgree(), "done");
    // The twins have the same bytes, hence one digest and one request for both. The copied film
    // has the bytes of the packaged intro and is downloaded all the same: having them under
    // another name in the package is not enough.
    content.Raw("twin/a", "twin").Raw("twin/b", "twin").Raw("video/copy.mp4", "frames");
    // "lua/main" and "luaconfig" are for the other word size and are passed over, while
    // "lua64/main" and "ui/lua" are fetched.
    content.Raw("lua/main", "32").Raw("luaconfig", "32 too").Raw("lua64/main", "64").Raw("ui/lua", "any");
    Offer(Publish("3"));
    Engine::File::Write(data / "Patches/stray", "nobody's");
    Engine::File::Write(data / "Patches" / Md5Of("chapter0"), "wrong size");
    // A whole file, but one that the package already provides, so the comparison should delete it
    // along with the stray.
    fs::copy(latest.listFile.parent_path() / Md5Of("unchanged"), data / "Patches");

    ASSERT_EQ(Restart().RunAndAgree(), "done");
    Strings expected = {"version3"};
    for (const char* name : {"chapter0", "twin/a", "video/copy.mp4", "lua64/main", "ui/lua"})
        expected.push_back(Md5Of(name));
    EXPECT_TRUE(std::ranges::is_permutation(Fetched(), expected));
    // Ten chapters, the twins' shared file, the copied film and the two scripts make 14, which
    // leaves no room for the stray or the spare copy.
    EXPECT_EQ(UpdateManager::GetPersistentFiles().size(), std::size_t{kChapters + 4});

    // What was passed over can still be had by name.
    Strings errors;
    // The spelling "Lua/Main" still finds "lua/main", so capitals don't matter here.
    for (const char* name : {"Lua/Main", "Unchanged", "unlisted"}) {
        UpdateManager::GetInstance()->DownloadABByResName(
            name, [&](auto, auto, const std::string& error, auto) { errors.push_back(error); });
    }
    ASSERT_TRUE(client->pilot.Until([&] { return errors.size() == 3; }));
    // The answers come in the order in which they are ready: the packaged bundle needs no
    // transfer, the unlisted name fails without one, and the script arrives last. Just the script
    // reaches the patch server.
    EXPECT_EQ(errors, (Strings{"", "unlisted is not in the version list", ""}));
    EXPECT_EQ(Fetched(), Strings{Md5Of("lua/main")});
}

TEST_F(UpdateTest, ABundleFetchedOnDemandIsTakenFromTheListAsRebuiltUnderItsVersion) {
    Prepare();
    ASSERT_EQ(Restart().RunAndAgree(), "done");
    ASSERT_EQ(Restart().Run(), "done");
    ASSERT_EQ(client->Run(UpdateTime::LoginLater), "done");
    // In the game on the cached list, when the release is rebuilt and only the new file of a chapter is on the server.
    const fs::path server = content.Release().PatchFolderPath();
    const std::string stale = RebuildVersion2(5);
    Fetched();
    Strings errors;
    // Waits for the first entry in `errors`, so the list has to be emptied before each further
    // call.
    const auto fetch = [&] {
        UpdateManager::GetInstance()->DownloadABByResName(
            "Chapter5", [&](auto, auto, const std::string& error, auto) { errors.push_back(error); });
        return client->pilot.Until([&] { return !errors.empty(); });
    };
    ASSERT_TRUE(fetch());
    EXPECT_EQ(errors, Strings{""});
    // The old name fails, the list is taken again, and the new name from it is fetched, all within
    // one call and with a single answer to the caller.
    EXPECT_EQ(Fetched(), (Strings{stale, "version2", Md5Of("chapter5")}));
    EXPECT_EQ(Client::Read("Chapter5"), "5");
    EXPECT_EQ(Engine::File::ReadText(data / "Version/version"), Engine::File::ReadText(latest.listFile));

    // A file that the server's own list names and that it lacks fails as before, after one look at the list.
    fs::remove(server / Md5Of("chapter5"));
    fs::remove(data / "Patches" / Md5Of("chapter5"));
    errors.clear();
    ASSERT_TRUE(fetch());
    EXPECT_EQ(errors, Strings{Engine::WebRequest::HttpErrorText(404)});
    // The fresh list names the same file as before, so that file isn't tried a second time and the
    // caller gets the 404. In the game this brings up no message box.
    EXPECT_EQ(Fetched(), (Strings{Md5Of("chapter5"), "version2"}));
    EXPECT_FALSE(client->box);
}

TEST_F(UpdateTest, StoppingTheNextVersionStepLeavesAFileThatAnotherTransferHolds) {
    // Scripts for the other word size are fetched only on demand; the next version has the same bytes under a name of
    // its own, which its step fetches.
    Prepare();
    std::string twin;
    while (twin.size() < 20'000) twin += Engine::Md5::HexOf("twin" + std::to_string(twin.size()));
    // Version 2 has the bytes under "lua/twin", which a login passes over. Version 3 has them as
    // "twin", which its step must fetch, so both transfers aim at one file.
    content.Raw("lua/twin", twin);
    Offer(Publish("2"));
    content.Raw("twin", twin);
    SetChapter(0, "3");
    // Publishing version 3 makes it `latest`, so the digests below come from its list. For the
    // twin it makes no difference, since equal bytes have equal digests.
    Offer("2", Publish("3"));
    ASSERT_EQ(Restart().RunAndAgree(), "done");
    ASSERT_EQ(client->Run(UpdateTime::LoginLater), "done");

    const std::string shared = Md5Of("twin");
    const fs::path partial = data / "Patches" / (shared + ".part");
    patches.AddFault({.kind = Stall, .pathContains = shared, .afterBytes = 100});
    Strings errors;
    UpdateManager::GetInstance()->DownloadABByResName(
        "lua/twin", [&](auto, auto, const std::string& error, auto) { errors.push_back(error); });
    // The partial file shows that the transfer on demand has begun and holds the name before the
    // step is started.
    ASSERT_TRUE(client->pilot.Until([&] { return fs::exists(partial); }));
    UpdateManager::CheckAndUpdate(UpdateTime::UpdateNextVersionRes);
    // The step's transfer of the shared file waits for its turn, and the other file arrives meanwhile.
    ASSERT_TRUE(client->pilot.Until([&] { return fs::exists(data / "Patches" / Md5Of("chapter0")); }));
    // Stops the step, whose own transfer of the shared file is still waiting. Cleaning up after it
    // must not remove the partial file, which belongs to the other transfer.
    UpdateManager::GetInstance()->AbandonBackgroundRuns();
    EXPECT_TRUE(fs::exists(partial)) << "the transfer on demand still writes it";
    // Lets the stalled transfer go on; it ends without an error and its file matches its digest.
    patches.ClearFaults();
    ASSERT_TRUE(client->pilot.Until([&] { return !errors.empty(); }));
    EXPECT_EQ(errors, Strings{""});
    EXPECT_EQ(AssetBundleUtility::GetMD5HashFromFile(data / "Patches" / shared), shared);

    // The step runs again and finds the file whole: it neither takes it away from the one who has it nor fetches it.
    Fetched();
    UpdateManager::CheckAndUpdate(UpdateTime::UpdateNextVersionRes);
    ASSERT_TRUE(client->pilot.Until(
        [&] { return UpdateManager::GetInstance()->GetNextVersionDownloadList()->NeedDownloadList().empty(); }));
    EXPECT_EQ(Fetched(), Strings{});
    EXPECT_TRUE(fs::exists(data / "Patches" / shared));
}

class BackgroundUpdateTest : public UpdateTest {
protected:
    /// In the game on version 2, with version 3 announced, which changes three chapters and the script.
    void SetUp() override {
        // The script is set before `Prepare`, so versions 1 and 2 share it and the package has it.
        // Setting it to "3" afterwards makes version 3 differ from version 2 in four files: three
        // chapters and the script.
        SetScript("2");
        Prepare();
        for (int i = 0; i < 3; ++i) SetChapter(i, "3");
        SetScript("3");
        // From here `latest` is version 3, so in these tests `Md5Of` gives the names of the next
        // version's files. For the chapters it left alone they are the same as in version 2.
        Offer("2", Publish("3"));
        ASSERT_EQ(Restart().RunAndAgree(), "done");
        ASSERT_EQ(client->Run(UpdateTime::LoginLater), "done");
        // The scripts start after both login runs, so they are those of version 2.
        GameFramework::Framework::Instance().AddManager<GameFramework::LuaManager>(GameFramework::ManagerType::Lua);
        GameFramework::LuaManager::Instance()->InitStart();
        Fetched();
    }

    /// It notes the events that it hears.
    void SetScript(const std::string& version) {
        const std::string path = "assets/resourcesassets/lua64/main.lua.bytes";
        // Each event is noted as its id and a space, with an exclamation mark if its progress is
        // 1. A download that succeeds ends in "92! 93 ", and one that fails ends in "94 ". A newly
        // started script begins with an empty note.
        const std::string source = "Version = " + version + R"lua(
            function Main() end
            Heard, GameEvent, Helper = "", {}, GameFramework.Tool.LuaHelper
            function GameEvent.OnEvent(id, progress) Heard = Heard .. id .. (progress == 1 and "! " or " ") end
        )lua";
        content.Bundle("lua64/external", Engine::BundleWriter("lua64/external").AddText(path, source), {path});
    }

    // Takes one or more Lua expressions separated by commas and gives their values joined the same
    // way, as in "2,0".
    static std::string Lua(std::string_view expressions) {
        return Testing::Evaluate(*GameFramework::LuaManager::Instance()->MainState(), expressions);
    }
    static std::string Heard() { return Lua("Heard"); }
};

TEST_F(BackgroundUpdateTest, ReportsToTheScriptsAndTheNextLoginDownloadsNothing) {
    const std::string size = Lua("Helper.GetPreUpdateGameAllResourceSize()");
    EXPECT_NE(size, "0");
    // Nothing of version 3 is on the device yet, so all of it still has to be downloaded. That its
    // size is known before the start shows that its list came with the login.
    EXPECT_EQ(Lua("Helper.GetPreUpdateGameNeedDownloadSize()"), size);
    Lua("Helper.SetPreDownloadUpdateState(true), Helper.PreUpdateGameStart()");
    // Two transfers at a time while the game runs, against the four of a login.
    EXPECT_EQ(Engine::WebRequest::RunningCount(), 2u);
    ASSERT_TRUE(client->pilot.Until([] { return Heard().ends_with("93 "); }));
    EXPECT_TRUE(Heard().starts_with("92") && Heard().ends_with("92! 93 ")) << Heard();
    // Nothing more is needed, yet the running game keeps its version: the script still says 2 and
    // chapter 0 still reads "2", though the files of version 3 lie ready.
    EXPECT_EQ(Lua("Version, Helper.GetPreUpdateGameNeedDownloadSize()"), "2,0");
    EXPECT_EQ(Fetched().size(), 4u);
    EXPECT_EQ(Client::Read("Chapter0"), "2");

    // The scripts are shut down before the login takes up the new version, and the start that
    // follows loads the downloaded script.
    GameFramework::LuaManager::Instance()->OnReturnLogin();
    Offer("3");
    ASSERT_EQ(client->Run(UpdateTime::LoginLater), "done");
    // The login asks for the list and finds its four files already there.
    EXPECT_EQ(Fetched(), Strings{"version3"});
    EXPECT_EQ(Client::Read("Chapter0") + Client::Read("Chapter1"), "33");
    GameFramework::LuaManager::Instance()->InitStart();
    EXPECT_EQ(Lua("Version"), "3");
}

// The answer to a game's question goes to that game's scripts: the next game, after a return to login, never asked.
// Only a success is heard, and an answer of another shape is no error of the client's.
TEST_F(BackgroundUpdateTest, AnInGameVersionAnswerReachesOnlyTheGameThatAsked) {
    struct Case {
        std::string reply;
        bool returnToLogin;
        std::string heard;
    };
    const Testing::LogCapture log;
    for (const auto& [reply, returnToLogin, heard] : {
             Case{R"({"status":"0","msg":"4"})", false, "64 "},
             Case{R"({"status":"0","msg":"4"})", true, ""},
             Case{R"({"status":1,"msg":"4"})", false, ""},
             Case{R"({"msg":"4"})", false, ""},
             Case{R"(["status"])", false, ""},
             Case{"not json", false, ""},
         }) {
        versions.SetRawReply(reply);
        versions.ClearRequests();
        // The note is emptied and the question asked in one piece of script, so what is heard
        // afterwards belongs to this case.
        GameFramework::LuaManager::Instance()->DoString(
            "Heard = '' GameFramework.Agent.SDKLuaHelper.InGameRequestResVersion()");
        // Leaves the game right after asking, so the answer comes while a new game's scripts are
        // running. Their note must stay empty even though the reply is a success.
        if (returnToLogin) {
            GameFramework::LuaManager::Instance()->OnReturnLogin();
            GameFramework::LuaManager::Instance()->InitStart();
        }
        ASSERT_TRUE(client->pilot.Until([&] { return !versions.Requests().empty(); }));
        // A busy machine may take longer than a few frames to answer what is heard.
        if (!heard.empty()) {
            EXPECT_TRUE(client->pilot.Until([&] { return !Heard().empty(); }));
        }
        // For the cases that should hear nothing, these frames give an unwanted event the time to
        // turn up.
        client->pilot.Frames(30);
        EXPECT_EQ(Heard(), heard) << reply << ", return to login: " << returnToLogin;
    }
    EXPECT_EQ(log.Errors(), Strings{});
}

TEST_F(BackgroundUpdateTest, OneFailureEndsItAndLeavesNoPartialFile) {
    // One transfer hangs with part of its file written while another is refused, so the failure
    // has to stop a transfer that wouldn't end by itself.
    patches.AddFault({.kind = Stall, .pathContains = Md5Of("chapter2"), .afterBytes = 100});
    patches.AddFault({.kind = Status, .pathContains = Md5Of("chapter1")});
    GameFramework::PreUpdateManasger::Start();
    ASSERT_TRUE(client->pilot.Until([] { return !Heard().empty(); }));
    client->pilot.Frames(10);
    EXPECT_EQ(Heard(), "94 ");
    EXPECT_EQ(Engine::WebRequest::RunningCount(), 0u);
    // The ten chapters of version 2 and nothing else, so the hanging transfer's partial file is
    // gone too.
    EXPECT_EQ(UpdateManager::GetPersistentFiles().size(), std::size_t{kChapters});
}

TEST_F(BackgroundUpdateTest, ABundleFetchedOnDemandOutlivesTheStepsAroundIt) {
    // A language is being switched to while the next version downloads, and a comparison runs meanwhile.
    const std::string language = Md5Of("chapter5");
    fs::remove(data / "Patches" / language);
    patches.AddFault({.kind = Stall, .pathContains = language, .afterBytes = 100});
    std::vector<std::string> errors;
    UpdateManager::GetInstance()->DownloadABByResName(
        "chapter5", [&](auto, auto, const std::string& error, auto) { errors.push_back(error); });
    ASSERT_TRUE(client->pilot.Until([&] { return fs::exists(data / "Patches" / (language + ".part")); }));

    const auto manager = UpdateManager::GetInstance();
    // A copy of the server's list without the chapter, so by this comparison the partial file has
    // no owner and would be deleted. The call after it compares with the real lists again and
    // restores the normal state.
    ServerList without = manager->ServerVersion;
    without.erase("chapter5");
    manager->CheckoutFileFull(manager->StreamingVersion, without, nullptr, UpdateManager::GetPersistentFiles());
    EXPECT_TRUE(fs::exists(data / "Patches" / (language + ".part"))) << "a live transfer holds it";
    manager->CheckoutFileFull();

    GameFramework::PreUpdateManasger::Start();
    // The background download finishes although the fetch on demand still hangs; after the faults
    // are cleared, that one ends well too.
    ASSERT_TRUE(client->pilot.Until([] { return Heard().ends_with("93 "); }));
    patches.ClearFaults();
    ASSERT_TRUE(client->pilot.Until([&] { return !errors.empty(); }));
    EXPECT_EQ(errors, Strings{""});
    EXPECT_EQ(Client::Read("Chapter5"), "2");
}

TEST_F(BackgroundUpdateTest, AFileThatTheRebuiltNextListNoLongerNamesIsTakenFromItsNewList) {
    const fs::path server = content.Release().PatchFolderPath();
    // The client already has the earlier list of version 3 from the login in `SetUp`, so it will
    // ask for this name, which is about to vanish from the server.
    const std::string stale = Md5Of("chapter1");
    SetChapter(1, "6");
    Publish("3");
    fs::remove(server / stale);

    GameFramework::PreUpdateManasger::Start();
    // Either ending stops the wait, so a failure is reported with what was heard instead of
    // running into the limit.
    ASSERT_TRUE(client->pilot.Until([] { return Heard().ends_with("93 ") || Heard().ends_with("94 "); }));
    EXPECT_TRUE(Heard().ends_with("93 ")) << Heard();
    const Strings fetched = Fetched();
    EXPECT_EQ(std::ranges::count(fetched, "version3"), 1);
    EXPECT_EQ(std::ranges::count(fetched, Md5Of("chapter1")), 1);

    GameFramework::LuaManager::Instance()->OnReturnLogin();
    Offer("3");
    ASSERT_EQ(client->Run(UpdateTime::LoginLater), "done");
    EXPECT_EQ(Fetched(), Strings{"version3"});
    EXPECT_EQ(Client::Read("Chapter1") + Client::Read("Chapter2"), "63");
}

TEST_F(BackgroundUpdateTest, ALoginOntoTheNewVersionTakesOverFromIt) {
    // Without a path the fault hits whatever is asked for first. It strikes twice, so both
    // background transfers hang and the login's own requests afterwards go through.
    patches.AddFault({.kind = Stall, .times = 2, .afterBytes = 100});
    GameFramework::PreUpdateManasger::Start();
    ASSERT_TRUE(client->pilot.Until([&] { return patches.Requests().size() == 2; }));
    Offer("3");
    ASSERT_EQ(client->RunAndAgree(UpdateTime::LoginLater), "done");
    EXPECT_EQ(Client::Read("Chapter1") + Client::Read("Chapter2"), "33");
    // The login takes over silently: the scripts hear neither a success nor a failure.
    EXPECT_EQ(Heard(), "");
}

TEST_F(UpdateTest, OnlyListsThatBearTheStudiosSignatureAreTrusted) {
    const std::string key = Engine::Ed25519::GeneratePrivateKey();
    // The key is set before `Prepare`, which publishes the releases that it has to sign.
    content.SignWith(key);
    Prepare(fmt::format(R"(, "versionListKey": "{}")", Engine::Encoding::ToBase64(Engine::Ed25519::PublicKeyOf(key))));
    const fs::path list = latest.listFile, signature = fs::path(latest.listFile) += ".sig";
    const std::string sound = Engine::File::ReadText(list).value();
    std::string changed = sound;
    // The last character is a digit of a size, so the altered list still reads as a proper one and
    // the signature alone gives it away.
    changed.back() = changed.back() == '1' ? '2' : '1';  // a size, which the list alone can't tell is wrong

    Engine::File::Write(list, changed);
    ASSERT_EQ(Restart().Run(), Tips().strErrorUpdateFailedTitle());
    EXPECT_TRUE(client->box->texts[1].starts_with(Tips().strErrorUpdateResourcesVersion()));
    // The right list is back but its signature is missing, and that has to stop the update just as
    // a wrong one does, with nothing downloaded or cached.
    Engine::File::Write(list, sound);
    const std::string signedList = Engine::File::ReadText(signature).value();
    fs::remove(signature);
    ASSERT_EQ(client->Ok(), Tips().strErrorUpdateFailedTitle());
    EXPECT_TRUE(client->box->texts[1].ends_with("(404)"));
    EXPECT_EQ(CountSoundFiles(), 0);
    EXPECT_FALSE(fs::exists(data / "Version/version"));

    Engine::File::Write(signature, signedList);
    ASSERT_EQ(client->Ok(), Tips().strNetTypeTip());
    ASSERT_EQ(client->Ok(), "done");
    EXPECT_EQ(Client::Read("Chapter0"), "2");

    // The cached copy must bear it out too.
    Engine::File::Write(data / "Version/version", changed);
    ASSERT_EQ(Restart().Run(), "done");
    // The altered copy is rejected, so the list and its signature are fetched again. The chapters
    // on disk are whole and none is asked for.
    EXPECT_EQ(Fetched(), (Strings{"version2", "version2.sig"}));

    // Another list of the studio's, signed as it is, can't stand in for the one asked for.
    const fs::path older = list.parent_path() / "version1";
    // The list of version 1 with its own valid signature, put in the place of version 2. The
    // cached copy is removed so that the client has to ask the server and meet it.
    fs::copy_file(older, list, fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(older) += ".sig", signature, fs::copy_options::overwrite_existing);
    fs::remove(data / "Version/version");
    ASSERT_EQ(Restart().Run(), Tips().strErrorUpdateFailedTitle());
}

TEST_F(UpdateTest, ABundleThatThePackageCantGiveIsDownloaded) {
    Prepare();
    // The package still lists the file, but in a form the client can't use, so it must be fetched
    // even though no version has changed it.
    AlterPackagedBundle(content.Release().Package(DeviceProfile::Android), Md5Of("unchanged"), true);
    ASSERT_EQ(Restart().RunAndAgree(), "done");
    EXPECT_EQ(std::ranges::count(Fetched(), Md5Of("unchanged")), 1);
    EXPECT_EQ(Client::Read("Unchanged") + Client::Read("Chapter0"), "same2");
}

TEST_F(UpdateTest, ScriptsThatCantBeLoadedAreFetchedAgainByTheNextRun) {
    const std::string path = "assets/resourcesassets/lua64/main.lua.bytes";
    content.Bundle("lua64/external", Engine::BundleWriter("lua64/external").AddText(path, "function Main() end"),
                   {path});
    Prepare();
    ASSERT_EQ(Restart().RunAndAgree(), "done");
    ASSERT_EQ(client->Run(UpdateTime::LoginLater), "done");
    // The script is the same in both versions, so at first it is taken from the package.
    EXPECT_EQ(std::ranges::count(Fetched(), Md5Of("lua64/external")), 0);
    // Size and directory entry stay right, so the two runs below end as usual; the damage comes to
    // light when the scripts are started.
    AlterPackagedBundle(content.Release().Package(DeviceProfile::Android), Md5Of("lua64/external"), false);
    ASSERT_EQ(Restart().Run(), "done");
    ASSERT_EQ(client->Run(UpdateTime::LoginLater), "done");

    GameFramework::Framework::Instance().AddManager<GameFramework::LuaManager>(GameFramework::ManagerType::Lua);
    GameFramework::LuaManager& lua = *GameFramework::LuaManager::Instance();
    EXPECT_ANY_THROW(lua.InitStart());
    // Notes that the scripts need repair. The next run acts on it and fetches the list and the
    // script's bundle, though the version is still the same.
    EXPECT_TRUE(UpdateManager::GetInstance()->RepairScripts());
    ASSERT_EQ(client->RunAndAgree(UpdateTime::LoginLater), "done");
    EXPECT_EQ(Fetched(), (Strings{"version2", Md5Of("lua64/external")}));
    EXPECT_NO_THROW(lua.InitStart());

    // Later starts read the downloaded copy, and fetch nothing.
    ASSERT_EQ(Restart().Run(), "done");
    ASSERT_EQ(client->Run(UpdateTime::LoginLater), "done");
    GameFramework::Framework::Instance().AddManager<GameFramework::LuaManager>(GameFramework::ManagerType::Lua);
    EXPECT_NO_THROW(GameFramework::LuaManager::Instance()->InitStart());
    EXPECT_EQ(Fetched(), Strings{});
}

TEST_F(UpdateTest, AFullDiskLeavesNoWrongFileAndTheNextStartFinishes) {
    Prepare();
    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Writes beyond 3000 bytes in a file now fail, which is less than a chapter needs. The hard
    // limit stays as it was, because an ordinary process can't raise it again.
    const rlimit full{3000, usual.rlim_max};
    // The default action of this signal ends the process. Ignored, it leaves the write to fail
    // with an error that the client can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    // The outcome is kept and judged after the limit is lifted, so that the test's own messages
    // can be written.
    const std::string outcome = Restart().RunAndAgree();
    setrlimit(RLIMIT_FSIZE, &usual);
    // Standard output may itself be a file beyond the limit, and the error mark of a failed write
    // would otherwise stay on the stream.
    std::clearerr(stdout);
    EXPECT_EQ(outcome, Tips().strErrorRepairFailedTitle());
    EXPECT_EQ(CountSoundFiles(), 0);

    EXPECT_EQ(Restart().RunAndAgree(), "done");
    EXPECT_EQ(CountSoundFiles(), kChapters);
}

/// The update that the next test starts in a process of its own and kills. It is registered only in that process,
/// which finds its package in the environment, so an ordinary run neither lists nor skips it.
class UpdateVictim : public testing::Test {
public:
    void TestBody() override {
        // The outcome isn't looked at, since the parent kills this process in the middle of the
        // run.
        Client(std::getenv("VICTIM_PACKAGE"), std::getenv("VICTIM_DATA"), DeviceProfile::Android).RunAndAgree();
    }
};

// The initialiser runs at program start, ahead of the test run, which is when a test still can be
// registered.
[[maybe_unused]] const bool victimRegistered = [] {
    if (!std::getenv("VICTIM_PACKAGE") || !std::getenv("VICTIM_DATA")) return false;
    testing::RegisterTest("UpdateVictim", "Updates", nullptr, nullptr, __FILE__, __LINE__,
                          []() -> testing::Test* { return new UpdateVictim; });
    return true;
}();

TEST_F(UpdateTest, AClientThatIsKilledAgainAndAgainLeavesOnlyWholeFilesAndFinishes) {
    Prepare();
    setenv("VICTIM_PACKAGE", content.Release().Package(DeviceProfile::Android).c_str(), 1);
    setenv("VICTIM_DATA", data.Path().c_str(), 1);
    // This chapter hangs after 2000 bytes every time, so no victim can finish, and a partial file
    // is left for the last run to resume.
    patches.AddFault({.kind = Stall, .pathContains = Md5Of("chapter0"), .afterBytes = 2000});

    for (const std::size_t requests : {1, 2, 5, 4, 3}) {
        patches.ClearRequests();
        // The child is this same program with a filter that picks the victim alone; it finds the
        // package and the folder in the environment set above.
        const char* arguments[] = {"victim", "--gtest_filter=UpdateVictim.Updates", nullptr};
        pid_t victim = 0;
        ASSERT_EQ(posix_spawn(&victim, "/proc/self/exe", nullptr, nullptr, const_cast<char**>(arguments), environ), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const std::size_t missing = kChapters - CountSoundFiles();
        // The kill comes after a given number of requests, but no more than the files still
        // missing: with eight chapters whole, two are missing and a goal of 5 becomes 2. Without
        // that, the later victims might not reach their number before the deadline.
        while (patches.Requests().size() < std::min(requests, missing) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        kill(victim, SIGKILL);
        // Once this returns the victim is gone and writes no more, so the count that follows sees
        // a settled folder. Counting also checks that each finished file is whole.
        waitpid(victim, nullptr, 0);
        EXPECT_LT(CountSoundFiles(), kChapters);
    }
    unsetenv("VICTIM_PACKAGE");
    unsetenv("VICTIM_DATA");
    EXPECT_GT(CountSoundFiles(), 0);

    patches.ClearFaults();
    ASSERT_EQ(Restart().RunAndAgree(), "done");
    for (const auto& request : patches.Requests()) {
        if (request.path.ends_with(Md5Of("chapter0"))) {
            // The bytes left by the killed runs are used: the last run asks for the rest of the
            // chapter and not for all of it.
            EXPECT_NE(request.Header("range"), "") << "it resumes";
        }
    }
    for (int i = 0; i < kChapters; ++i) EXPECT_EQ(Client::Read(fmt::format("Chapter{}", i)), "2");
    EXPECT_EQ(UpdateManager::GetPersistentFiles().size(), std::size_t{kChapters});
}

/// The same journeys against an ordinary web server, which serves the patch folder and the version reply as files.
class WebServerUpdateTest : public UpdateTest {
protected:
    static constexpr int kSlowBytesPerSecond = 256 << 10;

    /// Version 3 adds a file that takes seconds on the slow link.
    void SetUp() override {
        // The version address leads to a file that `Serve` writes, so each test has to call that
        // before its first run.
        Prepare({}, web.Url("/service/version"));
        std::string noise;
        // Each digest adds 32 characters, so the text is exactly 1 MiB, which takes about four
        // seconds at 256 KiB a second.
        for (int i = 0; noise.size() < (1 << 20); ++i) noise += Engine::Md5::HexOf("long" + std::to_string(i));
        content.Raw("video/long.mp4", noise);
        Publish("3");
    }

    /// The version reply names `version`, whose files are below `base`.
    void Serve(const std::string& version, const std::string& base) {
        // The doubled braces stand for single ones in `fmt`. The client adds the platform's folder
        // to the address itself: for "/patch/" it asks below "/patch/android/".
        Engine::File::Write(
            service / "version",
            fmt::format(R"({{"status": "0", "msg": {{"data": [{{"version": "1.0.0", "resVersion": "{}", )"
                        R"("patch": "{}"}}]}}}})",
                        version, web.Url(base)));
    }

    /// The requests for one file, with their ranges and statuses, from the request numbered `since` on.
    Strings HitsOf(const std::string& name, std::size_t since = 0) const {
        // A request without a range gives "200 " with the space left at its end, and a resumed one
        // gives something like "206 bytes=5000-". The slash before the name keeps a longer name
        // with the same ending from matching.
        Strings hits;
        const auto all = web.Hits();
        for (std::size_t at = since; at < all.size(); ++at) {
            if (all[at].path.ends_with("/" + name)) hits.push_back(fmt::format("{} {}", all[at].status, all[at].range));
        }
        return hits;
    }

    Engine::TemporaryFolder service;
    // Two addresses for the same patch folder, the second with a limit on its speed. `service` and
    // `content` come earlier in the class because their paths are needed here.
    Testing::StaticWebServer web{{{"/service/", service.Path()},
                                  {"/patch/android/", content.Release().PatchFolderPath()},
                                  {"/slow/android/", content.Release().PatchFolderPath(), kSlowBytesPerSecond}}};
};

TEST_F(WebServerUpdateTest, AFreshInstallUpdatesAndOneKilledMidFileResumesByRange) {
    Serve("2", "/patch/");
    ASSERT_EQ(Restart().RunAndAgree(), "done");
    EXPECT_EQ(CountSoundFiles(), kChapters);
    EXPECT_EQ(HitsOf("version2"), Strings{"200 "});

    // Killed at the slow link in the middle of the large file, and started again.
    Serve("3", "/slow/");
    // This process lets go of the data folder before the child starts to use it.
    client.reset();
    setenv("VICTIM_PACKAGE", content.Release().Package(DeviceProfile::Android).c_str(), 1);
    setenv("VICTIM_DATA", data.Path().c_str(), 1);
    const char* arguments[] = {"victim", "--gtest_filter=UpdateVictim.Updates", nullptr};
    pid_t victim = 0;
    ASSERT_EQ(posix_spawn(&victim, "/proc/self/exe", nullptr, nullptr, const_cast<char**>(arguments), environ), 0);
    const fs::path partial = data / "Patches" / (Md5Of("video/long.mp4") + ".part");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The partial file may not exist yet, and `file_size` then returns a huge value along with the
    // error, so that case is turned into 0.
    const auto sizeSoFar = [&] {
        std::error_code missing;
        const auto size = fs::file_size(partial, missing);
        return missing ? 0 : size;
    };
    // Waits for 128 KiB, about half a second of the slow link and an eighth of the file, so the
    // kill falls well inside it.
    while (sizeSoFar() < kSlowBytesPerSecond / 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(victim, SIGKILL);
    waitpid(victim, nullptr, 0);
    unsetenv("VICTIM_PACKAGE");
    unsetenv("VICTIM_DATA");
    const auto left = fs::file_size(partial);
    ASSERT_LT(left, std::uintmax_t{1} << 20);

    ASSERT_EQ(Restart().RunAndAgree(), "done");
    // The second request starts at exactly the number of bytes that the killed run left on disk.
    EXPECT_EQ(HitsOf(Md5Of("video/long.mp4")), (Strings{"200 ", fmt::format("206 bytes={}-", left)}))
        << "the killed run's request, then the rest";
    EXPECT_EQ(CountSoundFiles(), kChapters + 1);
    EXPECT_EQ(UpdateManager::GetPersistentFiles().size(), std::size_t{kChapters + 1}) << "no partial file is left";
}

TEST_F(WebServerUpdateTest, ABundleFetchedOnDemandIsTakenFromTheListAsRebuiltUnderItsVersion) {
    Serve("2", "/patch/");
    ASSERT_EQ(Restart().RunAndAgree(), "done");
    ASSERT_EQ(Restart().Run(), "done");
    ASSERT_EQ(client->Run(UpdateTime::LoginLater), "done");
    // In the game on the cached list, when the release is rebuilt and the server has only the chapter's new file: its
    // answer for the old one is the web server's own 404 page.
    const std::string stale = RebuildVersion2(5);
    // This server's log isn't emptied, so later checks count from this position.
    const std::size_t since = web.Hits().size();
    Strings errors;
    UpdateManager::GetInstance()->DownloadABByResName(
        "Chapter5", [&](auto, auto, const std::string& error, auto) { errors.push_back(error); });
    ASSERT_TRUE(client->pilot.Until([&] { return !errors.empty(); }));
    EXPECT_EQ(errors, Strings{""});
    EXPECT_EQ(HitsOf(stale, since), Strings{"404 "});
    EXPECT_EQ(HitsOf("version2", since), Strings{"200 "}) << "the list is asked for once again";
    EXPECT_EQ(HitsOf(Md5Of("chapter5"), since), Strings{"200 "});
    EXPECT_EQ(Client::Read("Chapter5"), "5");
    EXPECT_EQ(Engine::File::ReadText(data / "Version/version"), Engine::File::ReadText(latest.listFile));
    EXPECT_FALSE(client->box);
}

TEST_F(WebServerUpdateTest, AVersionListThatTakesLongerThanTheTimeLimitStillArrives) {
    Serve("3", "/patch/");
    ASSERT_EQ(Restart().RunAndAgree(), "done");

    // The same files under a new version, so that only the list crosses a link slow enough to outlast the limit.
    Publish("5");
    const fs::path served = content.Release().PatchFolderPath();
    const auto listBytes = static_cast<int>(fs::file_size(served / "version5"));
    // The rate is chosen so that the list takes at least three seconds longer than the limit,
    // which counts as seconds here. With a limit of 5, a list of 800 bytes would get 100 a second
    // and take eight. Dividing rounds down, which only makes it slower, and `max` keeps a short
    // list from giving zero.
    const int bytesPerSecond = std::max(1, listBytes / (UpdateManager::HTTP_TIMEOUT_MSEC + 3));
    Testing::StaticWebServer slow{{{"/slow/android/", served, bytesPerSecond}}};
    Engine::File::Write(service / "version",
                        fmt::format(R"({{"status": "0", "msg": {{"data": [{{"version": "1.0.0", "resVersion": "5", )"
                                    R"("patch": "{}"}}]}}}})",
                                    slow.Url("/slow/")));
    ASSERT_EQ(Restart().RunAndAgree(), "done");
    EXPECT_EQ(UpdateManager::localResVer(), "5");
}

TEST_F(WebServerUpdateTest, AWrongFileAndAMissingOneAreRefusedUntilTheServerHasThem) {
    for (int i = 0; i < 2; ++i) SetChapter(i, "4");
    Publish("4");
    Serve("4", "/patch/");
    const fs::path served = content.Release().PatchFolderPath();
    const fs::path wrong = served / Md5Of("chapter0"), gone = served / Md5Of("chapter1");
    const std::string right = Engine::File::ReadText(wrong).value();
    // Of the right size and answered with 200, so the client can tell that it is wrong only by its
    // digest.
    Engine::File::Write(wrong, std::string(right.size(), '?'));
    fs::rename(gone, data / "kept");

    ASSERT_EQ(Restart().RunAndAgree(), Tips().strErrorRepairFailedTitle());
    const Strings wrongHits = HitsOf(Md5Of("chapter0")), goneHits = HitsOf(Md5Of("chapter1"));
    // Two requests in the download, one for each file, and one in each of three passes. Which of
    // the two files a pass meets first isn't fixed, so the sum is checked.
    EXPECT_EQ(wrongHits.size() + goneHits.size(), 5u) << "the download, then three passes that end at a failure";
    EXPECT_EQ(std::ranges::count(wrongHits, "200 "), std::ssize(wrongHits));
    EXPECT_EQ(std::ranges::count(goneHits, "404 "), std::ssize(goneHits));
    EXPECT_FALSE(fs::exists(data / "Patches" / Md5Of("chapter0")));
    EXPECT_FALSE(fs::exists(data / "Patches" / Md5Of("chapter1")));

    Engine::File::Write(wrong, right);
    fs::rename(data / "kept", gone);
    ASSERT_EQ(client->Ok(), "done");
    EXPECT_EQ(Client::Read("Chapter0") + Client::Read("Chapter1") + Client::Read("Chapter2"), "442");
}

/// Asks for an address and says when the request has ended.
Engine::Routine AskAndNote(std::string url, std::string* heard) {
    // Built apart: GCC 12 destroys a lambda inside a `co_await` expression twice.
    Engine::Routine request =
        UpdateManager::OnConnectHttps(url, {}, {}, [heard](const std::string&, int) { *heard += "failed "; });
    // `url` is taken by value because a coroutine keeps its parameters in its own frame, where it
    // lasts until the request is over. `heard` is just a pointer, so its string must outlive the
    // routine.
    co_await std::move(request);
    *heard += "ended";
}

TEST(UpdateRequestTest, AFailedRequestEndsEvenWhenThePlatformRefusesToHearOfIt) {
    const Testing::LogCapture log;
    // A platform side that has the SDK's class but answers no call of it.
    StandIns::InstalledPackage::Define();
    Engine::Native::Class::Define("com.vt.engine.VtSDK");
    Testing::TestClient client({.profile = DeviceProfile::Android});
    client.Boot();
    GameFramework::GameStart::Instance()->IsSDK = true;

    std::string heard;
    UpdateManager::GetInstance()->StartRoutine(AskAndNote("http://127.0.0.1:1/version", &heard));
    // The refusal comes through the network thread, in real time: up to half a minute of frames a millisecond apart.
    client.RunUntil(
        [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return heard.ends_with("ended");
        },
        30'000);
    // The callback for the failure comes first, and the routine still runs to its end after it,
    // even though telling the platform has failed and been logged once.
    EXPECT_EQ(heard, "failed ended");
    EXPECT_EQ(log.Count("could not be reported"), 1);
    // Removes the classes defined above, so that a later test in this process doesn't meet them.
    Engine::Native::Reset();
}

}  // namespace
}  // namespace Hzn::Framework::Managers
