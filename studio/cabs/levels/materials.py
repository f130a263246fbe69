"""Dry guitar playing of several kinds, synthesised (plucked strings), for level-matching the voices and
cabinets on more than one riff. Every material is 48 kHz mono and peaks at -9 dBFS; nothing is recorded.

    /usr/bin/python3 studio/cabs/levels/materials.py OUT.wav [PEAK_DBFS]

writes the program: every material in turn, each after a gap of silence, and beside it OUT.json with
each material's name and its first and last frame.
"""
import json
import sys
import wave

import numpy as np
from scipy import signal

RATE = 48000
PEAK_DBFS = -9.0
GAP_SECONDS = 0.75  # lets a voice, its cabinet and the cab drive fall silent between materials

# The strings and the pickup: a fundamental rings for 3 s to -60 dB, a palm-muted one for a quarter
# of a second; the pickup's resonance and the cable's load leave little above a few kilohertz, as
# in a recorded guitar's output (most of its energy between 100 and 800 Hz).
RING_SECONDS = 3.0
MUTED_RING_SECONDS = 0.25
PICK_NOISE = 0.2  # share of noise in the pluck's shape at the hardest pick
PICKUP_HZ, PICKUP_Q = 2500.0, 1.2
CABLE_HZ = 1000.0

# Open strings, low E to high E.
STRINGS = (82.41, 110.0, 146.83, 196.0, 246.94, 329.63)


def fret(string, number):
    return STRINGS[string] * 2.0 ** (number / 12.0)


def pluck(frequency, seconds, rng, hardness=0.5, muted=False):
    """One plucked string: its shape at the pluck circulating in a delay line with a low-pass in its
    loop, heard through a magnetic pickup.

    The string starts as a triangle pulled out at a point near the bridge, with a little pick noise;
    hardness (0 to 1) is how sharp and noisy the pick's corner is. The fundamental rings for about
    RING_SECONDS (to -60 dB), the upper partials die sooner, and a palm mute damps it all within a
    quarter of a second. The pickup hears the string's velocity through its own resonance and the
    cable's load, which leave little above a few kilohertz."""
    period = max(2, int(round(RATE / frequency)))
    x = np.arange(period) / period
    apex = rng.uniform(0.15, 0.35)
    shape = np.where(x < apex, x / apex, (1.0 - x) / (1.0 - apex))
    shape = shape - shape.mean() + PICK_NOISE * hardness * rng.uniform(-1.0, 1.0, period)
    pole = 0.9 * (1.0 - hardness)  # a softer pick rounds the corner off
    shape = signal.lfilter([1.0 - pole], [1.0, -pole], np.concatenate([shape, shape]))[period:]
    ring = MUTED_RING_SECONDS if muted else RING_SECONDS
    damping = 10.0 ** (-3.0 * period / (RATE * ring))
    out = np.zeros(int(RATE * seconds))
    out[: min(period, out.size)] = shape[: out.size]
    # y[n] = damping * (y[n - P] + y[n - P + 1]) / 2, a block of P - 1 samples at a time
    for start in range(period, out.size, period - 1):
        stop = min(out.size, start + period - 1)
        count = stop - start
        out[start:stop] = damping * 0.5 * (out[start - period:start - period + count] +
                                           out[start - period + 1:start - period + 1 + count])
    velocity = np.diff(out, prepend=0.0) * RATE / (2.0 * np.pi * frequency)
    return pickup(velocity) * release(out.size)


def pickup(samples):
    """A pickup's resonance (a second-order low-pass) and the cable's load (a first-order one)."""
    w = 2.0 * np.pi * PICKUP_HZ / RATE
    alpha, cos = np.sin(w) / (2.0 * PICKUP_Q), np.cos(w)
    samples = signal.lfilter([(1 - cos) / 2, 1 - cos, (1 - cos) / 2], [1 + alpha, -2 * cos, 1 - alpha], samples)
    a = np.exp(-2.0 * np.pi * CABLE_HZ / RATE)
    return signal.lfilter([1.0 - a], [1.0, -a], samples)


def release(count):
    """The fretting hand lets go over the last 15 ms."""
    return np.minimum(1.0, np.linspace(count / (0.015 * RATE), 0.0, count))


class Plucked:
    """Synthesised notes: play(frequency, seconds, hardness, muted)."""

    def __init__(self, rng):
        self.rng = rng

    def play(self, frequency, seconds, hardness=0.5, muted=False):
        return pluck(frequency, seconds, self.rng, hardness=hardness, muted=muted)


class Recorded:
    """Notes played from recordings ({midi pitch: samples at RATE}), each shifted from the nearest."""

    def __init__(self, notes, rng):
        self.notes = {p: n / (np.max(np.abs(n)) or 1.0) for p, n in notes.items()}
        self.pitches = np.array(sorted(self.notes))
        self.rng = rng

    def play(self, frequency, seconds, hardness=0.5, muted=False):
        pitch = 69.0 + 12.0 * np.log2(frequency / 440.0)
        source = int(self.pitches[np.argmin(np.abs(self.pitches - pitch))])
        data = self.notes[source]
        positions = np.arange(int(seconds * RATE)) * 2.0 ** ((pitch - source) / 12.0)
        positions = positions[positions < data.size - 1]
        note = np.interp(positions, np.arange(data.size), data)
        if muted or hardness < 0.5:
            # A palm mute damps the string and takes the top off; a soft pick only takes the top off.
            if muted:
                note *= np.exp(-np.arange(note.size) / RATE / 0.08)
            a = np.exp(-2.0 * np.pi * (1200.0 if muted else 2500.0) / RATE)
            note = signal.lfilter([1.0 - a], [1.0, -a], note)
        return note * release(note.size)


def place(notes, seconds):
    """Mixes (start seconds, samples) pairs into one track."""
    track = np.zeros(int(RATE * seconds))
    for start, samples in notes:
        first = int(RATE * start)
        count = min(samples.size, track.size - first)
        track[first:first + count] += samples[:count]
    return track


def chords(player):
    """Ringing open chords, strummed down across all six strings."""
    shapes = [(0, 2, 2, 1, 0, 0), (None, 0, 2, 2, 2, 0), (3, 2, 0, 0, 0, 3), (None, None, 0, 2, 3, 2)]
    notes = []
    for index, shape in enumerate(shapes):
        start = index * 0.8
        strings = [(s, f) for s, f in enumerate(shape) if f is not None]
        for order, (string, number) in enumerate(strings):
            notes.append((start + 0.012 * order, player.play(fret(string, number), 0.8, hardness=0.45)))
    return place(notes, 3.3)


def palm_muted(player):
    """Chugged power chords on the low strings, palm-muted, with open accents between."""
    notes = []
    time = 0.0
    for bar in range(2):
        for step in range(8):
            root = 0 if step < 6 else (3 if bar == 0 else 5)
            muted = step < 6
            for string, interval in ((0, 0), (1, 2), (2, 2)):  # root, fifth and octave
                frequency = fret(string, root + interval)
                notes.append((time, player.play(frequency, 0.2 if muted else 0.4, hardness=0.8, muted=muted)))
            time += 0.2 if muted else 0.4
    return place(notes, time + 0.3)


def lead(player):
    """A single-note line on the top strings, each note let ring into the next."""
    line = [(4, 5), (4, 8), (5, 5), (5, 7), (5, 8), (5, 10), (5, 12), (5, 10), (4, 10), (5, 7)]
    lengths = [0.25, 0.25, 0.25, 0.25, 0.5, 0.25, 0.75, 0.25, 0.25, 0.5]
    notes, time = [], 0.0
    for (string, number), length in zip(line, lengths):
        notes.append((time, player.play(fret(string, number), length + 0.1, hardness=0.6)))
        time += length
    return place(notes, time + 0.2)


def soft_and_hard(player):
    """Soft and hard picking: an accented note, then three ghosted ones 18 dB down and darker."""
    notes, time = [], 0.0
    for bar in range(4):
        for step in range(4):
            hard = step == 0
            frequency = fret(2 + bar % 2, 2 + 2 * step)
            gain = 1.0 if hard else 10.0 ** (-18.0 / 20.0)
            notes.append((time, gain * player.play(frequency, 0.35, hardness=0.9 if hard else 0.15)))
            time += 0.2
    return place(notes, time + 0.3)


def low_strings(player):
    """Single notes on the two lowest strings."""
    notes = [(0.45 * i, player.play(fret(s, f), 0.5, hardness=0.6)) for i, (s, f) in
             enumerate([(0, 0), (0, 3), (0, 5), (1, 0), (1, 2), (0, 7)])]
    return place(notes, 2.9)


def high_strings(player):
    """Single notes high up the top two strings."""
    notes = [(0.3 * i, player.play(fret(s, f), 0.4, hardness=0.6)) for i, (s, f) in
             enumerate([(4, 12), (5, 10), (5, 12), (5, 15), (5, 17), (5, 15), (5, 12), (4, 15)])]
    return place(notes, 2.7)


MATERIALS = (("chords", chords), ("palm-muted", palm_muted), ("lead", lead), ("soft and hard", soft_and_hard),
             ("low strings", low_strings), ("high strings", high_strings))


def materials(peak_dbfs=PEAK_DBFS, notes=None):
    """[(name, samples)] of every material, each peaking at peak_dbfs; the same on every call. Played on
    synthesised strings, or from recorded notes ({midi pitch: samples at RATE}) when given."""
    made = []
    for index, (name, make) in enumerate(MATERIALS):
        rng = np.random.default_rng(100 + index)
        samples = make(Plucked(rng) if notes is None else Recorded(notes, rng))
        made.append((name, samples * 10.0 ** (peak_dbfs / 20.0) / np.max(np.abs(samples))))
    return made


def program(peak_dbfs=PEAK_DBFS, notes=None):
    """Every material in turn, each after a gap: (samples, [(name, first, end)])."""
    gap = np.zeros(int(RATE * GAP_SECONDS))
    pieces, segments, length = [], [], 0
    for name, samples in materials(peak_dbfs, notes):
        pieces += [gap, samples]
        segments.append((name, length + gap.size, length + gap.size + samples.size))
        length += gap.size + samples.size
    pieces.append(gap)
    return np.concatenate(pieces), segments


def write_wav(path, samples, rate=RATE):
    """Mono or (frames, channels) samples as 16-bit PCM."""
    frames = np.atleast_2d(np.asarray(samples).T).T
    with wave.open(path, "wb") as out:
        out.setnchannels(frames.shape[1])
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(np.round(np.clip(frames, -1.0, 32767 / 32768) * 32768).astype("<i2").tobytes())


def read_wav(path):
    """(samples as (frames, channels) floats, rate) of a 16-bit PCM or 32-bit float RIFF WAVE file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path} is no RIFF WAVE file")
    offset, audio_format, channels, rate, bits, samples = 12, None, 1, 0, 16, None
    while offset + 8 <= len(data):
        chunk, size = data[offset:offset + 4], int.from_bytes(data[offset + 4:offset + 8], "little")
        body = data[offset + 8:offset + 8 + size]
        if chunk == b"fmt ":
            audio_format = int.from_bytes(body[0:2], "little")
            channels = int.from_bytes(body[2:4], "little")
            rate = int.from_bytes(body[4:8], "little")
            bits = int.from_bytes(body[14:16], "little")
            if audio_format == 0xFFFE:
                audio_format = int.from_bytes(body[24:26], "little")
        elif chunk == b"data":
            samples = body
        offset += 8 + size + (size & 1)
    if samples is None or audio_format not in (1, 3) or (audio_format == 1 and bits != 16) or \
            (audio_format == 3 and bits != 32):
        raise ValueError(f"{path}: only 16-bit PCM and 32-bit float are read")
    if audio_format == 1:
        frames = np.frombuffer(samples, dtype="<i2").astype(np.float64) / 32768.0
    else:
        frames = np.frombuffer(samples, dtype="<f4").astype(np.float64)
    return frames.reshape(-1, channels), rate


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    samples, segments = program(float(sys.argv[2]) if len(sys.argv) == 3 else PEAK_DBFS)
    write_wav(sys.argv[1], samples)
    with open(sys.argv[1].rsplit(".", 1)[0] + ".json", "w") as f:
        json.dump([{"name": n, "first": a, "end": b} for n, a, b in segments], f, indent=1)


if __name__ == "__main__":
    main()
