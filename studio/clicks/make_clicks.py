#!/usr/bin/python3
"""Writes the metronome's six click files to resources/common/ and their pictures to
docs/images/clicks/.

    /usr/bin/python3 studio/clicks/make_clicks.py

Each file is a 16-bit mono WAV at 44100 Hz with 9974 frames, 21708 bytes in all.
"""

import os
import sys

# One BLAS thread: the same sums in the same order on every machine, so the files repeat exactly.
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
os.environ.setdefault("OMP_NUM_THREADS", "1")

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "studio", "cabs"))

import numpy as np  # noqa: E402

from click_sounds import FRAMES, SAMPLE_RATE, SOUNDS  # noqa: E402
from tonedial_audio import wavfile  # noqa: E402

FILE_BYTES = 21708


def write_all(root: str = ROOT, pictures: bool = True) -> list:
    written = []
    out_dir = os.path.join(root, "resources", "common")
    os.makedirs(out_dir, exist_ok=True)
    for name, synthesise in SOUNDS:
        for kind, accent in (("click", False), ("accent", True)):
            samples = synthesise(accent)
            assert samples.size == FRAMES
            info = {"INAM": f"{name} {kind}", "ISFT": "Tonedial studio click synthesis"}
            path = os.path.join(out_dir, f"{name}_{kind}.wav")
            with open(path, "wb") as f:
                f.write(wavfile.encode(samples, SAMPLE_RATE, wavfile.PCM_INTEGER, FILE_BYTES, info))
            written.append(path)
    if pictures:
        _plot(os.path.join(root, "docs", "images", "clicks", "clicks.png"))
    return written


def _plot(path: str) -> None:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    os.makedirs(os.path.dirname(path), exist_ok=True)
    figure, axes = plt.subplots(len(SOUNDS), 2, figsize=(11, 8))
    t_ms = np.arange(FRAMES) * 1000.0 / SAMPLE_RATE
    for row, (name, synthesise) in enumerate(SOUNDS):
        for accent, colour in ((False, "C0"), (True, "C3")):
            samples = synthesise(accent)
            axes[row, 0].plot(t_ms[:2200], samples[:2200], colour, lw=0.6, label="accent" if accent else "click")
            spectrum = 20 * np.log10(np.abs(np.fft.rfft(samples, 1 << 15)) + 1e-9)
            freqs = np.fft.rfftfreq(1 << 15, 1.0 / SAMPLE_RATE)
            axes[row, 1].semilogx(freqs[1:], spectrum[1:] - spectrum.max(), colour, lw=0.6)
        axes[row, 0].set_title(f"{name}: first 50 ms")
        axes[row, 0].legend(loc="upper right")
        axes[row, 1].set_title(f"{name}: spectrum, dB")
        axes[row, 1].set_xlim(50, 20000)
        axes[row, 1].set_ylim(-80, 5)
    figure.tight_layout()
    figure.savefig(path, dpi=80)
    plt.close(figure)


if __name__ == "__main__":
    for written_path in write_all():
        print(os.path.relpath(written_path, ROOT))
