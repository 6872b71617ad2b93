"""A small synthesiser, written as 16-bit mono WAV. A sound is a list of samples from -1 to 1."""

import io
import math
import random
import struct
import wave

RATE = 22050


def pitch(note):
    """The frequency of a note such as "A4", "F#3" or "Bb2"."""
    semitone = "C D EF G A B".index(note[0]) + note.count("#") - note[1:].count("b")
    return 440 * 2 ** ((semitone - 9) / 12 + int(note[-1]) - 4)


def tone(frequency, seconds, harmonics=(1.0,), glide=1.0):
    """Sine partials at the given strengths. The pitch ends at `glide` times where it began."""
    count, phase, samples = round(seconds * RATE), 0.0, []
    total = sum(harmonics)
    for n in range(count):
        samples.append(sum(level * math.sin(phase * k) for k, level in enumerate(harmonics, 1)) / total)
        phase += 2 * math.pi * frequency * glide ** (n / count) / RATE
    return samples


def hiss(seconds, cutoff=4000.0, seed=0):
    """Noise with little above `cutoff` hertz: rain, wind, a drum's skin."""
    source, level, samples = random.Random(seed), 0.0, []
    step = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    for _ in range(round(seconds * RATE)):
        level += (source.random() * 2 - 1 - level) * step
        samples.append(level)
    return normalised(samples, 1.0)


def shaped(samples, attack=0.01, release=0.05, half_life=math.inf):
    """Faded in and out over so many seconds, and dying away in between."""
    count = len(samples)
    return [
        sample * min(1, n / (attack * RATE), (count - 1 - n) / (release * RATE)) * 0.5 ** (n / RATE / half_life)
        for n, sample in enumerate(samples)
    ]


def mix(parts, loop_seconds=None):
    """The sum of (start in seconds, sound, gain) parts. In a loop, what rings past the end wraps to the start."""
    parts = [(round(start * RATE), sound, gain) for start, sound, gain in parts]
    count = round(loop_seconds * RATE) if loop_seconds else max(start + len(sound) for start, sound, _ in parts)
    samples = [0.0] * count
    for start, sound, gain in parts:
        for n, sample in enumerate(sound, start):
            samples[n % count] += sample * gain
    return samples


def normalised(samples, peak=0.8):
    gain = peak / (max(map(abs, samples)) or 1)
    return [sample * gain for sample in samples]


def encode(samples):
    """The bytes of a .wav file."""
    data = io.BytesIO()
    with wave.open(data, "wb") as file:
        file.setparams((1, 2, RATE, 0, "NONE", ""))
        file.writeframes(struct.pack(f"<{len(samples)}h", *(round(max(-1, min(1, s)) * 32767) for s in samples)))
    return data.getvalue()
