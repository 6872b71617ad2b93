#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Hzn::Framework::Managers {

/// What the version service answered, in either of its two forms (docs/updating.md).
struct VersionReply {
    nlohmann::ordered_json entries;  ///< An array of at least one object.
    std::string downloadUrl;

    /// Throws for a refusal and for anything that isn't a usable reply.
    static VersionReply Parse(const std::string& text, std::string_view platformName);

    /// A member as text, whatever its type; empty when it is missing or null.
    static std::string MemberText(const nlohmann::ordered_json& object, const char* name);
};

}  // namespace Hzn::Framework::Managers
