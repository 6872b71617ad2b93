#pragma once

#include "engine/scene/ScriptComponent.h"

namespace GameFramework::Agent {

/// Receives the native messages that are not the SDK's, and raises them on the event bus.
class ZEBMessageCenter : public Engine::ScriptComponent {
public:
    static constexpr const char* kObjectName = "[ZEBMessageCenter]";

    /// Makes the object, unless it is there.
    static void Init();

    void onRequestPermissionsResult(const std::string& json);
    void onIosUpdatePhotoResult(const std::string& json);

    bool OnMessage(std::string_view method, const Engine::Value& argument) override;
};

}  // namespace GameFramework::Agent
