#pragma once

#include <gtest/gtest.h>

#include "client/audio/AudioReferences.h"
#include "client/audio/SoundHost.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/client/TestClient.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/sound/Tones.h"

namespace Melvane {

/// A client whose sound is captured, with a project of pure tones as loose banks.
class AudioTest : public testing::Test {
protected:
    // The tones, by event. All loop but "Clap", "Tick", "Tick_PC" and "Vo_Line". "Bell" and "Clap" have a place. The
    // trigger "Flourish" lays a tone over "Drone".
    static constexpr int kMusicLogin = 300, kMusicCity = 400, kHum = 500, kBell = 600, kTick = 700, kTickOfPlayer = 800;
    static constexpr int kVoLine = 900, kHumOnStone = 1000, kDrone = 1100, kFlourish = 1300;
    static constexpr int kHallBus = 1;

    AudioTest();

    void Initialize(int alternativeListeners = 0);
    void Ship(const std::string& fileName, const Engine::Bytes& file) const;
    /// Ships the package `name` (a file "`name`.pck"), starts the sound and loads the package.
    void StartWithPackage(const std::string& name, const Engine::Bytes& package);
    Testing::Recording Listen(double seconds);
    /// What is heard once a change has had a moment to take hold.
    Testing::Recording Settled();

    static int Playing(std::string_view eventName) { return Sound().PlayingCount(eventName); }

    template <class Reference = AudioEventRef>
    static Reference Ref(std::string name, std::string group = {}) {
        Reference reference;
        reference.SetupReference(std::move(name), 1);
        if constexpr (std::derived_from<Reference, AudioBaseGroupType>) reference.SetupGroupReference(group, 1);
        return reference;
    }

    /// A component on a new object, configured before it comes to life as a template would.
    template <class T>
    static Engine::Handle<T> Spawn(const std::type_identity_t<std::function<void(T&)>>& configure,
                                   const Engine::Vector3& position = {}) {
        const AudioObject object = Engine::SceneObject::Create("Subject");
        object->SetActive(false);
        object->GetTransform().SetPosition(position);
        const auto component = object->AddComponent<T>();
        if (configure) configure(*component);
        object->SetActive(true);
        return component;
    }

    Testing::LogCapture m_log;
    Testing::TestClient m_client;
};

}  // namespace Melvane
