#!/usr/bin/python3
"""Lay the catalogue's pictures over each other as the editor does, to check seams.

    /usr/bin/python3 studio/skins/compose.py --power on --gain 4 --out face.png

Every sprite lands in its layout rectangle on the background; the result shows
whether a lamp, switch or knob frame differs from the face around it.
"""
import argparse
import sys
from pathlib import Path

from PIL import Image

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
IMAGES = HERE.parent.parent / "resources" / "kelvor" / "images"
STRIPS = HERE.parent.parent / "resources" / "kelvor" / "strips"

from scenes import kelvor as face  # noqa: E402

GAIN_TRAVEL = face.GAIN_TRAVEL


def place(canvas, name, rect):
    picture = Image.open(IMAGES / name).convert("RGBA").resize(rect[2:], Image.LANCZOS)
    canvas.alpha_composite(picture, rect[:2])


def gain_frame(value):
    """Frame the editor shows at a gain value: travel from the knob map, truncated."""
    i = min(int(value), 9)
    travel = GAIN_TRAVEL[i] + (value - i) * (GAIN_TRAVEL[i + 1] - GAIN_TRAVEL[i])
    return int(travel / 10 * (face.GAIN_FRAMES - 1))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--power", choices=["on", "off"], default="on")
    parser.add_argument("--gain", type=float, default=4)
    parser.add_argument("--out", default=str(HERE / "out" / "composed.png"))
    args = parser.parse_args()
    on = args.power == "on"
    canvas = Image.open(IMAGES / "background.jpg").convert("RGBA")
    place(canvas, "Switch1_Up.jpg", face.PEDAL_SWITCH)
    place(canvas, "Switch2_Down.jpg", face.FX_SWITCH)
    if on:
        place(canvas, "PedalLampOn.png", face.PEDAL_LAMP)
        place(canvas, "Lamp_reflection_left.jpg", face.LEFT_REFLECTION)
        place(canvas, "Lamp_reflection_bottom.jpg", face.FLOOR_REFLECTION)
    place(canvas, "PowerSwitchOn.png" if on else "PowerSwitchOff.png", face.POWER_SWITCH)
    place(canvas, "Sticker_back.png", face.BACK_PANEL_BUTTON)
    place(canvas, "TWM_easterEgg.png", face.ELEVEN_LAMP)
    frame = Image.open(STRIPS / "DialWithRef" / f"DialWithRef{gain_frame(args.gain):04d}.png").convert("RGBA")
    canvas.alpha_composite(frame, face.GAIN_KNOB[:2])
    Path(args.out).parent.mkdir(exist_ok=True)
    canvas.convert("RGB").save(args.out)
    print(args.out)


if __name__ == "__main__":
    main()
