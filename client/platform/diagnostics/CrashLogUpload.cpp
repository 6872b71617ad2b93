#include "client/platform/diagnostics/CrashLogUpload.h"

#include <filesystem>

#include "client/framework/boot/GameStart.h"
#include "client/platform/device/DeviceInfo.h"
#include "engine/base/File.h"
#include "engine/base/Text.h"
#include "engine/system/Device.h"
#include "engine/system/Settings.h"
#include "engine/system/WebRequest.h"

namespace GameFramework {

using namespace Engine;
namespace fs = std::filesystem;

namespace {

constexpr size_t kLargestWholeFile = 512'000;  // Bytes.
constexpr size_t kExcerptLength = 102'400;     // Characters.

std::string LogTextOf(const Bytes& file) {
    std::string_view text = AsText(file);
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    if (file.size() <= kLargestWholeFile) return std::string(text);
    return fmt::format(
        "=====================GameCrash文件超过500k，截取其中100k上传=========================\n{}"
        "\n=====================GameCrash文件超过500k，end=====================================",
        Text::Utf16Substring(text, 0, kExcerptLength));
}

}  // namespace

std::string CrashLogUpload::HTTP_URI() {
    return Settings::Text("crashLog.url");
}

void CrashLogUpload::CheckAndUploadCrash() {
    const auto start = GameStart::Instance();
    if (!start || !start->IsQlr) return;

    const fs::path folder = Device::PersistentFolder() + "/GameCrash";
    std::error_code ignored;
    if (!fs::is_directory(folder, ignored)) return;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
        const auto file = entry.is_regular_file(ignored) ? File::ReadBytes(entry.path()) : std::nullopt;
        if (!file) continue;
        std::vector<std::string> parts = Text::Split(entry.path().filename().string(), '_');
        parts.resize(3);
        SendCrashLog(parts[0], parts[1], parts[2], LogTextOf(*file));
    }
    fs::remove_all(folder, ignored);
}

void CrashLogUpload::SendCrashLog(const std::string& account, const std::string& systemTime,
                                  const std::string& timeStamp, const std::string& log) {
    const std::string url = HTTP_URI();
    if (url.empty()) return;
    const std::string body =
        fmt::format("account={}|system_time={}|time_stamp={}|log={}|", account, systemTime, timeStamp, log);
    WebRequest::Post(url, Bytes(body.begin(), body.end()))->Send();
}

std::string CrashLogUpload::GetDeviceInfo() {
    return Text::Format(
        "设备模式->{0} ; 图形设备名称->{1} ; CPU类型->{2} ; GPU名称->{3} ; CPU核心数->{4} ; CPU频率->{5} ; "
        "内存大小->{6} ; 显卡设备类型->{7} ; GPUInstancing->{8} ; 支持最大图片尺寸->{9}",
        Device::Model(), Device::GpuName(), Device::ProcessorName(), DeviceInfo::GetCPUName(), Device::ProcessorCount(),
        Device::ProcessorMegahertz(), DeviceInfo::systemMemorySize(), Device::GraphicsApi(),
        Device::SupportsInstancing(), Device::MaxTextureSize());
}

}  // namespace GameFramework
