#include "client/resources/manager/AssetDependentRecords.h"

#include <unordered_set>

namespace Hzn::Framework::Managers {

std::vector<std::string> AssetDependenciesTreeBinary::GetAllDependenciesByIndex(std::int32_t node) const {
    std::vector<std::string> names;
    std::unordered_set<std::int32_t> visited;
    // A stack of our own, because the file decides how deep the chain goes.
    for (std::vector<std::int32_t> pending{node}; !pending.empty();) {
        const std::int32_t next = pending.back();
        pending.pop_back();
        if (!visited.insert(next).second) continue;
        const Dependencies& bundle = dependentTree.at(static_cast<std::size_t>(next));
        names.push_back(bundle.bandleName);
        pending.insert(pending.end(), bundle.dependenciesHashArray.rbegin(), bundle.dependenciesHashArray.rend());
    }
    return names;
}

}  // namespace Hzn::Framework::Managers
