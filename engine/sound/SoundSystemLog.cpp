#include "engine/sound/SoundSystemLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <alsa/asoundlib.h>

#include "engine/base/Log.h"

namespace Engine::SoundSystemLog {
namespace {

// The device library's messages; the mixer reaches the devices through it, from its own thread as well.
void Report(const char* file, int line, const char* function, int error, const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    Log::Info("The sound device library: {} ({}:{}, {}){}", text, file ? file : "", line, function ? function : "",
              error ? fmt::format(": {}", snd_strerror(error)) : "");
}

}  // namespace

void Take() {
    static std::once_flag once;
    std::call_once(once, [] {
        snd_lib_error_set_handler(&Report);
        // The mixer reads this once, at its first call; it has no way to hand its lines to the log.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
    });
}

}  // namespace Engine::SoundSystemLog
