#include "client/maincity/CityReads.h"

#include "client/framework/boot/Debug.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/scene/SceneObject.h"

using namespace Engine;
using namespace Hzn::Framework::Managers;

namespace GameFramework {

void CityReads::LogMissing(std::string_view path) {
    Debug::LogError("没有找到加载资源->" + std::string(path));
}

void CityReads::Read(const LifeRef& bundleOwner, const std::string& path, Timing timing, Arrival arrival) {
    // Logs what doesn't come for a caller that still waits, and ends with the same owner as `arrival`.
    Arrival arrive;
    if (arrival) {
        const auto logged = [path, arrival](Handle<SceneObject> object) {
            if (!object) LogMissing(path);
            arrival(object);
        };
        arrive = Arrival::WithIdentity(logged, arrival.Identity(), arrival.OwnerWatcher());
    }
    if (timing == Timing::Sync) return ResourceLoader::ReadSimpleResSyncOnce<SceneObject>(bundleOwner, path, arrive);
    ResourceLoader::ReadSimpleResOnce<SceneObject>(bundleOwner, path, arrive);
}

}  // namespace GameFramework
