/*
 * Gives each milestone a fixed number, from 1 to 38 without gaps. The numbers are written out so
 * that a name added or moved between others can't shift the rest; 0 has no name, so a zeroed value
 * is no milestone.
 */
#pragma once

#include <cstdint>

namespace GameFramework {

/// The milestones of start-up, update and login that the publisher's statistics count.
enum class EventTrackingEnum : std::int32_t {
    GamePreProcessBegins = 1,
    GamePreProcessComplete = 2,
    RequestVersionControlStart = 3,
    RequestVersionControlFailed = 4,
    RequestVersionControlComplete = 5,
    NeedToChangePackage = 6,
    NO_NeedToChangePackage = 7,
    StartRequestResourceList = 8,
    RequestResourceListSucceeded = 9,
    UpdateNeeded = 10,
    NoNeedUpdate = 11,
    TipsForResourceDownlaod = 12,
    PlayersChooseToDownload = 13,
    PlayersChoosesToAbandonDownload = 14,
    // The number is a position and not the size: 100M is 19. The sizes are unevenly spaced up to
    // 100M and rise by 150 from there to 1000M, so one division can't turn a size into its number.
    ResourceUpdateDownload_1M = 15,
    ResourceUpdateDownload_5M = 16,
    ResourceUpdateDownload_10M = 17,
    ResourceUpdateDownload_50M = 18,
    ResourceUpdateDownload_100M = 19,
    ResourceUpdateDownload_250M = 20,
    ResourceUpdateDownload_400M = 21,
    ResourceUpdateDownload_550M = 22,
    ResourceUpdateDownload_700M = 23,
    ResourceUpdateDownload_850M = 24,
    ResourceUpdateDownload_1000M = 25,
    UpdateSuccessful = 26,
    UpdateFailed = 27,
    DownloadRetry = 28,
    CheckResources = 29,
    AccountPromptSucceed = 30,
    UserLoginSuccessful = 31,
    UserLoginFailed = 32,
    GetAnnouncementSuccessful = 33,
    FailedToGetAnnouncement = 34,
    AnnouncementPromptConfirmation = 35,
    ClickStartGame = 36,
    CreateRole = 37,
    RoleLogin = 38,
};

}  // namespace GameFramework
