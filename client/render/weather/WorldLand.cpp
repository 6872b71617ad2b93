/*
 * Stores the type before raising the event, so listeners reading `CurrentLandType` get the new
 * one.
 */
#include "client/render/weather/WorldLand.h"

namespace GameFramework::Werther {

void WorldLand::ChangeWorldLand(LandType landType) {
    m_currentLandType = landType;
    m_worldLandTypeChange.Raise(m_currentLandType);
}

}  // namespace GameFramework::Werther
