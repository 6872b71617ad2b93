// The caller's frames, read from the executable's own line tables and symbols.

#include <backtrace.h>
#include <cxxabi.h>

#include "engine/base/Log.h"

namespace Engine::Log {
namespace {

constexpr size_t kMostFrames = 64;
/// Frames of the standard library's templates, which say nothing of who called.
constexpr std::string_view kLibraryHeaders = "/usr/include/";
constexpr std::uintptr_t kEndOfStack = ~std::uintptr_t{0};

/// One for the process: it reads the executable's tables at the first use, and any thread may share it.
backtrace_state* State() {
    static backtrace_state* const state = backtrace_create_state(nullptr, /*threaded=*/1, nullptr, nullptr);
    return state;
}

void IgnoreError(void*, const char*, int) {}

/// "Scope::Function(int)", less the result type that a template function's name begins with.
std::string Readable(const char* symbol) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : symbol;
    std::free(demangled);
    const size_t blank = name.find(' ');
    if (blank < name.find_first_of("(<") && !name.starts_with("operator")) name.erase(0, blank + 1);
    return name;
}

/// The full name of the function that holds `pc`, from the symbol table; empty when it has none.
std::string SymbolAt(std::uintptr_t pc) {
    std::string name;
    const auto found = [](void* out, std::uintptr_t, const char* symbol, std::uintptr_t, std::uintptr_t) {
        if (symbol) *static_cast<std::string*>(out) = Readable(symbol);
    };
    backtrace_syminfo(State(), pc, found, &IgnoreError, &name);
    return name;
}

struct Frame {
    std::uintptr_t pc;
    std::string file;
    int line;
    /// The line tables' short name, which alone tells an inlined function.
    std::string function;
};

int OnFrame(void* data, std::uintptr_t pc, const char* file, int line, const char* function) {
    auto& frames = *static_cast<std::vector<Frame>*>(data);
    frames.push_back({pc, file ? file : "", line, function ? function : ""});
    return frames.size() < kMostFrames ? 0 : 1;
}

}  // namespace

std::string CurrentStack() {
    if (!State()) return {};
    std::vector<Frame> frames;
    backtrace_full(State(), /*skip=*/1, &OnFrame, &IgnoreError, &frames);

    std::string text;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& frame = frames[i];
        if (frame.pc == kEndOfStack || frame.file.starts_with(kLibraryHeaders)) continue;
        // Functions inlined at a place come first, then the one that holds it, all with the same address.
        const bool isInlined = i + 1 < frames.size() && frames[i + 1].pc == frame.pc;
        std::string name = isInlined ? frame.function : SymbolAt(frame.pc);
        if (name.empty()) name = frame.function.empty() ? fmt::format("0x{:x}", frame.pc) : frame.function;
        text += frame.file.empty() ? name + "\n" : fmt::format("{} (at {}:{})\n", name, frame.file, frame.line);
    }
    return text;
}

}  // namespace Engine::Log
