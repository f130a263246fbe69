"""The amp head every face stands in: room, vinyl-covered box, piping, corners, feet.

The box fills most of the 2430-unit-wide canvas; the strip below it holds the
toolbar that the editor draws its meters and small buttons on.
"""
from dataclasses import dataclass

import numpy as np

from .canvas import Region, blur, channels, clamp01, coverage, fillet, mix, rgb, smooth_union, smoothstep
from .light import cast_shadow, paint
from .materials import STEEL, Material, paint_wear
from .lettering import Legend, letter_mask
from .parts import screw
from .texture import noise, pebble_grain, tiled

FACE_SIZE = (2430, 1740)
TOOLBAR_TOP = 1587


@dataclass(frozen=True)
class Cabinet:
    outer: tuple = (22, 24, 2408, 1503)   # the box's outline
    inner: tuple = (150, 146, 2292, 1262)  # the opening that the face panels fill
    vinyl: tuple = (0.0075, 0.0075, 0.0085)
    vinyl_tint: float = 0.12              # how much the vinyl's shade wanders
    piping: Material = STEEL.but(colour=STEEL.colour * 0.42)
    corner_finish: Material = STEEL.but(colour=STEEL.colour * 0.3)
    room_tint: tuple = (0.9, 1.0, 1.15)
    feet: tuple = (330, 2100)
    grain_depth: float = 1.0              # how deep the vinyl's pebbles are; pale vinyl shows them more


def room(canvas, cab):
    """The dark studio behind and the floor the head stands on."""
    w = FACE_SIZE[0]
    region = Region(canvas, (0, 0, w, TOOLBAR_TOP))
    floor = smoothstep(1505, TOOLBAR_TOP, region.y)
    light = 0.007 + 0.02 * floor * np.exp(-((region.x - 1100) / 1100) ** 2)
    region.pixels[:] = channels(light * (1 + 0.07 * noise(region, 90, 1, 1.5) * floor)) * rgb(*cab.room_tint)
    # The box blocks the room light around itself.
    x0, y0, x1, y1 = cab.outer
    region.pixels *= channels(1 - 0.92 * blur(coverage(region.box(x0 + 18, y0 + 36, x1 - 8, y1 + 42, 70)), 16))
    for x in cab.feet:
        foot = Region(canvas, (x - 150, y1 - 23, 300, TOOLBAR_TOP - y1 + 23), (x, y1 - 3))
        d = foot.box(-105, -40, 105, 46, 14) + clamp01(foot.y / 46) * 5
        cast_shadow(foot, coverage(d), 14)
        paint(foot, coverage(d), fillet(d, 9) - foot.x ** 2 / 260, rgb(0.013, 0.013, 0.014), 0, 0.6,
              occlusion=smoothstep(0, 50, foot.y))


def vinyl_box(canvas, cab, seed=20):
    """The vinyl-covered box with its inner frame of piping and its corner protectors."""
    w = FACE_SIZE[0]
    region = Region(canvas, (0, 0, w, TOOLBAR_TOP))
    outer = region.box(*cab.outer, 78)
    inner = region.box(*cab.inner, 34)
    cast_shadow(region, coverage(-inner) * coverage(outer), 48, 0.85, 0.75)
    grain = tiled(pebble_grain(), region.shape)
    big = noise(region, 70, seed)
    height = fillet(outer, 52) * 0.85 + fillet(-inner, 30) * 0.8 + cab.grain_depth * grain * (1.0 + 0.1 * big) + 0.25 * big
    height = height + 0.04 * noise(region, 1.4, seed + 1)
    colour = rgb(*cab.vinyl) * channels(1 + cab.vinyl_tint * noise(region, 160, seed + 2))
    colour = colour + channels(0.03 * paint_wear(region, outer, seed + 3) + 0.1 * clamp01(noise(region, 1.6, seed + 5) - 3.4))
    paint(region, coverage(outer) * coverage(-inner), height, colour, 0, 0.62 - 0.15 * grain + 0.025 * noise(region, 110, seed + 6),
          1.35, occlusion=1 - cab.grain_depth * 0.6 * (1 - clamp01(grain)))
    # Piping round the opening: a twisted cord.
    cord = abs(inner + 3) - 8
    twist = np.sin((region.x + region.y) * 0.8)
    cast_shadow(region, coverage(cord), 9)
    paint(region, coverage(cord), fillet(cord, 8) + 0.28 * twist, cab.piping.colour, 0.8, 0.5, occlusion=0.85 + 0.15 * twist)
    for cx, sx in ((cab.outer[0], 1), (cab.outer[2], -1)):
        for cy, sy in ((cab.outer[1], 1), (cab.outer[3], -1)):
            corner_protector(canvas, cab, cx, cy, sx, sy)


def corner_protector(canvas, cab, cx, cy, sx, sy):
    """A pressed steel corner with two arms and two screws."""
    w, h = FACE_SIZE
    region = Region(canvas, (0 if sx > 0 else w - 260, 0 if sy > 0 else TOOLBAR_TOP - 260, 260, 260), (cx, cy))
    x, y = region.x * sx, region.y * sy
    x0, y0, x1, y1 = cab.outer
    box = region.box(x0 - cx - 5, y0 - cy - 5, x1 - cx + 5, y1 - cy + 5, 80)

    def arm(a, b):
        return np.hypot(np.maximum(a - 128, 0), np.maximum(b - 30, 0)) - 48

    cut = smooth_union(arm(x, y), arm(y, x), 16)
    mask = coverage(np.maximum(box, cut))
    cast_shadow(region, mask, 10)
    ridge = 2.6 * np.exp(-((box + 52) / 7) ** 2) * smoothstep(-10, -34, cut)
    height = fillet(box - 2, 66) * 0.85 + fillet(cut, 6) + ridge + 0.018 * noise(region, 2, cx + cy) + 0.1 * noise(region, 25, cx)
    finish = cab.corner_finish
    paint(region, mask, height, finish.colour * channels(1 + 0.06 * noise(region, 14, cy)), finish.metal, 0.33, sheen=0.06)
    for a, b in ((138, 44), (44, 138)):
        screw(canvas, cx + a * sx, cy + b * sy, FACE_SIZE, 14)


def name_plate(canvas, centre, size, text, seed=30, font="bold", text_size=34, tracking=7):
    """A brushed plate with engraved lettering, held by two screws."""
    half_w, half_h = size[0] / 2, size[1] / 2
    region = Region(canvas, (int(centre[0] - half_w - 45), int(centre[1] - half_h - 46), int(size[0] + 90), int(size[1] + 92)), centre)
    d = region.box(-half_w, -half_h, half_w, half_h, 9)
    cast_shadow(region, coverage(d), 12)
    brushing = noise(region, 120, seed, 0.8)
    letters = letter_mask(region, Legend(text, 0, 0, text_size, font, tracking))
    colour = mix(STEEL.colour * channels(0.62 + 0.05 * brushing), rgb(0.008, 0.008, 0.009), letters)
    paint(region, coverage(d), np.minimum(-d, 5) * 0.7 - 1.6 * blur(letters, 0.8) + 0.012 * brushing, colour, 1, 0.5,
          sheen=0.06 + 0.6 * np.exp(-((region.x + 90 + region.y * 0.4) / 190) ** 2))
    for x in (-half_w + 33, half_w - 33):
        screw(canvas, int(centre[0] + x), int(centre[1]), FACE_SIZE, 11)


def fader_grooves(width, height, row, lefts):
    """The tracks under the input and output faders, where the editor puts them: `row` is the faders'
    row and `lefts` their left edges, as the editor's shares of the face's height and width."""
    length = 0.179 * width
    handle = 0.035 * height
    y = row * height - 0.36 * handle + handle / 2
    grooves = []
    for left in lefts:
        x = left * width - 0.04 * 0.92 * length
        grooves.append((x + handle / 2, x + 1.08 * 0.92 * length - handle / 2, y))
    return grooves


def toolbar(canvas, grooves=(), height=FACE_SIZE[1]):
    """The strip under the box: dark, with a lit edge and recessed fader tracks.

    grooves: (x0, x1, y) of each fader's track, design units; height: the face's height.
    """
    w, h = FACE_SIZE[0], height
    region = Region(canvas, (0, TOOLBAR_TOP, w, h - TOOLBAR_TOP))
    region.pixels[:] = 0.0035
    region.pixels[region.y < TOOLBAR_TOP + 2] = 0.012
    for x0, x1, y in grooves:
        d = region.box(x0, y - 3, x1, y + 3, 3)
        slot = coverage(d)
        region.pixels *= channels(1 - 0.7 * slot)
        lip = coverage(abs(d - 1.5) - 0.8) * smoothstep(y + 1, y + 4, region.y)
        region.pixels += channels(lip * 0.01)
