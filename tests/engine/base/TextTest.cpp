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
}

TEST(Md5, DigestsWholeOrInPiecesAcrossEveryPaddingCase) {
    const std::string digits = "12345678901234567890123456789012345678901234567890123456789012345678901234567890";
    const std::pair<std::string, std::string_view> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {digits, "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {std::string(119, 'a'), "8a7bd0732ed6a28ce75f6dabc90e1613"},
        {std::string(120, 'a'), "5f61c0ccad4cac44c75ff505e1f1e537"},
    };
    Md5 reused;
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(Md5::HexOf(text), digest) << text.size();
        for (std::size_t piece : {1, 7, 64}) {
            for (std::size_t at = 0; at < text.size(); at += piece)
                reused.Add(AsBytes(std::string_view(text).substr(at, piece)));
            EXPECT_EQ(reused.FinishHex(), digest) << text.size() << " in pieces of " << piece;
        }
    }
}

}  // namespace
}  // namespace Engine
