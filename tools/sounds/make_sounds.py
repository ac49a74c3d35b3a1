#!/usr/bin/env python3
"""Synthesises Tirvandel's sound effects and background music.

Standard library only, with a fixed random seed, so every run writes the same
files; the two pieces of music are then encoded as Ogg Vorbis by oggenc (Debian's
vorbis-tools: tools/sounds/setup installs it), twenty times smaller than as WAV,
which matters to a web page. Short effects are mono 44100 Hz 16-bit WAV with a
peak near -3 dBFS; the music is a 30 s mono 22050 Hz loop whose end runs straight
into its start (note tails and reverb wrap around), so it can repeat without a
seam.

    python3 tools/sounds/make_sounds.py            # writes assets/sounds/*.wav, *.ogg
    python3 tools/sounds/make_sounds.py --check    # also prints length, peak, seam
"""

import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import tempfile
import wave

SEED = 5140
EFFECT_RATE = 44100
MUSIC_RATE = 22050
EFFECT_PEAK_DB = -3.0
MUSIC_PEAK_DB = -4.0
# Vorbis quality 2 (about 40 kbit/s here) keeps the soft marimba and pad clean; a fixed stream
# serial number keeps the files the same from run to run.
OGG_QUALITY = "2"
OGG_SERIAL = "5140"

# Partials as (frequency ratio, amplitude, decay time constant in seconds).
MARIMBA = [(1.0, 1.0, 0.45), (3.93, 0.18, 0.05), (9.2, 0.04, 0.015)]
KALIMBA = [(1.0, 1.0, 0.9), (2.0, 0.22, 0.35), (3.0, 0.08, 0.2), (5.4, 0.05, 0.06)]
BELL = [(1.0, 1.0, 0.5), (2.76, 0.35, 0.18), (5.4, 0.12, 0.07), (8.9, 0.04, 0.03)]
BASS = [(1.0, 1.0, 0.9), (2.0, 0.3, 0.4), (3.0, 0.08, 0.2)]


def MidiHz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def DbToGain(db):
    return 10.0 ** (db / 20.0)


def Tone(rate, freq, duration, partials, attack=0.004, release=0.02, glideTo=None):
    """One struck note: decaying partials, a raised-cosine attack and a short
    release so it starts and ends at zero (no clicks). glideTo bends the pitch
    exponentially to that frequency over the note."""
    n = int(duration * rate)
    out = [0.0] * n
    nyquist = rate * 0.45
    for ratio, amp, tau in partials:
        if freq * ratio >= nyquist:
            continue
        k = math.exp(-1.0 / (tau * rate))
        level = amp
        if glideTo is None:
            w = 2.0 * math.pi * freq * ratio / rate
            for i in range(n):
                out[i] += level * math.sin(w * i)
                level *= k
        else:
            phase = 0.0
            for i in range(n):
                f = freq * (glideTo / freq) ** (i / n)
                phase += 2.0 * math.pi * f * ratio / rate
                out[i] += level * math.sin(phase)
                level *= k
    Shape(out, rate, attack, release)
    return out


def Shape(buf, rate, attack, release):
    a = max(1, int(attack * rate))
    for i in range(min(a, len(buf))):
        buf[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    r = max(1, int(release * rate))
    n = len(buf)
    for i in range(min(r, n)):
        buf[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / r)


def Mix(dst, src, start, gain, wrap=False):
    n = len(dst)
    for i, v in enumerate(src):
        j = start + i
        if wrap:
            j %= n
        elif j >= n:
            break
        dst[j] += v * gain


def Normalise(buf, peakDb):
    peak = max(abs(v) for v in buf) or 1.0
    g = DbToGain(peakDb) / peak
    return [v * g for v in buf]


def WriteWav(path, rate, samples):
    ints = [max(-32768, min(32767, int(round(v * 32767.0)))) for v in samples]
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(struct.pack("<%dh" % len(ints), *ints))


def Silence(seconds, rate=EFFECT_RATE):
    return [0.0] * int(seconds * rate)


# --- short effects ---------------------------------------------------------


def Button():
    # A soft "bop": a sine that drops a fifth, gone in under a tenth of a second.
    return Tone(EFFECT_RATE, 740.0, 0.09, [(1.0, 1.0, 0.025), (2.0, 0.12, 0.012)],
                attack=0.002, release=0.01, glideTo=500.0)


def LetterAdded(rng):
    # A light wooden tap: a short high marimba note and a breath of noise.
    out = Tone(EFFECT_RATE, MidiHz(81), 0.16,
               [(1.0, 1.0, 0.05), (3.93, 0.3, 0.012), (9.2, 0.08, 0.004)],
               attack=0.0015, release=0.02)
    tap = [rng.uniform(-1.0, 1.0) * math.exp(-i / 40.0) for i in range(400)]
    Shape(tap, EFFECT_RATE, 0.0005, 0.002)
    Mix(out, tap, 0, 0.08)
    return out


def LetterRemoved():
    # The same tap, lower and sliding down: something taken away.
    return Tone(EFFECT_RATE, MidiHz(76), 0.16,
                [(1.0, 1.0, 0.05), (3.93, 0.25, 0.012), (9.2, 0.05, 0.004)],
                attack=0.0015, release=0.02, glideTo=MidiHz(72))


def LevelComplete():
    # C major arpeggio up to a ringing chord, marimba with a bell on top.
    out = Silence(1.6)
    steps = [(0.00, 72), (0.09, 76), (0.18, 79), (0.27, 84), (0.40, 88)]
    for t, note in steps:
        Mix(out, Tone(EFFECT_RATE, MidiHz(note), 0.7, MARIMBA, release=0.1), int(t * EFFECT_RATE), 0.55)
        Mix(out, Tone(EFFECT_RATE, MidiHz(note), 0.7, BELL, release=0.1), int(t * EFFECT_RATE), 0.2)
    for note in (84, 88, 91):
        Mix(out, Tone(EFFECT_RATE, MidiHz(note), 1.05, BELL, attack=0.006, release=0.3),
            int(0.54 * EFFECT_RATE), 0.3)
    return out


def GameOver():
    # A gentle falling phrase ending on a soft low chord; sad, not harsh.
    out = Silence(2.0)
    soft = [(1.0, 1.0, 0.6), (2.0, 0.15, 0.25), (3.0, 0.05, 0.12)]
    for t, note in [(0.0, 67), (0.24, 64), (0.48, 62)]:
        Mix(out, Tone(EFFECT_RATE, MidiHz(note), 0.6, soft, attack=0.01, release=0.12),
            int(t * EFFECT_RATE), 0.5)
    for note, g in [(60, 0.5), (55, 0.25), (48, 0.3)]:
        Mix(out, Tone(EFFECT_RATE, MidiHz(note), 1.25, soft, attack=0.015, release=0.5),
            int(0.72 * EFFECT_RATE), g)
    return out


def Coin():
    # Two bright bell notes, the second a fourth higher and left to ring.
    out = Silence(0.5)
    Mix(out, Tone(EFFECT_RATE, MidiHz(83), 0.09, BELL, attack=0.001, release=0.015), 0, 0.6)
    Mix(out, Tone(EFFECT_RATE, MidiHz(88), 0.41, BELL, attack=0.001, release=0.12),
        int(0.075 * EFFECT_RATE), 0.6)
    return out


# --- background music ------------------------------------------------------

BPM = 96
BEAT = 60.0 / BPM
BARS = 12
LOOP_SECONDS = BARS * 4 * BEAT  # 30 s

# Each bar: chord voicing (MIDI notes of the arpeggio and pad) and bass root.
CHORDS = {
    "C": ([60, 64, 67, 71], 48),
    "Am": ([57, 60, 64, 67], 45),
    "F": ([60, 64, 65, 69], 41),
    "G": ([59, 62, 67, 69], 43),
}
PROGRESSION = ["C", "Am", "F", "G", "C", "Am", "F", "G", "F", "G", "Am", "G"]

# Melody per bar as (beat, MIDI note, length in beats); the last bar leads
# back to the first, so the loop point is inside a phrase, not a stop.
MELODY = [
    [(0, 76, 1.5), (1.5, 79, 0.5), (2, 76, 1), (3, 74, 1)],
    [(0, 72, 2), (2, 69, 1), (3, 72, 1)],
    [(0, 74, 1.5), (1.5, 76, 0.5), (2, 74, 1), (3, 72, 1)],
    [(0, 74, 3), (3, 67, 1)],
    [(0, 76, 1), (1, 79, 1), (2, 81, 1.5), (3.5, 79, 0.5)],
    [(0, 76, 2), (2, 72, 1), (3, 76, 1)],
    [(0, 77, 1.5), (1.5, 76, 0.5), (2, 72, 1), (3, 69, 1)],
    [(0, 71, 2), (2, 74, 2)],
    [(0, 72, 1), (1, 74, 1), (2, 76, 2)],
    [(0, 79, 1), (1, 76, 1), (2, 74, 2)],
    [(0, 76, 1), (1, 72, 1), (2, 69, 2)],
    [(0, 71, 1.5), (1.5, 72, 0.5), (2, 74, 2)],
]
ARP_PATTERN = [0, 2, 3, 2, 1, 2, 3, 2]


class NoteCache:
    def __init__(self, rate):
        self.rate = rate
        self.cache = {}

    def Get(self, kind, note, duration, partials, attack, release):
        key = (kind, note, duration)
        if key not in self.cache:
            self.cache[key] = Tone(self.rate, MidiHz(note), duration, partials, attack, release)
        return self.cache[key]


def Pad(rate, notes, duration):
    # Soft sustained chord: near-triangle tones, two slightly detuned copies,
    # slow swell in and out.
    n = int(duration * rate)
    out = [0.0] * n
    for note in notes:
        for cents in (-4.0, 4.0):
            f = MidiHz(note) * 2.0 ** (cents / 1200.0)
            for harmonic, amp in ((1, 1.0), (3, 1.0 / 9.0), (5, 1.0 / 25.0)):
                w = 2.0 * math.pi * f * harmonic / rate
                for i in range(n):
                    out[i] += amp * math.sin(w * i)
    swell = int(0.6 * rate)
    for i in range(n):
        e = 1.0
        if i < swell:
            e = 0.5 - 0.5 * math.cos(math.pi * i / swell)
        elif i > n - swell:
            e = 0.5 - 0.5 * math.cos(math.pi * (n - i) / swell)
        out[i] *= e
    return out


def Reverb(dry, rate, wet=0.2):
    """Small Schroeder room. Runs over the loop twice and keeps the second
    pass, so the tail of the end is already ringing at the start."""
    combs = [int(d * rate / 44100.0) for d in (1116, 1188, 1277, 1356)]
    allpasses = [int(d * rate / 44100.0) for d in (556, 225)]
    feedback, damp = 0.8, 0.3
    n = len(dry)
    signal = dry + dry
    total = [0.0] * len(signal)
    for d in combs:
        line = [0.0] * d
        pos, low = 0, 0.0
        for i, x in enumerate(signal):
            y = line[pos]
            low = y * (1.0 - damp) + low * damp
            line[pos] = x + low * feedback
            pos = pos + 1 if pos + 1 < d else 0
            total[i] += y
    for d in allpasses:
        line = [0.0] * d
        pos = 0
        for i, x in enumerate(total):
            b = line[pos]
            line[pos] = x + b * 0.5
            total[i] = b - x
            pos = pos + 1 if pos + 1 < d else 0
    tail = total[n:]
    scale = wet / len(combs)
    return [dry[i] + tail[i] * scale for i in range(n)]


def Music(rng):
    rate = MUSIC_RATE
    n = int(round(LOOP_SECONDS * rate))
    out = [0.0] * n
    notes = NoteCache(rate)

    def At(bar, beat):
        return int(round((bar * 4 + beat) * BEAT * rate))

    for bar, name in enumerate(PROGRESSION):
        voicing, root = CHORDS[name]
        # marimba arpeggio in eighths, downbeats a little stronger
        for step, index in enumerate(ARP_PATTERN):
            velocity = (0.24 if step % 2 == 0 else 0.17) * rng.uniform(0.92, 1.08)
            tone = notes.Get("arp", voicing[index], 1.4, MARIMBA, 0.003, 0.2)
            Mix(out, tone, At(bar, step * 0.5), velocity, wrap=True)
        # bass on beats one and three: root, then fifth
        for beat, note in ((0, root), (2, root + 7)):
            tone = notes.Get("bass", note, 1.35, BASS, 0.01, 0.25)
            Mix(out, tone, At(bar, beat), 0.34, wrap=True)
        # pad under the whole bar, overlapping into the next one
        Mix(out, Pad(rate, voicing, 4 * BEAT + 0.6), At(bar, 0), 0.012, wrap=True)
        # melody on a kalimba-like pluck
        for beat, note, length in MELODY[bar]:
            duration = min(2.2, length * BEAT + 0.9)
            tone = notes.Get("mel", note, round(duration, 3), KALIMBA, 0.004, 0.3)
            Mix(out, tone, At(bar, beat), 0.3 * rng.uniform(0.94, 1.06), wrap=True)

    mean = sum(out) / n
    out = [v - mean for v in out]
    out = Reverb(out, rate)
    return Normalise(out, MUSIC_PEAK_DB)


# --- the first launch's story ------------------------------------------------

STORY_SECONDS = 27.5
# One phrase per line of the story (5.5 s each): the carrot looking about, the
# tomato and eggplant joining in, the tiles lighting up, and a bright ending.
STORY_PHRASES = [
    ["C", [(0, 72, 1), (1, 74, 1), (2, 76, 2), (4, 79, 1.5), (6, 76, 1), (7, 74, 2)]],
    ["Am", [(0, 69, 1), (1, 72, 1), (2, 76, 1.5), (4, 74, 1), (5, 72, 1), (6, 69, 2.5)]],
    ["F", [(0, 77, 1), (1, 76, 1), (2, 74, 1), (3, 72, 1), (4, 74, 1.5), (6, 77, 2.5)]],
    ["G", [(0, 79, 0.5), (0.5, 81, 0.5), (1, 83, 1), (2, 79, 1), (4, 81, 1), (5, 83, 1), (6, 86, 2.5)]],
    ["C", [(0, 84, 1), (1, 79, 1), (2, 76, 1), (3, 79, 1), (4, 84, 3.5)]],
]


def Story():
    rate = MUSIC_RATE
    n = int(round(STORY_SECONDS * rate))
    out = [0.0] * n
    notes = NoteCache(rate)
    rng = random.Random(SEED + 1)
    phrase_seconds = STORY_SECONDS / len(STORY_PHRASES)
    beat = phrase_seconds / 8.0
    for index, (name, melody) in enumerate(STORY_PHRASES):
        start = index * phrase_seconds
        voicing, root = CHORDS[name]
        Mix(out, Pad(rate, voicing, phrase_seconds + 0.6), int(start * rate), 0.012)
        for b in (0, 4):
            tone = notes.Get("bass", root, 1.35, BASS, 0.01, 0.25)
            Mix(out, tone, int((start + b * beat) * rate), 0.28)
        for at, note, length in melody:
            duration = min(2.4, length * beat + 0.9)
            tone = notes.Get("mel", note, round(duration, 3), KALIMBA, 0.004, 0.3)
            Mix(out, tone, int((start + at * beat) * rate), 0.3 * rng.uniform(0.94, 1.06))
    # A fade over the last second: the splash follows in silence.
    fade = int(1.0 * rate)
    for i in range(n - fade, n):
        out[i] *= (n - i) / fade
    mean = sum(out) / n
    out = [v - mean for v in out]
    return Normalise(Reverb(out, rate, wet=0.15), MUSIC_PEAK_DB)


# --- driver ----------------------------------------------------------------


def WriteOgg(path, rate, samples):
    """Encodes through a WAV in a temporary folder; the WAV itself is not kept."""
    encoder = shutil.which("oggenc")
    if not encoder:
        raise SystemExit("make_sounds: oggenc is missing (run tools/sounds/setup)")
    with tempfile.TemporaryDirectory() as folder:
        wav = os.path.join(folder, "music.wav")
        WriteWav(wav, rate, samples)
        subprocess.run([encoder, "-Q", "-q", OGG_QUALITY, "--serial", OGG_SERIAL,
                        "-o", path, wav], check=True)


def Check(path):
    if path.endswith(".ogg"):
        # Checks what a player hears: the decoded stream.
        with tempfile.TemporaryDirectory() as folder:
            wav = os.path.join(folder, os.path.basename(path) + ".wav")
            subprocess.run(["oggdec", "-Q", "-o", wav, path], check=True)
            CheckWav(wav, os.path.basename(path))
    else:
        CheckWav(path, os.path.basename(path))


def CheckWav(path, name):
    with wave.open(path, "rb") as w:
        rate, frames = w.getframerate(), w.getnframes()
        data = struct.unpack("<%dh" % frames, w.readframes(frames))
    peak = max(abs(v) for v in data) / 32767.0
    line = "%-20s %5d Hz %7.3f s  peak %6.2f dBFS" % (
        name, rate, frames / rate, 20 * math.log10(peak))
    line += "  first/last %6d %6d" % (data[0], data[-1])
    if "music" in name:
        steps = [abs(data[i + 1] - data[i]) for i in range(frames - 1)]
        line += "  seam step %d (median step %d)" % (
            abs(data[0] - data[-1]), sorted(steps)[len(steps) // 2])
    print(line)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "sounds"))
    parser.add_argument("--check", action="store_true", help="print length, peak and loop seam")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    rng = random.Random(SEED)
    effects = [
        ("button.wav", Button()),
        ("letter_added.wav", LetterAdded(rng)),
        ("letter_removed.wav", LetterRemoved()),
        ("level_complete.wav", LevelComplete()),
        ("game_over.wav", GameOver()),
        ("coin.wav", Coin()),
    ]
    written = []
    for name, samples in effects:
        path = os.path.join(args.out, name)
        WriteWav(path, EFFECT_RATE, Normalise(samples, EFFECT_PEAK_DB))
        written.append(path)
    path = os.path.join(args.out, "music_loop.ogg")
    WriteOgg(path, MUSIC_RATE, Music(rng))
    written.append(path)
    path = os.path.join(args.out, "story.ogg")
    WriteOgg(path, MUSIC_RATE, Story())
    written.append(path)

    for path in written:
        if args.check:
            Check(path)
        else:
            print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
