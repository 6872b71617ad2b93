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
    const auto answered = std::make_shared<bool>(false);
    const auto deliver = [path, arrival, answered](Handle<SceneObject> object, int) {
        if (std::exchange(*answered, true)) return;
        if (!arrival) return Destroy(object);
        if (!object) LogMissing(path);
        arrival(object);
    };
    const int id = timing == Timing::Sync ? ResourceLoader::ReadSimpleResSync<SceneObject>(bundleOwner, path, deliver)
                                          : ResourceLoader::ReadSimpleRes<SceneObject>(bundleOwner, path, deliver);
    if (id == 0) deliver(nullptr, 0);
}

}  // namespace GameFramework
