#pragma once

#include <cstdint>

/// The scripts' way to download the next resource version in the background. They hear of it through the
/// `PRE_DOWNLOAD_FILE_FINISHED_*` script events.
namespace GameFramework::PreUpdateManasger {

/// Whether progress is passed to the scripts. The end, good or bad, always is.
bool PreDownloadUpdateState();
void SetPreDownloadUpdateState(bool state);

void Start();
void Stop();

/// Bytes of the files that change in the next version: all of them, and those not yet here.
std::int64_t GetAllResourceSize();
std::int64_t GetNeedDownloadSize();

}  // namespace GameFramework::PreUpdateManasger
