#pragma once

#include <cstdint>

namespace Hzn::Framework::Managers {

/// What a run of the updater is for. A step admits a mask of these.
enum class UpdateTime : std::int32_t {
    LoginFront = 1,  ///< Before the login screen.
    LoginLater = 2,  ///< After the player pressed start.
    InGame = 4,
    UpdateNextVersionRes = 8,  ///< In the background, during play.
};

/// Whether bundles are missing. A step admits a mask of these.
enum class ResourceCheckResult : std::int32_t { ApkUpdate = 0, ResourceUpdate = 1, ResourceFull = 2 };

constexpr UpdateTime operator|(UpdateTime a, UpdateTime b) {
    return static_cast<UpdateTime>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr ResourceCheckResult operator|(ResourceCheckResult a, ResourceCheckResult b) {
    return static_cast<ResourceCheckResult>(static_cast<int>(a) | static_cast<int>(b));
}

/// The order of the steps in a run.
enum class UpdateFlow : std::int32_t {
    CheckOBBFile,
    GetAppVersion,
    CheckAppVersion,
    UpdateResourcesVersion,
    DownloadPatches,
    InGameUpdateFlow,
    NextVersionUpdateFlow,
    CheckAndRepair,
    PreloadShader,
};

enum class RequestState : std::int32_t { UNUNITED, CONNECTING, CONNECTION_FAIL, CONNECTION_SUCCESSFUL, RECONNECTION };

/// Why the version service was of no use. Each is named after the text that the player is shown.
enum class AppVersionError : std::int32_t {
    strErrorGetAppVersionEmpty,  ///< The reply was empty.
    strErrorGetAppVersionState,  ///< It was a refusal, or made no sense.
    strErrorGetAppVersion,       ///< None came.
};

/// Says which runs a step takes part in.
class HotUpdateAttribute {
public:
    constexpr HotUpdateAttribute(bool notUpdateOpen, UpdateFlow sort, UpdateTime updateType, bool notAbOpen = false,
                                 ResourceCheckResult resourceState = ResourceCheckResult::ResourceUpdate |
                                                                     ResourceCheckResult::ResourceFull)
        : m_notUpdateOpen(notUpdateOpen),
          m_notAbOpen(notAbOpen),
          m_sort(sort),
          m_updateType(updateType),
          m_resourceState(resourceState) {}

    constexpr UpdateFlow Sort() const { return m_sort; }

    constexpr bool Check(UpdateTime updateType, bool isUpdate, bool abMode, ResourceCheckResult resourceState) const {
        return (m_updateType | updateType) == m_updateType && (m_resourceState | resourceState) == m_resourceState &&
               (isUpdate || m_notUpdateOpen) && (abMode || m_notAbOpen);
    }

private:
    bool m_notUpdateOpen;  ///< The step also runs with updating switched off.
    bool m_notAbOpen;      ///< The step also runs outside bundle mode.
    UpdateFlow m_sort;
    UpdateTime m_updateType;
    ResourceCheckResult m_resourceState;
};

}  // namespace Hzn::Framework::Managers
