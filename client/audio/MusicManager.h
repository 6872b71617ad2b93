#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/framework/boot/Singleton.h"
#include "client/framework/scenes/SceneType.h"

namespace Melvane {

/// Picks each scene's music, and steers the world map's by region and by the player's marches. The region and its
/// times live for the process; the marches end with a return to login.
class MusicManager : public GameFramework::Singleton<MusicManager> {
public:
    // clang-format off
    enum class OuterMusic : uint32_t {
        Default, Avelor, Brenmark, Cindral, Dunholt, Elsmere, Fenwold, Garrowin, Harlith, Istervane, Jorvale,
    };
    // clang-format on

    /// When a scene has been entered. `loadingType` is that of the scene before it.
    void PlayMusicByScene(GameFramework::SceneType type, GameFramework::SceneDetailLoadingType loadingType);

    /// Forgets the marches too, but not the region.
    void ResetOuterMusicCooldown();
    /// Ignored until the present region's music has played for ten seconds, and for regions beyond `Harlith`.
    void SwitchOuterMusic(uint32_t id);

    void StartMarching(int marchType);
    void EndMarching(int marchType);

    void PlayVideoMusic(std::string_view videoPath);
    void EndVideoMusic(std::string_view videoPath);

private:
    friend class GameFramework::Singleton<MusicManager>;
    MusicManager();
    /// The marches were the last game's, whose scripts can no longer end them.
    void OnReturnLogin();

    uint32_t m_outerCurrentPlaying = 0;
    /// The game time at which each region's music began.
    std::array<float, static_cast<size_t>(OuterMusic::Harlith) + 1> m_outerMusicCooldown{};
    /// Running marches towards players, the alliance and neutral targets, which is their rank.
    std::array<uint8_t, 3> m_marches{};
};

}  // namespace Melvane
