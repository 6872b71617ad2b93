#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/graphics/internal/Culling.h"

namespace Engine {
class Camera;
}  // namespace Engine

namespace Engine::Gpu {

/// What a kind of record kept for each camera, `T`, shares: one record a camera, made on first use, kept while the
/// camera draws and for `kKeptFrames` frames after its last render, and let go with the camera. `T` derives from this
/// and sets `m_lastDrawn` when its camera draws. Main thread.
template <class T>
class CameraRecords {
public:
    /// The record of a camera, made on first use.
    static T& Of(const Camera& camera) {
        std::unique_ptr<T>& record = All()[&camera];
        if (!record) record = std::make_unique<T>();
        return *record;
    }
    /// Forgets the cameras that have not drawn for a while. Once a frame.
    static void Age() {
        const uint64_t frame = FrameNumber();
        std::erase_if(All(), [&](const auto& entry) { return entry.second->m_lastDrawn + kKeptFrames < frame; });
    }
    /// Lets a camera's record go, and all that it holds: the camera is going.
    static void ForgetCamera(const Camera& camera) { All().erase(&camera); }

protected:
    using Records = std::unordered_map<const Camera*, std::unique_ptr<T>>;
    static Records& All() {
        static Records records;
        return records;
    }

    uint64_t m_lastDrawn = 0;  ///< The frame in which the camera last drew.

private:
    /// Frames after its last render for which a camera's record is kept.
    static constexpr uint64_t kKeptFrames = 120;
};

}  // namespace Engine::Gpu
