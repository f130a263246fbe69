"""The metronome's three sounds, each a normal click and an accent, synthesised.

1. Wood block: a hollow hardwood block struck by a mallet. A raised-cosine force pulse excites
   the block's inharmonic bending modes; the accent strikes a smaller block (higher) harder.
2. Beep: an electronic tone with a soft attack and an exponential release; the accent is a fifth
   higher.
3. Rim: a stick on a drum's rim. A band-passed noise crack over the rim's metallic ring modes and
   a faint drum-body thump; the accent hits harder and nearer the rim's edge (brighter crack).

Everything is fixed: the noise comes from a seeded generator, so the files are reproducible.
"""

import numpy as np
from scipy.signal import butter, sosfilt

SAMPLE_RATE = 44100
FRAMES = 9974  # about 226 ms
FADE_FRAMES = 1500  # the last 34 ms fade to silence, so a cut tail never clicks
CLICK_PEAK = 0.5
ACCENT_PEAK = 0.71  # 3 dB above the click


def _time():
    return np.arange(FRAMES) / SAMPLE_RATE


def _finish(signal: np.ndarray, peak: float) -> np.ndarray:
    signal = signal.copy()
    signal[-FADE_FRAMES:] *= 0.5 * (1 + np.cos(np.linspace(0, np.pi, FADE_FRAMES)))
    return signal * (peak / np.max(np.abs(signal)))


def _modes(force: np.ndarray, modes) -> np.ndarray:
    """Sum of damped resonators (frequency in Hz, decay time in s, weight) driven by `force`."""
    t = _time()
    response = np.zeros(FRAMES)
    for frequency, decay, weight in modes:
        response += weight * np.sin(2 * np.pi * frequency * t) * np.exp(-t / decay)
    return np.convolve(force, response)[:FRAMES]


def _mallet(duration_s: float) -> np.ndarray:
    """Contact force of a mallet: a raised cosine; a harder strike is a shorter pulse."""
    n = max(2, int(duration_s * SAMPLE_RATE))
    return 0.5 * (1 - np.cos(2 * np.pi * np.arange(n) / n))


def wood_block(accent: bool) -> np.ndarray:
    # Bending modes of a slotted block: ratios of a free bar, tuned on the first.
    base = 1180.0 * (1.26 if accent else 1.0)
    modes = [(base, 0.030, 1.0), (base * 2.76, 0.012, 0.45), (base * 5.40, 0.006, 0.2), (base * 0.52, 0.045, 0.25)]
    return _finish(_modes(_mallet(0.00018 if accent else 0.00025), modes), ACCENT_PEAK if accent else CLICK_PEAK)


def beep(accent: bool) -> np.ndarray:
    t = _time()
    pitch = 1500.0 if accent else 1000.0
    attack = 0.002
    envelope = np.minimum(1.0, t / attack) * np.exp(-np.maximum(0.0, t - 0.030) / 0.025)
    tone = np.sin(2 * np.pi * pitch * t) + 0.12 * np.sin(4 * np.pi * pitch * t)
    return _finish(envelope * tone, ACCENT_PEAK if accent else CLICK_PEAK)


def rim(accent: bool) -> np.ndarray:
    rng = np.random.default_rng(2 if accent else 1)
    t = _time()
    crack_band = (2500.0, 9000.0) if accent else (1800.0, 6000.0)
    crack = sosfilt(butter(2, crack_band, btype="bandpass", fs=SAMPLE_RATE, output="sos"), rng.normal(size=FRAMES))
    crack *= np.exp(-t / (0.004 if accent else 0.003))
    ring = _modes(_mallet(0.0002), [(1730.0, 0.020, 0.6), (3120.0, 0.012, 0.5), (4410.0, 0.008, 0.35)])
    body = 0.12 * np.sin(2 * np.pi * 185.0 * t) * np.exp(-t / 0.025) * np.minimum(1.0, t / 0.001)
    ring /= np.max(np.abs(ring))
    crack /= np.max(np.abs(crack))
    mix = (1.0 if accent else 0.7) * crack + 0.5 * ring + body
    return _finish(mix, ACCENT_PEAK if accent else CLICK_PEAK)


SOUNDS = (("Metronome1", wood_block), ("Metronome2", beep), ("Metronome3", rim))
