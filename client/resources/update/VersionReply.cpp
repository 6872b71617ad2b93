#include "client/resources/update/VersionReply.h"

#include <algorithm>
#include <stdexcept>

#include "client/resources/update/VersionRecords.h"
#include "engine/base/Text.h"
#include "engine/system/WebRequest.h"

namespace Hzn::Framework::Managers {
namespace {

using Json = nlohmann::ordered_json;

/// Copying and printing JSON recurse, so a reply may not nest at will.
constexpr int kMaxDepth = 32;

Json ParseObject(const std::string& text) {
    Json json = Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
        if (depth > kMaxDepth) throw std::runtime_error("the reply nests too deeply");
        return true;
    });
    if (!json.is_object()) throw std::runtime_error("the reply is not an object");
    return json;
}

}  // namespace

VersionReply VersionReply::Parse(const std::string& text, std::string_view platformName) {
    const Json json = ParseObject(text);
    VersionReply reply;
    if (json.contains("status")) {
        const std::string status = MemberText(json, "status");
        if (status != "0") throw std::runtime_error("status " + status);
        reply.entries = json.at("msg").at("data");
        reply.downloadUrl = MemberText(json.at("msg"), "downURL");
    } else {
        const std::string platform = Engine::Text::ToLower(platformName);
        for (const auto& member : json.items()) {
            if (Engine::Text::ToLower(member.key()).find(platform) != std::string::npos) reply.entries = member.value();
        }
    }
    const bool usable = reply.entries.is_array() && !reply.entries.empty() &&
                        std::ranges::all_of(reply.entries, [](const Json& entry) { return entry.is_object(); });
    if (!usable) throw std::runtime_error("the reply has no list of entries");
    return reply;
}

std::string VersionReply::MemberText(const Json& object, const char* name) {
    const auto member = object.find(name);
    if (member == object.end() || member->is_null()) return {};
    return member->is_string() ? member->get<std::string>() : member->dump();
}

ServerJson ServerJson::Parse(const std::string& json) {
    const Json entry = ParseObject(json);
    const auto text = [&entry](const char* name) { return VersionReply::MemberText(entry, name); };
    ServerJson parsed{text("name"),          text("download"), text("appRange"),   text("resVer"),
                      text("preResVersion"), text("appVer"),   text("resAddress"), text("prePatch")};
    // Bundles are fetched from these, so a reply may point them at a web server, but never at a local file.
    for (const std::string* address : {&parsed.resAddress, &parsed.prePatch}) {
        if (!address->empty() && !Engine::WebRequest::IsWebAddress(*address))
            throw std::runtime_error("a patch address is not a web address");
    }
    return parsed;
}

}  // namespace Hzn::Framework::Managers
