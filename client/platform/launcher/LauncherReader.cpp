/*
 * Buffers the launcher's bytes and hands on each whole message, deciphered. `OnReceive` lets
 * `TakeMessage` work from the front and drops what it has dealt with, until it answers 0 for an
 * incomplete message or an empty buffer; the remainder waits for the next read.
 */
#include "client/platform/launcher/LauncherReader.h"

#include "client/framework/boot/Debug.h"
#include "client/platform/device/QlrConstants.h"
#include "client/platform/launcher/AESEncryption.h"

namespace GameFramework {
namespace {

// Just fits two lengths of 7 digits, the most that `kLongestMessage` needs, and both ampersands:
// "1048570&1048576&" has 16 characters.
constexpr size_t kLongestHeader = 16;
constexpr size_t npos = std::string_view::npos;

}  // namespace

void LauncherReader::OnReceive(std::string_view bytes) {
    m_staged += bytes;
    std::string_view rest = m_staged;
    while (const size_t taken = TakeMessage(rest)) rest.remove_prefix(taken);
    m_staged.erase(0, m_staged.size() - rest.size());
}

size_t LauncherReader::TakeMessage(std::string_view text) const {
    if (text.starts_with(kQlrHeartbeat)) {
        m_deliver(kQlrHeartbeat);
        return 1;
    }
    const auto refuse = [&](std::string_view why, std::string_view what) {
        Debug::LogErrorFormat("{0}{1}", why, what);
        return text.size();
    };

    const std::string_view header = text.substr(0, kLongestHeader);
    const size_t first = header.find('&'), second = first == npos ? npos : header.find('&', first + 1);
    if (second == npos) {
        // A cut header such as "12&3" may still grow; one with a letter in it, or 16 characters
        // without a second ampersand, can't become valid.
        const bool mayGrow = header.size() < kLongestHeader && header.find_first_not_of("0123456789&") == npos;
        return mayGrow ? 0 : refuse("消息格式错误：", header);
    }
    const std::string_view plainText = header.substr(0, first),
                           cipherText = header.substr(first + 1, second - first - 1);
    const auto plainLength = Engine::Text::Parse<size_t>(plainText),
               cipherLength = Engine::Text::Parse<size_t>(cipherText);
    if (!plainLength) return refuse("解析真实数据长度错误: ", plainText);
    if (!cipherLength || *cipherLength > kLongestMessage) return refuse("解析加密数据长度错误: ", cipherText);

    const std::string_view cipher = text.substr(second + 1, *cipherLength);
    // After "5&16&" and only 10 bytes of cipher text nothing is taken, and the header is parsed
    // again with the next read.
    if (cipher.size() < *cipherLength) return 0;
    if (auto message = AESEncryption::Decrypt(Engine::AsBytes(cipher), *plainLength)) {
        m_deliver(std::move(*message));
    } else {
        // The lengths were sound, so the result of `refuse` is ignored: only this message is lost,
        // and the next is found right behind it.
        refuse("消息格式错误：", header.substr(0, second));
    }
    return second + 1 + cipher.size();
}

}  // namespace GameFramework
