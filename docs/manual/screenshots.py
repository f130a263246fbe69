#!/usr/bin/python3
"""Takes the user manuals' pictures of the editor into docs/manual/images/: each product's face,
Kelvor's back panel, and each product's menu, cab menu, settings, gate and tuner, cut out of the
window.

Usage: docs/manual/screenshots.py [BUILD]     (BUILD: a build folder with tests/editor/editor_viewer,
                                               default build/)

Opens each view with editor_viewer in a virtual X display (xvfb-run) and writes it at the window's
pixels; the pictures are committed, so the manuals build without a display.
"""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

from PIL import Image

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
WIDTH = "1200"  # editor width in points; the window adds its border
SETTLE_SECONDS = "4"  # long enough for the skin's resampling to finish
OUTPUT_WIDTH = 1000  # pixels of a committed face picture
POPUP_COLOURS = 128  # a popup is flat grey on a dimmed face: a palette keeps it small

# name: (product, popup, crop as fractions of the window (left, top, right, bottom) or None)
POPUP_CROPS = {
    "menu": ("menu", (0.60, 0.50, 1.00, 0.88)),
    "cab": ("cab", (0.52, 0.60, 0.98, 0.97)),
    "settings": ("preferences", (0.17, 0.24, 0.83, 0.77)),
    "gate": ("gate", (0.18, 0.26, 0.82, 0.74)),
    "tuner": ("tuner", (0.01, 0.27, 0.99, 0.74)),
}
VIEWS = {"kelvor-front": ("kelvor", "none", None), "kelvor-back": ("kelvor", "back", None),
         "qlx": ("qlx", "none", None), "ostrel": ("ostrel", "none", None)}
for product in ("kelvor", "qlx", "ostrel"):
    for name, (popup, crop) in POPUP_CROPS.items():
        VIEWS[f"{product}-{name}"] = (product, popup, crop)


def main():
    build = Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build").resolve()
    viewer = build / "tests" / "editor" / "editor_viewer"
    if not viewer.is_file():
        sys.exit(f"{viewer} is missing: build the target editor_viewer first")
    out = HERE / "images"
    out.mkdir(exist_ok=True)
    home = Path(tempfile.mkdtemp(prefix="tonedial-shots-home-"))
    for name, (product, popup, crop) in VIEWS.items():
        raw = home / f"{name}-raw.png"
        subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 2000x1600x24", str(viewer), product, WIDTH, "1", popup,
                        str(raw), SETTLE_SECONDS], check=True, env={**os.environ, "HOME": str(home)},
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        picture = Image.open(raw).convert("RGB")
        if crop is None:
            height = round(picture.height * OUTPUT_WIDTH / picture.width)
            picture = picture.resize((OUTPUT_WIDTH, height), Image.LANCZOS)
        else:
            w, h = picture.size
            picture = picture.crop((round(crop[0] * w), round(crop[1] * h), round(crop[2] * w), round(crop[3] * h)))
        # Faces are photographs of a skin: JPEG keeps them small; popups are flat: PNG keeps them sharp.
        file = out / (f"{name}.jpg" if crop is None else f"{name}.png")
        if crop is not None:
            picture = picture.quantize(POPUP_COLOURS, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
        picture.save(file, quality=88, optimize=True)
        print(f"Wrote {file}")


if __name__ == "__main__":
    main()
