/*
 * Runs web requests against a real HTTP server, which each fixture test starts on a free loopback
 * port in a thread of its own. Transfers go on in the background, and their results are delivered
 * as the test's thread calls MainThread::RunPosted; Finish therefore plays the frame loop, sending
 * a request and running posted work until it is done. Recorder notes which calls a download
 * handler gets and in what order. The last test goes a layer lower, to WebTransfer, and polls one
 * while a child process is exiting.
 */
#include <cstdlib>
#include <future>
#include <limits>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "engine/base/File.h"
#include "engine/base/MainThread.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/system/Settings.h"
#include "engine/system/WebRequest.h"
#include "engine/system/WebTransfer.h"

namespace Engine {
namespace {

using namespace std::chrono_literals;

// 40 MiB, or 41,943,040 bytes: far above the limits set here and long enough to be delivered over
// several frames.
constexpr std::size_t kLargeSize = 40 << 20;

// Joins the calls into one text so that a single comparison checks their order: "200 3 " is a
// reply of three bytes that never completed.
struct Recorder : DownloadHandler {
    std::string calls;
    std::size_t size = 0;
    std::size_t largestPiece = 0;
    bool accepts = true;

    void OnResponse(int status) override { calls += fmt::format("{} ", status); }
    void OnContentLength(std::int64_t length) override { calls += fmt::format("{} ", length); }
    void OnComplete() override { calls += "complete"; }
    bool OnData(ByteSpan data) override {
        // Counted before the answer is given, so a refused piece shows in the size too.
        size += data.size();
        largestPiece = std::max(largestPiece, data.size());
        return accepts;
    }
};

class WebRequestTest : public testing::Test {
protected:
    void SetUp() override {
        // Sends back the body followed by the parameter "q", so one handler serves both GET and
        // POST, and returns the request's content type in a header where a test can read it.
        const auto echo = [](const httplib::Request& request, httplib::Response& response) {
            response.set_header("X-Type", request.get_header_value("Content-Type"));
            response.set_content(request.body + request.get_param_value("q"), "text/plain");
        };
        m_server.Get("/echo", echo).Post("/echo", echo);
        m_server.Get("/go",
                     [](const auto& request, auto& response) { response.set_redirect(request.get_param_value("to")); });
        // Status 307 tells the client to repeat the same method and body at the new address, which
        // the default redirect doesn't ensure.
        m_server.Post("/keep", [](const auto& request, auto& response) {
            response.set_redirect(request.get_param_value("to"), 307);
        });
        m_server.Get("/gone", [](const auto&, auto& response) {
            response.status = 410;
            response.set_content("error page", "text/plain");
        });
        m_server.Get("/broken", [](const auto&, auto& response) {
            response.status = 500;
            response.set_content(std::string(kLargeSize, 'x'), "text/html");
        });
        m_server.Get("/large", [](const auto&, auto& response) {
            response.set_content(std::string(kLargeSize, 'x'), "text/plain");
        });
        // Promises 100 bytes, writes 4 and then returns false, which breaks the reply off.
        m_server.Get("/cut", [](const auto&, auto& response) {
            response.set_content_provider(100, "text/plain", [](std::size_t, std::size_t, httplib::DataSink& sink) {
                sink.write("part", 4);
                return false;
            });
        });
        m_server.Get("/late", [](const auto&, auto& response) {
            std::this_thread::sleep_for(50ms);
            response.set_content("late", "text/plain");
        });
        // `sent` counts the bytes so far: one goes out every 40 ms until there are 10, and a last
        // call ends the body.
        m_server.Get("/drip", [](const auto&, auto& response) {
            response.set_chunked_content_provider("text/plain", [](std::size_t sent, httplib::DataSink& sink) {
                std::this_thread::sleep_for(40ms);
                if (sent == 10) return sink.done(), true;
                return sink.write("x", 1);
            });
        });
        // The future can be taken from the promise only once, so it is taken here and shared by
        // however many requests hang at a time.
        m_server.Get("/hang", [released = m_release.get_future().share()](const auto&, auto&) { released.wait(); });
        m_server.set_keep_alive_max_count(1);
        // Bound before the thread starts, because the port that was picked must be in m_base
        // before a test uses it.
        m_base = fmt::format("http://127.0.0.1:{}", m_server.bind_to_any_port("127.0.0.1"));
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::yield();
    }

    void TearDown() override {
        // Must come first: a "/hang" handler still waiting would keep the server's thread from
        // ending, and join would wait with it.
        m_release.set_value();
        m_server.stop();
        m_thread.join();
    }

    std::shared_ptr<WebRequest> Get(const std::string& path) { return WebRequest::Get(m_base + path); }

    // `frame` is the pause between two rounds of posted work; a longer one lets more of the body
    // gather before it is delivered. The loop has no limit of its own, so a request that never
    // ended would hang the test.
    static std::shared_ptr<WebRequest> Finish(std::shared_ptr<WebRequest> request,
                                              std::chrono::milliseconds frame = 1ms) {
        int callbacks = 0;
        request->Send([&](WebRequest&) { ++callbacks; });
        // Even a request that can't succeed, such as one with an empty address, must not end
        // inside Send.
        EXPECT_FALSE(request->IsDone());
        while (!request->IsDone()) {
            std::this_thread::sleep_for(frame);
            MainThread::RunPosted();
        }
        EXPECT_EQ(callbacks, 1);
        return request;
    }

    httplib::Server m_server;
    std::promise<void> m_release;
    std::string m_base;
    std::thread m_thread;
};

TEST_F(WebRequestTest, SpeaksEachMethod) {
    EXPECT_EQ(Finish(Get("/echo?q=a 城"))->Text(), "a 城");

    const auto head = Finish(WebRequest::Head(m_base + "/echo?q=12345"));
    // The name is asked for in lower case, as header names ignore case. The length is that of
    // "12345", though a HEAD reply carries no body.
    EXPECT_EQ(head->ResponseHeader("content-length"), "5");
    EXPECT_TRUE(head->Data().empty());

    auto post = WebRequest::Post(m_base + "/echo", {0, 255, 10});
    post->SetHeader("content-type", "image/png");
    // A line break in a value would begin a second header, so it is refused when it is set.
    EXPECT_THROW(post->SetHeader("A", "b\r\nEvil: 1"), std::invalid_argument);
    EXPECT_EQ(Finish(post)->Data(), (Bytes{0, 255, 10}));
    EXPECT_EQ(post->ResponseHeader("X-Type"), "image/png");

    // The "&" inside a value becomes %26, as it would otherwise separate two fields. The fields
    // keep the order given, and an empty value keeps its "=".
    EXPECT_EQ(Finish(WebRequest::PostForm(m_base + "/echo", {{"b", "1&2"}, {"a", ""}}))->Text(), "b=1%262&a=");
    EXPECT_EQ(Finish(WebRequest::Post(m_base + "/echo", {}))->ResponseCode(), 200);
}

TEST_F(WebRequestTest, TellsNetworkErrorsFromHttpErrors) {
    const auto handler = std::make_shared<Recorder>();
    const auto gone = Get("/gone");
    gone->SetDownloadHandler(handler);
    EXPECT_TRUE(Finish(gone)->IsHttpError());
    EXPECT_FALSE(gone->IsNetworkError());
    EXPECT_EQ(gone->ResponseCode(), 410);
    // No calls and a size of 0 join to "0": the handler is told nothing of an error reply, not
    // even its status.
    EXPECT_EQ(handler->calls + std::to_string(handler->size), "0");

    // In turn: a body cut short, a port where no server is expected, a scheme that isn't supported
    // and an empty address.
    for (const std::string& url :
         {m_base + "/cut", std::string("http://127.0.0.1:1/"), std::string("ftp://127.0.0.1/"), std::string()}) {
        const auto request = Finish(WebRequest::Get(url));
        EXPECT_TRUE(request->IsNetworkError()) << url;
        EXPECT_NE(request->Error(), "");
    }

    const auto slow = Get("/hang");
    slow->SetTimeout(0.05f);
    EXPECT_EQ(Finish(slow)->Error(), "Request timeout");

    // No limit, or one beyond what the transfer layer counts, must wait rather than give up at once.
    for (const float patience : {std::numeric_limits<float>::infinity(), 1e12f}) {
        const auto late = Get("/late");
        late->SetTimeout(patience);
        EXPECT_EQ(Finish(late)->Text(), "late") << patience;
    }
}

TEST_F(WebRequestTest, ABodyKeptInMemoryIsBounded) {
    const auto large = Get("/large");
    large->SetMaxBodySize(1 << 20);
    EXPECT_EQ(Finish(large)->Error(), "The reply is longer than it may be");
    EXPECT_TRUE(large->IsNetworkError());
    // The body is cut at exactly the limit, whatever had arrived beyond it.
    EXPECT_EQ(large->Data().size(), 1u << 20) << "however much the transfer took in before the frame came";
    const auto echo = Get("/echo?q=12345");
    // The limit itself is still allowed: five bytes pass a limit of 5.
    echo->SetMaxBodySize(5);
    EXPECT_EQ(Finish(echo)->Text(), "12345");

    // No handler sees an error page, so neither its limit nor the lack of one may let a long one fill the memory.
    for (const bool handled : {false, true}) {
        const auto handler = std::make_shared<Recorder>();
        const auto broken = Get("/broken");
        if (handled) broken->SetDownloadHandler(handler);
        // The status stays 500 beside this error, so a caller can still tell what the server
        // answered.
        EXPECT_EQ(Finish(broken)->Error(), WebRequest::kTooLongError) << handled;
        EXPECT_EQ(broken->ResponseCode(), 500);
        EXPECT_LE(broken->Data().size(), WebRequest::kMaxErrorBodySize);
        EXPECT_EQ(handler->size, 0u);
    }
    const auto gone = Get("/gone");
    gone->SetDownloadHandler(std::make_shared<Recorder>());
    // A short error page is kept as the request's text even when a handler is set.
    EXPECT_EQ(Finish(gone)->Text(), "error page");
}

TEST_F(WebRequestTest, ASilenceLimitLetsASlowBodyThroughAndStopsAHang) {
    const auto slow = Get("/drip");
    // The ten bytes take over 400 ms in all, twice this limit, but the gaps of about 40 ms stay
    // well below it.
    slow->SetIdleTimeout(0.2f);
    EXPECT_EQ(Finish(slow)->Text(), std::string(10, 'x'));

    // The first hang can end by its silence limit after 0.05 s. With an infinite one only the
    // total limit of 0.5 s is left to end it.
    for (const float patience : {0.05f, std::numeric_limits<float>::infinity()}) {
        const auto silent = Get("/hang");
        silent->SetIdleTimeout(patience);
        silent->SetTimeout(0.5f);
        EXPECT_EQ(Finish(silent)->Error(), "Request timeout") << patience;
    }
}

TEST_F(WebRequestTest, ReadsFilesButIsNeverRedirectedToOne) {
    const TemporaryFolder folder;
    // In an address "#" would begin a fragment and a space would need escaping, so a plain path
    // must be taken as it stands.
    const std::string path = (folder.Path() / "a #1.txt").string();
    // The first three bytes are UTF-8's byte order mark, which Text leaves out.
    File::Write(path, "\xEF\xBB\xBFsecret");
    EXPECT_EQ(Finish(WebRequest::Get(path))->Text(), "secret");
    EXPECT_EQ(Finish(WebRequest::Get("file://" + path))->ResponseCode(), 200);
    // A missing file counts as an HTTP error, as a missing page would, and not as a network error.
    EXPECT_TRUE(Finish(WebRequest::Get(path + "x"))->IsHttpError());

    EXPECT_EQ(Finish(Get("/go?to=/echo%3Fq%3Dthere"))->Text(), "there");
    // This name needs no escaping, so the redirect can't fail merely because of how the path is
    // written.
    File::Write(folder.Path() / "plain", "secret");
    const auto redirected = Finish(Get("/go?to=file://" + (folder.Path() / "plain").string()));
    EXPECT_TRUE(redirected->IsNetworkError());
    EXPECT_EQ(redirected->Text(), "");

    struct Address {
        const char* url;
        bool isWeb;
        const char* host;
        bool isPrivate;
    };
    for (const auto& [url, isWeb, host, isPrivate] :
         std::initializer_list<Address>{{"http://a/b", true, "a", false},
                                        {"HTTPS://Who@A.example:8443/b?c#d", true, "a.example", true},
                                        {"http://LOCALHOST:80/x", true, "localhost", true},
                                        {"http://127.0.0.1/x", true, "127.0.0.1", true},
                                        {"http://127.example.com/x", true, "127.example.com", false},
                                        {"http://127.0.0.1@example.com/x", true, "example.com", false},
                                        {"http://[::1]:9/x", true, "[::1]", true},
                                        {"http://[::1/x", true, "", false},
                                        {"file:///etc/hostname", false, "", false},
                                        {"/etc/hostname", false, "", false},
                                        {"ftp://127.0.0.1/b", false, "127.0.0.1", false},
                                        {" http://a", false, "a", false},
                                        {"http:/a", false, "", false},
                                        {"", false, "", false}}) {
        EXPECT_EQ(WebRequest::IsWebAddress(url), isWeb) << url;
        EXPECT_EQ(WebRequest::HostOf(url), host) << url;
        EXPECT_EQ(WebRequest::IsPrivateAddress(url), isPrivate) << url;
    }
}

TEST_F(WebRequestTest, KeepsABodyOffPlainHttpWhenRedirectsMustStaySecure) {
    EXPECT_EQ(Finish(WebRequest::Post(m_base + "/keep?to=/echo", ToBytes("account")))->Text(), "account");

    const auto secure = WebRequest::Post(m_base + "/keep?to=/echo", ToBytes("account"));
    // The first request still goes over plain HTTP; it is the redirect to another plain address
    // that is refused, before the body is repeated there.
    secure->KeepRedirectsSecure();
    EXPECT_TRUE(Finish(secure)->IsNetworkError());
    EXPECT_EQ(secure->Text(), "");
}

TEST_F(WebRequestTest, StreamsBetweenFramesWithoutHoardingTheBody) {
    const auto handler = std::make_shared<Recorder>();
    const auto request = Get("/large");
    request->SetDownloadHandler(handler);
    request->SetHeader("Range", "bytes=1000-");
    // With 700 ms between frames much of the body is ready at once. A piece must be over 1 MiB, so
    // small ones are joined, yet smaller than the whole, so the transfer doesn't gather all
    // 41,942,040 bytes first.
    Finish(request, 700ms);
    EXPECT_EQ(handler->calls, fmt::format("206 {} complete", kLargeSize - 1000));
    EXPECT_EQ(handler->size, kLargeSize - 1000);
    EXPECT_GT(handler->largestPiece, 1u << 20);
    EXPECT_LT(handler->largestPiece, handler->size);
    EXPECT_TRUE(request->Data().empty());
}

TEST_F(WebRequestTest, EndsWhenRefusedAbortedOrDropped) {
    const auto handler = std::make_shared<Recorder>();
    handler->accepts = false;
    const auto refused = Get("/echo?q=abc");
    refused->SetDownloadHandler(handler);
    EXPECT_TRUE(Finish(refused)->IsNetworkError());
    // The status and the length came before the data was refused, and "complete" must not follow.
    EXPECT_EQ(handler->calls, "200 3 ");

    std::vector<std::string> errors;
    const auto aborted = Get("/hang");
    aborted->Send([&](WebRequest& request) { errors.push_back(request.Error()); });
    // The returned pointer is dropped at once, yet the request goes on running, which is why one
    // is still counted after the other was aborted.
    Get("/hang")->Send([&](WebRequest&) { errors.push_back("dropped"); });
    aborted->Abort();
    aborted->Abort();
    MainThread::RunPosted();
    EXPECT_EQ(WebRequest::RunningCount(), 1u);
    // Ends the rest without calling back, so "dropped" is never noted; the second Abort adds no
    // callback either.
    WebRequest::DropAll();
    MainThread::RunPosted();
    EXPECT_EQ(errors, std::vector<std::string>{"Request aborted"});
}

// An empty outcome means success. Giving up after 10 seconds returns a text, so callers that test
// for an empty one take it as a failure.
std::string OutcomeOf(WebTransfer& transfer) {
    for (const auto giveUp = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < giveUp;) {
        if (auto news = transfer.Take(); news.outcome) return *news.outcome;
        std::this_thread::sleep_for(1ms);
    }
    return "no outcome";
}

std::shared_ptr<WebTransfer> Started(const std::string& url) {
    const auto transfer = std::make_shared<WebTransfer>(WebTransfer::Order{.method = "GET", .url = url}, [] {});
    transfer->Start();
    return transfer;
}

// Made before main runs, so it is destroyed only after the handler registered with atexit, which
// still reads it.
std::string exitingFile;

// A transfer that the web thread takes up after the statics made after it are gone, and before it is stopped.
void TransferWhileExiting() {
    const bool ended = OutcomeOf(*Started(exitingFile)).empty();
    std::filesystem::remove(exitingFile);
    // Ends the process on the spot, with a status that tells the result, instead of going on with
    // the exit already under way.
    std::_Exit(ended ? 0 : 2);
}

TEST(WebTransferTest, ATransferTakenUpWhileTheProcessExitsFindsTheTrustedCertificates) {
    // This style runs the test program afresh for the child instead of going on from a fork, which
    // suits a process where earlier tests have started threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto exiting = [] {
        // Long enough that the names and the text live on the heap, where a stale one is seen.
        exitingFile = fmt::format("{}trusted-certificates-of-process-{}.pem", testing::TempDir(), getpid());
        File::Write(exitingFile, std::string(256, '-'));
        Settings::Set("web.trustedCertificates", exitingFile);
        // The web thread starts first, as it does when the first request is made.
        std::make_shared<WebTransfer>(WebTransfer::Order{}, [] {})->Cancel();
        // Exit undoes things in reverse order. Statics first made by the transfer below are gone
        // when this handler runs, while those made before this line still stand, so the order of
        // these steps is the test itself.
        std::atexit(TransferWhileExiting);
        // Status 3 tells a transfer that failed before the exit from one that failed during it,
        // which gives 2.
        if (!OutcomeOf(*Started(exitingFile)).empty()) std::_Exit(3);
        std::exit(0);
    };
    EXPECT_EXIT(exiting(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace Engine
