/*
 * Loads and destroys child objects as the quality level changes. Each change walks the configured
 * list and compares the level with each entry's bits. Loading is asynchronous, so an entry in
 * loadedItems stands for a path from the moment it is requested, and its request number decides
 * whether an arriving instance is adopted or destroyed.
 */
#include "client/platform/quality/DeviceQualityVOLoader.h"

#include "client/platform/quality/DeviceQuality.h"
#include "client/resources/manager/ResourceLoader.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneObject.h"

namespace GameFramework {

using namespace Engine;
using Hzn::Framework::Managers::ResourceLoader;

namespace {
const ComponentClass<DeviceQualityVOLoader> kRegistered;
}

void DeviceQualityVOLoader::QualityResInfo::Reflect(Fields& fields) {
    fields("qualityEnums", qualityEnums);
    fields("resPath", resPath);
}

void DeviceQualityVOLoader::Reflect(Fields& fields) {
    fields("qualityResInfos", qualityResInfos);
}

void DeviceQualityVOLoader::OnStart() {
    DeviceQuality::Instance().RegisterAction({this, &DeviceQualityVOLoader::onQualityChanged});
    // Registering tells only of later changes, so the present level is applied by hand.
    onQualityChanged(DeviceQuality::Instance().GetCurrentQuality());
}

void DeviceQualityVOLoader::onQualityChanged(QualityEnum quality) {
    const int bit = static_cast<int>(quality);
    // Before the device is graded the level is -1, which cannot be a shift count; whatever is
    // loaded stays as it is.
    if (bit < 0) return;
    for (const QualityResInfo& info : qualityResInfos) {
        // With qualityEnums 12, High (2) gives 12 >> 2 & 1 = 1 and loads, while Middle (1) gives 0
        // and unloads. A number too large to shift by counts as not shown.
        if (bit < std::numeric_limits<int>::digits && (info.qualityEnums >> bit & 1)) {
            LoadViewObject(info.resPath);
        } else {
            UnLoadViewObject(info.resPath);
        }
    }
}

void DeviceQualityVOLoader::LoadViewObject(const std::string& path) {
    if (loadedItems.contains(path)) return;
    // The entry is made before the read starts, so a second call for the same path finds it and
    // returns.
    const int request = loadedItems[path].request = ++m_lastRequest;
    const Handle<DeviceQualityVOLoader> self = this;
    ResourceLoader::ReadSimpleRes<SceneObject>(nullptr, path, [self, path, request](Handle<SceneObject> instance, int) {
        // An instance nobody adopts is destroyed here, whether this component has gone or the path
        // was given up meanwhile.
        if (instance && !(self && self->Adopt(path, request, instance))) instance->Destroy();
    });
}

bool DeviceQualityVOLoader::Adopt(const std::string& path, int request, Handle<SceneObject> instance) {
    const auto item = loadedItems.find(path);
    // If a path is loaded, unloaded and loaded again, request 1 may arrive while the entry holds
    // request 2; the mismatch rejects it.
    if (item == loadedItems.end() || item->second.request != request) return false;
    item->second.instance = instance;
    ResourceLoader::AddLifeRef(instance, path);
    instance->GetTransform().SetParent(GetTransform(), /*keepWorldPose=*/true);
    return true;
}

void DeviceQualityVOLoader::UnLoadViewObject(const std::string& path) {
    // Removing the entry also gives up a read still under way, since Adopt will no longer find its
    // number.
    const auto item = loadedItems.extract(path);
    if (item && item.mapped().instance) item.mapped().instance->Destroy();
}

}  // namespace GameFramework
