#include <gtest/gtest.h>

#include "engine/base/Encoding.h"
#include "engine/base/Md5.h"
#include "engine/base/Text.h"

namespace Engine {
namespace {

TEST(Text, FormatsNumberedFields) {
    EXPECT_EQ(Text::Format("{1}/{0} {{{2}}} {3}", 3, 0.1f, true, "好"), "0.1/3 {True} 好");
    EXPECT_EQ(Text::Format("[{0,3}|{0,-3}]", "好"), "[  好|好  ]");
    EXPECT_EQ(Text::Format("{0} {1} {2}", 2.0f, 1e20f, -INFINITY), "2 1E+20 -Infinity");
    for (const char* bad : {"{1}", "{", "}", "{x}", "{0,99999999}", "{-1}"}) {
        EXPECT_THROW(Text::Format(bad, 1), std::invalid_argument) << bad;
    }
}

TEST(Text, ParsesOnlyWholeNumbers) {
    EXPECT_EQ(Text::Parse<int>(" +12\n"), 12);
    EXPECT_EQ(Text::Parse<float>("-1.5e2"), -150.0f);
    for (const char* bad : {"", "1x", "+-1", "1.5", "2147483648"}) EXPECT_FALSE(Text::Parse<int>(bad)) << bad;
    EXPECT_EQ(Text::ParseExact<int>("-12"), -12);
    for (const char* loose : {" 12", "12\n", "+12"}) EXPECT_FALSE(Text::ParseExact<int>(loose)) << loose;
}

TEST(Text, CountsUtf16UnitsAndNeverCutsACharacter) {
    const std::string text = "a好😀b";
    EXPECT_EQ(Text::Utf16Length(text), 5u);
    EXPECT_EQ(Text::FromUtf16(Text::ToUtf16(text)), text);
    EXPECT_EQ(Text::Utf16Substring(text, 0, 3), "a好");
    EXPECT_EQ(Text::Utf16Substring(text, 2, 2), "😀");
    EXPECT_EQ(Text::Utf16Substring(text, 3), "b");
    EXPECT_EQ(Text::Utf16Substring(text, 9), "");
    EXPECT_EQ(Text::ToUtf16("\xE0\x80\x80"
                            "a\xE5"),
              u"\uFFFDa\uFFFD");
    EXPECT_EQ(Text::FromUtf16(std::u16string(1, 0xD83D)), "\uFFFD");
}

TEST(Encoding, RoundTripsAndRefusesGarbage) {
    for (const auto& [plain, coded] : {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}}) {
        EXPECT_EQ(Encoding::ToBase64(AsBytes(plain)), coded);
        EXPECT_EQ(Encoding::FromBase64(coded), ToBytes(plain));
    }
    for (const char* bad : {"Zg", "Z===", "Zg=a", "Z!9v"}) EXPECT_FALSE(Encoding::FromBase64(bad)) << bad;
    for (const char* bad : {"a", "0g", "-1"}) EXPECT_FALSE(Encoding::FromHex(bad)) << bad;
    EXPECT_EQ(Encoding::PercentEncode("a b&好~"), "a%20b%26%E5%A5%BD~");
    EXPECT_EQ(Encoding::PercentDecode("%e5%A5%BD+%zz%2"), "好+%zz%2");
    EXPECT_EQ(Md5::HexOf("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace
}  // namespace Engine
