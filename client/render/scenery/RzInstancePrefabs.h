#pragma once

#include <memory>
#include <vector>

#include "engine/assets/DataAsset.h"

namespace Engine {
class ObjectTemplate;
}

namespace GameFramework {

/// The templates that an instance painter draws its placed copies with, in the order in which copies are matched.
/// A template whose name holds "_lod" carries three detail children: NAME_lod0, NAME_lod1 and NAME_lod2, each with
/// "_lod" replaced so.
class RzInstancePrefabs : public Engine::DataAsset {
public:
    void Reflect(Engine::Fields& fields) override;

    std::vector<std::shared_ptr<Engine::ObjectTemplate>> m_prefabs;
};

}  // namespace GameFramework
