"""Procedural textures: noise, pebble grain, scratches.

Every texture takes an explicit seed, so a picture is the same on every run.
"""
from functools import lru_cache

import numpy as np
from PIL import Image, ImageDraw
from scipy import ndimage, spatial

from .canvas import FLOAT, SUPERSAMPLE, clamp01


def noise(region, cell, seed, cell_y=None):
    """Smooth value noise over a region: unit variance, features about `cell` units wide."""
    _, _, w, h = region.rect
    grid = np.random.default_rng(seed).standard_normal((int(h / (cell_y or cell)) + 2, int(w / cell) + 2), dtype=FLOAT)
    return np.asarray(Image.fromarray(grid).resize((w * SUPERSAMPLE, h * SUPERSAMPLE), Image.BICUBIC))


def noise_1d(t, seed):
    """Noise along one coordinate (a radius, an angle times a radius), period 4096."""
    table = np.random.default_rng(seed).standard_normal(4096)
    return np.interp(t % 4096, np.arange(4096), table).astype(FLOAT)


def scratches(region, count, length, seed):
    """Fine hairline scuffs in 0..1, thinned out in patches."""
    rng = np.random.default_rng(seed)
    image = Image.new("L", region.shape[::-1])
    draw = ImageDraw.Draw(image)
    for _ in range(count):
        start = rng.random(2) * image.size
        draw.line([*start, *(start + rng.normal(0, length * SUPERSAMPLE, 2))], int(rng.integers(30, 200)))
    return np.asarray(image, FLOAT) / 255 * clamp01(noise(region, 25, seed + 1))


@lru_cache(None)
def pebble_grain(size=640, seed=1):
    """Tileable pebbled vinyl: warped cell pattern at two scales, height in 0..~1.3."""
    rng = np.random.default_rng(seed)
    s = SUPERSAMPLE
    points = np.mgrid[0:size * s, 0:size * s].astype(FLOAT) / s
    for axis in (0, 1):  # warp the lattice so the cells are irregular pebbles
        warp = ndimage.gaussian_filter(rng.standard_normal((size, size)), 3.5, mode="wrap")
        points[axis] += ndimage.zoom(warp / warp.std(), s, order=1, mode="grid-wrap", grid_mode=True) * 1.5
    height = 0
    for cell, amplitude in ((12, 1.0), (6, 0.36)):
        seeds = rng.random(((size // cell) ** 2, 2)) * size
        d, _ = spatial.cKDTree(seeds, boxsize=size).query(points.reshape(2, -1).T % size, 2)
        height = height + amplitude * (1 - np.exp(-(d[:, 1] - d[:, 0]) / cell * 4.5))
    return ndimage.gaussian_filter(height.reshape(size * s, size * s), 0.7 * s, mode="wrap").astype(FLOAT)


def tiled(pattern, shape, dx=0, dy=0):
    """Repeat a tileable pattern to cover `shape`, starting at a canvas-pixel offset."""
    reps = (shape[0] // pattern.shape[0] + 2, shape[1] // pattern.shape[1] + 2)
    big = np.tile(pattern, reps)
    return big[dy:dy + shape[0], dx:dx + shape[1]]
