#pragma once

#include "tools/standins/HttpServer.h"

namespace StandIns {

/// Takes crash logs at "/logdata"; `Requests` has them. It listens from the start.
class CrashLogService : public HttpServer {
public:
    CrashLogService() {
        Route("/logdata", [](const HttpRequest&) { return HttpResponse::Text("ok"); });
        Start();
    }
};

}  // namespace StandIns
