/*
 * Builds an encrypted launcher stream by hand and checks which messages LauncherReader passes to
 * its callback. A frame is the text's length, the cipher's length and the cipher, with & after
 * each number; a 0 between frames is a message of its own. A bad frame costs one logged error, and
 * the good frame behind it is still read.
 */
#include <gtest/gtest.h>

#include "client/platform/launcher/AESEncryption.h"
#include "client/platform/launcher/LauncherReader.h"
#include "tests/support/common/LogCapture.h"

namespace GameFramework {
namespace {

using Texts = std::vector<std::string>;

std::string Framed(const std::string& text, std::optional<size_t> claimedLength = {}) {
    const Engine::Bytes cipher = AESEncryption::Encrypt(text).value();
    return fmt::format("{}&{}&{}", claimedLength.value_or(text.size()), cipher.size(),
                       std::string(cipher.begin(), cipher.end()));
}

TEST(LauncherReaderTest, GivesTheSameMessagesHoweverTheStreamIsCut) {
    const std::string stream =
        "0" + Framed("hello") + Framed("exactly 16 bytes") + "00" + Framed(std::string(300, '&'));
    // Pieces of 1 and 7 bytes cut inside numbers and ciphers, so the reader must keep what is
    // unfinished between calls.
    for (const size_t piece : {size_t{1}, size_t{7}, stream.size()}) {
        Texts heard;
        LauncherReader reader([&](std::string text) { heard.push_back(std::move(text)); });
        for (size_t at = 0; at < stream.size(); at += piece) reader.OnReceive(stream.substr(at, piece));
        EXPECT_EQ(heard, (Texts{"0", "hello", "exactly 16 bytes", "0", "0", std::string(300, '&')})) << piece;
    }
}

TEST(LauncherReaderTest, DropsBadLengthsAndReadsOn) {
    // The last text has a real cipher but claims 17 bytes for a text of 5.
    for (const std::string& bad :
         Texts{"nonsense", "x&16&", "5&-16&", "5&99999999999&", "3&3&abc", Framed("hello", 17)}) {
        Testing::LogCapture log;
        Texts heard;
        LauncherReader reader([&](std::string text) { heard.push_back(std::move(text)); });
        reader.OnReceive(bad);
        reader.OnReceive(Framed("next"));
        EXPECT_EQ(heard, Texts{"next"}) << bad;
        EXPECT_EQ(log.Errors().size(), 1u) << bad;
    }
}

}  // namespace
}  // namespace GameFramework
