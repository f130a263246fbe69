#!/usr/bin/python3
"""Trains the cab-drive network on the driven-speaker model and writes
resources/common/Cab1960Vintage_best_data_2x16.json, with a picture of its behaviour in
docs/images/cabs/cab_drive.png.

    /usr/bin/python3 studio/cabs/make_cab_drive.py

Deterministic: fixed seeds, so a rerun writes the same file. Takes a few minutes on one core.
"""

import os
import sys

# One BLAS thread: the same sums in the same order on every machine, so the files repeat exactly.
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
os.environ.setdefault("OMP_NUM_THREADS", "1")

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import numpy as np  # noqa: E402

from tonedial_audio import drive_network, drive_training, driven_speaker  # noqa: E402

RESOURCE = os.path.join("resources", "common", "Cab1960Vintage_best_data_2x16.json")
CHECK_RATES = (22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0)


def sine(amplitude, frequency, sample_rate, seconds=0.05):
    t = np.arange(int(seconds * sample_rate)) / sample_rate
    return amplitude * np.sin(2 * np.pi * frequency * t)


def gain_db(weights, amplitude, frequency, sample_rate, wet=False):
    """Steady-state level of the stage's output against its input for a sine, in dB."""
    x = sine(amplitude, frequency, sample_rate)
    out, state = drive_network.run(weights, x, sample_rate)
    y = state if wet else out
    half = x.size // 2
    return 20 * np.log10(np.sqrt(np.mean(y[half:] ** 2)) / np.sqrt(np.mean(x[half:] ** 2)))


def report(weights) -> None:
    for rate in CHECK_RATES:
        quiet = gain_db(weights, 0.1, 1000.0, rate)
        loud = gain_db(weights, 15.0, 200.0, rate)
        loud_wet = gain_db(weights, 15.0, 200.0, rate, wet=True)
        model = driven_speaker.simulate(sine(15.0, 200.0, rate), rate)
        model_db = 20 * np.log10(np.sqrt(np.mean(model[model.size // 2:] ** 2)) / (15.0 / np.sqrt(2)))
        print(f"  {rate:6.0f} Hz: quiet 1 kHz {quiet:+.2f} dB; loud 200 Hz {loud:+.2f} dB "
              f"(network alone {loud_wet:+.2f}, speaker model {model_db:+.2f})")


def plot(weights, path) -> None:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    figure, (curve, wave) = plt.subplots(2, 1, figsize=(9, 8))
    levels_db = np.arange(-30, 31, 3)
    for rate in (22050.0, 48000.0, 192000.0):
        gains = [gain_db(weights, 10 ** (l / 20), 200.0, rate, wet=True) for l in levels_db]
        curve.plot(levels_db, gains, "o-", label=f"network alone, {rate / 1000:g} kHz")
    model = [20 * np.log10(np.sqrt(np.mean(driven_speaker.simulate(sine(10 ** (l / 20), 200.0, 48000.0), 48000.0)[1200:] ** 2))
                           / (10 ** (l / 20) / np.sqrt(2))) for l in levels_db]
    curve.plot(levels_db, model, "k--", label="speaker model")
    curve.set_xlabel("200 Hz sine peak at the stage's input, dB (0 dB = 1.0)")
    curve.set_ylabel("gain, dB")
    curve.grid(True, alpha=0.3)
    curve.legend()

    rate = 48000.0
    x = sine(15.0, 200.0, rate, 0.02)
    out, state = drive_network.run(weights, x, rate)
    t = np.arange(x.size) * 1000 / rate
    wave.plot(t, x, label="input", lw=0.8)
    wave.plot(t, state, label="network alone", lw=0.8)
    wave.plot(t, driven_speaker.simulate(x, rate), "k--", label="speaker model", lw=0.8)
    wave.plot(t, out, label="stage output (mix 0.4)", lw=0.8)
    wave.set_xlabel("ms")
    wave.legend()
    wave.grid(True, alpha=0.3)
    figure.tight_layout()
    figure.savefig(path, dpi=80)
    plt.close(figure)


def main() -> None:
    weights = drive_training.train()
    path = os.path.join(ROOT, RESOURCE)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii") as f:
        f.write(drive_network.to_json(weights))
    print(RESOURCE)
    stored = drive_network.from_json(open(path, encoding="ascii").read())
    report(stored)
    picture = os.path.join(ROOT, "docs", "images", "cabs", "cab_drive.png")
    os.makedirs(os.path.dirname(picture), exist_ok=True)
    plot(stored, picture)


if __name__ == "__main__":
    main()
