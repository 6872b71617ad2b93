#pragma once

#include <optional>

#include "client/data/records/CityRecords.h"
#include "client/sprites/crowd/SpriteParticleSystemManager.h"

namespace GameFramework {

/// What the scripts report of the drill squares, position by position.
struct SquareData {
    static constexpr int kFull = 0;
    static constexpr int kHalf = 1;

    /// The positions that are both reported, with a level, and on the ground.
    size_t Length() const;
    bool Equals(const SquareData& other) const;
    void Empty();

    /// Anything but `kFull` and `kHalf` leaves a position empty.
    std::vector<int> formatCapacity;
    std::vector<int> soldierLevel;
    int fromatCount = 0;
};

/// The parade ground: squares of swordsmen, riders, lancers and archers, rebuilt whenever the report changes.
class SquareConfig : public Engine::ScriptComponent {
public:
    void Init(Engine::Handle<SpriteParticleSystemManager> spriteManager, std::shared_ptr<AnimSpriteCreator> soldiers,
              std::optional<Data::scene_square_config> layout);
    void UpdateSquare(std::vector<int> capacities, std::vector<int> levels);
    /// For trying the layout out: seven full squares of level 3.
    void UpdateSquare();
    void RemoveAllSprite();
    /// A level outside those that have pictures shows the nearest.
    void CreateOneSpriteSoldier(int type, const Engine::Vector2& location, const Engine::Vector2& offset, int level);

    void Reflect(Engine::Fields& fields) override;

    AnimSprites sprite_list;
    /// World units in a layout unit: of the first coordinate along z, and of the second along x.
    float width = 9.6f;
    float length = 12.3f;
    float square_row_gap = 0.2f;
    float square_column_gap = 0.2f;
    /// The turn of the whole ground about `zero_point`.
    float rotation_angle = 16;
    float size = 1.4f;
    Engine::Vector3 zero_point{69.3f, 3.42f, 100.34f};
    int squareSoliderNum = 50000;
    /// Layout units in a unit of a soldier's offset.
    float singleFormatWidth = 0.22f;
    float singleFormatLength = 0.17f;
    int soldierMaxLevel = 4;
    DIRCTION_INDEX_ENUM dirction = DIRCTION_INDEX_ENUM::LEFT_DOWN;

private:
    Engine::Handle<SpriteParticleSystemManager> manager;
    std::shared_ptr<AnimSpriteCreator> creator;
    std::optional<Data::scene_square_config> squareConfig;
    SquareData squareData;
    Engine::Vector3 sprite_rotation{};
};

}  // namespace GameFramework
