#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Bytes.h"
#include "engine/system/DownloadHandler.h"

namespace Engine {

class WebTransfer;

/// One HTTP exchange, or one read of a local file ("file://PATH" or "/PATH").
///
///     auto request = WebRequest::Get(url);
///     request->SetTimeout(10);
///     request->Send([](WebRequest& done) { ... });
///
/// The bytes move on a thread of their own, but the request belongs to the main thread and changes only at the start
/// of a frame, never inside Send. Once sent it keeps itself alive until it is done. Redirects are followed, to http
/// and https only, and TLS peers are verified.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::string_view kTimeoutError = "Request timeout";
    static constexpr std::string_view kAbortedError = "Request aborted";
    /// The `Error` of a request whose body grew past what it may keep.
    static constexpr std::string_view kTooLongError = "The reply is longer than it may be";
    /// The most bytes of an error reply's body that any request keeps, enough for an error page.
    static constexpr std::size_t kMaxErrorBodySize = 64 << 10;
    /// The `Error` of a request that the server answered with this status.
    static std::string HttpErrorText(int status);

    /// Whether the address names http or https, in any case: what a caller checks before it fetches an address
    /// from outside, which must not read a local file.
    static bool IsWebAddress(std::string_view url);
    /// The host that an address names, lower-cased, without user or port; an IPv6 host keeps its brackets. Empty for
    /// text that is no address.
    static std::string HostOf(std::string_view url);
    /// Whether what is sent to the address is read by nobody on the way: https, or http to this machine by a name that
    /// no resolver can change.
    static bool IsPrivateAddress(std::string_view url);

    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Head(std::string url);
    /// Sends the bytes as they are, as "application/octet-stream" unless a header says otherwise.
    static std::shared_ptr<WebRequest> Post(std::string url, Bytes body);
    /// Sends the fields in order, as "application/x-www-form-urlencoded".
    static std::shared_ptr<WebRequest> PostForm(std::string url, const Fields& fields);

    /// Replaces a header of the same name. Throws std::invalid_argument for text that would break the header apart.
    void SetHeader(std::string name, std::string value);
    /// Real seconds for the whole exchange; 0, the default, is no limit.
    void SetTimeout(float seconds) { m_timeout = seconds; }
    /// Real seconds in which no byte arrives, from the start or from the last byte, before the request fails as timed
    /// out; 0, the default, is no limit. A slow link then takes as long as it needs, while a dead one is found out.
    void SetIdleTimeout(float seconds) { m_idleTimeout = seconds; }
    /// Follows a redirect only to https, and fails as a network error on any other: for a body that must not be
    /// carried in the clear, since a 307 or 308 sends it on to the new address.
    void KeepRedirectsSecure() { m_secureRedirects = true; }
    /// The most bytes of a body that the request keeps in memory, when no handler takes it; a longer body fails the
    /// request. 0, the default, is no limit. An error reply's body, which no handler takes, is kept only up to
    /// `kMaxErrorBodySize` whatever this says.
    void SetMaxBodySize(std::size_t bytes) { m_maxBodySize = bytes; }
    void SetDownloadHandler(std::shared_ptr<DownloadHandler> handler) { m_handler = std::move(handler); }
    const std::shared_ptr<DownloadHandler>& Handler() const { return m_handler; }

    /// Starts the request. Throws std::logic_error the second time.
    void Send(std::function<void(WebRequest&)> onDone = {});
    /// Ends a running request at once as a network error. Its handler hears no more; its callback still runs, on the
    /// next frame.
    void Abort();
    /// Ends every running request without calling anything back. For shutdown.
    static void DropAll();
    /// How many requests are running.
    static std::size_t RunningCount();

    const std::string& Url() const { return m_url; }
    bool IsDone() const { return m_done; }
    /// No complete reply came: no connection, a time-out, an abort, a body cut short.
    bool IsNetworkError() const { return m_networkError; }
    /// A reply came, with a status of 400 or above. A missing local file counts as 404.
    bool IsHttpError() const { return m_done && !m_networkError && m_status >= kFirstErrorStatus; }
    bool Failed() const { return IsNetworkError() || IsHttpError(); }
    /// Empty unless it failed.
    const std::string& Error() const { return m_error; }

    /// 0 until a reply has come.
    int ResponseCode() const { return m_status; }
    /// The name may be in any case.
    std::optional<std::string> ResponseHeader(std::string_view name) const;
    /// The body, unless a handler took it.
    const Bytes& Data() const { return m_data; }
    /// The body as UTF-8, less any byte-order mark.
    std::string Text() const;
    std::int64_t DownloadedBytes() const { return m_downloaded; }
    /// From 0 to 1.
    float Progress() const;

private:
    static constexpr int kFirstErrorStatus = 400;

    WebRequest(std::string method, std::string url);
    void Receive();
    std::size_t KeptBodyLimit() const;
    bool FeedHandler(bool isFirst, ByteSpan data, bool isComplete);
    void Finish(std::string networkError);
    void CallBack();

    std::string m_method;
    std::string m_url;
    Fields m_headers;
    Bytes m_body;
    float m_timeout = 0;
    float m_idleTimeout = 0;
    bool m_secureRedirects = false;
    std::size_t m_maxBodySize = 0;
    std::shared_ptr<DownloadHandler> m_handler;
    std::function<void(WebRequest&)> m_onDone;
    std::shared_ptr<WebTransfer> m_transfer;

    bool m_done = false;
    bool m_networkError = false;
    std::string m_error;
    int m_status = 0;
    Fields m_responseHeaders;
    std::optional<std::int64_t> m_length;
    std::int64_t m_downloaded = 0;
    Bytes m_data;
};

}  // namespace Engine
