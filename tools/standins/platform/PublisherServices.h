#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "tools/standins/HttpServer.h"

namespace StandIns {

/// The publisher's server list, advert upload and notice service. The first two refuse, with 403, what is not signed or
/// keyed as the settings say. Listens from construction.
class PublisherServices : public HttpServer {
public:
    PublisherServices();
    ~PublisherServices() override;

    /// Points the settings here, and makes up the ids and keys that they lack.
    void Introduce() const;
    /// What the version service gives as "notice".
    std::string NoticeUrl() const { return Url("/notice"); }

    /// While there is a title, the game is under maintenance.
    void SetMaintenance(std::string title, std::string content);
    /// The reports that passed the check: "addMyServer", "getRoles", "index", or "advert:EVENT".
    std::vector<std::string> Accepted() const;

private:
    HttpResponse CheckSignature(const HttpRequest& request);
    HttpResponse TakeAdvertEvent(const HttpRequest& request);
    HttpResponse AnswerNotices(const HttpRequest& request) const;
    HttpResponse Accept(std::string report);

    mutable std::mutex m_mutex;
    std::string m_maintenanceTitle;
    std::string m_maintenanceContent;
    std::vector<std::string> m_accepted;
};

}  // namespace StandIns
