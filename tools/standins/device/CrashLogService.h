#pragma once

#include "tools/standins/Certificate.h"
#include "tools/standins/HttpServer.h"

namespace StandIns {

/// Takes crash logs at "/logdata"; `Requests` has them. It listens from the start, over TLS when it is given a
/// certificate, which must outlive it.
class CrashLogService : public HttpServer {
public:
    explicit CrashLogService(const Certificate* certificate = nullptr) {
        Route("/logdata", [](const HttpRequest&) { return HttpResponse::Text("ok"); });
        if (certificate) ServeTls(certificate->CertificateFile(), certificate->KeyFile());
        Start();
    }
};

}  // namespace StandIns
