/*
 * Fills a parade ground with soldiers from a report of capacities and levels and a layout of
 * locations and offsets. Init stores the manager, creator and layout, without which UpdateSquare
 * builds nothing. A report that differs from the stored one removes the old sprites and places new
 * ones, position by position, through CreateOneSpriteSoldier.
 */
#include "client/sprites/groups/SquareConfig.h"

#include <algorithm>

#include "engine/scene/Fields.h"

namespace GameFramework {

using namespace Engine;

namespace {

const ComponentClass<SquareConfig> kRegistered;

constexpr std::array kSoldierTypes = {"saber", "rider", "lancer", "archer"};
constexpr int kDrawnLevels = 4;
constexpr float kIdleSpeed = 0.5f;

}  // namespace

size_t SquareData::Length() const {
    // The shortest of the three decides: 7 capacities, 5 levels and a count of 7 give 5. A
    // negative count is raised to 0 first, as the cast to an unsigned type would make it huge.
    return std::min({formatCapacity.size(), soldierLevel.size(), static_cast<size_t>(std::max(fromatCount, 0))});
}

bool SquareData::Equals(const SquareData& other) const {
    // Equal lengths are established first, so the comparisons can't run past the end of the other
    // vectors. Entries beyond Length don't count.
    const size_t length = Length();
    return length == other.Length() &&
           std::equal(formatCapacity.begin(), formatCapacity.begin() + length, other.formatCapacity.begin()) &&
           std::equal(soldierLevel.begin(), soldierLevel.begin() + length, other.soldierLevel.begin());
}

void SquareData::Empty() {
    // The entries are zeroed, not removed. Zero is also kFull, so an emptied report differs from
    // one of full squares by its level 0.
    std::fill_n(formatCapacity.begin(), Length(), 0);
    std::fill_n(soldierLevel.begin(), Length(), 0);
}

void SquareConfig::Reflect(Fields& fields) {
    fields("width", width);
    fields("length", length);
    fields("square_row_gap", square_row_gap);
    fields("square_column_gap", square_column_gap);
    fields("rotation_angle", rotation_angle);
    fields("size", size);
    fields("zero_point", zero_point);
    fields("squareSoliderNum", squareSoliderNum);
    fields("singleFormatWidth", singleFormatWidth);
    fields("singleFormatLength", singleFormatLength);
    fields("soldierMaxLevel", soldierMaxLevel);
    fields("dirction", dirction, kDirectionNames);
}

void SquareConfig::Init(Handle<SpriteParticleSystemManager> spriteManager, std::shared_ptr<AnimSpriteCreator> soldiers,
                        std::optional<Data::scene_square_config> layout) {
    manager = spriteManager;
    creator = std::move(soldiers);
    squareConfig = std::move(layout);
    // The manager is used here without a test, so the caller must pass a live one.
    sprite_rotation = manager->GetRotation(dirction);
}

void SquareConfig::UpdateSquare(std::vector<int> capacities, std::vector<int> levels) {
    if (!squareConfig || !manager) return;
    SquareData report{std::move(capacities), std::move(levels), squareConfig->OneSquareFormatCount()};
    if (report.Equals(squareData)) return;
    squareData = std::move(report);
    // One changed position is enough to rebuild the whole ground.
    RemoveAllSprite();

    for (size_t position = 0; position < squareData.Length(); ++position) {
        const int capacity = squareData.formatCapacity[position];
        // A skipped position still uses up its index, so the others keep their own locations and
        // levels.
        if (capacity != SquareData::kFull && capacity != SquareData::kHalf) continue;
        const auto& formation = capacity == SquareData::kFull ? squareConfig->squareFullSoliderConfigs
                                                              : squareConfig->squareHalfSoliderConfigs;
        const auto& location = squareConfig->squareLocations[position];
        for (int type = 0; type < std::ssize(formation); ++type) {
            for (const auto& offset : formation[type]) {
                CreateOneSpriteSoldier(type, {location.x, location.y}, {offset.x, offset.y},
                                       squareData.soldierLevel[position]);
            }
        }
    }
}

void SquareConfig::UpdateSquare() {
    if (!manager) return;
    // The zeroed levels differ from the 3s passed below, so the rebuild isn't skipped as unchanged
    // and a new dirction or size takes effect.
    squareData.Empty();
    sprite_rotation = manager->GetRotation(dirction);
    UpdateSquare(std::vector(7, SquareData::kFull), std::vector(7, 3));
}

void SquareConfig::RemoveAllSprite() {
    if (manager) manager->RemoveSprites(sprite_list);
    sprite_list.clear();
}

void SquareConfig::CreateOneSpriteSoldier(int type, const Vector2& location, const Vector2& offset, int level) {
    if (type < 0 || type >= std::ssize(kSoldierTypes)) return;
    // With soldierMaxLevel at 4, level 7 becomes 4 and level 0 becomes 1. Type 1 at level 3 then
    // asks for "rider3".
    level = std::clamp(std::min(level, soldierMaxLevel), 1, kDrawnLevels);
    const auto sprite = manager->CreateAnimSprite(creator, kSoldierTypes[type] + std::to_string(level));
    if (!sprite) return;
    sprite_list.push_back(sprite);
    sprite->SetSpriteSize(size);
    sprite->SetSpeed(kIdleSpeed);

    // The offset is scaled to layout units before the axes are swapped. With the default sizes,
    // location (1, 2) and offset (1, 0) give place (1.22, 2), which is (24.6, 0, 11.712) before
    // the turn. Adding zero_point after the turn keeps it the pivot.
    const Vector2 place = location + offset * Vector2(singleFormatWidth, singleFormatLength);
    const Vector3 fromZero = Math::AngleAxis(rotation_angle, Math::kUp) * Vector3(place.y * length, 0, place.x * width);
    manager->SetSpriteAnimation(sprite, zero_point + fromZero, sprite_rotation, SPRITE_ACTION_ENUM::IDLE);
}

}  // namespace GameFramework
