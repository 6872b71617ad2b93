#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/base/File.h"
#include "engine/base/TemporaryFolder.h"
#include "tools/standins/PatchServer.h"

namespace StandIns {
namespace {

class PatchServerTest : public testing::Test {
protected:
    PatchServerTest() {
        Engine::File::Write(folder / "patch/file", "0123456789");
        Engine::File::Write(folder / "secret", "not for clients");
    }

    /// "STATUS BODY", or "failed" when no whole reply came.
    std::string Get(const std::string& path, const std::string& range = {}) const {
        httplib::Client client("127.0.0.1", server.Port());
        const auto reply = client.Get(path, range.empty() ? httplib::Headers{} : httplib::Headers{{"Range", range}});
        return reply ? std::to_string(reply->status) + " " + (reply->status < 400 ? reply->body : "") : "failed";
    }

    // Declared before the server, which serves from it and so must be destroyed first.
    Engine::TemporaryFolder folder;
    PatchServer server{folder / "patch"};
};

TEST_F(PatchServerTest, ServesItsFolderAndNothingElse) {
    EXPECT_EQ(Get("/android/file"), "200 0123456789");
    EXPECT_EQ(Get("/windows/file", "bytes=7-"), "206 789");
    EXPECT_EQ(Get("/windows/file", "bytes=10-"), "416 ");
    for (const char* path : {"/android/other", "/android/", "/linux/file", "/android/../secret", "/ios/..%2Fsecret"}) {
        EXPECT_EQ(Get(path), "404 ") << path;
    }
}

TEST_F(PatchServerTest, EachFaultStrikesAsOftenAsAsked) {
    using enum HttpFault::Kind;
    // This fault doesn't match /ios/file. The others strike once, in the order added: a reply cut
    // after 4 bytes, a changed first byte, the whole file despite the range, a 503. The fifth
    // request meets no fault, and the server has noted all five.
    server.AddFault({.kind = Status, .pathContains = "other"});
    server.AddFault({.kind = Cut, .times = 1, .afterBytes = 4});
    server.AddFault({.kind = Corrupt, .times = 1});
    server.AddFault({.kind = IgnoreRange, .times = 1});
    server.AddFault({.kind = Status, .times = 1, .status = 503});
    for (const char* expected : {"failed", "206 g3456789", "200 0123456789", "503 ", "206 23456789"}) {
        EXPECT_EQ(Get("/ios/file", "bytes=2-"), expected);
    }
    EXPECT_EQ(server.Requests().size(), 5u);
}

TEST_F(PatchServerTest, ComesBackOnTheSamePort) {
    server.Stop();
    EXPECT_EQ(Get("/ios/file"), "failed");
    const int port = server.Port();
    server.Start();
    EXPECT_EQ(server.Port(), port);
    EXPECT_EQ(Get("/ios/file"), "200 0123456789");
}

}  // namespace
}  // namespace StandIns
