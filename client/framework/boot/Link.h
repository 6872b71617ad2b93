#pragma once

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

/// Holds three references for content that wants to keep them together. It does nothing with them.
class Link : public Engine::ScriptComponent {
public:
    void Reflect(Engine::Fields& fields) override;

    std::shared_ptr<Engine::Asset> avatar;
    Engine::Handle<Engine::Component> particleSystem;
    Engine::Handle<Engine::Component> lensFlare;
};

}  // namespace GameFramework
