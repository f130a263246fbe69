#!/usr/bin/python3
"""Measures every committed voice network and draws the figures of the tone document.

    /usr/bin/python3 studio/voices/document_voices.py --measure BUILD/studio/voices/voices_measure [--jobs 4]

Runs voices_measure on each network in resources/*/models/ (a network's output is kept in
studio/voices/.cache/measure/ and reused while neither the network nor the program has changed),
prints the figures table in Markdown, and writes two pictures into docs/images/:
  * voices-drive.png: the harmonic share of a soft 220 Hz note against the knob, circuit and network
    of every voice;
  * voices-waveform.png: a held-out phrase at knob 0.7 through one voice's circuit and network.
It also prints how far apart the voices' circuits lie on the held-out guitar at the default knob.
"""
import argparse
import concurrent.futures
import glob
import os
import re
import subprocess

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CACHE = os.path.join(HERE, ".cache", "measure")
IMAGES = os.path.join(ROOT, "docs", "images")
WAVEFORM_VOICE = "qlx_mode4"  # the singing lead: clean attack, then sustain
RATE = 96000
DRIVE_KNOBS = [0.0, 0.25, 0.5, 0.75, 1.0]


def networks():
    """(role, units, path) of every committed network, in a stable order."""
    found = []
    for path in sorted(glob.glob(os.path.join(ROOT, "resources", "*", "models", "*.json"))):
        match = re.fullmatch(r"(.+)_(48|32)\.json", os.path.basename(path))
        if match:
            found.append((match.group(1), int(match.group(2)), path))
    return found


def measured(measure, role, units, path):
    os.makedirs(CACHE, exist_ok=True)
    text_file = os.path.join(CACHE, f"{role}_{units}.txt")
    wave_file = os.path.join(CACHE, f"{role}_{units}.f32")
    fresh = os.path.exists(text_file) and os.path.getmtime(text_file) > max(
        os.path.getmtime(path), os.path.getmtime(measure))
    if not fresh:
        args = ["nice", "-n", "10", measure, "--voice", role, "--model", path]
        if role == WAVEFORM_VOICE and units == 48:
            args += ["--waveform", wave_file]
        run = subprocess.run(args, cwd=ROOT, capture_output=True, text=True)
        with open(text_file, "w") as f:
            f.write(run.stdout)
    with open(text_file) as f:
        return f.read()


def figures(text):
    number = r"(-?[0-9.]+)"
    esr = re.search(r"ESR: ([0-9. ]+) mean " + number, text)
    quiet = re.search(r"ESR 40 dB down: [0-9. ]+ mean " + number, text)
    idle = re.search(r"DC removed: peak " + number + " dBFS", text)
    abuse = re.search(r"DC removed: peak network " + number, text)
    start = re.search(r"after the warm-up " + number + " dBFS", text)
    alias = re.search(r"network " + number + " dB, circuit " + number + " dB", text)
    drive_net = re.search(r"\n\s+network\s+([-0-9. ]+)\n", text)
    drive_circuit = re.search(r"\n\s+circuit\s+([-0-9. ]+)\n", text)
    return {
        "esr_knobs": esr.group(1).split(),
        "esr": float(esr.group(2)),
        "quiet": float(quiet.group(1)),
        "idle": float(idle.group(1)),
        "abuse": float(abuse.group(1)),
        "start": float(start.group(1)),
        "alias": (float(alias.group(1)), float(alias.group(2))),
        "drive_net": [float(v) for v in drive_net.group(1).split()],
        "drive_circuit": [float(v) for v in drive_circuit.group(1).split()],
        "passes": "meets every target" in text,
    }


def table(rows):
    print("| network | ESR at knob 0.1 / 0.4 / 0.7 / 1.0 | ESR mean | 40 dB down | nothing played | "
          "after hard playing | start-up | 1245 Hz off-harmonic (circuit) | all targets |")
    print("|---|---|---|---|---|---|---|---|---|")
    for (role, units, _), f in rows:
        print(f"| {role}_{units} | {' '.join(f['esr_knobs'])} | {f['esr']:.4f} | {f['quiet']:.4f} | "
              f"{f['idle']:.0f} dBFS | {f['abuse']:.0f} dBFS | {f['start']:.0f} dBFS | "
              f"{f['alias'][0]:.0f} dB ({f['alias'][1]:.0f}) | {'met' if f['passes'] else 'missed'} |")


def drive_plot(rows):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    large = [(key, f) for key, f in rows if key[1] == 48]
    fig, axes = plt.subplots(1, 2, figsize=(11, 4.4), sharey=True)
    for ax, pedal in zip(axes, (False, True)):
        chosen = [(key, f) for key, f in large if key[0].endswith("_pedal") == pedal]
        for index, ((role, _, _), f) in enumerate(chosen):
            colour = plt.cm.tab10(index % 10)
            ax.plot(DRIVE_KNOBS, f["drive_circuit"], "-", color=colour, label=role)
            ax.plot(DRIVE_KNOBS, f["drive_net"], "o", color=colour, markersize=5)
        ax.set_title("with the pedal" if pedal else "without a pedal")
        ax.set_xlabel("knob position")
        ax.grid(alpha=0.3)
        ax.legend(fontsize=8, loc="lower right")
    axes[0].set_ylabel("harmonic share of a soft 220 Hz note (dB)")
    fig.suptitle("Drive against the knob: circuit (lines) and its 48-unit network (dots)")
    fig.tight_layout()
    os.makedirs(IMAGES, exist_ok=True)
    fig.savefig(os.path.join(IMAGES, "voices-drive.png"), dpi=90)


def waveform_plot():
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    path = os.path.join(CACHE, f"{WAVEFORM_VOICE}_48.f32")
    if not os.path.exists(path):
        return
    data = np.fromfile(path, dtype=np.float32).reshape(-1, 3)
    loudest = int(np.argmax(np.abs(data[:, 1])))
    fig, axes = plt.subplots(2, 1, figsize=(11, 5.5))
    t = np.arange(len(data)) / RATE
    axes[0].plot(t, data[:, 1], lw=0.5, label="circuit")
    axes[0].plot(t, data[:, 2] - data[:, 1], lw=0.5, label="network minus circuit")
    axes[0].set_title(f"{WAVEFORM_VOICE}, 48 units, knob 0.7: a held-out phrase")
    begin = max(0, loudest - 1200)
    zoom = slice(begin, begin + 4800)
    axes[1].plot(t[zoom] * 1000, data[zoom, 1], lw=1.2, label="circuit")
    axes[1].plot(t[zoom] * 1000, data[zoom, 2], "--", lw=1.0, label="network")
    axes[1].set_xlabel("ms")
    axes[1].set_title("50 ms around the loudest moment")
    for ax in axes:
        ax.grid(alpha=0.3)
        ax.legend(fontsize=8, loc="upper right")
    axes[0].set_xlabel("s")
    fig.tight_layout()
    fig.savefig(os.path.join(IMAGES, "voices-waveform.png"), dpi=90)


def distances():
    """Smallest level-matched difference between two voices' circuits on the held-out guitar, knob 0.4."""
    targets = os.path.join(HERE, ".cache", "guitar", "targets")
    outputs = {}
    for path in glob.glob(os.path.join(targets, "*_heldout_knob40.f32")):
        role = re.sub(r"_[0-9a-f]{8}_heldout_knob40\.f32$", "", os.path.basename(path))
        if "quiet" not in path and role in {r for r, _, _ in networks()}:
            outputs[role] = np.fromfile(path, dtype=np.float32).astype(np.float64)
    closest = None
    roles = sorted(outputs)
    for i, a in enumerate(roles):
        for b in roles[i + 1:]:
            x, y = outputs[a], outputs[b]
            gain = np.dot(x, y) / np.dot(y, y)
            ratio = np.sum((x - gain * y) ** 2) / np.sum(x ** 2)
            if closest is None or ratio < closest[0]:
                closest = (ratio, a, b)
    if closest:
        print(f"closest two voices: {closest[1]} and {closest[2]}, level-matched difference "
              f"{closest[0]:.3f} of the signal")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--measure", required=True)
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()
    measure = os.path.abspath(args.measure)
    found = networks()
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        texts = list(pool.map(lambda n: measured(measure, *n), found))
    rows = [(n, figures(t)) for n, t in zip(found, texts)]
    table(rows)
    drive_plot(rows)
    waveform_plot()
    distances()


if __name__ == "__main__":
    main()
