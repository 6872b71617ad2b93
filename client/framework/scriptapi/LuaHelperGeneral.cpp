/*
 * Gives scripts small general services, from components and text to platform, time and application
 * control. Each function stands alone and nothing here keeps state between calls. The two length
 * functions weigh text by the same IsSpecial test, so measuring and cutting agree on what a
 * character costs.
 */
#include "client/framework/scriptapi/LuaHelperGeneral.h"

#include <stdexcept>

#include <fmt/format.h>

#include "client/framework/data/DataManager.h"
#include "client/framework/tools/EmojiFilter.h"
#include "client/framework/tools/Hierarchy.h"
#include "client/resources/update/AssetBundleUpdate.h"
#include "engine/base/Text.h"
#include "engine/base/Time.h"
#include "engine/scene/Layers.h"
#include "engine/system/Application.h"

namespace GameFramework::Tool::LuaHelper {
namespace {

// Judges one UTF-16 unit, not a whole character: U+4E2D is special, U+00E9 is not. Surrogates,
// D800 to DFFF, lie outside both ranges, so a character written as a pair weighs two conventional
// units.
bool IsSpecial(char16_t unit) {
    return (unit >= 0x0800 && unit <= 0x9FA5) || (unit >= 0xAC00 && unit <= 0xD7FF);
}

}  // namespace

Engine::Handle<DataManager> DataMgr() {
    return DataManager::Instance();
}

Engine::Handle<Engine::Component> AddComponent(Engine::SceneObject& go, std::string_view type) {
    // Without a dot, rfind gives npos and adding 1 wraps it to 0, so the whole name stays; "A.B"
    // becomes "B".
    const std::string_view name = type.substr(type.rfind('.') + 1);
    if (const auto existing = go.GetComponent(name)) return existing;
    if (!Engine::ComponentType::Find(name)) throw std::invalid_argument(fmt::format("no component class {}", type));
    return go.AddComponent(name);
}

void SetObjectLayerRecursively(Engine::Transform& transform, std::string_view layerName) {
    EngineObjectExtensions::SetLayerRecursively(transform.Owner(), Engine::Layers::FromName(layerName));
}

int AndOperation(int a, int b) {
    return a & b;
}

int GetStringLength(std::string_view name, int conventionalCharacter, int specialCharacter) {
    std::int64_t sum = 0;
    for (const char16_t unit : Engine::Text::ToUtf16(name)) {
        sum += IsSpecial(unit) ? specialCharacter : conventionalCharacter;
    }
    return static_cast<int>(sum);
}

std::string GetStringLegalLength(std::string_view name, int maxLength, int conventionalCharacter,
                                 int specialCharacter) {
    std::int64_t sum = 0;
    size_t kept = 0;
    for (const char16_t unit : Engine::Text::ToUtf16(name)) {
        // Tested before the unit is added: with a special weight of 2 and a limit of 3, two
        // special units are kept for a sum of 4, and a third is not. A limit of 0 or less keeps
        // nothing.
        if (sum >= maxLength) break;
        sum += IsSpecial(unit) ? specialCharacter : conventionalCharacter;
        ++kept;
    }
    return std::string(Engine::Text::Utf16Substring(name, 0, kept));
}

std::string GetSizeString(std::int64_t byteLength) {
    return Hzn::Framework::Managers::AssetBundleUpdate::GetSizeString(byteLength);
}

std::string ChatChangeText(std::string_view str, std::string_view needStr, std::string_view changeStr) {
    return needStr.empty() ? std::string(str) : Engine::Text::Replace(str, needStr, changeStr);
}

std::string FilterEmoji(std::string_view msg) {
    return EmojiFilter::filterEmoji(msg);
}

std::string GetRuntimePlatform() {
    // The editor profile is that of an editor on Windows.
    return Engine::Device::IsEditor() ? "windows" : std::string(Engine::Device::ProfileName(Engine::Device::Profile()));
}

float AppRunTime() {
    // A float has 24 significant bits, so past 131072 seconds, about 36 hours, the result moves in
    // steps of 1/64 second.
    return static_cast<float>(Engine::Time::Real());
}

void SetTimeScale(float scale) {
    Engine::Time::SetScale(scale);
}

void OpenURL(const std::string& url) {
    if (!url.empty()) Engine::Device::OpenUrl(url);
}

void AppQuit() {
    Engine::Application::Quit();
}

}  // namespace GameFramework::Tool::LuaHelper
