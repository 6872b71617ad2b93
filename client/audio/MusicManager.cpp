/*
 * Chooses the music for scenes, map regions, marches and videos, and passes names on to
 * AudioManager. A scene usually starts a piece of music, while regions and marches only set the
 * states "World_Location" and "Marching". Marches are counted by kind, so that the state falls
 * back when the last one ends. Entering the outer city clears both the region times and the
 * counts; a return to login clears the counts.
 */
#include "client/audio/MusicManager.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "client/audio/AudioManager.h"
#include "client/data/world/WorldMarch.h"
#include "client/framework/events/EventDispatch.h"
#include "engine/base/Text.h"
#include "engine/base/Time.h"

namespace Melvane {
namespace {

constexpr float kRegionHoldSeconds = 10;
// SwitchOuterMusic picks from these by id, 0 being "Default" and 8 "Harlith". Its range check uses
// the size of `m_outerMusicCooldown`, which therefore must not exceed this list, or at() throws.
constexpr std::array kRegionStates{"Default", "Avelor",  "Brenmark", "Cindral", "Dunholt",
                                   "Elsmere", "Fenwold", "Garrowin", "Harlith"};

// The order is the rank, the first being the highest. The values also index `kMarchStates` and
// `m_marches`, so all three have to change together.
enum MarchKind : size_t { kToPlayer, kToLeague, kToNeutral };
constexpr std::array kMarchStates{"Player", "League", "Neutral"};

// A march type without a kind gives nullopt, and both StartMarching and EndMarching then do
// nothing, so such marches never touch the counts.
std::optional<MarchKind> KindOf(int marchType) {
    using enum GameFramework::Data::MarchType;
    switch (static_cast<GameFramework::Data::MarchType>(marchType)) {
        case Castle:
        case Miracle:
        case AllianceCastle:
            return kToPlayer;
        case Reinforce:
        case Garrison:
            return kToLeague;
        case Monster:
        case CampSite:
        case RebelsCamp:
            return kToNeutral;
        default:
            return std::nullopt;
    }
}

void SetMarching(std::string_view state) {
    AudioManager::SetState("Marching", state);
}

}  // namespace

MusicManager::MusicManager() {
    GameFramework::EventDispatch::Instance().AddEvent(GameFramework::EventConst::RETURN_LOGIN, this,
                                                      &MusicManager::OnReturnLogin);
}

void MusicManager::OnReturnLogin() {
    // Without marches under way there is nothing to take back, and no state is sent.
    if (std::ranges::all_of(m_marches, [](uint8_t count) { return count == 0; })) return;
    m_marches = {};
    SetMarching("No");
}

// Scene types that aren't listed leave the music as it is, and so does the main city when it is
// entered with Loading_Battle_Quests.
void MusicManager::PlayMusicByScene(GameFramework::SceneType type, GameFramework::SceneDetailLoadingType loadingType) {
    using enum GameFramework::SceneType;
    switch (type) {
        case Login:
            return AudioManager::PlayMusic("Music_Login");
        case MainCity:
            if (loadingType != GameFramework::SceneDetailLoadingType::Loading_Battle_Quests)
                AudioManager::PlayMusic("Music_City");
            return;
        case OuterCity:
            ResetOuterMusicCooldown();
            return AudioManager::PlayMusic("Music_World");
        case Battle:
            return AudioManager::PlayMusic("Music_Battle");
        case Character:
        case TheTenLuck:
            return AudioManager::PlayMusic("Music_DrawCard");
        case UnLockLord:
            return AudioManager::SetState("DrawCard", "Commander_Unlock");
        default:
            return;
    }
}

void MusicManager::ResetOuterMusicCooldown() {
    m_outerMusicCooldown = {};
    m_marches = {};
}

// The region now playing is held for 10 seconds from its own start. If region 2 started at 100, a
// request for region 3 at 106 is dropped and not kept for later, while one at 110 goes through.
void MusicManager::SwitchOuterMusic(uint32_t id) {
    if (id >= m_outerMusicCooldown.size() || id == m_outerCurrentPlaying) return;
    if (Engine::Time::Now() - m_outerMusicCooldown[m_outerCurrentPlaying] < kRegionHoldSeconds) return;
    m_outerMusicCooldown[id] = Engine::Time::Now();
    m_outerCurrentPlaying = id;
    AudioManager::SetState("World_Location", kRegionStates.at(id));
}

void MusicManager::StartMarching(int marchType) {
    const auto kind = KindOf(marchType);
    if (!kind) return;
    // A count of a byte, which scripts that never end their marches would otherwise wrap to none.
    if (m_marches[*kind] < std::numeric_limits<uint8_t>::max()) ++m_marches[*kind];
    // Looks only at the kinds of higher rank. With a Castle march under way, a new Monster march
    // is counted but the state stays "Player"; a march of kind kToPlayer has none above it and
    // always sets its state.
    const bool outranked =
        std::any_of(m_marches.begin(), m_marches.begin() + *kind, [](uint8_t count) { return count > 0; });
    if (!outranked) SetMarching(kMarchStates[*kind]);
}

void MusicManager::EndMarching(int marchType) {
    const auto kind = KindOf(marchType);
    if (!kind) return;
    const bool removed = m_marches[*kind] > 0;
    if (removed) --m_marches[*kind];

    // Any other kind takes over, even from a higher one that still has marches under way.
    for (size_t other = 0; other < m_marches.size(); ++other) {
        if (other != *kind && m_marches[other] > 0) return SetMarching(kMarchStates[other]);
    }
    // With two marches of a kind, ending one changes nothing here; ending the second sends "No".
    // An end without a counted start still sends "No" for the two higher kinds, but not for
    // kToNeutral.
    if (m_marches[*kind] == 0 && (removed || *kind != kToNeutral)) SetMarching("No");
}

void MusicManager::PlayVideoMusic(std::string_view videoPath) {
    if (Engine::Text::Contains(videoPath, "cg")) AudioManager::PlaySound("CutScene_CG");
}

// Uses the same test as PlayVideoMusic, so that each path that starts the cutscene sound also
// stops it. The stop is a sound event of its own.
void MusicManager::EndVideoMusic(std::string_view videoPath) {
    if (Engine::Text::Contains(videoPath, "cg")) AudioManager::PlaySound("CutScene_CG_Stop");
}

}  // namespace Melvane
