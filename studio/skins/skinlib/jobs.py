"""Asset jobs and the helpers that cut them from rendered faces.

A scene lists its assets as `Job`s: a catalogue file name, the group it belongs
to ("images" or a film strip) and a function that draws it and returns the
developed picture. `render.py` runs the jobs, three at a time.
"""
from dataclasses import dataclass
from functools import lru_cache
from typing import Callable

import numpy as np

from .canvas import SUPERSAMPLE, channels
from .light import develop, downsample
from .output import over_matte


@dataclass(frozen=True)
class Job:
    file_name: str            # as it goes into the catalogue, e.g. "PedalLampOn.png"
    group: str                # "images" or the film strip's name
    draw: Callable[[], np.ndarray]  # returns sRGB floats (RGB or RGBA) at one pixel a unit
    shared: bool = True       # draws from the scene's shared render (made by its prepare())


def canvas_crop(canvas, rect):
    x, y, w, h = rect
    s = SUPERSAMPLE
    return canvas[y * s:(y + h) * s, x * s:(x + w) * s]


def developed_crop(canvas, rect):
    return develop(canvas_crop(canvas, rect))


def sprite(with_part, without_part, rect):
    """The part as an RGBA sprite over the face beneath it."""
    return over_matte(developed_crop(with_part, rect), developed_crop(without_part, rect))


def cut_out(canvas, mask):
    """RGBA of a part drawn over black: colour divided back out of its coverage."""
    s = SUPERSAMPLE
    alpha = downsample(mask)
    spread = np.maximum(alpha, 1e-3).repeat(s, 0).repeat(s, 1)
    colour = develop(canvas / channels(spread))
    return np.dstack([colour, alpha])


class DressedFace:
    """A scene's face drawn once (`static`) and dressed for each state a picture asks for (`dressed`,
    the last `kept` of them cached); `crop_of` and `sprite_of` give a job's drawing function for a state
    and a rectangle, the sprite laid over the plain state's face. `prepare` dresses the plain face, so
    that forked workers start with it."""

    def __init__(self, static_face, dress, plain, kept=4):
        self.plain = plain
        self.static = lru_cache(None)(static_face)
        self.dressed = lru_cache(kept)(lambda state: dress(self.static(), state))

    def prepare(self):
        self.dressed(self.plain)

    def crop_of(self, state, rect):
        return lambda: developed_crop(self.dressed(state), rect)

    def sprite_of(self, state, rect):
        return lambda: sprite(self.dressed(state), self.dressed(self.plain), rect)
