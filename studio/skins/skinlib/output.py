"""Turning developed pictures into the catalogue's files.

Pictures arrive as sRGB floats at one pixel a design unit. Sprites that lie over
the face are cut from two renders, with and without the part, and given the
smallest alpha that rebuilds the lit render exactly over the plain one.
"""
import subprocess
import tempfile
from pathlib import Path

import numpy as np
from PIL import Image

from .canvas import clamp01

JPEG_QUALITY = 90
PNGQUANT_QUALITY = "70-95"


def to_bytes(x):
    return (clamp01(x) * 255 + 0.5).astype(np.uint8)


def crop(picture, rect):
    x, y, w, h = rect
    return picture[y:y + h, x:x + w]


def over_matte(with_part, without_part):
    """RGBA sprite that, drawn over `without_part`, gives `with_part` (both sRGB floats).

    Per pixel the alpha is the least that reaches the target in every channel:
    towards white for light the part adds, towards black for shade it casts.
    """
    lighter = np.where(with_part > without_part, (with_part - without_part) / np.maximum(1 - without_part, 1e-4), 0)
    darker = np.where(with_part < without_part, (without_part - with_part) / np.maximum(without_part, 1e-4), 0)
    alpha = clamp01(np.maximum(lighter, darker).max(-1))
    colour = without_part + (with_part - without_part) / np.maximum(alpha, 1e-4)[..., None]
    colour = np.where(alpha[..., None] > 0, colour, 0)
    return np.dstack([clamp01(colour), alpha])


def save_png(path, picture, quantise=True):
    """Save RGB or RGBA floats; pngquant shrinks it when that keeps it faithful."""
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    Image.fromarray(to_bytes(picture)).save(path, optimize=True)
    if quantise:
        with tempfile.TemporaryDirectory() as tmp:
            out = Path(tmp) / "q.png"
            done = subprocess.run(["pngquant", "--quality", PNGQUANT_QUALITY, "--speed", "1", "--strip",
                                   "--output", str(out), "--", str(path)], capture_output=True)
            if done.returncode == 0 and out.stat().st_size < path.stat().st_size:
                path.write_bytes(out.read_bytes())
    return path.stat().st_size


def save_jpg(path, picture):
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    Image.fromarray(to_bytes(picture[..., :3])).save(path, quality=JPEG_QUALITY, subsampling=0, optimize=True)
    return path.stat().st_size
