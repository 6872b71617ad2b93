#include <clocale>
#include <future>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "client/resources/update/AssetBundleUpdate.h"
#include "client/resources/update/FileDigest.h"
#include "client/resources/update/HznReporter.h"
#include "engine/base/File.h"
#include "engine/base/Md5.h"
#include "engine/scene/Scene.h"
#include "engine/system/Settings.h"
#include "engine/system/WebRequest.h"
#include "tests/support/common/MadeLocale.h"
#include "tools/driver/Pilot.h"
#include "tools/standins/PatchServer.h"

namespace Hzn::Framework::Managers {
namespace {

using enum StandIns::HttpFault::Kind;
using Strings = std::vector<std::string>;

struct Host : Engine::ScriptComponent {};

Engine::ApplicationOptions WithoutGraphics() {
    auto options = Driver::Pilot::Headless();
    options.graphics = false;
    return options;
}

class DownloadTest : public testing::Test {
protected:
    DownloadTest() {
        // Each turn adds five bytes, so a thousand turns give exactly 5000 and no two groups are
        // alike: byte 1000 begins "0200 ", and a piece put at the wrong offset changes the digest.
        for (int i = 0; body.size() < 5000; ++i) body += fmt::format("{:04} ", i);
        md5 = Engine::Md5::HexOf(body);
        Engine::File::Write(folder / "served" / md5, body);
        std::filesystem::create_directory(folder / "local");
        Options options;
        options.LocalAssetBundlePath = folder / "local";
        options.platform = "Android";
        engine = std::make_shared<AssetBundleUpdate>(options);
        engine->SetSourceAssetBundleURL(server.PatchUrl());
    }

    // Doesn't wait for the transfer. Each one that calls back adds one entry, empty for success,
    // so the size of errors tells how many have ended.
    void Start(FileMode mode, const std::string& fileName) {
        const auto note = [this](const std::string&, std::int64_t, const std::string& error, const std::string&) {
            errors.push_back(error);
        };
        host->StartRoutine(engine->DownloadFile("bundle", fileName, note, "", mode, std::ssize(body)));
    }

    /// The error of a whole transfer.
    std::string Download(FileMode mode) {
        errors.clear();
        server.ClearRequests();
        Start(mode, md5);
        EXPECT_TRUE(pilot.Until([&] { return !errors.empty(); }));
        return errors.at(0);
    }

    Strings Ranges() const {
        Strings ranges;
        for (const auto& request : server.Requests()) ranges.push_back(request.Header("range"));
        return ranges;
    }

    /// Waits as the main thread would.
    std::string Digest(const std::filesystem::path& file, const std::optional<std::string>& content) {
        if (content) Engine::File::Write(file, *content);
        const FileDigest digest(file);
        EXPECT_TRUE(pilot.Until([&] { return digest.IsDone(); }));
        return digest.Result();
    }

    std::filesystem::path Target() const { return folder / "local" / md5; }
    std::filesystem::path Partial() const { return folder / "local" / (md5 + ".part"); }

    // Members are built in this order and destroyed in reverse: the folder outlives the server
    // that reads from it, and the pilot outlives the handle to the scene's component.
    Engine::TemporaryFolder folder;
    StandIns::PatchServer server{folder / "served"};
    Driver::Pilot pilot{WithoutGraphics()};
    Engine::Handle<Host> host = Engine::SceneObject::Create()->AddComponent<Host>();
    std::shared_ptr<AssetBundleUpdate> engine;
    std::string body, md5;
    Strings errors;
};

TEST_F(DownloadTest, WhatIsOnDiskDecidesWhatIsAskedFor) {
    // An empty list of ranges expects no request at all, while {""} expects one for the whole
    // file. The right size isn't enough: 5000 bytes of 'x' are fetched anew, but the right 5000 in
    // a partial file are taken without asking.
    const struct {
        FileMode mode;
        std::filesystem::path file;
        std::string content;
        Strings ranges;
    } cases[] = {
        // Zeroed in place at its size between runs, as a power cut may leave it; first, so that no earlier case has
        // left this run a mark of the same size and time.
        {FileMode::Append, Target(), std::string(body.size(), '\0'), {""}},
        {FileMode::Append, Target(), body, {}},
        {FileMode::Append, Partial(), body, {}},
        {FileMode::Append, Partial(), body.substr(0, 1000), {"bytes=1000-"}},
        {FileMode::Append, Target(), body.substr(0, 1000), {"bytes=1000-"}},
        {FileMode::Append, Partial(), body + "more", {""}},
        {FileMode::Append, Partial(), std::string(body.size(), 'x'), {""}},
        {FileMode::Create, Partial(), body.substr(0, 1000), {"bytes=1000-"}},
        {FileMode::Create, Target(), body, {""}},
    };
    for (const auto& [mode, file, content, ranges] : cases) {
        // Removing the target is enough, since each case ends with no partial file.
        std::filesystem::remove(Target());
        Engine::File::Write(file, content);
        EXPECT_EQ(Download(mode), "");
        EXPECT_EQ(Ranges(), ranges);
        EXPECT_EQ(Engine::File::ReadText(Target()), body);
        EXPECT_FALSE(exists(Partial()));
    }
}

TEST_F(DownloadTest, AStalledFileIsResumedThreeTimesAndNoMore) {
    engine->SetTimeout(0.5f);
    // Three requests give 1000 bytes each and stall, so the fourth asks from 3000 and gets the
    // last 2000.
    server.AddFault({.kind = Stall, .times = 3, .afterBytes = 1000});
    EXPECT_EQ(Download(FileMode::Create), "");
    EXPECT_EQ(Ranges(), (Strings{"", "bytes=1000-", "bytes=2000-", "bytes=3000-"}));
    EXPECT_EQ(Engine::File::ReadText(Target()), body);

    std::filesystem::remove(Target());
    engine->SetTimeout(0.2f);
    server.AddFault({.kind = Stall});
    EXPECT_EQ(Download(FileMode::Create), "Request timeout");
    EXPECT_LE(Ranges().size(), 4u);
}

TEST_F(DownloadTest, ASlowLinkTakesAsLongAsItNeedsWhileASilentOneTimesOut) {
    // Each pause is a quarter of the limit, which leaves a busy machine room; the whole takes longer than the limit.
    engine->SetTimeout(1);
    // At 700 bytes a piece, 5000 bytes need eight pieces with seven pauses between them, 1.75
    // seconds against a limit of 1.
    server.AddFault({.kind = Trickle, .times = 1, .afterBytes = 700, .pause = std::chrono::milliseconds(250)});
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(Download(FileMode::Create), "");
    EXPECT_GT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(Ranges(), Strings{""});
    EXPECT_EQ(Engine::File::ReadText(Target()), body);
}

TEST_F(DownloadTest, AServerThatIgnoresTheRangeStartsTheFileAgain) {
    Engine::File::Write(Partial(), body.substr(0, 1000));
    // The whole body comes back for a request from 1000; appended to what is there it would make
    // 6000 bytes.
    server.AddFault({.kind = IgnoreRange});
    EXPECT_EQ(Download(FileMode::Append), "");
    EXPECT_EQ(Engine::File::ReadText(Target()), body);
}

TEST_F(DownloadTest, NothingWrongEverGetsTheFilesName) {
    const std::pair<StandIns::HttpFault, std::optional<std::string>> cases[] = {
        {{.kind = Status}, body.substr(0, 1000)},
        {{.kind = Cut, .afterBytes = 500}, body.substr(0, 1500)},
        {{.kind = Corrupt}, std::nullopt},
    };
    // An error status leaves the 1000 bytes as they were, a cut after 500 keeps 1500 for the next
    // try, and corrupt content drops the partial file, which no resuming could mend.
    for (const auto& [fault, leftToResume] : cases) {
        Engine::File::Write(Partial(), body.substr(0, 1000));
        server.ClearFaults();
        server.AddFault(fault);
        EXPECT_NE(Download(FileMode::Append), "");
        EXPECT_EQ(Ranges().size(), 1u);
        EXPECT_FALSE(exists(Target()));
        EXPECT_EQ(Engine::File::ReadText(Partial()), leftToResume);
    }

    // What is here can't be the start of a shorter file that the server now has.
    server.ClearFaults();
    // The server's file now ends at 500, so a request from 1000 can't be met. Dropping the partial
    // file lets the next try begin at 0.
    Engine::File::Write(folder / "served" / md5, body.substr(0, 500));
    Engine::File::Write(Partial(), body.substr(0, 1000));
    EXPECT_EQ(Download(FileMode::Append), Engine::WebRequest::HttpErrorText(416));
    EXPECT_FALSE(exists(Partial()));

    Start(FileMode::Create, "../outside");
    // No frame is run after Start, so the name has to be refused at once; entry 0 belongs to the
    // download before it.
    EXPECT_NE(errors.at(1), "");
    EXPECT_FALSE(exists(folder / "outside.part"));
}

TEST_F(DownloadTest, ABodyLongerThanTheFileIsCutOffAndRefused) {
    // Megabytes more than the file, which a slow disk would otherwise hold before the digest refused them.
    Engine::File::Write(folder / "served" / md5, body + std::string(8 << 20, 'x'));
    // The expected size stays 5000, so a fresh transfer and one resumed at 1000 both run over it,
    // and neither leaves bytes to resume from.
    for (const std::string& resumed : {std::string(), body.substr(0, 1000)}) {
        if (!resumed.empty()) Engine::File::Write(Partial(), resumed);
        EXPECT_EQ(Download(FileMode::Append), AssetBundleUpdate::kTooLongError);
        EXPECT_FALSE(exists(Target()));
        EXPECT_FALSE(exists(Partial()));
    }
}

TEST_F(DownloadTest, ADigestIsLeftBehindRatherThanWaitedFor) {
    EXPECT_EQ(Digest(Target(), body), md5);
    EXPECT_THROW(Digest(folder / "missing", std::nullopt), std::runtime_error);

    // A file that takes as long as its writer likes, as a large one on a slow disk does.
    const auto pipe = folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const auto started = std::chrono::steady_clock::now();
    // Opening a pipe to read blocks until a writer opens it, and none has yet, so a destructor
    // that joined its reader would hang.
    std::optional<FileDigest>(std::in_place, pipe).reset();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "a reader that waited never ends";
    // Which lets the abandoned reader end if it got as far as opening the file; one abandoned sooner never opens it.
    close(open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
}

TEST_F(DownloadTest, TwoTransfersOfOneFileTakeTurnsAndClearedOnesNeverCallBack) {
    server.AddFault({.kind = Stall, .afterBytes = 1000});
    Start(FileMode::Create, md5);
    ASSERT_TRUE(pilot.Until([&] { return engine->GetDownloadFileSize() == 1000; }));
    EXPECT_FLOAT_EQ(engine->GetDownloadPorgress(), 0.2f);
    // The stalled transfer is dropped with its 1000 bytes left in the partial file; a callback
    // from it would add an unwanted entry to errors.
    engine->Clear();

    server.ClearFaults();
    Start(FileMode::Append, md5);
    // The first of the two resumes at 1000. The second waits for it, finds the finished target and
    // asks for nothing, so the server sees only two requests in all.
    Start(FileMode::Append, md5);
    ASSERT_TRUE(pilot.Until([&] { return errors.size() >= 2; }));
    pilot.Frames(5);
    EXPECT_EQ(errors, (Strings{"", ""}));
    EXPECT_EQ(Ranges(), (Strings{"", "bytes=1000-"}));
}

TEST_F(DownloadTest, AsksForAFilesSizeAndDate) {
    const auto note = [&](const std::string&, const std::string& error, std::int64_t size, auto modified) {
        const bool recent = std::chrono::abs(std::chrono::system_clock::now() - modified) < std::chrono::minutes(10);
        errors.push_back(fmt::format("{} {} {}", error.empty(), size, recent));
    };
    const auto ask = [&](const std::string& name) {
        const auto request = host->StartRoutine(engine->GetRemoteFileInfo(name, note));
        ASSERT_TRUE(pilot.Until([&] { return request.IsDone(); }));
    };
    ask(md5);
    ask("missing");
    // A missing file still comes with a date close to now; its error and its size of 0 tell it
    // apart.
    EXPECT_EQ(errors, (Strings{"true 5000 true", "false 0 true"}));

    // The date's day and month are named in English whatever the names of a locale that a script has taken.
    const Testing::MadeLocale german("de_DE");
    if (!german.Made() || !std::setlocale(LC_TIME, german.Name().c_str())) GTEST_SKIP() << "no German locale here";
    errors.clear();
    ask(md5);
    EXPECT_EQ(errors, (Strings{"true 5000 true"}));
}

TEST_F(DownloadTest, OverlappingToolReportsEachArriveAndCleanUp) {
    Engine::Settings::Set(Tools::HznReporter::kServerSetting, fmt::format("127.0.0.1:{}", server.Port()));
    Tools::HznReporter::SendToolReporter("baker", {"a", "b&c"});
    Tools::HznReporter::SendToolReporter("baker", {"a", "b&c"});
    // A reporter's component goes away when it is done, so finding none means that both have
    // ended.
    ASSERT_TRUE(pilot.Until([] { return !Engine::Scene::FindComponent<Tools::HznReporter>(); }));
    ASSERT_EQ(server.Requests().size(), 2u);
    const StandIns::HttpRequest report = server.Requests()[0];
    // The arguments are joined by '|', and the '&' within one has to be escaped on the way or it
    // would end the parameter early.
    EXPECT_EQ(report.path + " " + report.Param("tool_name") + " " + report.Param("arguments"), "/back baker a|b&c");
}

}  // namespace
}  // namespace Hzn::Framework::Managers
