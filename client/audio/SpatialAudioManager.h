/*
 * Keeps in one place the limit on environments, the room id that means none, and the comparers
 * that put reverb zones in order.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/audio/components/ReverbZone.h"

/// What the reverb zones share.
namespace Melvane::SpatialAudioManager {

inline constexpr size_t MaxEnvironmentsLimit = 4;
inline constexpr uint64_t InvalidRoomId = UINT64_MAX;
inline const Components::ReverbZonePriorityCompare CompareByPriority;
inline const Components::ReverbZoneCompareAlgorithm CompareBySelectionAlgorithm;

}  // namespace Melvane::SpatialAudioManager
