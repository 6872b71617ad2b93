#include "client/resources/update/FileDigest.h"

#include <atomic>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/base/Md5.h"

namespace Hzn::Framework::Managers {
namespace {

constexpr std::size_t kPieceSize = 256 * 1024;

std::mutex beforeReadMutex;
std::function<void()> beforeRead;

std::function<void()> BeforeRead() {
    const std::scoped_lock lock(beforeReadMutex);
    return beforeRead;
}

}  // namespace

struct FileDigest::State {
    std::atomic<bool> abandoned = false;
    std::atomic<bool> done = false;
    // Written by the thread before `done`, read by the owner only after it.
    std::string md5;
    std::string failure;

    void Run(const std::filesystem::path& file) {
        if (const auto hook = BeforeRead()) hook();
        std::ifstream stream(file, std::ios::binary);
        if (!stream) {
            failure = "could not open " + file.string();
        } else {
            Engine::Md5 digest;
            Engine::Bytes piece(kPieceSize);
            while (!abandoned && stream) {
                stream.read(reinterpret_cast<char*>(piece.data()), std::ssize(piece));
                digest.Add(Engine::ByteSpan(piece).first(static_cast<std::size_t>(stream.gcount())));
            }
            if (stream.bad()) failure = "could not read " + file.string();
            md5 = digest.FinishHex();
        }
        done = true;
    }
};

FileDigest::FileDigest(std::filesystem::path file) : m_state(std::make_shared<State>()) {
    std::thread([state = m_state, file = std::move(file)] { state->Run(file); }).detach();
}

void FileDigest::SetBeforeRead(std::function<void()> hook) {
    const std::scoped_lock lock(beforeReadMutex);
    beforeRead = std::move(hook);
}

FileDigest::~FileDigest() {
    m_state->abandoned = true;
}

bool FileDigest::IsDone() const {
    return m_state->done;
}

std::string FileDigest::Result() const {
    if (!IsDone()) throw std::logic_error("A file's digest was read before it was done");
    if (!m_state->failure.empty()) throw std::runtime_error("GetMD5HashFromFile() fail,error:" + m_state->failure);
    return m_state->md5;
}

}  // namespace Hzn::Framework::Managers
