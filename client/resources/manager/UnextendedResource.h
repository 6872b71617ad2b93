#pragma once

#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/scene/Component.h"

namespace Hzn::Framework::Managers {

/// Lets a template name assets that nothing else in it uses, so that their bundles are loaded and kept with its own.
class UnextendedResource : public Engine::Component {
public:
    void Reflect(Engine::Fields& fields) override;

private:
    std::vector<std::shared_ptr<Engine::Asset>> m_assets;
};

}  // namespace Hzn::Framework::Managers
