#include "tools/standins/platform/PublisherServices.h"

#include <cmath>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/base/Encoding.h"
#include "engine/base/Math.h"
#include "engine/base/Md5.h"
#include "engine/system/Image.h"
#include "engine/system/Settings.h"

namespace StandIns {

using namespace Engine;
using Json = nlohmann::ordered_json;

namespace {

constexpr int kForbidden = 403;
constexpr const char* kServerListPath = "/mobilemyServers";
constexpr const char* kAdvertPath = "/v1/upload_event";
constexpr const char* kBannerPath = "/banner.png";

void MakeUpUnlessSet(const char* setting, size_t digits) {
    if (!Settings::Find(setting))
        Settings::Set(setting, Md5::HexOf(std::to_string(std::random_device()())).substr(0, digits));
}

/// Three ridges before a sunrise.
HttpResponse Banner(const HttpRequest&) {
    constexpr int kWidth = 620, kHeight = 150;
    constexpr Vector3 kRidges[] = {{120, 128, 168}, {74, 106, 120}, {52, 92, 70}};
    Image image{kWidth, kHeight, {}};
    for (float y = 0; y < kHeight; ++y) {
        for (float x = 0; x < kWidth; ++x) {
            Vector3 colour = glm::mix(Vector3(250, 196, 120), Vector3(76, 100, 156), y / kHeight);
            colour = glm::mix(colour, Vector3(255, 240, 200), std::clamp(30 - std::hypot(x - 440, y - 84), 0.0f, 1.0f));
            for (float row = 0; const Vector3& ridge : kRidges) {
                const float top =
                    72 - 24 * row + (26 - 7 * row) * std::asin(std::sin(x / (34 + 19 * row) + 2 * row)) / 1.6f;
                colour = glm::mix(colour, ridge, std::clamp(top - y, 0.0f, 1.0f));
                ++row;
            }
            for (const float channel : {colour.x, colour.y, colour.z, 255.0f})
                image.pixels.push_back(static_cast<uint8_t>(channel));
        }
    }
    const Bytes png = image.EncodePng();
    return {.contentType = "image/png", .body = {png.begin(), png.end()}, .file = {}};
}

Json Notice(int id, bool online, const std::string& opId, int tag, const char* title, const std::string& picture,
            const char* text) {
    return {{"noticeID", id},
            {"online", online},
            {"opIds", Json::array({opId})},
            {"pageState", tag},
            {"listTitle", title},
            {"title", title},
            {"contents", Json::array({{{"url", picture}, {"text", text}}})}};
}

}  // namespace

PublisherServices::PublisherServices() {
    Route(kServerListPath, [this](const HttpRequest& request) { return CheckSignature(request); });
    Route(kAdvertPath, [this](const HttpRequest& request) { return TakeAdvertEvent(request); });
    Route("/notice", [this](const HttpRequest& request) { return AnswerNotices(request); });
    Route(kBannerPath, &Banner);
    Start();
}

PublisherServices::~PublisherServices() {
    Stop();
}

void PublisherServices::Introduce() const {
    Settings::Set("publisher.serverListUrl", Url(kServerListPath));
    Settings::Set("publisher.advertUrl", Url(kAdvertPath));
    MakeUpUnlessSet("sdk.appId", 14);
    MakeUpUnlessSet("sdk.appKey", 19);
    MakeUpUnlessSet("publisher.advertKey", 16);
}

void PublisherServices::SetMaintenance(std::string title, std::string content) {
    const std::scoped_lock lock(m_mutex);
    m_maintenanceTitle = std::move(title);
    m_maintenanceContent = std::move(content);
}

std::vector<std::string> PublisherServices::Accepted() const {
    const std::scoped_lock lock(m_mutex);
    return m_accepted;
}

HttpResponse PublisherServices::Accept(std::string report) {
    const std::scoped_lock lock(m_mutex);
    m_accepted.push_back(std::move(report));
    return HttpResponse::Json(R"({"status":0})");
}

HttpResponse PublisherServices::CheckSignature(const HttpRequest& request) {
    std::string signedText;
    for (const auto& [key, value] : request.params) {
        if (key != "sign") signedText += fmt::format("{}{}={}", signedText.empty() ? "" : "&", key, value);
    }
    if (request.Param("sign") != Md5::HexOf(signedText + Settings::Text("sdk.appKey")))
        return HttpResponse::Status(kForbidden);
    return Accept(request.path.substr(request.path.rfind('/') + 1));
}

HttpResponse PublisherServices::TakeAdvertEvent(const HttpRequest& request) {
    const Json upload = Json::parse(Encoding::FromBase64(request.Param("data")).value_or(Bytes()), nullptr, false);
    if (!upload.is_object() || upload.value("key", "") != Settings::Text("publisher.advertKey"))
        return HttpResponse::Status(kForbidden);
    return Accept("advert:" + upload.value(Json::json_pointer("/data/eid"), ""));
}

HttpResponse PublisherServices::AnswerNotices(const HttpRequest& request) const {
    Json msg;
    if (request.Param("action") == "maintenance") {
        const std::scoped_lock lock(m_mutex);
        msg = m_maintenanceTitle.empty()
                  ? Json("ok")
                  : Json{{"notice", {{"title", m_maintenanceTitle}, {"content", m_maintenanceContent}}}};
    } else {
        const std::string opId = request.Param("platId");
        msg["news"] = {Notice(1, true, opId, 1, "The marches open", Url(kBannerPath),
                              "The passes are clear of snow, and the border lords are calling their banners. Raise "
                              "your keep, muster your companies and ride out before the harvest."),
                       Notice(2, false, opId, 0, "Withdrawn", "", "This one is offline, and ends its group."),
                       Notice(3, true, opId, 0, "Behind it", "", "So this one never shows.")};
        msg["events"] = {Notice(4, true, opId, 2, "Harvest fair", "", "For seven days every farm yields a tenth more."),
                         Notice(5, true, opId, 0, "Fair play", "",
                                "Keep your account to yourself. No herald will ever ask for your password."),
                         Notice(6, true, "0", 0, "Elsewhere", "", "This one is for another operator.")};
    }
    return HttpResponse::Json(Json{{"status", 0}, {"msg", msg}}.dump());
}

}  // namespace StandIns
