#pragma once

#include <cstdint>

#include "engine/base/Event.h"

namespace GameFramework::Werther {

/// The kind of land that the world map shows around the camera; scripts set it.
enum class LandType : std::int32_t { Grass = 0, Ice = 1, Sand = 2 };

/// The world map's current land type, process-wide, with an event for those who tint by it. Main thread only.
class WorldLand {
public:
    /// Stores the type and tells every listener, also when it has not changed.
    static void ChangeWorldLand(LandType landType);
    static LandType CurrentLandType() { return m_currentLandType; }
    static Engine::Event<LandType>& WorldLandTypeChange() { return m_worldLandTypeChange; }

private:
    static inline LandType m_currentLandType = LandType::Grass;
    static inline Engine::Event<LandType> m_worldLandTypeChange;
};

}  // namespace GameFramework::Werther
