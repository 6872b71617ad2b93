#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

struct ALCdevice_struct;

namespace Engine {

/// A room that sounds can be sent into.
struct Reverb {
    float decaySeconds = 1.5f;
    float gain = 0.32f;
    /// How much of the treble comes back, from 0 to 1.
    float brightness = 0.89f;

    bool operator==(const Reverb&) const = default;
};

/// Where all sound goes: the mixer and its device, open for as long as someone holds it. Main thread only.
///
/// The setting "sound.output" chooses "device", "silent" or "capture". Without it a window on a display gets the
/// device and any other run is silent. A device that cannot be opened leaves it silent too, after one warning, and is
/// asked for now and then as one that has gone is.
class SoundOutput {
public:
    static constexpr int kCaptureRate = 48'000;
    static constexpr int kMaxChannels = 96;
    static constexpr int kMaxSends = 4;

    /// The one output, opened if nobody holds it.
    static std::shared_ptr<SoundOutput> Shared();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;
    ~SoundOutput();

    bool IsSilent() const { return !m_context; }

    bool IsSuspended() const { return m_suspended; }
    void SetSuspended(bool suspended);

    /// Whether what plays can be heard. A device can go away (headphones pulled out, a headset unplugged), and then
    /// every one of its sources stops. While it is gone it is asked now and then to come back, or opened anew once
    /// every channel and buffer has been let go. Once a frame, with the real time since the last.
    bool KeepConnected(double seconds);
    /// As the last `KeepConnected` found it. While it is false, whatever holds a channel should let it go.
    bool IsConnected() const { return m_connected; }
    /// Under "capture", stands for a device that goes away and comes back: while it is away nothing is mixed and every
    /// source stops, as a device's do, and back it is opened anew. Throws `std::logic_error` for any other output.
    void SetCaptureConnected(bool connected);

    /// A voice of its own (a video's) that found every channel taken waits here, under a key of its own, until it stops
    /// waiting; the sound engine then lets the channel of one of its faintest voices go, and offers it to the first.
    void AwaitChannel(const void* key, std::function<void()> take);
    void StopAwaitingChannel(const void* key);
    size_t AwaitingChannel() const { return m_awaiting.size(); }
    /// Calls the first that waits, to take the channel that has just been let go.
    void OfferChannel();

    /// Under "capture" nothing is mixed until this asks for it. Left and right alternate, at `kCaptureRate`.
    /// Throws `std::logic_error` for any other output.
    std::vector<float> Render(double seconds);

private:
    friend class SoundChannel;
    friend class SoundBuffer;

    /// A mixer source, and whatever it must keep alive while it plays out.
    struct Source {
        unsigned name = 0;
        std::shared_ptr<const void> playing;
    };

    SoundOutput();
    void Open(bool capture);
    void Close();
    void DropSpareSources();
    bool DeviceIsConnected() const;
    /// Asks a gone device to come back, and else opens the device anew once nothing holds a channel or a buffer.
    bool ComeBack();
    /// 0 when all are in use.
    unsigned TakeSource();
    void GiveBack(Source source);
    /// The mixer's effect for a room, made on first use and set anew when the room's declaration changes.
    unsigned SlotFor(int id, const Reverb& reverb);

    /// Channels and buffers alive, of whichever device was open when they were made.
    static inline int s_liveObjects = 0;

    ALCdevice_struct* m_device = nullptr;
    void* m_context = nullptr;
    bool m_captures = false;
    bool m_suspended = false;
    bool m_connected = true;
    bool m_captureConnected = true;
    std::vector<std::pair<const void*, std::function<void()>>> m_awaiting;
    /// Seconds until a gone device is asked again to come back.
    double m_untilRetry = 0;
    std::vector<unsigned> m_sources;
    /// As the context was made with, for a device that is asked to come back.
    std::vector<int> m_attributes;
    std::vector<Source> m_spareSources;
    /// By bus id, with the room that each was last set to.
    std::map<int, std::pair<unsigned, Reverb>> m_slots;
    unsigned m_sendFilter = 0;
};

}  // namespace Engine
