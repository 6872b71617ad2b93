#pragma once

#include <atomic>
#include <chrono>
#include <mutex>

#include "engine/base/Bytes.h"
#include "engine/system/WebRequest.h"

namespace Engine {

/// The half of a WebRequest that moves bytes. All transfers share one background thread, which gathers what arrives
/// until the main thread takes it, so that the speed of a download doesn't depend on the frame rate.
class WebTransfer : public std::enable_shared_from_this<WebTransfer> {
public:
    struct Order {
        std::string method;
        std::string url;
        WebRequest::Fields headers;
        Bytes body;
        float timeout = 0;
        float idleTimeout = 0;
        bool secureRedirects = false;
    };

    struct Reply {
        int status = 0;
        WebRequest::Fields headers;
        std::optional<std::int64_t> length;
    };

    /// What has happened since the last Take.
    struct News {
        /// Given once, no later than the first data.
        std::optional<Reply> reply;
        Bytes data;
        /// Set at the end: the network error, or empty for none.
        std::optional<std::string> outcome;
    };

    /// `notify` is called on the background thread when there is news after none.
    WebTransfer(Order order, std::function<void()> notify);
    ~WebTransfer();

    void Start();
    News Take();
    void Cancel();

private:
    class Thread;

    // These run on the background thread.
    bool Open();
    void SetUrl();
    void Close();
    void Conclude(int code);
    std::size_t OnHeader(std::string_view line);
    std::size_t OnData(ByteSpan data);
    void Report(ByteSpan data, std::optional<std::string> outcome);
    bool IsBacklogged();
    /// How long the peer may yet stay silent; none without a limit, or while the main thread holds the transfer up.
    std::optional<std::chrono::steady_clock::duration> SilenceLeft() const;

    const Order m_order;
    const std::function<void()> m_notify;
    std::atomic<bool> m_cancelled = false;

    // The background thread's own.
    void* m_handle = nullptr;
    struct HeaderList;
    std::unique_ptr<HeaderList> m_headerList;
    WebRequest::Fields m_replyHeaders;
    bool m_isFile = false;
    bool m_replied = false;
    bool m_paused = false;
    bool m_fileMissing = false;
    std::chrono::steady_clock::time_point m_lastHeard;

    std::mutex m_mutex;
    News m_news;
    bool m_notified = false;
};

}  // namespace Engine
