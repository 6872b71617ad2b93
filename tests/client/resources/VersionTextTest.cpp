/*
 * Checks the update code from version strings and package lists, through server replies, to the
 * choice of what to download and the copying of file trees. Damaged rows go both to a strict
 * reader, which throws, and to a lenient one, which counts them. One test goes the whole way: it
 * writes a version file, reads it back through two overloads and hands the result to an engine
 * that weighs it against a local list and the files on disk. The tests share only the constant
 * kMd5; those for size texts set locale variables first, because the text depends on them.
 */
#include <clocale>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "client/resources/update/AssetBundleUpdate.h"
#include "client/resources/update/FileUtility.h"
#include "client/resources/update/VersionReply.h"
#include "client/resources/update/VersionText.h"
#include "engine/base/File.h"
#include "engine/base/Md5.h"
#include "engine/base/TemporaryFolder.h"
#include "tests/support/common/MadeLocale.h"
#include "tests/support/common/SetVariable.h"

namespace Hzn::Framework::Managers {
namespace {

// Has the length and alphabet of an MD5 in hex, which the readers demand. The parentheses matter:
// braces would make a string of two characters.
const std::string kMd5(32, 'a');

TEST(VersionText, OrdersVersions) {
    EXPECT_EQ(VersionText::Cut("2", 3), "2.0.0");
    EXPECT_EQ(VersionText::Cut("1.2.3.4", 3), "1.2.3");
    EXPECT_EQ(VersionText::Cut("1.2", 0), "");
    EXPECT_TRUE(VersionText::SameRelease("1.02.3.9", "1.2.3"));
    EXPECT_FALSE(VersionText::SameRelease("1.2.4", "1.2.3"));
    // Text that is no version doesn't even match itself.
    EXPECT_FALSE(VersionText::SameRelease("x", "x"));

    const std::tuple<const char*, const char*, bool> ranges[] = {
        {"1.5.9.2", "1.0.0-1.5.9", true}, {"1.6.0.0", "1.0.0-1.5.9", false},
        {"1.10.0.0", "1.9.0-2.0", true},  {"1.2.0", "1.2.0-1.3.0", false},  // cut to 1.2, which is below 1.2.0
        {"1.2.0.0", "1.2.0", false},      {"1.2.0.0", "a-b", false},
    };
    for (const auto& [version, range, inside] : ranges)
        EXPECT_EQ(VersionText::InRange(version, range), inside) << version << " " << range;
}

TEST(VersionText, ReadsRowsWithAndWithoutSubPackages) {
    ServerList list;
    // The first line is the list's version, not a row. Carriage returns, the empty line, the
    // blanks around 2 and the case of tRue must do no harm; row b has too few fields for a
    // sub-package, so its junk is ignored.
    VersionText::ReadServerList(
        "1.0\r\na\t" + kMd5 + "\t2048\r\n\nb\t" + kMd5 + "\t1\tjunk\nc\t" + kMd5 + "\t 2 \ttRue\t3\tmore", 3, list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at("a")->resSize, 2048);
    EXPECT_FALSE(list.at("b")->classified_subpack);
    EXPECT_TRUE(list.at("c")->classified_subpack);
    EXPECT_EQ(list.at("c")->classified_index, 3);
}

TEST(VersionText, ABrokenRowEndsAServersListButIsPassedOverInThePackages) {
    const std::string first = "1.0\na\t" + kMd5 + "\t1\n";
    const std::string last = "\nz\t" + kMd5 + "\t3";
    // The package's rows have no sub-package fields, and a repeated name is no fault there.
    const std::pair<std::string, int> cases[] = {
        {"a\t" + kMd5 + "\t2", 0},  {"b\t" + kMd5 + "\tbig", 1},         {"b\t" + kMd5 + "\t2147483648", 1},
        {"b\t" + kMd5 + "\t-1", 1}, {"b\t" + kMd5 + "\t1\tmaybe\t1", 0}, {"b\t../../" + kMd5.substr(6) + "\t1", 1},
        {"b\t" + kMd5 + "a\t1", 1},
    };
    for (const auto& [row, damaged] : cases) {
        ServerList list;
        EXPECT_THROW(VersionText::ReadServerList(first + row + last, 3, list), std::invalid_argument) << row;
        // The row read before the fault stays in the list after the throw.
        EXPECT_EQ(list.size(), 1u);

        // One damaged row of the package's own list would otherwise have the whole game downloaded again.
        PackageList package;
        EXPECT_EQ(VersionText::ReadPackageList(first + row + last, 3, package), damaged) << row;
        // Only an intact row b adds a third entry; a repeated a adds none.
        EXPECT_EQ(package.size(), damaged == 0 && row.starts_with("b") ? 3u : 2u) << row;
        // The sizes 1 and 3 show that z is still read after the middle row and that the first a
        // wins: taking the repeated one would give 5.
        EXPECT_EQ(package.at("a").Size + package.at("z").Size, 4) << row;
    }
}

TEST(VersionReply, FindsTheEntriesInBothForms) {
    const auto status =
        VersionReply::Parse(R"({"status": "0", "msg": {"data": [{"n": 1}], "downURL": "there"}})", "Android");
    EXPECT_EQ(status.entries[0]["n"], 1);
    EXPECT_EQ(status.downloadUrl, "there");
    // The key is matched without regard to case, and z_android is not taken although it comes
    // first in the text.
    const auto platform =
        VersionReply::Parse(R"({"z_android": [{"n": 1}], "ANDROID_list": [{"n": 2}], "ios": [{"n": 3}]})", "Android");
    EXPECT_EQ(platform.entries[0]["n"], 2);

    // In turn: a failing status, a message that is no object, an empty list, an entry that is no
    // object, no key for the platform, no JSON, and nesting deep enough to exhaust the stack of a
    // parser that recurses without limit.
    for (const std::string& text :
         {std::string(R"({"status": 1, "msg": {"data": [{}]}})"), std::string(R"({"status": 0, "msg": "no"})"),
          std::string(R"({"android": []})"), std::string(R"({"android": [1]})"), std::string(R"({"ios": [{}]})"),
          std::string("<html>"), R"({"android": [{"a": )" + std::string(100'000, '[')}) {
        EXPECT_ANY_THROW(VersionReply::Parse(text, "Android")) << text.substr(0, 50);
    }
}

TEST(AssetBundleUpdate, SizeTexts) {
    // A player whose locale writes a full stop; the machine that runs this may have another.
    const Testing::SetVariable all("LC_ALL", "C");
    // The unit is chosen before rounding, so 1048575 bytes, or 1023.999 KB, show as 1024.00KB and
    // not as 1.00MB.
    const std::pair<std::int64_t, const char*> cases[] = {
        {1023, "1023.00B"}, {1024, "1.00KB"}, {1048575, "1024.00KB"}, {1048576, "1.00MB"}};
    for (const auto& [size, text] : cases) EXPECT_EQ(AssetBundleUpdate::GetSizeString(size), text);
}

// The sizes in the update box are for the player's eyes, in the separator of the player's own locale; the process
// stays in the "C" locale, so what it parses and sends keeps the full stop. LC_ALL stands before LC_NUMERIC, and that
// before LANG; a locale the system lacks leaves the full stop.
TEST(AssetBundleUpdate, SizeTextsTakeThePlayersDecimalSeparator) {
    const Testing::MadeLocale german("de_DE");
    if (!german.Made()) GTEST_SKIP() << "no German locale here";
    const Testing::LocaleLookups lookups;
    struct Case {
        const char* all;
        const char* numeric;
        const char* lang;
        const char* text;
    };
    const char* de = german.Name().c_str();
    // 1536 bytes are 1.5 KB. The row with two empty strings shows that an empty variable counts as
    // unset and the search goes on to LANG.
    const Case cases[] = {{nullptr, nullptr, de, "1,50KB"},
                          {nullptr, de, "C.UTF-8", "1,50KB"},
                          {de, "C.UTF-8", "C.UTF-8", "1,50KB"},
                          {"C.UTF-8", de, de, "1.50KB"},
                          {"", "", de, "1,50KB"},
                          {nullptr, nullptr, "xx_NOWHERE.UTF-8", "1.50KB"},
                          {nullptr, nullptr, nullptr, "1.50KB"}};
    for (const Case& test : cases) {
        const Testing::SetVariable all("LC_ALL", test.all), numeric("LC_NUMERIC", test.numeric),
            lang("LANG", test.lang);
        EXPECT_EQ(AssetBundleUpdate::GetSizeString(1536), test.text) << test.all << " " << test.numeric;
    }
    const Testing::SetVariable lang("LANG", de);
    EXPECT_EQ(AssetBundleUpdate::GetSizeString(1023) + AssetBundleUpdate::GetSizeString(3 * AssetBundleUpdate::MB / 2),
              "1023,00B1,50MB");
    // Joins the number from fmt and the C library's separator, so one comparison covers both.
    EXPECT_EQ(fmt::format("{}", 1.5) + std::localeconv()->decimal_point, "1.5.");
}

TEST(AssetBundleUpdate, ToolsReadAndCompareVersionFiles) {
    const Engine::TemporaryFolder folder;
    const std::string here = Engine::Md5::HexOf("here");
    Engine::File::Write(folder / here, "here");
    // The text is 22 bytes long, just as its row below says, so only hashing the content can tell
    // that the file is wrong.
    Engine::File::Write(folder / kMd5, "not what its name says");
    const std::vector<AssetBundleInfo> rows = {
        {"same", "1", 1}, {"same", "1", 1}, {"onDisk", here, 4}, {"changed", kMd5, 22}};
    AssetBundleUtility::GenerateVersionFile(folder / "list", "7", rows);

    std::string version, error;
    // The repeated row comes back once, and the order of the file is kept.
    EXPECT_EQ(AssetBundleUtility::ResolveDecryptedVersionData(folder / "list", version),
              std::vector(rows.begin() + 1, rows.end()));
    PackageList server;
    ASSERT_TRUE(AssetBundleUtility::ResolveDecryptedVersionData(*Engine::File::ReadText(folder / "list"), server,
                                                                version, error));
    EXPECT_EQ(version, "7");

    Options options;
    options.LocalAssetBundlePath = folder.Path();
    AssetBundleUpdate engine(options);
    // The local list comes first, then the server's. Here same agrees in both, changed differs in
    // its hash, and onDisk is missing locally.
    engine.SetAssetInfos(PackageList{{"same", rows[0]}, {"changed", {"changed", "2", 22}}}, server);
    engine.SetDownloadAssetBundleInfos();
    // The file named by its true hash spares onDisk a download, while the one under kMd5 doesn't
    // spare changed.
    EXPECT_EQ(engine.DownloadAssetInfos(), (PackageList{{"changed", rows[3]}}));

    EXPECT_FALSE(AssetBundleUtility::ResolveDecryptedVersionData("7\na\tb\tc", server, version, error));
    // A failed read resets the version, even though the text began with a readable 7.
    EXPECT_EQ(version, "0.0.0.0");
    std::vector<PatchesInfo> patches;
    EXPECT_TRUE(AssetBundleUpdate::ResolvePatchesList("1\t2\tmd5\t30\n1\t2\tmd5\t30\tmore", patches, error));
    // The second row repeats the four fields of the first with one more behind them, and a single
    // patch remains.
    EXPECT_EQ(patches.size(), 1u);
    EXPECT_FALSE(AssetBundleUpdate::ResolvePatchesList("1\t2\tmd5\tbig", patches, error));
}

TEST(FileUtility, CopiesMovesAndMeasuresTrees) {
    namespace File = FileUtility::File;
    const Engine::TemporaryFolder folder;
    Engine::File::Write(folder / "from/a/deep", "12345");
    Engine::File::Write(folder / "from/z", "678");
    // Files come before folders, and the listing doesn't descend: deep is absent.
    EXPECT_EQ(File::GetFileAndDirectory(folder / "from"), (std::vector{folder / "from/z", folder / "from/a"}));

    File::CopyDirectory(folder / "from", folder / "to", false);
    EXPECT_ANY_THROW(File::CopyDirectory(folder / "from", folder / "to", false));
    Engine::File::Write(folder / "from/z", "6");
    File::MoveDirectory(folder / "from", folder / "to", false);
    // Five bytes of deep and one of the new z: unlike the copy, the move replaces a file that is
    // already there. Keeping the old z would give 8.
    EXPECT_EQ(File::GetDirectorySize(folder / "to"), 6);
    // The source folder itself outlives the move, since counting in a missing one throws.
    EXPECT_EQ(File::GetFileNum(folder / "from"), 0);
    EXPECT_ANY_THROW(File::GetFileNum(folder / "missing"));
}

}  // namespace
}  // namespace Hzn::Framework::Managers
