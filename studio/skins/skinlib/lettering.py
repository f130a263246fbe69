"""Printed legends set in real fonts.

Font names are short keys ("bold", "semibold", ...) resolved by `fonts.py`: the
product's own copies under resources/common/fonts where the catalogue carries the
weight, the installed Montserrat package for the display weights.
"""
from dataclasses import dataclass

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from .canvas import FLOAT, SUPERSAMPLE


@dataclass(frozen=True)
class Legend:
    text: str
    x: float          # centre, design units, in the region's coordinates
    y: float          # optical centre of the capitals
    size: float       # font size, design units
    font: str = "bold"
    tracking: float = 0.0  # extra space between letters, design units


_font_cache = {}


def _font(key, size):
    from fonts import font_path  # the studio's font table, one level up

    id_ = (key, size)
    if id_ not in _font_cache:
        _font_cache[id_] = ImageFont.truetype(str(font_path(key)), size)
    return _font_cache[id_]


def letter_mask(region, *legends, rotate=0.0):
    """Coverage 0..1 of the legends, optionally rotated about the region's centre (degrees)."""
    s = SUPERSAMPLE
    image = Image.new("L", region.shape[::-1])
    draw = ImageDraw.Draw(image)
    for item in legends:
        font = _font(item.font, round(item.size * s))
        track = item.tracking * s
        width = font.getlength(item.text) + track * (len(item.text) - 1)
        x = (item.x + region.origin[0] - region.rect[0]) * s - width / 2
        baseline = (item.y + region.origin[1] - region.rect[1] + item.size * 0.35) * s
        for i, ch in enumerate(item.text):
            advance = font.getlength(item.text[:i + 1]) - font.getlength(ch)  # keeps the font's kerning
            draw.text((x + advance + track * i, baseline), ch, 255, font, anchor="ls")
    if rotate:
        image = image.rotate(rotate, Image.BICUBIC)
    return np.asarray(image, FLOAT) / 255
