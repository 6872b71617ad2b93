#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "client/framework/boot/Singleton.h"
#include "engine/base/OrderedMap.h"

namespace GameFramework {

/// Times steps that recur, by key, and writes their averages to a file.
class StopwatchHelper : public Singleton<StopwatchHelper> {
public:
    /// Times are milliseconds since the helper was made.
    struct SWItem {
        /// Ends pair with starts in the order of both. One that has no start is ignored.
        void End(std::int64_t time);
        std::string Summary() const;

        std::string key{};
        std::vector<std::int64_t> startTime{};
        std::vector<std::int64_t> endTime{};
        std::vector<std::int64_t> deltaTime{};
    };

    static std::string strWatchTimeLogPath();

    void StartWatch(const std::string& key);
    void EndWatch(const std::string& key, bool print = false);
    /// Replaces the file.
    void WriteAll2Text() const;

private:
    std::int64_t Elapsed() const;

    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    Engine::OrderedMap<std::string, SWItem> mDic;
};

}  // namespace GameFramework
