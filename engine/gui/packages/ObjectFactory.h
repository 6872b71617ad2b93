#pragma once

#include <memory>
#include <string>

#include "engine/base/Delegate.h"

namespace Engine::Gui {

class Component;
class Loader;
class PackageItem;

/// Lets the game put classes of its own where packages ask for the toolkit's. Forgotten when the scene is reset.
namespace ObjectFactory {

using LoaderFactory = Delegate<std::shared_ptr<Loader>()>;
using ComponentFactory = Delegate<std::shared_ptr<Component>()>;

void SetLoaderFactory(LoaderFactory factory);
std::shared_ptr<Loader> NewLoader();

/// The component at that URL is built in what the factory makes, which must be of the class that it extends.
void SetExtension(const std::string& url, ComponentFactory factory);
/// None when the item has no extension.
std::shared_ptr<Component> NewExtension(const PackageItem& item);

}  // namespace ObjectFactory
}  // namespace Engine::Gui
