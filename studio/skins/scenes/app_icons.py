"""The products' application icons: each face's gain knob on a tile of its own panel."""
from dataclasses import dataclass

import numpy as np
from PIL import Image

from skinlib.canvas import Region, blur, channels, coverage, fillet, mix, new_canvas, rgb, smoothstep
from skinlib.jobs import Job, cut_out
from skinlib.light import develop, downsample, paint
from skinlib.materials import HOT_ORANGE, PRINT_WHITE, brushed_grain, brushed_sheen
from skinlib.parts import ChickenHeadKnob, SkirtedKnob

from scenes import kelvor as front
from scenes import ostrel, qlx

ICON = 1024  # drawn once at this size, the smaller icons are filtered down from it
POINTER_TRAVEL = 7.8  # the knob set to 8


@dataclass(frozen=True)
class Look:
    panel: tuple        # linear RGB of the tile
    ink: tuple          # the scale's print
    hot: tuple          # the scale's colour from the hot zone on
    hot_from: float     # travel where the hot zone begins (past 10 for none)
    knob: object


LOOKS = {
    "kelvor": Look(tuple(front.PANEL_BLUE), tuple(PRINT_WHITE), tuple(HOT_ORANGE), 6.7,
                   SkirtedKnob(skirt=300, collar=253, cap=207, knurl_teeth=64, accent=tuple(HOT_ORANGE))),
    "qlx": Look(tuple(qlx.ALUMINIUM), tuple(qlx.INK), tuple(qlx.ICE * 0.5), 11,
                SkirtedKnob(skirt=300, collar=254, cap=208, knurl_teeth=80, accent=tuple(qlx.ICE), skirt_shade=0.09)),
    "ostrel": Look(tuple(ostrel.PLATE_GOLD), tuple(ostrel.BROWN_INK), tuple(ostrel.BROWN_INK), 11,
                   ChickenHeadKnob(base=190, fin_length=330)),
}


def icon(product, rounded):
    """The icon at 1024 units: RGBA when `rounded` (a tile with a margin), else a full square."""
    look = LOOKS[product]
    canvas = new_canvas(ICON, ICON)
    v = Region(canvas, (0, 0, ICON, ICON), (ICON / 2, ICON / 2))
    margin = 100 if rounded else 0
    half = ICON / 2 - margin
    tile = v.box(-half, -half, half, half, 185 if rounded else 0)
    mask = coverage(tile)
    grain = brushed_grain(v, 81)
    sheen = brushed_sheen(v, ((380, 1.3, 140), (760, 0.6, 110)), grain)
    r, angle = v.polar()
    travel = (angle / front.KNOB_SWEEP + 0.5) * 10
    ticks = coverage(abs(r - 392) - 22) * coverage(abs(travel * 4 - np.round(travel * 4)) * front.KNOB_SWEEP / 40 * r - 5)
    ticks = ticks * smoothstep(-0.02, 0, travel) * smoothstep(10.02, 10, travel)
    hot = smoothstep(look.hot_from - 0.05, look.hot_from, travel)
    colour = mix(mix(rgb(*look.panel) * channels(1 + 0.11 * grain), rgb(*look.ink), ticks * (1 - hot)), rgb(*look.hot), ticks * hot)
    paint(v, mask, fillet(tile, 30) + 0.012 * grain + 0.7 * blur(ticks, 1), colour, 1 - ticks, 0.62, sheen=sheen * (1 - ticks))
    knob_region = Region(canvas, (0, 0, ICON, ICON), (ICON / 2, ICON / 2 + 8))
    if hasattr(look.knob, "shadow"):
        look.knob.shadow(knob_region)
    look.knob.draw(knob_region, front.travel_angle(POINTER_TRAVEL))
    if not rounded:
        return develop(canvas)
    # The tile's own shadow lies on nothing: keep it in the alpha.
    shade = blur(mask, 18)
    picture = cut_out(canvas, mask)
    alpha = np.maximum(picture[..., 3], 0.45 * downsample(np.roll(shade, 24, 0)))
    picture[..., :3] *= (picture[..., 3] / np.maximum(alpha, 1e-4))[..., None]
    picture[..., 3] = alpha
    return picture


def resized(picture, size):
    channels_ = picture.shape[-1]
    image = Image.fromarray((np.clip(picture, 0, 1) * 255 + 0.5).astype(np.uint8), "RGBA" if channels_ == 4 else "RGB")
    return np.asarray(image.resize((size, size), Image.LANCZOS), np.float32) / 255


def jobs(product):
    return [
        Job("Icon_OSX_1024.png", "images", lambda: icon(product, True)),
        Job("Icon_OSX_512.png", "images", lambda: resized(icon(product, True), 512)),
        Job("Icon_Win_1024.jpg", "images", lambda: icon(product, False)),
        Job("Icon_Win_128.jpg", "images", lambda: resized(icon(product, False), 128)),
    ]


def preview(product):
    return icon(product, True)
