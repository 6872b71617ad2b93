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

/// Never destroyed: a digest may still be reading while the process exits.
struct Hook {
    std::mutex mutex;
    std::function<void()> beforeRead;
};

Hook& TheHook() {
    static Hook& hook = *new Hook;
    return hook;
}

std::function<void()> BeforeRead() {
    Hook& hook = TheHook();
    const std::scoped_lock lock(hook.mutex);
    return hook.beforeRead;
}

}  // namespace

struct FileDigest::State {
    std::atomic<bool> abandoned = false;
    std::atomic<bool> done = false;
    // Written by the thread before `done`, read by the owner only after it: a digest or a failure for each file.
    std::vector<std::string> md5s;
    std::vector<std::string> failures;

    void Run(const std::vector<std::filesystem::path>& files) {
        Engine::Bytes piece(kPieceSize);
        for (std::size_t index = 0; index < files.size() && !abandoned; ++index) {
            if (const auto hook = BeforeRead()) hook();
            Digest(files[index], piece, md5s[index], failures[index]);
        }
        done = true;
    }

    void Digest(const std::filesystem::path& file, Engine::Bytes& piece, std::string& md5, std::string& failure) const {
        std::ifstream stream(file, std::ios::binary);
        if (!stream) {
            failure = "could not open " + file.string();
            return;
        }
        Engine::Md5 digest;
        while (!abandoned && stream) {
            stream.read(reinterpret_cast<char*>(piece.data()), std::ssize(piece));
            digest.Add(Engine::ByteSpan(piece).first(static_cast<std::size_t>(stream.gcount())));
        }
        if (stream.bad()) failure = "could not read " + file.string();
        md5 = digest.FinishHex();
    }
};

FileDigest::FileDigest(std::filesystem::path file) : FileDigest(std::vector{std::move(file)}) {}

FileDigest::FileDigest(std::vector<std::filesystem::path> files) : m_state(std::make_shared<State>()) {
    m_state->md5s.resize(files.size());
    m_state->failures.resize(files.size());
    std::thread([state = m_state, files = std::move(files)] { state->Run(files); }).detach();
}

void FileDigest::SetBeforeRead(std::function<void()> hook) {
    Hook& shared = TheHook();
    const std::scoped_lock lock(shared.mutex);
    shared.beforeRead = std::move(hook);
}

FileDigest::~FileDigest() {
    m_state->abandoned = true;
}

bool FileDigest::IsDone() const {
    return m_state->done;
}

std::string FileDigest::Result(std::size_t index) const {
    if (!IsDone()) throw std::logic_error("A file's digest was read before it was done");
    const std::string& failure = m_state->failures.at(index);
    if (!failure.empty()) throw std::runtime_error("GetMD5HashFromFile() fail,error:" + failure);
    return m_state->md5s.at(index);
}

}  // namespace Hzn::Framework::Managers
