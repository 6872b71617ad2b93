/*
 * Runs a system's particles from birth to death and works out what the renderer needs to draw
 * them. Placed particles are only stored, while emitted ones go through `Step`, which `OnEnable`
 * hands to the motion loop and `OnDisable` takes back. `Step` leans on `Spawn` for new particles,
 * and `Spawn` on `Pick` for their random values. The sheet's frames and the reach that the bounds
 * depend on are derived in `OnFieldsChanged`, so they hold only once that has run after a change
 * to the sheet. Whatever moves, adds or removes particles resets the cached bounds.
 */
#include "engine/motion/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/graphics/Sprite.h"
#include "engine/motion/MotionLoop.h"
#include "engine/scene/Fields.h"

namespace Engine {

const ComponentClass<ParticleSystem> kRegistered;

void ParticleEmission::Reflect(Fields& fields) {
    fields("duration", duration);
    fields("loop", loop);
    fields("rate", rate);
    fields("burst", burst);
    fields("box", box);
    fields("direction", direction);
    fields("spread", spread);
    fields("speed", speed);
    fields("lifetime", lifetime);
    fields("size", size);
    fields("spin", spin);
    fields("gravity", gravity);
    fields("color", color);
    fields("sizeOverLife", sizeOverLife);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    m_placed.assign(particles.begin(), particles.end());
    m_bounds.reset();
}

void ParticleSystem::Emit(const Particle& particle) {
    m_placed.push_back(particle);
    m_bounds.reset();
}

void ParticleSystem::SetSheet(std::vector<std::shared_ptr<Sprite>> sprites) {
    m_sheet = std::move(sprites);
    OnFieldsChanged();
}

// A call during a run changes nothing. A new run starts its clock and its debt from zero, but
// particles left from the run before live on.
void ParticleSystem::Play() {
    if (std::exchange(m_isEmitting, true)) return;
    m_isBurstDue = true;
    m_runTime = m_owed = 0;
}

// The outer optional is empty when the bounds must be worked out again, the inner one when no
// particle shows. The reference is good only until the next change resets the cache.
const std::optional<Bounds>& ParticleSystem::ParticleBounds() const {
    if (m_bounds) return *m_bounds;
    // The corners start inside out, so that the first particle sets both. With none that shows
    // they would stay so, hence `any`.
    Vector3 low(std::numeric_limits<float>::max());
    Vector3 high = -low;
    bool any = false;
    const auto include = [&](const Particle& particle) {
        if (!particle.Shows()) return;
        any = true;
        // A mirrored particle has a negative size, so the magnitudes count: with a reach of 1, a
        // size of -3 by 2 takes up 3 on every side.
        const float reach = m_reach * std::max(std::abs(particle.size.x), std::abs(particle.size.y));
        low = glm::min(low, particle.position - reach);
        high = glm::max(high, particle.position + reach);
    };
    std::ranges::for_each(m_placed, include);
    std::ranges::for_each(m_emitted, include);
    return m_bounds.emplace(any ? std::optional(Bounds::FromCorners(low, high)) : std::nullopt);
}

void ParticleSystem::Reflect(Fields& fields) {
    fields("emission", emission);
    fields("maxParticles", maxParticles);
    fields("playOnActivation", playOnActivation);
    fields("worldSpace", worldSpace);
    fields("sheet", m_sheet);
}

void ParticleSystem::OnFieldsChanged() {
    // Goes first, as the code below follows every pointer. A missing sprite gives up its turn:
    // four entries with one null leave three frames, each shown for a third of a life.
    std::erase(m_sheet, nullptr);
    m_frames.clear();
    m_reach = 1;
    m_mostCorners = 0;
    const Sprite* elsewhere = nullptr;
    size_t elsewhereCount = 0;
    for (const auto& sprite : m_sheet) {
        // Drawn with the first sprite's texture, another's frame would show that texture's pixels at its rectangle.
        // It keeps its place, so that the frames after it keep their ages.
        if (sprite->GetTexture() != m_sheet.front()->GetTexture()) {
            if (elsewhereCount++ == 0) elsewhere = sprite.get();
            m_frames.emplace_back();
            continue;
        }
        // Every frame is measured in widths of the first sprite, so the sheet keeps its
        // proportions: beside a first sprite 2 wide, one 3 wide is drawn 1.5 times the particle's
        // size. The floor prevents a division by zero.
        const float unit = std::max(m_sheet.front()->LocalRect().width, 1e-6f);
        const Rect quad = Rect::FromCorners(sprite->LocalRect().Min() / unit, sprite->LocalRect().Max() / unit);
        Frame& frame = m_frames.emplace_back(Frame{quad, sprite->UvRect(), {}, sprite->Outline().triangles});
        // The outline's points are pixels of the texture: as fractions of the rectangle they map onto both.
        const Rect& pixels = sprite->TextureRect();
        for (const Vector2& point : sprite->Outline().points) {
            // In a rectangle that begins at x 10 and is 20 wide, a point at 15 lies at 0.25, both
            // across the quad and across its texture coordinates.
            const Vector2 fraction = (point - pixels.Min()) / glm::max(pixels.Size(), Vector2(1e-6f));
            frame.corners.push_back({quad.Min() + fraction * quad.Size(), frame.uv.Min() + fraction * frame.uv.Size()});
        }
        m_mostCorners = std::max(m_mostCorners, frame.corners.size());
        // The distance from the pivot to the farthest corner, which no turn of the particle can
        // exceed.
        m_reach = std::max(m_reach, glm::length(glm::max(glm::abs(quad.Min()), glm::abs(quad.Max()))));
    }
    if (elsewhere) {
        Log::Error(
            "The sheet of {} draws with the texture of its first sprite {}, so not the {} sprites on other "
            "textures, from {} on",
            Name(), m_sheet.front()->Name(), elsewhereCount, elsewhere->Name());
    }
    m_bounds.reset();
}

const ParticleSystem::Frame& ParticleSystem::WholeTexture() {
    static const Frame whole{{-0.5f, -0.5f, 1, 1}, {0, 0, 1, 1}, {}, {}};
    return whole;
}

void ParticleSystem::OnEnable() {
    MotionLoop::Add(*this, MotionLoop::Stage::Effects, [this] { Step(Time::Delta()); });
    if (playOnActivation) Play();
}

// The placed particles stay, so they are there again when the object is next enabled.
void ParticleSystem::OnDisable() {
    MotionLoop::Remove(*this, MotionLoop::Stage::Effects);
    Stop();
    m_emitted.clear();
    m_bounds.reset();
}

// The order matters: the old particles move and die first, which makes room under the limit for
// new ones, and sizes and colours come last.
void ParticleSystem::Step(float seconds) {
    // Asked before the dead are dropped, so that the last one's death counts too. A system with
    // placed particles alone keeps its cached bounds.
    if (!m_emitted.empty()) m_bounds.reset();
    for (Emitted& particle : m_emitted) {
        particle.remainingLifetime -= seconds;
        // Along its true path, so that how far a spark falls does not hang on the frames.
        particle.position += (particle.velocity + emission.gravity * (seconds / 2)) * seconds;
        particle.velocity += emission.gravity * seconds;
        particle.rotation.z += particle.spin * seconds;
    }
    std::erase_if(m_emitted, [](const Emitted& particle) { return particle.remainingLifetime <= 0; });

    if (m_isEmitting) {
        // A one-shot emitter emits for its duration and no longer, however long the frame that ends it.
        const float emitting =
            emission.loop ? seconds : std::max(0.0f, std::min(seconds, emission.duration - m_runTime));
        float bursts = std::exchange(m_isBurstDue, false) ? 1 : 0;
        m_runTime += seconds;
        if (m_runTime >= emission.duration && emission.loop && emission.duration > 0) {
            // A loop's runs keep to its duration: those that begin within this frame burst in it, however many.
            const float begun = std::floor(m_runTime / emission.duration);
            // With a duration of 1, a clock at 0.9 and a frame of 2.3 seconds, the clock reaches
            // 3.2: three runs have begun, three bursts are added and 0.2 remains.
            m_runTime = std::max(0.0f, m_runTime - begun * emission.duration);
            bursts += begun;
        } else if (m_runTime >= emission.duration) {
            // A one-shot whose time is up stops here. A loop without a positive duration comes
            // here too, at each step, and so bursts in every one.
            m_runTime = 0;
            m_isEmitting = m_isBurstDue = emission.loop;
        }
        // Fractions carry over, so slow rates work at any frame rate: 30 a second over 0.05
        // seconds owes 1.5, and 0.5 is kept. Whole particles are struck off even when there was no
        // room, so a full system does not make up for them later.
        m_owed += emission.rate * emitting + bursts * static_cast<float>(emission.burst);
        const int most = std::clamp(maxParticles, 0, kMostEmitted);
        // The room is negative when `maxParticles` was lowered below the number alive; `Spawn`
        // then does nothing.
        Spawn(Math::ToInt(std::min<double>(m_owed, most - std::ssize(m_emitted))));
        // An endless rate owes as many as the system takes each frame, not a debt that no frame can pay.
        m_owed = std::isfinite(m_owed) ? m_owed - std::floor(m_owed) : 0;
    }

    // Includes the particles just spawned, since `Spawn` sets only their starting size and no
    // colour.
    for (Emitted& particle : m_emitted) {
        const float growth = emission.sizeOverLife.Keys().empty() ? 1 : emission.sizeOverLife.Evaluate(particle.Age());
        particle.size = Vector3(particle.startSize * growth);
        particle.color = emission.color.Evaluate(particle.Age());
    }
}

void ParticleSystem::Spawn(int count) {
    if (count <= 0) return;
    m_bounds.reset();
    const Transform& transform = GetTransform();
    // Particles in the object's own space turn with it anyway, so its rotation is added only for
    // those in world space. `FromToRotation` then turns the cap, built round forward, towards the
    // emission's direction.
    const Quaternion heading =
        (worldSpace ? transform.Rotation() : Quaternion()) * Math::FromToRotation(Math::kForward, emission.direction);
    for (; count > 0; --count) {
        Emitted& particle = m_emitted.emplace_back();
        Vector3 place;
        for (int axis = 0; axis < 3; ++axis) place[axis] = emission.box[axis] * Pick(-0.5f, 0.5f);
        particle.position = worldSpace ? transform.TransformPoint(place) : place;

        // Evenly over the cap of a sphere.
        const float along = Pick(std::cos(emission.spread * Math::kDegreesToRadians), 1);
        // A spread of 60 degrees picks `along` from 0.5 to 1. A spread of 0 leaves it at 1 and
        // `aside` at 0, so all fly straight along the direction.
        const float around = Pick(0, 2 * Math::kPi);
        // Rounding could take the difference just below zero, whose root is not a number.
        const float aside = std::sqrt(std::max(0.0f, 1 - along * along));
        particle.velocity = heading * Vector3(aside * std::cos(around), aside * std::sin(around), along) *
                            Pick(emission.speed.x, emission.speed.y);

        particle.startLifetime = particle.remainingLifetime = Pick(emission.lifetime.x, emission.lifetime.y);
        particle.startSize = Pick(emission.size.x, emission.size.y);
        particle.spin = Pick(emission.spin.x, emission.spin.y);
    }
}

// Draws one number from the system's own generator at each call, even for a range of a single
// value, so adding or reordering calls changes every later pick.
float ParticleSystem::Pick(float low, float high) {
    return Math::Lerp(low, high, static_cast<float>(m_random()) / static_cast<float>(std::minstd_rand::max()));
}

}  // namespace Engine
