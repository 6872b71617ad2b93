#include "client/resources/manager/ResourceLoader.h"
#include "client/resources/manager/UIResCollector.h"

namespace Hzn::Framework::Managers {

void ResourceLoader::ReadUI(const std::string& /*pkgName*/, const std::string& /*bundleName*/, Action onReadFinished,
                            bool isSync) {
    if (isSync) return onReadFinished();
    UIResCollector::Instance()->DelayCall(std::move(onReadFinished));
}

void ResourceLoader::ReadUIList(const std::vector<UICfg>& packages, Action onAllReadFinished) {
    HandleUIListReadFinished(packages, 0, std::move(onAllReadFinished));
}

void ResourceLoader::HandleUIListReadFinished(const std::vector<UICfg>& packages, int idx, Action onAllReadFinished) {
    for (auto index = static_cast<std::size_t>(idx); index < packages.size(); ++index) {
        ReadUI(packages[index].pkg, packages[index].path, nullptr, true);
    }
    onAllReadFinished();
}

// TODO(gui): resources adds ReadUIOld, ReadUIBundle, UnloadUIOld and UnloadUIForce

}  // namespace Hzn::Framework::Managers
