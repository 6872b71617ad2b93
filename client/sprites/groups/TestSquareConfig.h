#pragma once

#include <memory>

#include "client/data/records/CityRecords.h"
#include "engine/scene/ScriptComponent.h"

namespace GameFramework {

class KitLitePathManager;

/// For trying the city's crowds out in a scene of markers: at creation it lays out the parade ground from the markers
/// under "SquareConfig" and sets up the squares, the zone soldiers and the walkers as the city would.
class TestSquareConfig : public Engine::ScriptComponent {
public:
    static constexpr int kLocations = 7;

    /// Under "SquareConfig": "square_format_full" and "square_format_half" hold a marker for each soldier, by type,
    /// and "square_location" one for each square. A marker gives (local z / 10, local x / 10).
    static Data::scene_square_config ExportSquareConfig();

    void OnCreate() override;

    static inline std::shared_ptr<KitLitePathManager> pathManager;
};

}  // namespace GameFramework
