#pragma once

#include <algorithm>
#include <random>
#include <span>
#include <vector>

#include "engine/base/Curve.h"
#include "engine/base/Geometry.h"
#include "engine/base/Gradient.h"
#include "engine/motion/ParticleRenderer.h"
#include "engine/scene/ComponentType.h"

namespace Engine {

class Sprite;

struct Particle {
    /// One of no size is neither drawn nor counted in the system's bounds: its owner may keep it out of sight so.
    bool Shows() const { return size.x != 0 || size.y != 0; }
    /// 0 when it is new and 1 when its life is over.
    float Age() const { return startLifetime > 0 ? Math::Clamp01(1 - remainingLifetime / startLifetime) : 0; }

    Vector3 position{};
    /// Euler angles, on top of the renderer's facing. A billboard takes only z, its turn about the line of sight.
    Vector3 rotation{};
    /// A negative x mirrors it. With a sheet, the size that the first sprite's width is drawn at.
    Vector3 size{1};
    Color color{1, 1, 1, 1};
    float startLifetime = 1;
    float remainingLifetime = 1;
};

/// How a system makes particles of its own. A pair of numbers is a range to pick from. Times are seconds.
struct ParticleEmission {
    void Reflect(Fields& fields);

    float duration = 1;
    bool loop = true;
    /// A second, and at the start of each run.
    float rate = 0;
    int burst = 0;
    /// They start anywhere in a box of this size round the object, heading within `spread` degrees of `direction`.
    /// Both are in the object's axes.
    Vector3 box{};
    Vector3 direction{0, 1, 0};
    float spread = 0;
    Vector2 speed{1, 1};
    Vector2 lifetime{1, 1};
    Vector2 size{1, 1};
    /// Degrees a second.
    Vector2 spin{};
    /// An acceleration, in the axes that the particles live in.
    Vector3 gravity{};
    /// By age. An empty curve leaves the size alone.
    Gradient color;
    Curve sizeOverLife;
};

/// Many small pictures, which its `ParticleRenderer` draws at once. They come in two ways: a script places them, and
/// those never move or age; or the system emits them, as rain or sparks. Deactivating its object ends the emitted ones.
class ParticleSystem : public Behaviour {
public:
    using Required = Requires<ParticleRenderer>;

    /// A corner of a frame's outline: where it lies at size 1, and its texture coordinates.
    struct Corner {
        Vector2 at;
        Vector2 uv;
    };

    /// One picture of the sheet: its rectangle at size 1 and in the texture, and the outline that its sprite may
    /// have, which holds all that it shows. Without corners the rectangle is drawn.
    struct Frame {
        Rect quad;
        Rect uv;
        std::vector<Corner> corners;
        /// Three indices of `corners` for each triangle, clockwise.
        std::vector<uint16_t> triangles;
    };

    struct Emitted : Particle {
        Vector3 velocity{};
        float spin = 0;
        float startSize = 1;
    };

    /// Replaces the placed particles, or adds one to them.
    void SetParticles(std::span<const Particle> particles);
    void Emit(const Particle& particle);
    /// The placed particles, to change in place, for a caller that rewrites them every frame and so saves a copy.
    /// Their bounds are worked out again. Valid until the system is destroyed.
    std::vector<Particle>& EditParticles() {
        m_bounds.reset();
        return m_placed;
    }

    /// The sprites, all of one texture, that a particle shows in turn as it ages. A sprite on another texture than
    /// the first's keeps its turn but draws nothing, and is logged.
    const std::vector<std::shared_ptr<Sprite>>& Sheet() const { return m_sheet; }
    void SetSheet(std::vector<std::shared_ptr<Sprite>> sprites);

    /// Starts a run, unless one is under way.
    void Play();
    /// Those that are alive live on.
    void Stop() { m_isEmitting = false; }
    /// It emits no more, and the last that it emitted has died.
    bool IsStopped() const { return !m_isEmitting && m_emitted.empty(); }
    int ParticleCount() const { return static_cast<int>(m_placed.size() + m_emitted.size()); }

    // For the renderer.
    std::span<const Particle> PlacedParticles() const { return m_placed; }
    std::span<const Emitted> EmittedParticles() const { return m_emitted; }
    const Frame& FrameOf(const Particle& particle) const {
        if (m_frames.empty()) return WholeTexture();
        const int count = static_cast<int>(m_frames.size());
        return m_frames[std::clamp(Math::ToInt(particle.Age() * count), 0, count - 1)];
    }
    /// Whether a frame of the sheet has an outline, and the most corners that one has (4 for a rectangle).
    bool HasOutlines() const { return m_mostCorners > 0; }
    size_t MostCorners() const { return std::max<size_t>(m_mostCorners, 4); }
    /// Round every particle that shows however it is turned, in the space that they live in; none when none shows.
    const std::optional<Bounds>& ParticleBounds() const;

    void Reflect(Fields& fields) override;
    void OnFieldsChanged() override;
    void OnEnable() override;
    void OnDisable() override;

    /// However many a system's content asks for, it emits no more than this at once.
    static constexpr int kMostEmitted = 1 << 16;

    ParticleEmission emission;
    /// Emission pauses at this many, or at `kMostEmitted`.
    int maxParticles = 1000;
    bool playOnActivation = true;
    /// Otherwise the particles live in the object's own space, and move with it.
    bool worldSpace = true;

private:
    static const Frame& WholeTexture();

    void Step(float seconds);
    void Spawn(int count);
    float Pick(float low, float high);

    std::vector<std::shared_ptr<Sprite>> m_sheet;
    std::vector<Frame> m_frames;
    /// 0 when no frame has an outline.
    size_t m_mostCorners = 0;
    /// How far the frames reach from their pivot, at size 1.
    float m_reach = 1;
    std::vector<Particle> m_placed;
    std::vector<Emitted> m_emitted;
    /// Worked out when first asked for after a change.
    mutable std::optional<std::optional<Bounds>> m_bounds;

    bool m_isEmitting = false;
    bool m_isBurstDue = false;
    float m_runTime = 0;
    /// The fraction of a particle that the rate has left over.
    float m_owed = 0;
    /// Its own, so that effects have no bearing on the game's numbers.
    std::minstd_rand m_random{static_cast<uint32_t>(InstanceId())};
};

}  // namespace Engine
