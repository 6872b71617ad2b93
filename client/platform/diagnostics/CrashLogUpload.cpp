#include "client/platform/diagnostics/CrashLogUpload.h"

#include <filesystem>

#include "client/framework/boot/GameStart.h"
#include "client/platform/device/DeviceInfo.h"
#include "engine/base/File.h"
#include "engine/base/Log.h"
#include "engine/base/Stream.h"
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
/// A character of the excerpt takes at most this many bytes, a malformed one included.
constexpr size_t kMostBytesPerCharacter = 4;
constexpr int kFirstFailure = 300;
constexpr size_t kMostReplyBytes = 64 << 10;

/// Reads no further than the excerpt needs. Nothing when the file cannot be read.
std::optional<std::string> LogTextOf(const fs::path& path) {
    const auto stream = FileStream::Open(path);
    if (!stream) return std::nullopt;
    const bool isCut = stream->Length() > kLargestWholeFile;
    Bytes bytes(isCut ? Text::kByteOrderMark.size() + kExcerptLength * kMostBytesPerCharacter : stream->Length());
    bytes.resize(stream->ReadAt(0, bytes));

    const std::string_view text = Text::WithoutByteOrderMark(AsText(bytes));
    if (!isCut) return std::string(text);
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
    if (!WebRequest::IsPrivateAddress(HTTP_URI())) {
        Log::Warning("The crash files stay, since crashLog.url is no https address");
        return;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
        const auto log = entry.is_regular_file(ignored) ? LogTextOf(entry.path()) : std::nullopt;
        if (!log) continue;
        std::vector<std::string> parts = Text::Split(entry.path().filename().string(), '_');
        parts.resize(3);
        SendCrashLog(parts[0], parts[1], parts[2], *log, [file = entry.path(), folder] {
            std::error_code ignored;
            fs::remove(file, ignored);
            fs::remove(folder, ignored);  // Once it is empty.
        });
    }
}

void CrashLogUpload::SendCrashLog(const std::string& account, const std::string& systemTime,
                                  const std::string& timeStamp, const std::string& log,
                                  std::function<void()> onDelivered) {
    // The body names the account and holds the log, so it goes only where no one else can read it on the way.
    const std::string url = HTTP_URI();
    if (!WebRequest::IsPrivateAddress(url)) return;
    const std::string body =
        fmt::format("account={}|system_time={}|time_stamp={}|log={}|", account, systemTime, timeStamp, log);
    const auto request = WebRequest::Post(url, Bytes(body.begin(), body.end()));
    request->KeepRedirectsSecure();
    // Only the status is read: a service that answers without end takes nothing.
    request->SetMaxBodySize(kMostReplyBytes);
    request->Send([onDelivered](WebRequest& done) {
        if (!done.Failed() && done.ResponseCode() < kFirstFailure && onDelivered) onDelivered();
    });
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
