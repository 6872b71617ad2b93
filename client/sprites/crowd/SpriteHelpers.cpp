/*
 * Converts between ground facings and the eight screen directions for the two scenes, and loads
 * their crowd materials. Both helpers share one table of screen vectors and one classifier,
 * `ScreenDirection`, and differ in how ground axes map to screen axes, in the setting that gives
 * the width of the diagonals, and in the material's name. Within a helper, `GetDirection` and
 * `GetDirectionIndex` must use inverse mappings.
 */
#include "client/sprites/crowd/SpriteHelpers.h"

#include "client/data/world/WorldConfigKVMgr.h"
#include "client/framework/boot/Singleton.h"
#include "client/sprites/SpriteContent.h"
#include "engine/graphics/Material.h"

namespace GameFramework {

using namespace Engine;
using enum DIRCTION_INDEX_ENUM;

namespace {

constexpr float kDiagonal = 0.70710677f;

// The entries are unit vectors in the order of `DIRCTION_INDEX_ENUM`, so the two must change
// together. An index outside 0 to 7 gets the vector of `LEFT_DOWN`.
Vector2 ScreenVector(int direction) {
    static const Vector2 kVectors[] = {{kDiagonal, -kDiagonal}, {0, -1}, {-kDiagonal, -kDiagonal}, {-1, 0},
                                       {-kDiagonal, kDiagonal}, {0, 1},  {kDiagonal, kDiagonal},   {1, 0}};
    return kVectors[direction >= 0 && direction < std::ssize(kVectors) ? direction : static_cast<int>(LEFT_DOWN)];
}

/// Read once for each helper class, when a sprite first turns after the world's settings have come. They are read
/// without waiting as the game is entered: a sprite that turns before then turns by the default.
template <class Helper>
float CosThreshold(std::string_view key, float defaultDegrees) {
    static std::optional<float> cosine;
    if (cosine) return *cosine;
    Data::WorldConfigKVMgr& settings = SpriteContent::Settings();
    const float read = std::cos(settings.GetFloatValue(key, defaultDegrees) * Math::kDegreesToRadians);
    // Until the settings have come the value is returned but not kept, so a later turn reads
    // again.
    if (!settings.HasConfig()) return read;
    cosine = read;
    ReleaseAtShutdown([] { cosine.reset(); });
    return read;
}

// A zero vector has no direction and counts as `RIGHT_DOWN`.
int IndexOf(const Vector2& vector, float cosThreshold) {
    return static_cast<int>(ScreenDirection(vector, cosThreshold).value_or(RIGHT_DOWN));
}

void CopyOfMaterial(const Lifetime& owner, const std::string& name,
                    Interface_AnimSpriteSupportTemplate::MaterialArrival arrive) {
    // The clone lets the receiver change the material, as the manager does with its colour,
    // without touching the loaded one.
    SpriteContent::Read<Material>(
        owner, SpriteContent::CONTENT_ROOT_STR + name,
        [arrive](const std::shared_ptr<Material>& material) { arrive(material ? material->Clone() : nullptr); });
}

}  // namespace

std::optional<DIRCTION_INDEX_ENUM> ScreenDirection(const Vector2& vector, float cosThreshold) {
    const float across = std::abs(vector.x);
    const float along = std::abs(vector.y);
    // Written as a negated test so that NaN also ends here.
    if (!(across + along > 0)) return std::nullopt;
    // For a vector of length 1 the sum is the cosine of its angle to the diagonal of its quadrant.
    // At 15 degrees the threshold is about 0.966: {0.6, -0.8} gives 0.99 and is `RIGHT_DOWN`,
    // while {0.3, -0.954} gives 0.89 and falls to the axis test as `DOWN`.
    if (across > 0 && along > 0 && across * kDiagonal + along * kDiagonal > cosThreshold) {
        if (vector.x < 0) return vector.y < 0 ? LEFT_DOWN : LEFT_UP;
        return vector.y < 0 ? RIGHT_DOWN : RIGHT_UP;
    }
    // A tie goes to the vertical axis.
    if (across > along) return vector.x < 0 ? LEFT : RIGHT;
    return vector.y < 0 ? DOWN : UP;
}

Vector3 MainCitySpriteHelper::GetDirection(int direction) const {
    const Vector2 vector = ScreenVector(direction);
    // The inverse of the mapping in `GetDirectionIndex`: the screen vector {-1, 0} becomes {0, 0,
    // 1} on the ground, and that facing gives {-1, 0} again.
    return {vector.y, 0, -vector.x};
}

int MainCitySpriteHelper::GetDirectionIndex(const Vector3& facing) const {
    return IndexOf({-facing.z, facing.x}, CosThreshold<MainCitySpriteHelper>("INTERNAL_ANGLE", 5));
}

// The name is ignored, as this scene has a single material.
void MainCitySpriteHelper::GetMaterial(const std::string&, MaterialArrival arrive) const {
    CopyOfMaterial(m_lifetime, "city_sprite", std::move(arrive));
}

Vector3 OuterCitySpriteHelper::GetDirection(int direction) const {
    const Vector2 vector = ScreenVector(direction);
    return {vector.x, 0, vector.y};
}

int OuterCitySpriteHelper::GetDirectionIndex(const Vector3& facing) const {
    return IndexOf({facing.x, facing.z}, CosThreshold<OuterCitySpriteHelper>("OUTERCITY_ANGLE", 15));
}

void OuterCitySpriteHelper::GetMaterial(const std::string& name, MaterialArrival arrive) const {
    CopyOfMaterial(m_lifetime, name.empty() ? "world_march" : name, std::move(arrive));
}

}  // namespace GameFramework
