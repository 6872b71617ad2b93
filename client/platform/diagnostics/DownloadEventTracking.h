#pragma once

#include <cstdint>

/// Turns a patch download's progress into tracking events, one as each of eleven sizes is passed. Sizes are in MB.
namespace GameFramework::DownloadEventTracking {

/// Starts again from the first size.
void Start();
/// The time from a `Stop` to the next `Resume` doesn't count against the speed.
void Stop();
void Resume();
void SetDownloadTotal(float megabytes);
/// Without `calculateSpeed`, an event carries the last report that was made.
void UpdateDownloadProgress(bool calculateSpeed, float downloaded);

constexpr float Megabytes(std::int64_t bytes) {
    return static_cast<float>(bytes) / (1 << 20);
}

/// What the download flows call with all that they have fetched so far.
inline void ReportBytes(std::int64_t downloaded) {
    if (Megabytes(downloaded) > 1) UpdateDownloadProgress(/*calculateSpeed=*/true, Megabytes(downloaded));
}

}  // namespace GameFramework::DownloadEventTracking
