#pragma once

#include <cstdint>
#include <optional>

#include "engine/base/Bytes.h"

namespace Engine {

/// Takes the body of a WebRequest piece by piece, in place of the request keeping it. The hooks run on the main
/// thread, in the order below. The body of an HTTP error never comes here: an error page is not the file.
/// A hook that throws is logged, and fails the request.
class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;

    /// The status of the final reply. It tells a resumed body (206) from a server that ignored the range (200).
    virtual void OnResponse([[maybe_unused]] int status) {}
    /// Only when the reply announces a length.
    virtual void OnContentLength([[maybe_unused]] std::int64_t length) {}
    /// Never empty. Answering false fails the request.
    virtual bool OnData(ByteSpan data) = 0;
    /// Only when the whole body has arrived.
    virtual void OnComplete() {}

    /// A fraction for WebRequest::Progress to answer in place of its own.
    virtual std::optional<float> Progress() const { return std::nullopt; }
};

}  // namespace Engine
