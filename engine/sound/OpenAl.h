#pragma once

// The mixer's headers, with its extensions declared as ordinary functions. For this folder's sources only.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

namespace Engine {

inline ALenum SampleFormat(int channels) {
    return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

}  // namespace Engine
