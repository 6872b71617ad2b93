#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace Engine {

/// Takes what the process writes to standard error while it lives: from any thread, and from libraries that write to
/// the stream themselves, so that their lines can go to the log. One at a time, on one thread; the stream is given back
/// at `Take`, or at the end. When the stream cannot be taken, it is left as it was and nothing is taken.
class StandardErrorCapture {
public:
    StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;
    ~StandardErrorCapture();

    /// Gives the stream back, and answers the lines written meanwhile without their line ends; empty on later calls.
    std::vector<std::string> Take();

private:
    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

}  // namespace Engine
