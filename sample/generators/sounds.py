"""The clips of the sound project in SonorPckBanks/sound.json: music, ambience, effects and the herald's voice."""

import math
import random
from functools import cache

from kit import wav


@cache
def lute(note):
    return wav.shaped(wav.tone(wav.pitch(note), 0.9, (1, 0.5, 0.25)), 0.004, 0.2, half_life=0.16)


@cache
def bell(note):
    return wav.shaped(wav.tone(wav.pitch(note), 1.2, (1, 0, 0.2)), 0.003, 0.3, half_life=0.22)


@cache
def flute(note, seconds):
    return wav.shaped(wav.tone(wav.pitch(note), seconds, (1, 0.18)), 0.05, 0.12)


@cache
def horn(note, seconds):
    return wav.shaped(wav.tone(wav.pitch(note), seconds, (1, 0.6, 0.35)), 0.04, 0.1)


def harp(note, _seconds):
    return bell(note)


@cache
def drum(hertz):
    skin = wav.shaped(wav.tone(hertz, 0.3, glide=0.5), 0.002, half_life=0.06)
    return wav.mix([(0, skin, 1), (0, wav.shaped(wav.hiss(0.1, hertz * 12), 0.001, half_life=0.02), 0.4)])


CHORDS = {
    "C": "C3 G3 C4 E4",
    "Dm": "D3 A3 D4 F4",
    "F": "F2 C3 F3 A3",
    "G": "G2 D3 G3 B3",
    "Am": "A2 E3 A3 C4",
    "Bb": "Bb2 F3 Bb3 D4",
}


def piece(beat, chords, tune, lead, picking=(0, 1, 2, 3, 2, 1), drums=""):
    """A loop of one chord a bar, picked in half beats, under a tune of "NOTE" or "NOTE*BEATS" words ("-" rests)."""
    bar, parts, now = len(picking) * beat / 2, [], 0.0
    for index, chord in enumerate(chords.split()):
        notes = CHORDS[chord].split()
        parts += [(index * bar + step * beat / 2, lute(notes[string]), 0.3) for step, string in enumerate(picking)]
    for word in tune.split():
        note, _, beats = word.partition("*")
        seconds = float(beats or 1) * beat
        if note != "-":
            parts.append((now, lead(note, seconds), 0.32))
        now += seconds
    length = len(chords.split()) * bar
    return wav.normalised(wav.mix(parts + beats_of(drums, beat, length), length), 0.7)


def beats_of(pattern, beat, length):
    """A pattern of half beats, repeated: "B" is the big drum, "t" the small one."""
    strokes = {"B": (drum(90), 0.55), "t": (drum(220), 0.22)}
    steps = range(round(2 * length / beat) if pattern else 0)
    return [(n * beat / 2, *strokes[hit]) for n in steps if (hit := pattern[n % len(pattern)]) in strokes]


def music():
    # The world's arrangements share their chords and length, so that they can take over from one another in step.
    def world(tune, lead, picking):
        return piece(0.5, "Dm C Bb F Dm Am Bb C", tune, lead, picking)

    reveal = "F G Am C"
    return {
        "login": piece(0.56, "Am F C G Am F G Am", "E5*2 A4 C5*2 A4 G4 C5 E5 D5*3 E5*2 A5 F5 E5 C5 D5*2 B4 A4*3", flute),
        "city": piece(
            0.44,
            "C G Am F C F G C",
            "E5 G5 E5 D5*2 B4 C5 E5 C5 A4*3 G4 C5 E5 F5*2 A5 G5 F5 D5 C5*3",
            flute,
            picking=(0, 2, 3, 1, 3, 2),
        ),
        "world": world("A4*2 D5 E5*2 C5 D5*2 F5 C5*3 A4 D5 F5 E5*2 C5 D5*2 Bb4 C5*3", flute, (0, 1, 2, 3, 2, 1)),
        "highlands": world("D4*3 E4*2 G4 F4*3 A4*3 A4*2 F4 E4*3 D4*2 F4 G4*3", horn, (0, 1, 2, 1, 2, 1)),
        "lowlands": world("D5 F5 A5 G5 E5 C5 D5 F5 Bb5 A5*3 F5 A5 F5 E5 C5 A4 Bb4 D5 F5 E5*3", harp, (0, 2, 1, 3, 1, 2)),
        "march": wav.mix(beats_of("B.tttt", 0.5, 1.5), 1.5),
        "battle": piece(
            0.4,
            "Dm Dm Bb C Dm F C Dm",
            "D4*2 A4*2 A4 G4 F4 E4 F4*2 D4*2 E4*2 G4*2 A4*2 D5*2 C5*2 A4*2 G4 F4 E4 G4 D4*4",
            horn,
            picking=(0, 0, 1, 0, 2, 0, 1, 0),
            drums="B.t.BBt.",
        ),
        "draw": piece(0.5, reveal, "A5 C6 A5 B5 D6 B5 C6 E6 C6 G5*3", harp),
        "unlock": piece(0.5, reveal, "F4 A4 C5 D5*2 B4 C5*2 E5 G5*3", horn, drums="B...tt"),
    }


def bed(cutoff, seed, swell=0.0, seconds=4):
    """Noise that loops without a seam, and may rise and fall."""
    overlap = wav.RATE // 4
    noise = wav.hiss(seconds + 0.25, cutoff, seed)
    samples, tail = noise[:-overlap], noise[-overlap:]
    for n in range(overlap):
        angle = math.pi / 2 * n / overlap
        samples[n] = samples[n] * math.sin(angle) + tail[n] * math.cos(angle)
    turn = 2 * math.pi / len(samples)
    return [sample * (1 - swell * math.cos(turn * n) ** 2) for n, sample in enumerate(samples)]


def scattered(sounds, count, seconds, seed):
    chance = random.Random(seed)
    return [(chance.uniform(0, seconds), chance.choice(sounds), chance.uniform(0.3, 1)) for _ in range(count)]


def blip(hertz, seconds, glide=1.0, harmonics=(1,)):
    return wav.shaped(wav.tone(hertz, seconds, harmonics, glide), 0.003, seconds / 3, half_life=seconds / 3)


def clang(hertz):
    return wav.mix([(0, blip(hertz * ratio, 0.35), 1 / ratio) for ratio in (1, 1.51, 2.76)])


def run(notes, gap, instrument=bell):
    return wav.mix([(index * gap, instrument(note), 1) for index, note in enumerate(notes.split())])


def ambience():
    chirps = [wav.mix([(n * 0.11, blip(hertz, 0.07, 1.3), 0.5) for n in range(3)]) for hertz in (2300, 2900, 3300)]
    drops = [blip(hertz, 0.02, 1.4) for hertz in (1400, 2100, 2800)]
    breeze = bed(350, 1, swell=0.6)
    return {
        "birds": wav.mix([(0, breeze, 0.25), (4, breeze, 0.25)] + scattered(chirps, 6, 8, 2), 8),
        "wind": breeze,
        "rain": wav.mix([(0, bed(5000, 3), 1)] + scattered(drops, 70, 4, 4), 4),
        "snow": bed(900, 5, swell=0.75),
        "anvil": clang(1180),
        "clash": wav.mix([(0, clang(1900), 1), (0, drum(220), 0.8)]),
        "step": drum(150),
    }


def interface():
    return {
        "click": blip(880, 0.06, 0.7, (1, 0.3)),
        "knock": wav.mix([(0, blip(330, 0.09, 0.8), 1), (0.07, blip(440, 0.09, 0.8), 0.8)]),
        "open": run("G4 D5", 0.06, lute),
        "close": run("D5 G4", 0.06, lute),
        "unveil": run("C5 E5 G5", 0.07),
        "veil": run("G5 E5 C5", 0.07),
        "start": run("C5 G5 C6 E6", 0.09),
    }


VOWELS = {"a": (730, 1090), "e": (530, 1840), "i": (300, 2200), "o": (520, 850), "u": (320, 870)}


def syllable(vowel, hertz, seconds):
    """A sung vowel: the partials near its two formants are the strong ones."""
    levels = [sum(1 / (1 + ((k * hertz - formant) / 110) ** 2) for formant in VOWELS[vowel]) / k for k in range(1, 17)]
    return wav.shaped(wav.tone(hertz, seconds, levels, glide=0.95), 0.03, 0.06)


def herald():
    """Two phrases in no language, which start at the project's markers."""
    phrases = {0.1: zip("eoia", (165, 147, 165, 196)), 1.4: zip("ueiao", (165, 185, 196, 165, 131))}
    return wav.mix(
        [(start + n * 0.22, syllable(*sung, 0.24), 1) for start, phrase in phrases.items() for n, sung in enumerate(phrase)]
    )


def generate(out):
    for folder, clips in {"music": music(), "ambience": ambience(), "ui": interface(), "voice": {"herald": herald()}}.items():
        for name, samples in clips.items():
            out.write(f"SonorPckBanks/{folder}/{name}.wav", wav.encode(wav.normalised(samples, 0.7)))
