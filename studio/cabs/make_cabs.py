#!/usr/bin/python3
"""Writes the products' built-in cabinet responses and their pictures.

    /usr/bin/python3 studio/cabs/make_cabs.py              all seven responses
    /usr/bin/python3 studio/cabs/make_cabs.py --voice NAME search the speaker figures for one design anew

Each response is a one-channel RIFF WAVE of 32-bit floats at 96000 Hz, 29184 frames, 118800
bytes, under resources/; the pictures go to docs/images/cabs/. The model is deterministic: the
same design table gives the same files, byte for byte.
"""

import argparse
import os
import sys

# One BLAS thread: the same sums in the same order on every machine, so the files repeat exactly.
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
os.environ.setdefault("OMP_NUM_THREADS", "1")

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import numpy as np  # noqa: E402

from tonedial_audio import analysis, cabinet_model, designs, voicing, wavfile  # noqa: E402

SAMPLE_RATE = 96000
FRAMES = 29184
FILE_BYTES = 118800


def render(cabinet: designs.BuiltInCabinet) -> np.ndarray:
    return cabinet_model.impulse_response(cabinet.design, SAMPLE_RATE, FRAMES).astype(np.float32)


def describe(ir: np.ndarray) -> str:
    levels = analysis.relative_levels_db(ir, SAMPLE_RATE)
    margin = analysis.envelope_margin_db(ir, SAMPLE_RATE)
    return (
        "bands " + " ".join(f"{f:g}:{l:+.1f}" for f, l in zip(analysis.ENVELOPE_HZ, levels))
        + f"\n    nearest edge {margin.min():+.1f} dB at {analysis.ENVELOPE_HZ[np.argmin(margin)]:g} Hz;"
        + f" energy 90 % by {analysis.energy_arrival_ms(ir, SAMPLE_RATE, 0.9):.2f} ms,"
        + f" 99 % by {analysis.energy_arrival_ms(ir, SAMPLE_RATE, 0.99):.2f} ms;"
        + f" fine structure {analysis.fine_structure_db(ir, SAMPLE_RATE):.1f} dB;"
        + f" leading silence {analysis.leading_silence_samples(ir)} samples"
    )


def write_all(root: str = ROOT, pictures: bool = True) -> None:
    for cabinet in designs.CABINETS:
        ir = render(cabinet)
        path = os.path.join(root, "resources", cabinet.file)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        info = {"INAM": cabinet.title, "ISFT": "Tonedial studio cabinet model"}
        with open(path, "wb") as f:
            f.write(wavfile.encode(ir, SAMPLE_RATE, wavfile.IEEE_FLOAT, FILE_BYTES, info))
        print(f"{cabinet.file}\n    {describe(ir)}")
        if pictures:
            from tonedial_audio import plots

            picture = os.path.join(root, "docs", "images", "cabs", os.path.basename(cabinet.file)[:-4] + ".png")
            os.makedirs(os.path.dirname(picture), exist_ok=True)
            plots.plot_response(ir, SAMPLE_RATE, cabinet.title, picture)


def voice(name: str) -> None:
    cabinet = next(c for c in designs.CABINETS if c.design.name == name)
    best, cost = voicing.search(cabinet.design, cabinet.character)
    print(f"{name}: cost {cost:.3f}; speaker figures " + ", ".join(f"{v:.4g}" for v in best))


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--voice", metavar="NAME", help="search one design's speaker figures and print them")
    parser.add_argument("--no-pictures", action="store_true")
    arguments = parser.parse_args()
    if arguments.voice:
        voice(arguments.voice)
    else:
        write_all(pictures=not arguments.no_pictures)
