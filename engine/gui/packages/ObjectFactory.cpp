/*
 * Keeps the game's own makers of loaders and components until the scene's Reset phase clears them.
 * NewLoader falls back to a plain Loader when the maker gives none, while NewExtension gives null
 * and leaves that case to its caller.
 */
#include "engine/gui/packages/ObjectFactory.h"

#include "engine/gui/packages/Package.h"
#include "engine/gui/widgets/Loader.h"
#include "engine/scene/Scene.h"

namespace Engine::Gui::ObjectFactory {
namespace {

LoaderFactory g_loaderFactory;
std::map<std::string, ComponentFactory> g_extensions;

const FrameHook kResetHook(FramePhase::Reset, [] {
    g_loaderFactory = nullptr;
    g_extensions.clear();
});

}  // namespace

void SetLoaderFactory(LoaderFactory factory) {
    g_loaderFactory = std::move(factory);
}

std::shared_ptr<Loader> NewLoader() {
    auto loader = g_loaderFactory();
    return loader ? loader : std::make_shared<Loader>();
}

void SetExtension(const std::string& url, ComponentFactory factory) {
    g_extensions[url] = std::move(factory);
}

std::shared_ptr<Component> NewExtension(const PackageItem& item) {
    // Few games extend any item, so most builds spell out no address.
    if (g_extensions.empty()) return nullptr;
    for (const std::string& url : {item.Url(), Package::GetItemUrl(item.packageName, item.name)}) {
        if (const auto found = g_extensions.find(url); found != g_extensions.end() && found->second)
            return found->second();
    }
    return nullptr;
}

}  // namespace Engine::Gui::ObjectFactory
