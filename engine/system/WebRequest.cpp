/*
 * Carries a request from the main thread to a WebTransfer and back. Send starts the transfer,
 * whose notices are posted to the main thread, where Receive takes the news and either keeps the
 * body or feeds it to the handler. Finish then settles the result and CallBack tells the caller;
 * Abort takes the same two steps, but posts the second. The list in Running owns each request from
 * Send until CallBack or DropAll.
 */
#include "engine/system/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/base/Encoding.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Text.h"
#include "engine/system/WebTransfer.h"

namespace Engine {
namespace {

/// The requests that have been sent and have not yet called back.
std::vector<std::shared_ptr<WebRequest>>& Running() {
    static std::vector<std::shared_ptr<WebRequest>> running;
    return running;
}

auto FindHeader(auto& headers, std::string_view name) {
    return std::ranges::find_if(headers,
                                [&](const auto& header) { return Text::EqualsIgnoreCase(header.first, name); });
}

}  // namespace

WebRequest::WebRequest(std::string method, std::string url) : m_method(std::move(method)), m_url(std::move(url)) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest("HEAD", std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, Bytes body) {
    std::shared_ptr<WebRequest> request(new WebRequest("POST", std::move(url)));
    request->m_body = std::move(body);
    request->SetHeader("Content-Type", "application/octet-stream");
    return request;
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string url, const Fields& fields) {
    std::string form;
    // The separator depends on whether anything has been written yet: a=1 and then b=2 give
    // "a=1&b=2". Even a pair of empty strings writes "=", so the next one still gets its "&".
    for (const auto& [name, value] : fields)
        form += fmt::format("{}{}={}", form.empty() ? "" : "&", Encoding::PercentEncode(name),
                            Encoding::PercentEncode(value));
    auto request = Post(std::move(url), Bytes(form.begin(), form.end()));
    request->SetHeader("Content-Type", "application/x-www-form-urlencoded");
    return request;
}

void WebRequest::SetHeader(std::string name, std::string value) {
    using namespace std::literals;
    // The sv suffix matters: a plain C string would end at the leading zero byte and forbid
    // nothing. A line break would let a value start a header of its own.
    if (name.empty() || name.find_first_of("\0\r\n :;"sv) != name.npos || value.find_first_of("\0\r\n"sv) != value.npos)
        throw std::invalid_argument("A header's name or value holds a character that it may not");
    if (const auto header = FindHeader(m_headers, name); header != m_headers.end())
        header->second = std::move(value);
    else
        m_headers.emplace_back(std::move(name), std::move(value));
}

void WebRequest::Send(std::function<void(WebRequest&)> onDone) {
    // The transfer is set while the request runs and m_done afterwards, so the two together cover
    // its life from the first Send on.
    if (m_transfer || m_done) throw std::logic_error("A web request can be sent only once");

    m_onDone = std::move(onDone);
    WebTransfer::Order order{m_method,  m_url,         m_headers,        std::move(m_body),
                             m_timeout, m_idleTimeout, m_secureRedirects};
    // The request owns the transfer, so a strong pointer in here would form a cycle. The weak one
    // is locked only on the main thread, and a notice that comes after the request has gone does
    // nothing.
    m_transfer = std::make_shared<WebTransfer>(std::move(order), [weak = weak_from_this()] {
        MainThread::Post([weak] {
            if (const auto request = weak.lock()) request->Receive();
        });
    });
    Running().push_back(shared_from_this());
    m_transfer->Start();
}

void WebRequest::Abort() {
    // There is no transfer before Send or after Finish, so an early or repeated Abort does nothing
    // and the callback is posted only once.
    if (!m_transfer) return;
    Finish(std::string(kAbortedError));
    MainThread::Post([weak = weak_from_this()] {
        if (const auto request = weak.lock()) request->CallBack();
    });
}

void WebRequest::DropAll() {
    // The exchange empties the shared list first, while the old one keeps the requests alive
    // through the loop. A request that was aborted but has not called back has no transfer left
    // and just loses its callback.
    for (const auto& request : std::exchange(Running(), {})) {
        request->m_onDone = {};
        if (request->m_transfer) request->Finish(std::string(kAbortedError));
    }
}

std::size_t WebRequest::RunningCount() {
    return Running().size();
}

std::optional<std::string> WebRequest::ResponseHeader(std::string_view name) const {
    const auto header = FindHeader(m_responseHeaders, name);
    return header == m_responseHeaders.end() ? std::nullopt : std::optional(header->second);
}

std::string WebRequest::Text() const {
    return std::string(Engine::Text::WithoutByteOrderMark(AsText(m_data)));
}

float WebRequest::Progress() const {
    if (const auto own = m_handler ? m_handler->Progress() : std::nullopt) return *own;
    if (m_done && !m_networkError) return 1;
    // An unknown length compares as less than 0 and gives 0. With 50 of 200 bytes the answer is
    // 0.25, and the cap holds it at 1 if more arrives than was announced.
    return m_length > 0 ? std::min(1.0f, static_cast<float>(m_downloaded) / static_cast<float>(*m_length)) : 0;
}

void WebRequest::Receive() {
    // Notices may still be queued when the request ends, and m_transfer is null by then.
    if (m_done) return;

    WebTransfer::News news = m_transfer->Take();
    if (news.reply) {
        m_status = news.reply->status;
        m_responseHeaders = std::move(news.reply->headers);
        m_length = news.reply->length;
    }
    m_downloaded += std::ssize(news.data);

    if (!m_handler || m_status >= kFirstErrorStatus) {
        // What the transfer's thread took in since the last frame may be far past the limit, as much more as the
        // machine was busy: only the limit's worth is kept, however late this frame came.
        const std::size_t room = KeptBodyLimit() - std::min(KeptBodyLimit(), m_data.size());
        // With a limit of 10, 8 bytes held and 5 arriving, the room is 2: two bytes are kept and
        // the request fails. A body of exactly the limit passes.
        const std::size_t kept = std::min(room, news.data.size());
        m_data.insert(m_data.end(), news.data.begin(), news.data.begin() + static_cast<std::ptrdiff_t>(kept));
        if (news.data.size() > room) news.outcome = std::string(kTooLongError);
    } else if (!FeedHandler(news.reply.has_value(), news.data, news.outcome == ""))
        news.outcome = "The download handler refused the data";

    // A hook may have aborted the request during FeedHandler. Finish has then already run and
    // given up the transfer, and the callback is already posted. An outcome of "" means success,
    // while an absent one means that more is to come.
    if (news.outcome && !m_done) {
        Finish(std::move(*news.outcome));
        CallBack();
    }
}

std::size_t WebRequest::KeptBodyLimit() const {
    const std::size_t limit = m_maxBodySize > 0 ? m_maxBodySize : std::numeric_limits<std::size_t>::max();
    // The handler never sees an error page, so its own limit cannot hold one back: an endless error body must not
    // fill the memory.
    return m_status >= kFirstErrorStatus ? std::min(limit, kMaxErrorBodySize) : limit;
}

bool WebRequest::FeedHandler(bool isFirst, ByteSpan data, bool isComplete) {
    // Any hook may abort the request or replace the handler.
    const auto handler = m_handler;
    // m_done is asked again before each later hook, because the one before may have aborted. An
    // exception is logged and counts as a refusal, so it does not leave Receive.
    try {
        if (isFirst) handler->OnResponse(m_status);
        if (isFirst && m_length && !m_done) handler->OnContentLength(*m_length);
        if (!data.empty() && !m_done && !handler->OnData(data)) return false;
        if (isComplete && !m_done) handler->OnComplete();
        return true;
    } catch (...) {
        Log::CurrentException();
        return false;
    }
}

// Needs a transfer, so it runs once for each request. The two flags are set before IsHttpError
// reads them: a 404 without a network error gives "HTTP error 404", while a network error keeps
// its own text whatever the status.
void WebRequest::Finish(std::string networkError) {
    std::exchange(m_transfer, nullptr)->Cancel();
    m_done = true;
    m_networkError = !networkError.empty();
    m_error = IsHttpError() ? HttpErrorText(m_status) : std::move(networkError);
}

bool WebRequest::IsWebAddress(std::string_view url) {
    const size_t end = url.find("://");
    const std::string scheme = end == std::string_view::npos ? "" : Text::ToLower(url.substr(0, end));
    return scheme == "http" || scheme == "https";
}

std::string WebRequest::HostOf(std::string_view url) {
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return {};
    std::string_view authority = url.substr(schemeEnd + 3);
    // The path and query are cut off before the search for "@", which may also occur in them. The
    // authority "user@Host:80" then becomes "host".
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (const size_t user = authority.rfind('@'); user != std::string_view::npos) authority.remove_prefix(user + 1);
    // An IPv6 host has colons of its own, so it ends at its bracket and not at the first colon.
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        return close == std::string_view::npos ? std::string() : Text::ToLower(authority.substr(0, close + 1));
    }
    return Text::ToLower(authority.substr(0, authority.find(':')));
}

bool WebRequest::IsPrivateAddress(std::string_view url) {
    const size_t schemeEnd = url.find("://");
    const std::string scheme = schemeEnd == std::string_view::npos ? "" : Text::ToLower(url.substr(0, schemeEnd));
    if (scheme == "https") return true;
    // A user part could hide the real host from a reader of the address.
    if (scheme != "http" || url.substr(0, url.find_first_of("/?#", schemeEnd + 3)).find('@') != std::string_view::npos)
        return false;
    const std::string host = HostOf(url);
    // The prefix alone would also admit a name that begins with "127." and goes on in letters,
    // which a resolver could point anywhere.
    const bool isNumeric = std::ranges::all_of(host, [](unsigned char c) { return c == '.' || std::isdigit(c); });
    return host == "localhost" || host == "[::1]" || (isNumeric && host.starts_with("127."));
}

std::string WebRequest::HttpErrorText(int status) {
    return fmt::format("HTTP error {}", status);
}

void WebRequest::CallBack() {
    std::erase(Running(), shared_from_this());
    // The callback is moved out before it runs, so it cannot run twice, and what it captured is
    // freed afterwards. The request has already left the list, so RunningCount no longer includes
    // it.
    if (const auto onDone = std::exchange(m_onDone, {})) onDone(*this);
}

}  // namespace Engine
