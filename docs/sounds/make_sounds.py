#!/usr/bin/python3
"""Makes the README's sound examples: the dry riff of scripts/make_riff.py and what each amp makes of
it with its settings as a new instance has them, as Ogg Vorbis files in docs/sounds/, and one picture
of their waveforms and spectra (docs/sounds/riff.png).

Usage: docs/sounds/make_sounds.py [PRODUCT...]     (default: kelvor qlx ostrel)

Renders through `./run render` (build folder $TONEDIAL_BUILD_DIR, default build/), or through the
program that $TONEDIAL_RENDER names (an already built tonedial-render). A
product whose render is silent (its voices are not trained yet) is left out. Needs Debian's
vorbis-tools (oggenc) and python3-matplotlib.
"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from scipy.io import wavfile  # noqa: E402
from scipy.signal import welch  # noqa: E402

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
OGG_QUALITY = "2"  # about 64 kbit/s: a few hundred kB for all files
SILENT_PEAK = 1e-4  # -80 dBFS
SPECTRUM_SEGMENT = 8192  # samples a Welch segment
NAMES = {"kelvor": "Kelvor", "qlx": "QLX", "ostrel": "Ostrel"}


def read_any_wav(path):
    """Samples as float in [-1, 1], one column a channel, and the rate."""
    rate, data = wavfile.read(str(path))
    if data.dtype.kind in "iu":
        data = data.astype(np.float64) / float(np.iinfo(data.dtype).max + 1)
    return data.reshape(data.shape[0], -1).astype(np.float64), rate


def spectrum_db(mono, rate):
    freqs, power = welch(mono, fs=rate, nperseg=SPECTRUM_SEGMENT)
    return freqs, 10.0 * np.log10(np.maximum(power, 1e-20))


def main():
    products = sys.argv[1:] or list(NAMES)
    work = Path(tempfile.mkdtemp(prefix="tonedial-sounds-"))
    dry = work / "dry.wav"
    subprocess.run(["/usr/bin/python3", str(ROOT / "scripts" / "make_riff.py"), str(dry)], check=True)
    takes = [("dry", "Dry riff", dry)]
    for product in products:
        out = work / f"{product}.wav"
        render = [os.environ["TONEDIAL_RENDER"]] if "TONEDIAL_RENDER" in os.environ else [str(ROOT / "run"), "render"]
        subprocess.run(render + [product, str(dry), str(out)], check=True)
        samples, _ = read_any_wav(out)
        if np.max(np.abs(samples)) < SILENT_PEAK:
            print(f"{product}: silent render, left out", file=sys.stderr)
            continue
        takes.append((product, "Tonedial " + NAMES[product], out))

    for name, _, path in takes:
        subprocess.run(["oggenc", "-Q", "-q", OGG_QUALITY, "-o", str(HERE / f"{name}.ogg"), str(path)], check=True)

    fig, axes = plt.subplots(len(takes), 2, figsize=(11, 2.3 * len(takes)), squeeze=False,
                             gridspec_kw={"width_ratios": [1.6, 1]})
    for row, (_, title, path) in enumerate(takes):
        samples, rate = read_any_wav(path)
        t = np.arange(samples.shape[0]) / rate
        wave_axis, spectrum_axis = axes[row]
        wave_axis.plot(t, samples[:, 0], lw=0.3, color="#b4462d")
        wave_axis.set_ylim(-1, 1)
        wave_axis.set_xlim(0, t[-1])
        wave_axis.set_ylabel(title, fontsize=9)
        wave_axis.grid(alpha=0.3)
        freqs, db = spectrum_db(samples.mean(axis=1), rate)
        spectrum_axis.semilogx(freqs[1:], db[1:], lw=0.8, color="#2d5fb4")
        spectrum_axis.set_xlim(40, rate / 2)
        spectrum_axis.set_ylim(-140, -20)
        spectrum_axis.grid(alpha=0.3, which="both")
    axes[-1][0].set_xlabel("seconds (left channel)")
    axes[-1][1].set_xlabel("Hz (average power spectrum, dB)")
    axes[0][0].set_title("Waveform", fontsize=10)
    axes[0][1].set_title("Spectrum", fontsize=10)
    fig.tight_layout()
    fig.savefig(HERE / "riff.png", dpi=90)
    print("Wrote " + ", ".join(f"{name}.ogg" for name, _, _ in takes) + " and riff.png in " + str(HERE))


if __name__ == "__main__":
    main()
