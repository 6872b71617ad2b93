/*
 * Tests the in-game web console from outside, by HTTP requests and by raw sockets that misbehave,
 * and the log capture that feeds it. The fixture starts the console on a port the system picks,
 * and `Ask` puts the console's secret root before each path, without which the answer is 403. What
 * was logged is checked through the output page, so the expected texts are in their escaped form.
 * Console, settings and log capture are shared by the whole process, so a test that changes them
 * for its own ends has to put them back.
 */
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "client/platform/console/CollapseLog.h"
#include "client/platform/console/Console.h"
#include "client/platform/console/ExceptionText.h"
#include "engine/base/Text.h"
#include "engine/system/Settings.h"
#include "engine/system/WebRequest.h"
#include "tests/support/client/TestClient.h"

namespace GameFramework {
namespace {

using namespace Engine;

class ConsoleTest : public testing::Test {
protected:
    ConsoleTest() { Console::Start(0); }

    /// The path is below the console's root unless it is `kBare`.
    std::shared_ptr<WebRequest> Ask(std::string_view path, bool post = false, bool bare = false) {
        // With `bare` the path goes out as it stands, which is how the tests ask without the key
        // or with a wrong one.
        return AskAt("127.0.0.1", fmt::format("{}{}", bare ? "" : Console::Root(), path), post);
    }

    std::shared_ptr<WebRequest> AskAt(std::string_view host, std::string_view path, bool post = false) {
        const std::string url = fmt::format("http://{}:{}{}", host, Console::Port(), path);
        const auto request = post ? WebRequest::Post(url, {}) : WebRequest::Get(url);
        request->Send();
        // The result is not looked at: a request that does not finish within the limit goes back
        // to the caller as it is.
        client.RunUntil([&] { return request->IsDone(); }, 1'000'000);
        return request;
    }

    // Fetches the page anew on each call, so it judges the log and the filters as they are at that
    // moment.
    bool Shows(std::string_view part) { return Text::Contains(Ask("/console/output")->Text(), part); }

    Testing::TestClient client;
};

TEST_F(ConsoleTest, RoutesAnswerAndFailuresDoNotStopIt) {
    // The paths are matched without regard to case. An unknown command gives 404 and a value that
    // cannot be read gives 500, and the two requests after the failures show that the console
    // still answers.
    for (const auto& [path, status] : {std::pair{"/", 200},
                                       {"/a/INDEX.HTM", 200},
                                       {"/console/complete?command=x", 404},
                                       {"/console/loglevel?level=high", 500},
                                       {"/console/logscope?net=maybe", 500},
                                       {"/console/logscope", 200},
                                       {"/CONSOLE/Output", 200}}) {
        EXPECT_EQ(Ask(path)->ResponseCode(), status) << path;
    }
    EXPECT_EQ(Ask("/console/output", /*post=*/true)->ResponseCode(), 404);
    // Nowhere on the page may two slashes meet, as they would if the root and a path were joined
    // with one slash too many.
    EXPECT_FALSE(Text::Contains(Ask("/")->Text(), "//"));
}

TEST_F(ConsoleTest, OnlyTheKeyOpensIt) {
    const std::string root = Console::Root();
    // A slash and a key of 32 characters. The paths below depend on this length: `substr(0, 32)`
    // is the root without its last character.
    ASSERT_EQ(root.size(), 33u);
    EXPECT_EQ(Ask("", false)->ResponseCode(), 200);
    // No key, a key one character short, one character long, one further down the path, and one
    // with dots inside it: only the exact root at the very start counts.
    for (const std::string& path :
         std::vector<std::string>{"/", "/console/output", "/index.html", root.substr(0, 32) + "/", root + "0/",
                                  "/x" + root, root.substr(0, 5) + "/../" + root.substr(5)}) {
        EXPECT_EQ(Ask(path, false, /*bare=*/true)->ResponseCode(), 403) << path;
    }
    // With the key, a POST to this path gives 404; without it 403, so the key is checked before
    // the route.
    EXPECT_EQ(Ask("/console/output", /*post=*/true, /*bare=*/true)->ResponseCode(), 403);

    Console::Stop();
    Console::Start(0);
    // Each start makes a new key, so a root must be read again after a restart.
    EXPECT_NE(Console::Root(), root);
    EXPECT_EQ(Ask("/console/output", false, /*bare=*/true)->ResponseCode(), 403);
}

TEST_F(ConsoleTest, TheSettingsSayWhetherAndWhereItListens) {
    Console::Stop();
    // Without a `console.port` setting nothing is started, and a port of 0 stands for a closed
    // console.
    Console::StartIfAsked();
    EXPECT_EQ(Console::Port(), 0);

    // As a setting, 0 asks for any free port, which is why `Port` must give something else after
    // the start.
    Settings::Set("console.port", "0");
    Settings::Set("console.address", "127.0.0.2");
    Console::StartIfAsked();
    EXPECT_NE(Console::Port(), 0);
    EXPECT_EQ(AskAt("127.0.0.2", Console::Root() + "/console/output")->ResponseCode(), 200);
    Console::Stop();
    // Not at 127.0.0.1: a port the system picks for 127.0.0.2 may be another process's there, so the console takes
    // one that is held, but not listened on, at 127.0.0.1, where then only a console in the wrong place could answer.
    const int unheard = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in own{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t ownLength = sizeof own;
    ASSERT_EQ(bind(unheard, reinterpret_cast<sockaddr*>(&own), ownLength), 0);
    getsockname(unheard, reinterpret_cast<sockaddr*>(&own), &ownLength);
    Settings::Set("console.port", std::to_string(ntohs(own.sin_port)));
    Console::StartIfAsked();
    EXPECT_EQ(Console::Port(), ntohs(own.sin_port));
    EXPECT_TRUE(Ask("/console/output")->IsNetworkError());
    Console::Stop();
    close(unheard);
    Settings::Set("console.port", "http");
    // A port that is no number is a mistake in the settings and throws, unlike the taken port
    // below, which is passed over.
    EXPECT_THROW(Console::StartIfAsked(), std::runtime_error);

    // A port that is taken leaves the console closed and the game going.
    const int holder = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(listen(holder, 1), 0);
    getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length);
    const int taken = ntohs(address.sin_port);
    Settings::Set("console.address", "127.0.0.1");
    Settings::Set("console.port", std::to_string(taken));
    EXPECT_NO_THROW(Console::StartIfAsked());
    EXPECT_EQ(Console::Port(), 0);
    close(holder);
    // The settings outlive the test, and a port left in them would open a console wherever
    // `StartIfAsked` is called later.
    Settings::Clear();
}

/// A raw connection to the console, which speaks only what the test sends.
int ConnectToConsole() {
    // The caller owns the socket and has to close it.
    const int peer = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET,
                        .sin_port = htons(static_cast<uint16_t>(Console::Port())),
                        .sin_addr = {htonl(INADDR_LOOPBACK)}};
    EXPECT_EQ(connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return peer;
}

TEST_F(ConsoleTest, APeerThatSaysLittleDoesNotHoldUpTheStop) {
    // The peer says nothing, then only the request line, then a header without the empty line that
    // ends the headers. Each time the console is left waiting for more when the stop comes.
    for (const std::string said : {"", "GET / HTTP/1.1\r\n", "GET / HTTP/1.1\r\nHost: a\r\n"}) {
        const int peer = ConnectToConsole();
        // With `MSG_NOSIGNAL`, writing to a connection the console has closed gives an error
        // instead of a signal that would end the test program.
        send(peer, said.data(), said.size(), MSG_NOSIGNAL);
        // Long enough for the console to take the connection and start reading it.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto start = std::chrono::steady_clock::now();
        Console::Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << said;
        close(peer);
        // The next round, and whatever follows the test, needs a running console; it has a new
        // port, which `ConnectToConsole` reads afresh.
        Console::Start(0);
    }
}

TEST_F(ConsoleTest, ASilentPeerIsLetGoSoon) {
    const int peer = ConnectToConsole();
    // Longer than the 2 s allowed below, so that a console that never lets go fails the test
    // instead of hanging it. `recv` then gives -1, while an orderly close gives 0.
    const timeval patience{.tv_sec = 3};
    setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    char byte = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(recv(peer, &byte, 1, 0), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    close(peer);
}

TEST_F(ConsoleTest, ARequestWithoutEndIsCutShort) {
    const int peer = ConnectToConsole();
    const std::string line = "GET /" + std::string(64 * 1024, 'a');
    size_t sent = 0;
    // The console stops reading well before the whole line, where it would once keep all of it.
    while (sent < 256 * line.size()) {
        const ssize_t n = send(peer, line.data(), line.size(), MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    EXPECT_LT(sent, 256 * line.size());
    close(peer);
    // Only the greedy peer is cut off; the next request is served as usual.
    EXPECT_EQ(Ask("/console/output")->ResponseCode(), 200);
}

TEST_F(ConsoleTest, AFloodOfSlowPeersKeepsNoRequestWaiting) {
    // A burst of peers, far more than could each be given a thread, all come in at once: none is turned away, to try
    // again a second later.
    std::vector<pollfd> flood;
    const auto burst = std::chrono::steady_clock::now();
    for (int i = 0; i < 200; ++i) {
        // Without blocking, `connect` returns at once, so all 200 attempts are under way together
        // instead of one after the other.
        const int peer = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        const sockaddr_in address{.sin_family = AF_INET,
                                  .sin_port = htons(static_cast<uint16_t>(Console::Port())),
                                  .sin_addr = {htonl(INADDR_LOOPBACK)}};
        connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        flood.push_back({peer, POLLOUT, 0});
    }
    for (size_t waiting = flood.size();
         waiting > 0 && std::chrono::steady_clock::now() - burst < std::chrono::seconds(3);) {
        poll(flood.data(), flood.size(), 100);
        // `poll` sets `revents` anew for each peer, and a connected socket stays writable, so the
        // peers still at 0 are those not yet connected.
        waiting = std::ranges::count(flood, 0, &pollfd::revents);
    }
    // The system repeats an unanswered attempt after about a second, so finishing within 900 ms
    // means that none had to be repeated.
    EXPECT_LT(std::chrono::steady_clock::now() - burst, std::chrono::milliseconds(900));
    // Then they say a little, or nothing.
    for (size_t i = 0; i < flood.size(); i += 2) send(flood[i].fd, "GET /", 5, MSG_NOSIGNAL);

    // One more, which a peer's time, counted from when it came, lets go within 5 s.
    const auto came = std::chrono::steady_clock::now();
    const int late = ConnectToConsole();
    send(late, "GET / HTTP/1.1\r\n", 16, MSG_NOSIGNAL);

    // Complete requests must get through quickly while some 200 unfinished ones are still open.
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Ask("/console/output")->ResponseCode(), 200) << round;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << round;
    }
    for (const pollfd& peer : flood) close(peer.fd);

    const timeval patience{.tv_sec = 8};
    // The wait may last 8 s, more than the 5.5 s allowed below, so a late close is measured and
    // not cut off.
    setsockopt(late, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    char byte = 0;
    EXPECT_EQ(recv(late, &byte, 1, 0), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - came, std::chrono::milliseconds(5500));
    close(late);
}

TEST_F(ConsoleTest, APeerCanHideOnlyAFewScopesWithShortNames) {
    Console& console = Console::Instance();
    // Shown scopes may be as many as one likes; only hidden ones take up room. After the loop the
    // first `kMaxHiddenScopes` are hidden and the room is full.
    for (size_t i = 0; i < 10'000; ++i) {
        const std::string scope = fmt::format("s{}", i);
        console.SetLogScope(scope, true);
        if (i < Console::kMaxHiddenScopes) console.SetLogScope(scope, false);
    }
    EXPECT_THROW(console.SetLogScope("one more", false), std::invalid_argument);
    EXPECT_FALSE(console.IsScopeEnabled("s0"));
    EXPECT_TRUE(console.IsScopeEnabled("s9999"));
    console.SetLogScope("s0", false);  // Hidden already, so no more room is needed.
    // Showing `s0` again frees its place, which the scope refused above can now take.
    console.SetLogScope("s0", true);
    console.SetLogScope("one more", false);
    EXPECT_FALSE(console.IsScopeEnabled("one more"));

    // One character over the limit, and a line break: such names are refused even when the scope
    // is to be shown.
    for (const std::string& name : std::vector<std::string>{std::string(Console::kMaxScopeLength + 1, 'a'), "a\nb"}) {
        EXPECT_THROW(console.SetLogScope(name, true), std::invalid_argument);
    }
    EXPECT_EQ(Ask("/console/logscope?a%0Ab=false")->ResponseCode(), 500);
    // The console is one for the whole process, so scopes hidden here would stay hidden for later
    // tests.
    for (size_t i = 0; i < Console::kMaxHiddenScopes; ++i) console.SetLogScope(fmt::format("s{}", i), true);
}

TEST_F(ConsoleTest, ItKeepsTheNewestEscapesThemAndFilters) {
    // With the two lines below this makes 101, one more than is kept: `#0.` drops out and `#1.`
    // becomes the oldest. The full stop keeps `#1.` from matching `#10.` as well.
    for (int i = 0; i < 99; ++i) Console::L("chat", fmt::format("#{}.", i));
    Console::E("net", "<script>'&");
    Console::W("zone", "late");
    EXPECT_FALSE(Shows("#0."));
    EXPECT_TRUE(Shows("[chat] #1.</li>"));
    EXPECT_TRUE(Shows("[net] &lt;script&gt;&#39;&amp;</li>"));

    // The value is read without regard to case. Of the two scopes named, only `zone` disappears;
    // `chat` is still there until the level changes.
    Ask("/console/logscope?zone=FALSE&chat=false");
    EXPECT_FALSE(Shows("[zone]"));
    EXPECT_TRUE(Shows("[chat]"));
    Ask("/console/loglevel?level=1");
    EXPECT_FALSE(Shows("[chat]"));

    // Lines from before the stop are still shown after the restart, but a line logged while the
    // console is closed is lost.
    Console::Stop();
    Console::E("net", "unheard");
    Console::Start(0);
    EXPECT_TRUE(Shows("[net]"));
    EXPECT_FALSE(Shows("unheard"));
}

TEST_F(ConsoleTest, TheCaptureMirrorsTheLogAndReportsErrors) {
    int heard = 0;
    CollapseLog::Instance().RegisterLogCallback([&](const std::string&, const std::string&, LogKind) { ++heard; });
    Log::Warning("damp");
    // The message is split at its colon into `LuaException` and `no wick`. Of the stack, the
    // `std::sort` line and the empty one are dropped, `Lantern:Light` becomes `Lantern.Light`, and
    // `/game` is taken off the path.
    Log::Write(LogKind::Exception, "LuaException: no wick", "std::sort\n\nLantern:Light () (at /game/assets/a.lua:3)");
    EXPECT_EQ(heard, 2);
    EXPECT_TRUE(Shows("Not report exception for level LogWarning"));
    EXPECT_TRUE(Shows("ReportException: LuaException no wick\n*********\nLantern.Light () (at /assets/a.lua:3)\n\n*"));

    // `std::range_error` derives from `std::runtime_error`, yet it is not reported, while the
    // plain `runtime_error` is.
    CollapseLog::Instance().OnUncaughtExceptionHandler(std::make_exception_ptr(std::range_error("derived")));
    CollapseLog::Instance().OnUncaughtExceptionHandler(std::make_exception_ptr(std::runtime_error("plain")));
    EXPECT_FALSE(Shows("derived"));
    // Without a stack of its own, a report takes the one that led to it.
    EXPECT_TRUE(Shows("runtime_error plain\n*********\nGameFramework..(anonymous namespace)..ConsoleTest_"));
    Log::Error("unwound");
    EXPECT_TRUE(
        Shows("ReportException: EngineLogError unwound\n*********\nGameFramework..(anonymous namespace).."
              "ConsoleTest_TheCaptureMirrorsTheLogAndReportsErrors_Test..TestBody() (at "));
    // The capture's own frames are left out, so a report begins with the code that logged.
    EXPECT_FALSE(Shows("CollapseLog."));
}

TEST(ExceptionTextTest, AnUnhandledExceptionGivesItsNameReasonAndFrames) {
    // Of `A.B.Oops` only the last part remains, and the address and file after `Foo ()` are cut.
    // In the Lua case the frames start after `stack traceback:`, with a line for each bracket.
    // Without a name to be found, all three parts are empty.
    const std::pair<const char*, const char*> cases[] = {
        {"Unhandled Exception: A.B.Oops: it broke at Foo () [0x00000] in <filename unknown>:0",
         "Oops|it broke|\nFoo ()"},
        {"Unhandled Exception: LuaScriptException: a.lua:1: nil stack traceback: [C]: in f [a.lua]: in g",
         "LuaScriptException|a.lua:1: nil |\n[C]: in f \n[a.lua]: in g"},
        {"Unhandled Exception: no name here", "||"}};
    for (const auto& [text, expected] : cases) {
        const auto parts = ExceptionText::OfUnhandled(text);
        EXPECT_EQ(parts.name + '|' + parts.reason + '|' + parts.frames, expected);
    }
}

}  // namespace
}  // namespace GameFramework
