/*
 * Resolves a font name to a font through one global registry. Explicit registrations are looked up
 * first, then package URLs, and other names go through a search whose outcome is kept. A name that
 * leads nowhere falls back to the configured default and then to a font without file or family.
 */
#include "engine/gui/text/FontManager.h"

#include "engine/assets/BuiltInResources.h"
#include "engine/gui/UIConfig.h"
#include "engine/gui/packages/Package.h"
#include "engine/gui/text/SystemFonts.h"
#include "engine/scene/Scene.h"

namespace Engine::Gui::FontManager {
namespace {

struct Registry {
    std::unordered_map<std::string, std::shared_ptr<Font>> registered;
    /// Null for the names that nothing answers to.
    std::unordered_map<std::string, std::shared_ptr<Font>> found;
    std::shared_ptr<Font> lastResort = std::make_shared<Font>();
    Delegate<std::string(const std::string&)> replacementHook;
};

Registry g_registry;
// Assigning a new registry also drops the replacement hook and makes a new last resort.
const FrameHook kResetHook(FramePhase::Reset, [] { g_registry = {}; });

std::shared_ptr<Font> Search(const std::string& name) {
    for (const std::string& path : {name, "Fonts/" + name}) {
        if (auto font = BuiltInResources::Load<Font>(path)) return font;
    }
    if (!SystemFonts::Find(name, false)) return nullptr;
    auto font = std::make_shared<Font>(FontData{name, {}});
    font->SetName(name);
    return font;
}

std::shared_ptr<Font> Find(const std::string& name) {
    if (name.empty()) return nullptr;
    // Checked ahead of the kept searches, so a font registered later still takes over a name that
    // was searched before.
    if (const auto entry = g_registry.registered.find(name); entry != g_registry.registered.end()) return entry->second;
    if (name.starts_with(Package::kUrlPrefix)) {
        const auto item = Package::NeedItem(name);
        return item ? item->LoadFont() : nullptr;
    }
    const auto [entry, isNew] = g_registry.found.try_emplace(name);
    // A failed search leaves null in the entry, so it is not repeated before the next reset.
    if (isNew) entry->second = Search(name);
    return entry->second;
}

}  // namespace

// Registering a name again replaces the font it had.
void RegisterFont(const std::shared_ptr<Font>& font, const std::string& alias) {
    if (!font) return;
    for (const std::string& name : {font->Name(), alias}) {
        if (!name.empty()) g_registry.registered[name] = font;
    }
}

bool IsRegistered(const std::string& name) {
    return g_registry.registered.contains(name);
}

std::shared_ptr<Font> GetFont(const std::string& name) {
    auto font = Find(name);
    // An empty default name also gives null here.
    font = font ? font : Find(UIConfig::defaultFont);
    return font ? font : g_registry.lastResort;
}

void SetReplacementHook(Delegate<std::string(const std::string&)> hook) {
    g_registry.replacementHook = std::move(hook);
}

std::string Replace(const std::string& name) {
    return g_registry.replacementHook ? g_registry.replacementHook(name) : name;
}

}  // namespace Engine::Gui::FontManager
