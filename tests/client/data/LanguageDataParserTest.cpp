/*
 * Pins down the ids computed from texts and the conversions between the plain, shown and escaped
 * forms, including the older escapes.
 */
#include <gtest/gtest.h>

#include "client/data/language/LanguageDataParser.h"

namespace GameFramework::Data::LanguageDataParser {
namespace {

TEST(LanguageDataParser, ATextHasOneIdInEveryForm) {
    EXPECT_EQ(GetLanguageStringCRC32("确定"), 0x34ACCA3Fu);
    EXPECT_EQ(GetLanguageStringCRC32(""), 0u);
    // The raw string holds a backslash and an n, not a line break; the loop below uses real breaks
    // and must reach the same id.
    const std::uint32_t id = GetLanguageStringCRC32(R"(<b>\n“%s”)");
    EXPECT_EQ(GetLanguageStringCRC32("_tlab0b_trab0_tn0_tlm0_ts0_trm0"), id);
    for (const char* lineBreak : {"\n", "\r\n", "\n\r"}) {
        EXPECT_EQ(GetLanguageStringCRC32(SerializeStringFromShow(std::string("<b>") + lineBreak + "“%s”")), id);
    }
}

TEST(LanguageDataParser, ConvertsBetweenTheForms) {
    // A colour code is escaped only with six or eight hex digits, so "#FF0" stays. The old reader
    // also accepts spaces around an escape, and leaves "_tn10" alone.
    const struct {
        std::string (*convert)(std::string_view);
        const char* from;
        const char* to;
    } cases[] = {
        {SerializeString, "[color=# a1B2c3]\"\\r[/color]", "[_tcf0 a1B2c3]_tem0_tn10[_tcb0]"},
        {SerializeString, "color=#FF00FF80 color=#FF0", "_tcf0 FF00FF80 color=#FF0"},
        {DeserializeString, "_tcf0 a1B2c3_tn10__tt0", "color=#a1B2c3\\r_\\t"},
        {DeserializeStringToShow, "_tn10_tn0_tt0", "\r\n\t"},
        {SerializeStringFromShow, "\r\n\r\n", "_tn10_tn0_tn0"},
        {SerializeStringOld, "\r\\n\\r\t", "_tn0_tn0\\r_tt0"},
        {DeserializeStringOld, "_ tn0 a_ ts0_ts0 _tn10", "\na %s%s_tn10"},
        {DeserializeStringOld, "_tcf0 FF0000_ tcf0  00FF00", "color=#FF0000color=#00FF00"},
    };
    for (const auto& [convert, from, to] : cases) EXPECT_EQ(convert(from), to);
}

}  // namespace
}  // namespace GameFramework::Data::LanguageDataParser
