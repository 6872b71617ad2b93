/*
 * Answers version queries with JSON built from a list of entries, or with a fixed text when one is
 * set. Requests arrive on the server's threads while a test may replace the entries or the text,
 * so both are read and written under one mutex. Each request builds its reply afresh, and a change
 * shows in the next answer.
 */
#include "tools/standins/VersionService.h"

#include <nlohmann/json.hpp>

namespace StandIns {
namespace {

using Json = nlohmann::ordered_json;

Json ToJson(const VersionEntry& entry) {
    Json json = Json::object();
    const auto put = [&json](const char* key, const std::string& value) {
        if (!value.empty()) json[key] = value;
    };
    put("name", entry.name);
    put("version", entry.version);
    put("resVersion", entry.resVersion);
    put("patch", entry.patch);
    put("preResVersion", entry.preResVersion);
    put("prePatch", entry.prePatch);
    put("download", entry.download);
    put("appRange", entry.appRange);
    put("notice", entry.notice);
    put("share", entry.share);
    put("host", entry.host);
    // Zero stands for no port, as an empty text does for the other members.
    if (entry.port != 0) json["port"] = entry.port;
    return json;
}

}  // namespace

// The entries are in place before `Start`, since a request may arrive as soon as it listens.
VersionService::VersionService(std::vector<VersionEntry> entries) : m_entries(std::move(entries)) {
    Route(kPath, [this](const HttpRequest& request) { return Answer(request); });
    Start();
}

VersionService::~VersionService() {
    // Handlers use the mutex and entries, which are destroyed before the base class, so they must
    // have finished by then.
    Stop();
}

void VersionService::SetEntries(std::vector<VersionEntry> entries) {
    const std::lock_guard lock(m_mutex);
    m_entries = std::move(entries);
}

void VersionService::SetRawReply(std::optional<std::string> text) {
    const std::lock_guard lock(m_mutex);
    m_rawReply = std::move(text);
}

HttpResponse VersionService::Answer(const HttpRequest& request) {
    const std::lock_guard lock(m_mutex);
    const std::string action = request.Param("action");
    // The raw text goes out unparsed, so it can be malformed JSON too.
    if (m_rawReply) return HttpResponse::Json(*m_rawReply);

    Json list = Json::array();
    for (const VersionEntry& entry : m_entries) list.push_back(ToJson(entry));

    Json reply = Json::object();
    if (action == "clientVersion") {
        reply["status"] = 0;
        // Indexing the absent "msg" creates it as an object that holds "data".
        reply["msg"]["data"] = list;
    } else if (action.empty()) {
        for (const char* platform : {"android_list", "ios_list", "windows_list", "osx_list"}) reply[platform] = list;
    } else {
        reply["status"] = 1;
        reply["msg"] = "unknown action";
    }
    return HttpResponse::Json(reply.dump());
}

}  // namespace StandIns
