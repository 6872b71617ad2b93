#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace GameFramework {

struct ConsoleRequest {
    std::string method;
    /// Decoded, in the order sent.
    std::vector<std::pair<std::string, std::string>> query;
};

struct ConsoleResponse {
    int status = 200;
    std::string contentType{};
    std::string body{};
};

namespace ResponseExtension {

/// Answers 200. Empty text sends no body and no content type.
inline void WriteString(ConsoleResponse& response, std::string text, std::string contentType = "text/plain") {
    response.status = 200;
    if (text.empty()) return;
    response.body = std::move(text);
    response.contentType = std::move(contentType);
}

}  // namespace ResponseExtension

/// One request to the console, on its way along the routes.
struct ConsoleContext {
    ConsoleRequest Request;
    ConsoleResponse Response{};
    /// Decoded; the root reads as the page's own path.
    std::string path;
    int currentRoute = 0;
    /// The part of the path that the present route matched.
    std::string match{};
    /// A handler sets this to leave the request to the routes after its own.
    bool pass = false;
};

struct ConsoleRouteAttribute {
    using Callback = std::function<void(ConsoleContext&)>;

    /// Regular expressions, sought anywhere in the path (in any case) and in the method.
    std::string route;
    std::string methods;
    /// Only recorded: every handler runs on a thread of the listener.
    bool runOnMainThread = true;
    Callback callback;
};

}  // namespace GameFramework
