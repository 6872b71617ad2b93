/*
 * Fetches a web address into memory under a size cap and a silence limit. Get refuses other
 * addresses before a request exists; otherwise one buffer is shared by the request, which fills
 * it, and the completion, which moves the bytes out to the caller.
 */
#include "client/platform/photos/PictureDownload.h"

#include "engine/system/DownloadHandler.h"
#include "engine/system/WebRequest.h"

namespace GameFramework::PictureDownload {

using namespace Engine;

namespace {

float silenceLimit = 30;  // Seconds.

/// Keeps the body while it stays within the limit.
class BoundedBody final : public DownloadHandler {
public:
    bool OnData(ByteSpan data) override {
        // Checked before copying, so the buffer never grows past the limit; a body of exactly that
        // size still fits.
        if (std::ssize(bytes) + std::ssize(data) > kLargestPicture) return false;
        bytes.insert(bytes.end(), data.begin(), data.end());
        return true;
    }

    Bytes bytes;
};

}  // namespace

void SetSilenceLimit(float seconds) {
    silenceLimit = seconds;
}

void Get(const std::string& url, Done done) {
    if (!WebRequest::IsWebAddress(url)) return done(std::nullopt, "not a web address");
    const auto body = std::make_shared<BoundedBody>();
    const auto request = WebRequest::Get(url);
    request->SetDownloadHandler(body);
    request->SetIdleTimeout(silenceLimit);
    request->Send([body, done = std::move(done)](WebRequest& finished) {
        // Must come before the bytes are handed on, as a failed fetch may have left part of a body
        // in the buffer.
        if (finished.Failed()) return done(std::nullopt, finished.Error());
        done(std::move(body->bytes), "");
    });
}

}  // namespace GameFramework::PictureDownload
