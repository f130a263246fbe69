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
PRODUCTS = ("kelvor", "qlx", "ostrel")  # folders under resources/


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
    rendered = []
    for cabinet in designs.CABINETS:
        ir = render(cabinet)
        rendered.append((cabinet, ir))
        path = os.path.join(root, "resources", cabinet.file)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        info = {"INAM": cabinet.title, "ISFT": "Tonedial studio cabinet model"}
        with open(path, "wb") as f:
            f.write(wavfile.encode(ir, SAMPLE_RATE, wavfile.IEEE_FLOAT, FILE_BYTES, info))
        print(f"{cabinet.file}\n    {describe(ir)}")
    print_characters(rendered)
    if pictures:
        draw(rendered, root)


def print_characters(rendered) -> None:
    """The character figures as the tone document's table."""
    print("\n| cabinet | low mids dB | upper mids dB | presence dB | top dB | roll-off Hz | bass decay ms |")
    print("|---|---|---|---|---|---|---|")
    for cabinet, ir in rendered:
        c = analysis.character(ir, SAMPLE_RATE)
        print(f"| {cabinet.design.name} | {c['low_mids_db']:+.1f} | {c['upper_mids_db']:+.1f} | {c['presence_db']:+.1f}"
              f" | {c['top_db']:+.1f} | {c['roll_off_hz']:.0f} | {c['bass_decay_ms']:.1f} |")


def draw(rendered, root: str) -> None:
    from tonedial_audio import plots

    folder = os.path.join(root, "docs", "images", "cabs")
    os.makedirs(folder, exist_ok=True)
    for cabinet, ir in rendered:
        plots.plot_response(ir, SAMPLE_RATE, cabinet.title, os.path.join(folder, os.path.basename(cabinet.file)[:-4] + ".png"))
    for product in PRODUCTS:
        family = [(cabinet.design.name, ir) for cabinet, ir in rendered if cabinet.file.startswith(product + "/")]
        plots.plot_family(family, SAMPLE_RATE, f"{family[0][0].split()[0]}'s cabinets",
                          os.path.join(folder, f"{product}_cabinets.png"))


def voice(name: str, evaluations: int) -> None:
    cabinet = next(c for c in designs.CABINETS if c.design.name == name)
    best, cost = voicing.search(cabinet.design, cabinet.character, evaluations)
    print(f"{name}: cost {cost:.3f}; speaker figures " + ", ".join(f"{v:.4g}" for v in best))


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--voice", metavar="NAME", help="search one design's speaker figures and print them")
    parser.add_argument("--evaluations", type=int, default=voicing.EVALUATIONS,
                        help="responses the search may render (about 3 s each)")
    parser.add_argument("--no-pictures", action="store_true")
    arguments = parser.parse_args()
    if arguments.voice:
        voice(arguments.voice, arguments.evaluations)
    else:
        write_all(pictures=not arguments.no_pictures)
