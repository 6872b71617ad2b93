/*
 * Turns the built-in JSON configuration into an AppConfig, or throws when it is malformed. Load
 * fetches the text, has Parse check it, then passes two of the fields through the engine's
 * settings. Parse starts from the struct's defaults and hands each known key to Take, whose
 * overload follows the field's type.
 */
#include "client/framework/boot/AppConfig.h"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/assets/BuiltInResources.h"
#include "engine/assets/TextAsset.h"
#include "engine/base/Ed25519.h"
#include "engine/base/Encoding.h"
#include "engine/system/Settings.h"

namespace GameFramework {
namespace {

// A missing key leaves the field's default, so an empty object parses without error; a key that is
// present with another type throws, null included.
void Take(const nlohmann::json& object, const char* key, std::string& field) {
    if (!object.contains(key)) return;
    if (!object[key].is_string()) throw std::runtime_error(fmt::format("appConfig: \"{}\" must be a text", key));
    field = object[key];
}

void Take(const nlohmann::json& object, const char* key, bool& field) {
    if (!object.contains(key)) return;
    if (!object[key].is_boolean()) {
        throw std::runtime_error(fmt::format("appConfig: \"{}\" must be true or false", key));
    }
    field = object[key];
}

}  // namespace

AppConfig AppConfig::Load() {
    const auto asset = Engine::BuiltInResources::Load<Engine::TextAsset>("appConfig");
    if (!asset) throw std::runtime_error("the package has no built-in resource \"appConfig\"");
    AppConfig config = Parse(asset->Text());
    config.path = Engine::Settings::Text("appConfig.path", config.path);
    config.isSDK = Engine::Settings::Bool("appConfig.isSDK", config.isSDK);
    return config;
}

AppConfig AppConfig::Parse(std::string_view json) {
    // With exceptions off, bad JSON gives a discarded value, which is no object: broken text and a
    // valid [1] end in the same error.
    const auto object = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
    if (!object.is_object()) throw std::runtime_error("appConfig is not a JSON object");

    AppConfig config;
    Take(object, "ver", config.version);
    Take(object, "path", config.path);
    Take(object, "isSDK", config.isSDK);
    Take(object, "isLog", config.isLog);
    Take(object, "isUpdateResource", config.isUpdateResource);
    Take(object, "isOBBVersion", config.isOBBVersion);
    Take(object, "versionListKey", config.versionListKey);
    const auto key = Engine::Encoding::FromBase64(config.versionListKey);
    // An empty key skips the check. The null test has to come before the size is read.
    if (!config.versionListKey.empty() && (!key || key->size() != Engine::Ed25519::kPublicKeySize)) {
        throw std::runtime_error("appConfig: \"versionListKey\" must be the base64 of a 32-byte Ed25519 public key");
    }
    return config;
}

}  // namespace GameFramework
