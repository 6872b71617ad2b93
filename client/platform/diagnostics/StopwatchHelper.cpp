/*
 * Collects start and end times per key and averages the differences into a text file. `StartWatch`
 * and `EndWatch` feed the lists of an `SWItem`, and `WriteAll2Text` joins the summaries of what
 * has ended by then.
 */
#include "client/platform/diagnostics/StopwatchHelper.h"

#include <numeric>

#include "engine/base/File.h"
#include "engine/system/Device.h"

namespace GameFramework {

void StopwatchHelper::SWItem::End(std::int64_t time) {
    if (endTime.size() >= startTime.size()) return;
    // The number of ends so far is the index of the oldest open start: starts at 100 and 200 with
    // ends at 250 and 400 give 150 and 200.
    deltaTime.push_back(time - startTime[endTime.size()]);
    endTime.push_back(time);
}

std::string StopwatchHelper::SWItem::Summary() const {
    if (deltaTime.empty()) return key + " StartWatch和EndWatch不匹配";
    // Deltas of 1500 and 2500 ms sum to 4 seconds and print as an average of 02.00.
    const double seconds = std::accumulate(deltaTime.begin(), deltaTime.end(), 0.0) / 1000;
    return fmt::format("{}:加载{}次  平均耗时：{:05.2f}", key, deltaTime.size(),
                       seconds / static_cast<double>(deltaTime.size()));
}

std::string StopwatchHelper::strWatchTimeLogPath() {
    return Engine::Device::PersistentFolder() + "/LoadingTimeLog.txt";
}

void StopwatchHelper::StartWatch(const std::string& key) {
    SWItem& item = mDic[key];
    item.key = key;
    item.startTime.push_back(Elapsed());
}

void StopwatchHelper::EndWatch(const std::string& key, bool /*print*/) {
    // The check keeps an unknown key from adding an empty item.
    if (mDic.contains(key)) mDic[key].End(Elapsed());
}

void StopwatchHelper::WriteAll2Text() const {
    std::string text = "--------------StopwatchHelper begin-----------------\n";
    for (const auto& [key, item] : mDic) text += item.Summary() + '\n';
    text += "--------------StopwatchHelper end-----------------\n";
    Engine::File::Write(strWatchTimeLogPath(), text);
}

std::int64_t StopwatchHelper::Elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start).count();
}

}  // namespace GameFramework
