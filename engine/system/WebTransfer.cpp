/*
 * Moves web requests and local file reads through libcurl on one background thread. Start queues a
 * transfer; the thread opens a curl handle for it, and curl calls back into OnHeader and OnData as
 * the reply comes in. Report merges what arrives into the pending news under the transfer's mutex,
 * and Take swaps that news out for the caller. Data that nobody takes pauses a web transfer at the
 * backlog limit, until Take wakes the thread. The curl handle is used by the background thread
 * alone, and goes back to null once the transfer is over.
 */
#include "engine/system/WebTransfer.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

#include <curl/curl.h>

#include "engine/base/File.h"
#include "engine/base/Text.h"
#include "engine/system/Settings.h"

namespace Engine {
namespace {

/// A transfer rests while this much waits for the main thread: at 30 frames a second, about 1 GB/s.
constexpr std::size_t kMaxBacklog = 32 << 20;
constexpr long kReceiveBufferSize = 256 << 10;
constexpr long kMaxRedirects = 32;
constexpr int kIdleWaitMilliseconds = 1000;
constexpr std::string_view kFileScheme = "file://";

std::string ErrorText(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return {};
        case CURLE_OPERATION_TIMEDOUT:
            return std::string(WebRequest::kTimeoutError);
        default:
            return curl_easy_strerror(code);
    }
}

/// The system's authorities and those of the setting "web.trustedCertificates", as one PEM text; empty without the
/// setting. Read again only when the setting names another file.
std::string TrustedCertificates() {
    struct Cache {
        std::mutex mutex;
        std::string file, certificates;
    };
    // Never destroyed: the web thread, which reads it, is stopped only after the statics made later than it are gone.
    static Cache& cache = *new Cache;
    auto& [mutex, file, certificates] = cache;
    const std::string wanted = Settings::Text("web.trustedCertificates");
    const std::scoped_lock lock(mutex);
    // The cached name starts empty, so no file is read before the setting is first made. A file
    // that could not be read adds nothing, and isn't tried again until the setting changes.
    if (wanted == file) return certificates;
    file = wanted;
    certificates.clear();
    if (wanted.empty()) return certificates;
    const char* system = curl_version_info(CURLVERSION_NOW)->cainfo;
    for (const std::string& path : {std::string(system ? system : ""), wanted}) {
        // The line break keeps a file that lacks a final one from running its last line into the
        // next file's first.
        if (const auto text = path.empty() ? std::nullopt : File::ReadText(path)) certificates += *text + "\n";
    }
    return certificates;
}

}  // namespace

struct WebTransfer::HeaderList {
    curl_slist* first = nullptr;
    ~HeaderList() { curl_slist_free_all(first); }
};

// While the thread runs, others touch only m_added, under m_mutex, the stop flag and
// curl_multi_wakeup. m_running is the thread's own, and its shared pointers keep each transfer
// alive while curl holds a raw pointer to it.
class WebTransfer::Thread {
public:
    static Thread& Shared() {
        static Thread thread;
        return thread;
    }

    void Add(std::shared_ptr<WebTransfer> transfer) {
        {
            const std::scoped_lock lock(m_mutex);
            m_added.push_back(std::move(transfer));
        }
        Wake();
    }

    // A wake-up sent while the thread is busy is kept and ends its next poll at once, so nothing
    // queued in between waits out the poll.
    void Wake() { curl_multi_wakeup(m_multi); }

private:
    Thread() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        m_multi = curl_multi_init();
        m_thread = std::thread([this] { Run(); });
    }

    ~Thread() {
        m_stopping = true;
        Wake();
        // Joined before the clean-up, because Run still takes its handles out of m_multi on the
        // way out.
        m_thread.join();
        curl_multi_cleanup(m_multi);
    }

    void Run() {
        while (!m_stopping) {
            Admit();
            Tend();
            int running = 0;
            curl_multi_perform(m_multi, &running);
            Collect();
            curl_multi_poll(m_multi, nullptr, 0, PollMilliseconds(), nullptr);
        }
        for (const auto& transfer : m_running) Remove(*transfer);
    }

    void Admit() {
        std::unique_lock lock(m_mutex);
        const auto added = std::exchange(m_added, {});
        lock.unlock();
        for (const auto& transfer : added) {
            if (transfer->Open() && curl_multi_add_handle(m_multi, transfer->m_handle) == CURLM_OK) {
                m_running.push_back(transfer);
            } else {
                // The error text makes Report leave the handle alone, which is null if Open
                // failed.
                transfer->Report({}, ErrorText(CURLE_FAILED_INIT));
                transfer->Close();
            }
        }
    }

    /// Acts on what the main thread has done meanwhile, and on silent peers.
    void Tend() {
        for (const auto& transfer : m_running) {
            if (transfer->m_cancelled) {
                // Closed but left in the list, as erasing would upset this loop; Collect erases it
                // later in the same pass.
                Remove(*transfer);
            } else if (transfer->m_paused && !transfer->IsBacklogged()) {
                // Cleared before the resume, as curl may call OnData from within curl_easy_pause
                // and so pause the transfer again. Time spent paused doesn't count as the peer's
                // silence.
                transfer->m_paused = false;
                transfer->m_lastHeard = std::chrono::steady_clock::now();
                curl_easy_pause(transfer->m_handle, CURLPAUSE_CONT);
            } else if (const auto left = transfer->SilenceLeft(); left && *left <= left->zero()) {
                transfer->Conclude(CURLE_OPERATION_TIMEDOUT);
                Remove(*transfer);
            }
        }
    }

    /// Long enough to spare the processor, short enough to find a silent peer on time.
    int PollMilliseconds() const {
        int wait = kIdleWaitMilliseconds;
        for (const auto& transfer : m_running) {
            if (const auto left = transfer->SilenceLeft()) {
                const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(*left).count();
                // Keeps the shortest wait: with 400.2 ms and 1700 ms left, the first gives 401 and
                // the second is clamped to that. Rounding up avoids waking just short of the
                // limit, and the floor of 1 covers a limit already passed.
                wait = static_cast<int>(std::clamp<std::int64_t>(milliseconds, 1, wait));
            }
        }
        return wait;
    }

    void Collect() {
        int left = 0;
        while (const CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            WebTransfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // Comes before Remove, since Report may still ask the handle for status and length,
            // and the message is no longer valid once its handle is removed.
            transfer->Conclude(message->data.result);
            Remove(*transfer);
        }
        std::erase_if(m_running, [](const auto& transfer) { return !transfer->m_handle; });
    }

    void Remove(WebTransfer& transfer) {
        curl_multi_remove_handle(m_multi, transfer.m_handle);
        transfer.Close();
    }

    CURLM* m_multi = nullptr;
    std::vector<std::shared_ptr<WebTransfer>> m_running;
    std::mutex m_mutex;
    std::vector<std::shared_ptr<WebTransfer>> m_added;
    std::atomic<bool> m_stopping = false;
    std::thread m_thread;
};

WebTransfer::WebTransfer(Order order, std::function<void()> notify)
    : m_order(std::move(order)), m_notify(std::move(notify)), m_headerList(std::make_unique<HeaderList>()) {}

WebTransfer::~WebTransfer() = default;

void WebTransfer::Start() {
    Thread::Shared().Add(shared_from_this());
}

WebTransfer::News WebTransfer::Take() {
    std::unique_lock lock(m_mutex);
    News news = std::exchange(m_news, {});
    m_notified = false;
    lock.unlock();
    // Only a backlog this large can have paused the transfer, so smaller ones need no wake-up.
    if (news.data.size() >= kMaxBacklog) Thread::Shared().Wake();
    return news;
}

void WebTransfer::Cancel() {
    {
        // Under the lock, so that no notification follows.
        const std::scoped_lock lock(m_mutex);
        m_cancelled = true;
    }
    Thread::Shared().Wake();
}

bool WebTransfer::Open() {
    m_handle = curl_easy_init();
    if (!m_handle) return false;
    m_lastHeard = std::chrono::steady_clock::now();

    const auto set = [this](CURLoption option, auto value) { curl_easy_setopt(m_handle, option, value); };
    // Comes first, because it sets m_isFile, on which the allowed protocols depend.
    SetUrl();
    set(CURLOPT_PRIVATE, this);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_USERAGENT, "Marchland");
    set(CURLOPT_PROTOCOLS_STR, m_isFile ? "file" : "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, m_order.secureRedirects ? "https" : "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, kMaxRedirects);
    set(CURLOPT_BUFFERSIZE, kReceiveBufferSize);
    if (const std::string trusted = TrustedCertificates(); !trusted.empty()) {
        curl_blob blob{const_cast<char*>(trusted.data()), trusted.size(), CURL_BLOB_COPY};
        set(CURLOPT_CAINFO_BLOB, &blob);
    }
    // 2.5 s becomes 2500. A tiny limit such as 0.0001 s is raised to 1 ms, because curl takes 0 as
    // no limit.
    const double milliseconds = std::clamp(m_order.timeout * 1000.0, 1.0, double{std::numeric_limits<int>::max()});
    set(CURLOPT_TIMEOUT_MS, m_order.timeout > 0 ? std::lrint(milliseconds) : 0L);
    set(CURLOPT_NOBODY, long{m_order.method == "HEAD"});
    // Curl doesn't copy the body but reads it from m_order, which outlives the handle. The size is
    // given because the body may hold zero bytes. An empty body still needs a pointer, as null
    // would make curl ask a read callback for data.
    if (m_order.method == "POST") {
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_order.body.size()));
        set(CURLOPT_POSTFIELDS, m_order.body.empty() ? static_cast<const void*>("") : m_order.body.data());
    }

    curl_slist*& headers = m_headerList->first;
    headers = curl_slist_append(headers, "Expect:");
    // Curl takes "X-Tag:" as an order to leave that header out, while "X-Tag;" sends it with an
    // empty value.
    for (const auto& [name, value] : m_order.headers)
        headers = curl_slist_append(headers, (value.empty() ? name + ';' : name + ": " + value).c_str());
    set(CURLOPT_HTTPHEADER, headers);

    set(CURLOPT_HEADERDATA, this);
    set(
        CURLOPT_HEADERFUNCTION, +[](char* data, std::size_t, std::size_t size, void* self) {
            return static_cast<WebTransfer*>(self)->OnHeader({data, size});
        });
    set(CURLOPT_WRITEDATA, this);
    set(
        CURLOPT_WRITEFUNCTION, +[](char* data, std::size_t, std::size_t size, void* self) {
            return static_cast<WebTransfer*>(self)->OnData({reinterpret_cast<const std::uint8_t*>(data), size});
        });
    return true;
}

void WebTransfer::SetUrl() {
    const bool isPath = m_order.url.starts_with('/');
    m_isFile = isPath || m_order.url.starts_with(kFileScheme);

    // Callers join folder names and query values as they are, so what may not stand in an address is escaped here.
    std::string url(isPath ? kFileScheme : "");
    for (const unsigned char c : m_order.url) {
        const bool escaped = c <= ' ' || c >= 0x7F || (m_isFile && (c == '#' || c == '?')) || (isPath && c == '%');
        url += escaped ? fmt::format("%{:02X}", c) : std::string(1, static_cast<char>(c));
    }
    curl_easy_setopt(m_handle, CURLOPT_URL, url.c_str());

    for (const char* loopback : {"://127.0.0.1", "://localhost"})
        if (url.find(loopback) != std::string::npos) curl_easy_setopt(m_handle, CURLOPT_NOPROXY, "127.0.0.1,localhost");
}

void WebTransfer::Close() {
    curl_easy_cleanup(std::exchange(m_handle, nullptr));
}

void WebTransfer::Conclude(int code) {
    if (code == CURLE_FILE_COULDNT_READ_FILE) {
        // A missing file counts as a reply, not a network error: Report turns this flag into
        // status 404.
        m_fileMissing = true;
        code = CURLE_OK;
    }
    Report({}, ErrorText(static_cast<CURLcode>(code)));
}

// Splitting at the first colon keeps later ones in the value. Repeated names stay separate
// entries, and the blank line that ends the headers is ignored.
std::size_t WebTransfer::OnHeader(std::string_view line) {
    m_lastHeard = std::chrono::steady_clock::now();
    if (line.starts_with("HTTP/"))
        m_replyHeaders.clear();  // Those were a redirect's.
    else if (const auto colon = line.find(':'); colon != std::string_view::npos)
        m_replyHeaders.emplace_back(Text::Trim(line.substr(0, colon)), Text::Trim(line.substr(colon + 1)));
    return line.size();
}

std::size_t WebTransfer::OnData(ByteSpan data) {
    if (m_cancelled) return 0;
    // A local file cannot be paused.
    if (!m_isFile && IsBacklogged()) {
        m_paused = true;
        // Curl keeps this piece and passes it again after the resume, so it must not be reported
        // now.
        return CURL_WRITEFUNC_PAUSE;
    }
    m_lastHeard = std::chrono::steady_clock::now();
    Report(data, std::nullopt);
    return data.size();
}

void WebTransfer::Report(ByteSpan data, std::optional<std::string> outcome) {
    std::optional<Reply> reply;
    const bool failed = outcome && !outcome->empty();
    // The reply goes out with the first data, or with a successful end if there was none; a
    // transfer that fails before either gives no reply.
    if (!failed && !std::exchange(m_replied, true)) {
        long status = 0;
        curl_off_t length = -1;
        curl_easy_getinfo(m_handle, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_getinfo(m_handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (m_isFile) status = m_fileMissing ? 404 : 200;
        reply = {static_cast<int>(status), m_replyHeaders, length < 0 ? std::nullopt : std::optional(length)};
    }

    const std::scoped_lock lock(m_mutex);
    if (reply) m_news.reply = std::move(reply);
    m_news.data.insert(m_news.data.end(), data.begin(), data.end());
    m_news.outcome = std::move(outcome);
    // Called with the mutex held, so notify would deadlock if it called Take or Cancel on this
    // transfer itself. Further pieces gather without a call until the next Take.
    if (!m_cancelled && !std::exchange(m_notified, true)) m_notify();
}

std::optional<std::chrono::steady_clock::duration> WebTransfer::SilenceLeft() const {
    if (m_order.idleTimeout <= 0 || m_paused || !m_handle) return std::nullopt;
    // Beyond about eleven days the limit is none, and the clock's count can't overflow.
    constexpr double kLongestSilence = 1e6;
    const auto limit = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(std::min<double>(m_order.idleTimeout, kLongestSilence)));
    // With a limit of 5 s, a peer last heard 3 s ago has 2 s left; after 6 s the result is -1 s,
    // which Tend treats as a timeout.
    return m_lastHeard + limit - std::chrono::steady_clock::now();
}

bool WebTransfer::IsBacklogged() {
    const std::scoped_lock lock(m_mutex);
    return m_news.data.size() >= kMaxBacklog;
}

}  // namespace Engine
