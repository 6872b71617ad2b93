/*
 * Times two audio workloads against references. AudioLayer moves 32 sounding emitters among 500,
 * steps the scene and renders a frame of sound, while BareMixer moves 32 OpenAL sources over the
 * same places. ComeAndGo creates and destroys emitters, in one large crowd or in ten small ones.
 * Each body chooses the capture output before it first asks for any sound, and clears the settings
 * at its end, because all bodies run one after another in one process.
 */
#include "bench/Comparison.h"
#include "client/audio/AudioInitSettings.h"
#include "client/audio/AudioManager.h"
#include "client/audio/SoundHost.h"
#include "client/audio/components/AudioEmitter3D.h"
#include "client/audio/components/AudioListener3D.h"
#include "client/framework/boot/Singleton.h"
#include "engine/scene/Scene.h"
#include "engine/sound/OpenAl.h"
#include "engine/sound/SoundChannel.h"
#include "engine/system/Settings.h"
#include "tests/support/sound/Tones.h"

namespace {

using namespace Engine;

constexpr double kFrame = 1.0 / 30;
constexpr int kEmitters = 500;
constexpr int kVoices = 32;
constexpr int kHertz = 400;

/// The sounding ones circle the listener, so the mixer has new directions to work out in every frame.
Vector3 PlaceOf(int index, int frame) {
    // The index is the starting angle in radians, and a frame adds 0.01. Emitter 3 at frame 100
    // stands at angle 3 + 1 = 4, on a circle of radius 10 + 3 = 13.
    const float angle = static_cast<float>(index) + 0.01f * static_cast<float>(frame);
    return Vector3(std::sin(angle), 0, std::cos(angle)) * (10.0f + static_cast<float>(index % kVoices));
}

void StartAudio() {
    SoundBank bank;
    bank.buses = {{"Master", "", 1, false, {}},
                  {"Sound", "Master", 1, false, {{"Sound_Volume", {}, {{0, 0}, {100, 1}}}}}};
    auto& hum = Testing::AddTone(bank, "Hum", kHertz, 1, true, "Sound");
    // PlaceOf keeps emitters 10 to 41 units from the origin, so they stay between these two
    // distances.
    hum.nearDistance = 5;
    hum.farDistance = 100;
    // The lambda ignores the name it is asked for and streams the bank's bytes from memory, so no
    // bank file is needed on disk.
    Melvane::Sound().Start([file = bank.Write()](const std::string&) { return std::make_shared<MemoryStream>(file); });
    Melvane::AudioInitSettings::Instance()->Initialize();
    SceneObject::Create("Listener")->AddComponent<Melvane::Components::AudioListener3D>();
}

void AudioLayer(benchmark::State& state) {
    Settings::Set("sound.output", "capture");
    StartAudio();
    std::vector<Handle<SceneObject>> emitters;
    for (int index = 0; index < kEmitters; ++index) {
        emitters.push_back(SceneObject::Create("Emitter"));
        emitters.back()->GetTransform().SetPosition(PlaceOf(index, 0));
        emitters.back()->AddComponent<Melvane::Components::AudioEmitter3D>();
        // The other 468 emitters stay silent, yet their cost in each scene step counts towards the
        // ratio.
        if (index < kVoices) Melvane::AudioManager::PlaySound("Hum", emitters.back());
    }

    int frame = 0;
    // Declared in the loop's head, the handle to the output is gone before the singletons are
    // released below.
    for (const auto output = SoundOutput::Shared(); auto _ : state) {
        ++frame;
        for (int index = 0; index < kVoices; ++index)
            emitters[index]->GetTransform().SetPosition(PlaceOf(index, frame));
        Scene::Step(kFrame);
        benchmark::DoNotOptimize(output->Render(kFrame));
    }
    // Read before the teardown. A count of 32 means that both sides mixed equally many voices.
    state.counters["voices"] = Melvane::Sound().PlayingCount("Hum");
    Scene::Reset();
    GameFramework::ReleaseSingletons();
    Settings::Clear();
}

void BareMixer(benchmark::State& state) {
    Settings::Set("sound.output", "capture");
    const auto output = SoundOutput::Shared();
    // Declared before the sources, so that it outlives them: OpenAL refuses to delete a buffer
    // that a source still uses.
    const SoundBuffer buffer(Testing::ToneSamples(kHertz, 1), 1, Testing::kToneRate);
    std::array<ALuint, kVoices> sources;
    alGenSources(kVoices, sources.data());
    for (const ALuint source : sources) {
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer.Name()));
        alSourcei(source, AL_LOOPING, AL_TRUE);
        alSourcef(source, AL_GAIN, 0.7f);
        alSourcePlay(source);
    }

    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int index = 0; index < kVoices; ++index) {
            const Vector3 place = PlaceOf(index, frame);
            // OpenAL's listener looks along negative z by default, so the sign is turned to put
            // places with positive z in front.
            alSource3f(sources[index], AL_POSITION, place.x, place.y, -place.z);
        }
        benchmark::DoNotOptimize(output->Render(kFrame));
    }
    alDeleteSources(kVoices, sources.data());
    Settings::Clear();
}

/// A crowd's emitters come in one frame and go in the next, that many at a time, in as many rounds.
template <int Count, int Rounds>
void ComeAndGo(benchmark::State& state) {
    Settings::Set("sound.output", "capture");
    StartAudio();
    for (auto _ : state) {
        // Both variants make 20,000 emitters per iteration, 1 x 20,000 or 10 x 2,000, so a ratio
        // above 1 is what the size of the crowd adds.
        for (int round = 0; round < Rounds; ++round) {
            std::vector<Handle<SceneObject>> emitters;
            for (int index = 0; index < Count; ++index) {
                emitters.push_back(SceneObject::Create("Emitter"));
                emitters.back()->AddComponent<Melvane::Components::AudioEmitter3D>();
            }
            Scene::Step(kFrame);
            for (const Handle<SceneObject>& emitter : emitters) emitter->Destroy();
            Scene::Step(kFrame);
        }
    }
    Scene::Reset();
    GameFramework::ReleaseSingletons();
    Settings::Clear();
}

const Bench::Comparison kAudioFrame("audio.frame", 1.3, AudioLayer, BareMixer);
// As many emitters cost as much in one crowd as in ten small ones.
const Bench::Comparison kAudioEmitters("audio.emitters", 2.5, ComeAndGo<20'000, 1>, ComeAndGo<2'000, 10>);

}  // namespace
