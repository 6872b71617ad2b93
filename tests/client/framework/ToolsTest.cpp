/*
 * Pins the exact results of small helpers for checksums, packed numbers, countdowns, text,
 * settings, time, logging, digests and formatting. The tests don't build on each other, but those
 * on time change the process-wide clock source, UTC offset or TZ variable. They put these back at
 * their end, because later tests in the same process would otherwise read the false time.
 */
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <stdexcept>

#include <gtest/gtest.h>

#include "client/framework/boot/Debug.h"
#include "client/framework/tools/AfterEffectData.h"
#include "client/framework/tools/CountdownStandard.h"
#include "client/framework/tools/CrcHelper.h"
#include "client/framework/tools/EmojiFilter.h"
#include "client/framework/tools/UnionTool.h"
#include "client/framework/tools/Util.h"
#include "engine/base/File.h"
#include "engine/base/TemporaryFolder.h"
#include "engine/base/WallClock.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/MadeLocale.h"
#include "tests/support/common/SetVariable.h"

namespace GameFramework {
namespace {

using namespace std::chrono_literals;
namespace WallClock = Engine::WallClock;

TEST(CrcHelper, MatchesTheCheckValues) {
    // This is the check value of the unreflected MPEG-2 variant, not of the CRC-32 used by zip,
    // which gives 0xCBF43926 for the same digits.
    EXPECT_EQ(CrcHelper::GetCRC32("123456789"), 0x0376E6E7u);
    EXPECT_EQ(CrcHelper::GetCRC32(Engine::AsBytes("abc")), 0x9B73448Cu);
    // The Modbus checksum of these digits is 0x4B37; here its two bytes come out swapped.
    EXPECT_EQ(CrcHelper::GetCRC16("123456789"), 0x374B);
    EXPECT_EQ(CrcHelper::GetCRC16(Engine::AsBytes("abc")), 0x4957);
    EXPECT_EQ(CrcHelper::GetCRC16(""), -1);
}

TEST(UnionTool, PackedFloatsTruncateAndWrap) {
    // The exponent is rebased from 127 to 15 and keeps five bits. For 0.1, which is 1.6 / 16, it
    // becomes 11 and the fraction 614.4 is cut to 614, giving 0x2E66. Zero's exponent becomes
    // -112, which is 16 in five bits, so it comes back as 2. The top exponent is an ordinary one,
    // so 65536 survives instead of becoming infinity.
    const struct {
        float value;
        std::uint16_t code;
        float back;
    } cases[] = {{1, 0x3C00, 1},
                 {0.1f, 0x2E66, 0.0999755859375f},
                 {0.0f, 0x4000, 2},
                 {-0.0f, 0xC000, -2},
                 {65504, 0x7BFF, 65504},
                 {65536, 0x7C00, 65536},
                 {-0x1p-15f, 0x8000, -0x1p-15f}};
    for (const auto& [value, code, back] : cases) {
        EXPECT_EQ(UnionTool::CompressFloatToUShort(value), code) << value;
        EXPECT_EQ(UnionTool::UncompressUShortToFloat(code), back) << value;
    }
}

TEST(UnionTool, TheFirstComponentIsTheLowest) {
    const Engine::Vector4 vector(1, 0.5f, -2.5f, 100);
    // Read from the right in groups of four digits: 3C00 is 1, 3800 is 0.5, C100 is -2.5 and 5640
    // is 100. All four fit the short form exactly, so the way back can be compared for equality.
    EXPECT_EQ(UnionTool::CompressVector4ToULong(vector), 0x5640C10038003C00u);
    EXPECT_EQ(UnionTool::UncompressULongToVector4(0x5640C10038003C00u), vector);
    // The low half takes -1 as 32 set bits, and its sign must not spread into the high half.
    EXPECT_EQ(UnionTool::Int2ToULong(-1, 1), 0x00000001FFFFFFFFu);
    EXPECT_EQ(UnionTool::Float2ToULong(-2, 1), 0x3F800000C0000000u);
    EXPECT_EQ(UnionTool::ULongToVector2(0x3F800000C0000000u), Engine::Vector2(-2, 1));
}

TEST(CountdownStandard, BorrowsAcrossUnitsAndStopsAtZero) {
    Timer::CountdownStandard day(86400, Timer::CountdownFormatType::Standard);
    EXPECT_EQ(day.GetTimeFormat(), "1D 00:00:00");
    // Each call returns the time and then takes off one second, so asking for the text is what
    // moves the countdown on.
    EXPECT_EQ(day.GetTimeFormat(), "23:59:59");
    day.InitTime();
    EXPECT_EQ(day.GetTimeFormat(), "1D 00:00:00");

    Timer::CountdownStandard zero(0, Timer::CountdownFormatType::Standard);
    Timer::CountdownStandard plain(0, Timer::CountdownFormatType::None);
    zero.GetTimeFormat();
    plain.GetTimeFormat();
    EXPECT_EQ(zero.GetTimeFormat(), "00:00:00");
    // Only the standard format stops at zero; the plain one goes on to negative numbers.
    EXPECT_EQ(plain.GetTimeFormat(), "-1");
}

TEST(EmojiFilter, DropsControlsAndEverythingBeyondTheBasicPlane) {
    // U+FFFE goes too, although it lies inside the basic plane, while tab, newline and carriage
    // return stay.
    EXPECT_EQ(EmojiFilter::filterEmoji("a😀\x01\x1f\t\n\r城\uFFFE"), "a\t\n\r城");
}

TEST(AfterEffectData, KeepsDefaultsAndRefusesOtherThanAnObject) {
    const auto data = AfterEffectData::FromJson(R"({"enabled": true, "colorG": 1, "tint": -0.5})");
    EXPECT_TRUE(data.enabled && !data.enableWhiteBalance);
    EXPECT_EQ(Engine::Vector3(data.colorR, data.colorG, data.tint), Engine::Vector3(0, 1, -0.5f));
    // An array is valid JSON, so the refusal concerns its shape and not its syntax.
    EXPECT_ANY_THROW(AfterEffectData::FromJson("[]"));
}

TEST(Util, ReadsTheClockInItsZone) {
    constexpr std::int64_t kHalfSecond = WallClock::kTicksPerSecond / 2;
    // Half a second short of two hours after the epoch, so that cutting and rounding give
    // different results below.
    WallClock::SetSource([] { return WallClock::kUnixEpochTicks + 7199 * WallClock::kTicksPerSecond + kHalfSecond; });
    WallClock::SetUtcOffset(5h + 30min);
    EXPECT_EQ(Util::GetTimeStamp(), 7199);
    EXPECT_EQ(Util::GetTotalHours(), 1);
    EXPECT_EQ(Util::GetTimezone(), "+5");
    // Local ticks are taken back to UTC and rounded half to even: 7199.5 becomes 7200, and a
    // second later 7200.5 becomes 7200 as well.
    EXPECT_EQ(Util::GetTimestamp(WallClock::LocalTicks()), "7200");
    EXPECT_EQ(Util::GetTimestamp(WallClock::LocalTicks() + 2 * kHalfSecond), "7200");

    Testing::LogCapture log;
    Debug::Log("x");
    EXPECT_TRUE(log.Contains("07:29:59: x"));

    WallClock::SetUtcOffset(-3h - 30min);
    // The half hour is cut towards zero; rounding down would give -4.
    EXPECT_EQ(Util::GetTimezone(), "-3");
    WallClock::SetSource({});
    WallClock::SetUtcOffset({});
}

// A local date in the other half of the year is taken at that date's distance from UTC, not at today's.
TEST(Util, TakesADateAtItsOwnDistanceFromUtc) {
    const char* const was = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv; the optional tells an unset
    // variable from an empty one.
    const std::optional<std::string> zone = was ? std::optional<std::string>(was) : std::nullopt;
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);  // a European zone, whose summer time needs no zone files
    tzset();
    // Today is in winter, so using today's offset for the July date would be an hour out.
    WallClock::SetSource([] { return *Engine::DateTime{2027, 1, 2, 11}.ToTicks(); });
    const std::pair<Engine::DateTime, const char*> cases[] = {
        {{2027, 7, 1, 12}, "1814436000"},  // 10:00 UTC, two hours behind in summer
        {{2027, 1, 2, 12}, "1798887600"},  // 11:00 UTC, one hour behind in winter
        {{2027, 10, 31, 1, 59, 59}, "1824940799"},
    };
    // The October case is the day summer time ends, but an hour before the change, so it is still
    // two hours behind: 23:59:59 UTC on the 30th.
    for (const auto& [local, expected] : cases) EXPECT_EQ(Util::GetTimestamp(*local.ToTicks()), expected);
    WallClock::SetSource({});
    if (zone) {
        setenv("TZ", zone->c_str(), 1);
    } else {
        // An empty TZ would mean UTC rather than the machine's own zone, so an unset variable has
        // to be removed again.
        unsetenv("TZ");
    }
    tzset();
}

// What the scripts, the server or the content hand over may be of any length: the log keeps the start of it.
TEST(Debug, CutsALongTextShortInEveryKindOfLine) {
    const std::string name = "é" + std::string(1 << 20, 'x');
    const std::function<void()> writes[] = {
        [&] { Debug::Log(name); },
        [&] { Debug::Log(name, name); },
        [&] { Debug::LogWarning(name); },
        [&] { Debug::LogError(name); },
        [&] { Debug::LogErrorFormat("Name: {0}", name); },
        [&] { Debug::LogFormat("Name: {0}", name); },
        [&] { Debug::LogException(std::runtime_error(name)); },
    };
    for (size_t way = 0; way < std::size(writes); ++way) {
        // A fresh capture for each way of writing keeps the count to that one call.
        Testing::LogCapture log;
        writes[way]();
        ASSERT_EQ(log.Entries().size(), 1u) << way;
        const std::string text = log.Entries()[0].text;
        EXPECT_LT(text.size(), 3 * (Debug::kLongestText + 100)) << way;
        EXPECT_TRUE(text.find("éxxx") != std::string::npos && text.find(" bytes in all)") != std::string::npos) << way;
    }
    // The limit counts characters, not bytes: "é" takes two bytes, so this text is one byte over
    // the limit and still whole. One more "é" is cut off, and the note gives the full size in
    // bytes.
    const std::string fits(Debug::kLongestText - 1, 'x');
    EXPECT_EQ(Debug::Bounded("é" + fits), "é" + fits);
    EXPECT_EQ(Debug::Bounded("é" + fits + "é"), "é" + fits + "… (4099 bytes in all)");
}

TEST(Util, DigestsAWholeFileOrFails) {
    const Engine::TemporaryFolder folder;
    const std::string content(150'000, 'x');
    Engine::File::Write(folder / "file", content);
    EXPECT_EQ(Util::md5File(folder / "file"), Util::md5String(content));
    EXPECT_EQ(Util::fileSize(folder / "file"), "150000");
    EXPECT_THROW(Util::md5File(folder / "missing"), std::runtime_error);
    // On Linux a directory can be opened and fails only when read, so a failed read must throw
    // too, not pass for an empty file.
    EXPECT_THROW(Util::md5File(folder.Path()), std::runtime_error);
    EXPECT_THROW(Util::fileSize(folder / "missing"), std::runtime_error);
}

TEST(Util, SignsParametersInDictionaryOrder) {
    const Util::UrlParams params{{"B", "2"}, {"a", "1"}};
    // Letter case doesn't decide the order: by byte value "B" would come before "a". The digest
    // covers the joined pairs only, before the signature is appended.
    const std::string sign = Util::md5String("a=1&B=2");
    EXPECT_EQ(Util::UrlSignature("http://host/x", params), "http://host/x?a=1&B=2&sign=" + sign);
    EXPECT_EQ(Util::PostBodySignature(params)->at("sign"), sign);
    EXPECT_FALSE(Util::UrlSignature("http://host/x", {}));
}

TEST(Util, FormatsAndFills) {
    EXPECT_EQ(Util::UrlEncode("A\n"), "410a");
    // Two hex digits make a byte, in either case, and a digit left over at the end is dropped.
    EXPECT_EQ(Util::UrlDecode("410A4"), "A\n");
    EXPECT_ANY_THROW(Util::UrlDecode("4g"));
    {
        // A player whose locale writes a full stop; the machine that runs this may have another.
        const Testing::SetVariable all("LC_ALL", "C");
        EXPECT_EQ(Util::FormatBytes(1024 * 1024), "1024.00KB");
        // The unit changes only above 1024 KB, so exactly one megabyte is still written in
        // kilobytes.
        EXPECT_EQ(Util::FormatBytes(1024 * 1024 + 1), "1.00MB");
    }
    if (const Testing::MadeLocale german("de_DE"); german.Made()) {
        // For the player's eyes, so in the separator of the player's own locale.
        const Testing::SetVariable lang("LANG", german.Name().c_str());
        const Testing::LocaleLookups lookups;
        EXPECT_EQ(Util::byteToMB(1.5 * 1024 * 1024) + Util::FormatBytes(1536), "1,50MB1,50KB");
    }

    std::vector<int> cells(7);
    Util::Fill(std::span(cells), std::vector{1, 2, 3});
    // A pattern longer than its target writes nothing, so the first cell keeps its 1. The seven
    // cells above hold the pattern twice and then its first value.
    Util::Fill(std::span(cells).first(1), std::vector{8, 9});
    EXPECT_EQ(cells, (std::vector{1, 2, 3, 1, 2, 3, 1}));
}

}  // namespace
}  // namespace GameFramework
