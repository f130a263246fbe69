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

RATE = 48000
PEAK_DBFS = -9.0
GAP_SECONDS = 0.75  # lets a voice, its cabinet and the cab drive fall silent between materials

# Open strings, low E to high E.
STRINGS = (82.41, 110.0, 146.83, 196.0, 246.94, 329.63)


def fret(string, number):
    return STRINGS[string] * 2.0 ** (number / 12.0)


def pluck(frequency, seconds, rng, damping=0.996, hardness=0.5, position=0.18):
    """One plucked string: a noise burst circulating in a delay line with a low-pass in its loop.

    hardness (0 to 1) is how bright the pick's burst is; position, where along the string it is
    picked (a comb in the burst); damping, the loop's loss (a palm mute is far lossier)."""
    period = max(2, int(round(RATE / frequency)))
    burst = rng.uniform(-1.0, 1.0, period)
    pole = 0.9 * (1.0 - hardness)  # a softer pick rounds the burst off
    for n in range(1, period):
        burst[n] = (1.0 - pole) * burst[n] + pole * burst[n - 1]
    burst -= np.roll(burst, int(round(position * period)))
    out = np.zeros(int(RATE * seconds))
    out[: min(period, out.size)] = burst[: out.size]
    # y[n] = damping * (y[n - P] + y[n - P + 1]) / 2, a block of P - 1 samples at a time
    for start in range(period, out.size, period - 1):
        stop = min(out.size, start + period - 1)
        count = stop - start
        out[start:stop] = damping * 0.5 * (out[start - period:start - period + count] +
                                           out[start - period + 1:start - period + 1 + count])
    release = np.minimum(1.0, np.linspace(seconds * 60.0, 0.0, out.size))  # the fretting hand lets go
    return out * release


def place(notes, seconds):
    """Mixes (start seconds, samples) pairs into one track."""
    track = np.zeros(int(RATE * seconds))
    for start, samples in notes:
        first = int(RATE * start)
        count = min(samples.size, track.size - first)
        track[first:first + count] += samples[:count]
    return track


def chords(rng):
    """Ringing open chords, strummed down across all six strings."""
    shapes = [(0, 2, 2, 1, 0, 0), (None, 0, 2, 2, 2, 0), (3, 2, 0, 0, 0, 3), (None, None, 0, 2, 3, 2)]
    notes = []
    for index, shape in enumerate(shapes):
        start = index * 0.8
        strings = [(s, f) for s, f in enumerate(shape) if f is not None]
        for order, (string, number) in enumerate(strings):
            notes.append((start + 0.012 * order, pluck(fret(string, number), 0.8, rng, hardness=0.45)))
    return place(notes, 3.3)


def palm_muted(rng):
    """Chugged power chords on the low strings, palm-muted, with open accents between."""
    notes = []
    time = 0.0
    for bar in range(2):
        for step in range(8):
            root = 0 if step < 6 else (3 if bar == 0 else 5)
            muted = step < 6
            for string, interval in ((0, 0), (1, 2), (2, 2)):  # root, fifth and octave
                frequency = fret(string, root + interval)
                notes.append((time, pluck(frequency, 0.2 if muted else 0.4, rng, damping=0.93 if muted else 0.995,
                                          hardness=0.8)))
            time += 0.2 if muted else 0.4
    return place(notes, time + 0.3)


def lead(rng):
    """A single-note line on the top strings, each note let ring into the next."""
    line = [(4, 5), (4, 8), (5, 5), (5, 7), (5, 8), (5, 10), (5, 12), (5, 10), (4, 10), (5, 7)]
    lengths = [0.25, 0.25, 0.25, 0.25, 0.5, 0.25, 0.75, 0.25, 0.25, 0.5]
    notes, time = [], 0.0
    for (string, number), length in zip(line, lengths):
        notes.append((time, pluck(fret(string, number), length + 0.1, rng, damping=0.997, hardness=0.6)))
        time += length
    return place(notes, time + 0.2)


def dynamics(rng):
    """Soft and hard picking: an accented note, then three ghosted ones 18 dB down and darker."""
    notes, time = [], 0.0
    for bar in range(4):
        for step in range(4):
            hard = step == 0
            frequency = fret(2 + bar % 2, 2 + 2 * step)
            gain = 1.0 if hard else 10.0 ** (-18.0 / 20.0)
            notes.append((time, gain * pluck(frequency, 0.35, rng, hardness=0.9 if hard else 0.15)))
            time += 0.2
    return place(notes, time + 0.3)


def low_strings(rng):
    """Single notes on the two lowest strings."""
    notes = [(0.45 * i, pluck(fret(s, f), 0.5, rng, hardness=0.6)) for i, (s, f) in
             enumerate([(0, 0), (0, 3), (0, 5), (1, 0), (1, 2), (0, 7)])]
    return place(notes, 2.9)


def high_strings(rng):
    """Single notes high up the top two strings."""
    notes = [(0.3 * i, pluck(fret(s, f), 0.4, rng, hardness=0.6)) for i, (s, f) in
             enumerate([(4, 12), (5, 10), (5, 12), (5, 15), (5, 17), (5, 15), (5, 12), (4, 15)])]
    return place(notes, 2.7)


MATERIALS = (("chords", chords), ("palm-muted", palm_muted), ("lead", lead), ("dynamics", dynamics),
             ("low strings", low_strings), ("high strings", high_strings))


def materials(peak_dbfs=PEAK_DBFS):
    """[(name, samples)] of every material, each peaking at peak_dbfs; the same on every call."""
    made = []
    for index, (name, make) in enumerate(MATERIALS):
        samples = make(np.random.default_rng(100 + index))
        made.append((name, samples * 10.0 ** (peak_dbfs / 20.0) / np.max(np.abs(samples))))
    return made


def program(peak_dbfs=PEAK_DBFS):
    """Every material in turn, each after a gap: (samples, [(name, first, end)])."""
    gap = np.zeros(int(RATE * GAP_SECONDS))
    pieces, segments, length = [], [], 0
    for name, samples in materials(peak_dbfs):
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
