"""Materials: the colours and surface qualities the parts are made of.

A material is what `light.paint` needs besides the mask and the height map.
Fields may be constants or per-pixel arrays; the helpers below build the
per-pixel ones (brushing, pebbled vinyl, cloth).
"""
from dataclasses import dataclass, replace

import numpy as np

from .canvas import FLOAT, rgb, smoothstep
from .texture import noise


@dataclass(frozen=True)
class Material:
    colour: object
    metal: float = 0.0
    rough: float = 0.5
    specular: float = 1.0

    def but(self, **changes):
        return replace(self, **changes)


CHROME = Material(rgb(0.78, 0.78, 0.80), metal=1, rough=0.15)
STEEL = Material(rgb(0.78, 0.78, 0.80), metal=1, rough=0.3)
DARK_STEEL = Material(rgb(0.78, 0.78, 0.80) * 0.45, metal=1, rough=0.4)
BRASS = Material(rgb(0.80, 0.58, 0.30), metal=1, rough=0.3)
BLACK_PLASTIC = Material(rgb(0.008, 0.008, 0.009), rough=0.4)
BLACK_VINYL = Material(rgb(0.0075, 0.0075, 0.0085), rough=0.62, specular=1.35)
PRINT_WHITE = rgb(1.15, 1.15, 1.12)  # screen-printed legend ink
HOT_ORANGE = rgb(1.0, 0.17, 0.008)   # the high-gain accent
LAMP_RED = rgb(1.0, 0.03, 0.006)


def brushed_grain(region, seed):
    """Height of fine horizontal brushing: long streaks over a finer scratch."""
    return (0.6 * noise(region, 220, seed, 0.8) + 0.5 * noise(region, 45, seed + 1, 0.8)
            + 0.22 * noise(region, 700, seed + 2, 3) + 0.25 * noise(region, 1, seed + 3))


def brushed_sheen(region, bands, grain):
    """The bright smears that brushing throws along its lines, from soft boxes at `bands`.

    bands: (x, strength, width) of vertical-ish highlight bands, leaning with the face.
    """
    lean = (region.abs_y - 900) * 0.22
    total = 0.10
    for x, strength, width in bands:
        total = total + strength * np.exp(-((region.abs_x - x + lean) / width) ** 2)
    return total * (1 + 0.08 * grain)


def cloth_weave(region, pitch, seed):
    """Height of a plain weave: two crossing thread sets, slightly wandering."""
    wander_x = 0.6 * noise(region, 9, seed)
    wander_y = 0.6 * noise(region, 9, seed + 1)
    warp = np.sin(region.x * (2 * np.pi / pitch) + wander_x)
    weft = np.sin(region.y * (2 * np.pi / pitch) + wander_y)
    over = np.sign(np.sin(region.x * (np.pi / pitch)) * np.sin(region.y * (np.pi / pitch)))
    return (0.5 + 0.5 * over * (warp - weft) * 0.5).astype(FLOAT)


def hex_perforation(region, pitch, hole_radius):
    """Signed distance of a metal sheet punched with hexagonal holes (positive in the holes)."""
    row = pitch * 3 ** 0.5

    def cell(ox, oy):
        a = abs((region.x + ox) % pitch - pitch / 2)
        b = abs((region.y + oy) % row - row / 2)
        return np.maximum(a, a * 0.5 + b * 0.866)

    return hole_radius - np.minimum(cell(0, 0), cell(pitch / 2, row / 2))


def paint_wear(region, distance, seed):
    """0..1: where paint has rubbed thin near an edge."""
    return smoothstep(-46, -8, distance) * np.clip(noise(region, 3, seed) + noise(region, 45, seed + 1) - 1.9, 0, 1)
