#!/usr/bin/python3
"""Writes a short dry guitar riff (plucked-string synthesis) as a 48 kHz mono WAV peaking at -9 dBFS,
for hearing a plug-in without an instrument at hand. Usage: make_riff.py OUT.wav"""
import sys
import wave

import numpy as np

RATE = 48000
PEAK_DBFS = -9.0


def pluck(frequency, seconds, damping, rng):
    """One plucked string: a noise burst circulating in a delay line with a lowpass in its loop."""
    period = int(round(RATE / frequency))
    line = rng.uniform(-1.0, 1.0, period)
    out = np.empty(int(RATE * seconds))
    index = 0
    for n in range(out.size):
        following = (index + 1) % period
        line[index] = damping * 0.5 * (line[index] + line[following])
        out[n] = line[index]
        index = following
    return out


def power_chord(root, seconds, muted, rng):
    damping = 0.93 if muted else 0.996
    chord = sum(pluck(root * ratio, seconds, damping, rng) for ratio in (1.0, 1.5, 2.0))
    fade = np.minimum(1.0, np.linspace(seconds * 40.0, 0.0, chord.size))  # release at the end
    return chord * fade


def main():
    rng = np.random.default_rng(7)
    e2, g2, a2, d3 = 82.41, 98.0, 110.0, 146.83
    pattern = [(e2, 0.25, True)] * 4 + [(g2, 0.5, False), (a2, 0.5, False)] + [(e2, 0.25, True)] * 4 + \
              [(d3, 0.5, False), (a2, 1.0, False)]
    riff = np.concatenate([power_chord(f, s, m, rng) for f, s, m in pattern] * 2)
    riff *= 10 ** (PEAK_DBFS / 20) / np.max(np.abs(riff))
    with wave.open(sys.argv[1], "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes((riff * 32767).astype("<i2").tobytes())


if __name__ == "__main__":
    main()
