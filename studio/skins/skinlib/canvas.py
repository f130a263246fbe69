"""Canvas, regions and shape helpers.

All pictures are drawn in design units (the face is 2430 x 1740 of them) on a
supersampled canvas of linear-light RGB floats. `SUPERSAMPLE` canvas pixels make
one design unit in each direction; the final image is box-filtered down to one
pixel a unit.

Shapes are signed distances in design units: negative inside, positive outside.
`coverage` turns a distance into an anti-aliased mask, `fillet` into the height
profile of a rounded edge. Height maps are in design units too, so a slope of 1
means 45 degrees.
"""
import os

import numpy as np
from PIL import Image
from scipy import ndimage

FLOAT = np.float32

# Canvas pixels per design unit. SKINS_QUICK=1 draws at one pixel a unit for previews.
SUPERSAMPLE = 1 if os.environ.get("SKINS_QUICK") == "1" else 2


def rgb(r, g, b):
    return np.array((r, g, b), FLOAT)


def clamp01(x):
    return np.clip(x, 0, 1)


def smoothstep(edge0, edge1, x):
    """0 at edge0, 1 at edge1, smooth between; edge0 may be above edge1 to fall."""
    t = clamp01((x - edge0) / (edge1 - edge0))
    return t * t * (3 - 2 * t)


def coverage(distance):
    """Anti-aliased mask of a shape from its signed distance (one canvas pixel of ramp)."""
    return clamp01(0.5 - distance * SUPERSAMPLE)


def fillet(distance, radius):
    """Height of a quarter-round edge of `radius` rising from the shape's outline."""
    inside = clamp01(-distance / radius)
    return radius * np.sqrt(1 - (1 - inside) ** 2)


def channels(a):
    """Lift a scalar field to broadcast against RGB."""
    return np.asarray(a, FLOAT)[..., None]


def mix(a, b, t):
    return a + (b - a) * channels(t)


def blur(a, sigma):
    """Gaussian blur of a canvas field, sigma in design units.

    Wide blurs run on a box-reduced copy and are scaled back up, which keeps the
    big glows and soft shadows cheap.
    """
    sigma_px = sigma * SUPERSAMPLE
    reduction = int(sigma_px / 3)
    if reduction < 2:
        return ndimage.gaussian_filter(a, sigma_px, mode="nearest")
    h, w = a.shape
    small = np.asarray(Image.fromarray(a.astype(FLOAT)).resize((w // reduction + 1, h // reduction + 1), Image.BOX))
    small = ndimage.gaussian_filter(small, sigma_px / reduction, mode="nearest")
    return np.asarray(Image.fromarray(small).resize((w, h), Image.BILINEAR))


def offset(a, dx, dy):
    """Move a field by (dx, dy) design units, repeating the border."""
    return ndimage.shift(a, (round(dy * SUPERSAMPLE), round(dx * SUPERSAMPLE)), order=0, mode="nearest")


def distance_from_mask(mask):
    """Signed distance (design units) of a rasterised mask, such as rendered text."""
    inside = mask > 0.5
    d = (ndimage.distance_transform_edt(~inside) - ndimage.distance_transform_edt(inside)) / SUPERSAMPLE
    return blur(d.astype(FLOAT), 1.5)


def union(*distances):
    return np.minimum.reduce(distances)


def smooth_union(a, b, radius):
    return -np.logaddexp(-a / radius, -b / radius) * radius


def new_canvas(width, height):
    return np.zeros((height * SUPERSAMPLE, width * SUPERSAMPLE, 3), FLOAT)


class Region:
    """A rectangle of a canvas, in design units, with coordinates about an origin.

    `x`, `y` are the design coordinates of every canvas pixel centre, measured from
    `origin`. `pixels` is a view into the canvas, so drawing into a region draws
    into the canvas. `canvas_at` is the design position of the canvas's top-left
    corner, for canvases that hold only part of a picture (a knob frame).
    """

    def __init__(self, canvas, rect, origin=(0, 0), canvas_at=(0, 0)):
        x, y, w, h = rect
        self.rect = rect
        self.origin = origin
        s = SUPERSAMPLE
        top, left = (y - canvas_at[1]) * s, (x - canvas_at[0]) * s
        self.pixels = canvas[top:top + h * s, left:left + w * s]
        self.abs_x, self.abs_y = np.meshgrid((np.arange(w * s, dtype=FLOAT) + 0.5) / s + x,
                                             (np.arange(h * s, dtype=FLOAT) + 0.5) / s + y)
        self.x = self.abs_x - origin[0]
        self.y = self.abs_y - origin[1]

    @property
    def shape(self):
        return self.x.shape

    def polar(self, cx=0.0, cy=0.0):
        """Radius and angle about (cx, cy); angle 0 points up and grows clockwise."""
        dx, dy = self.x - cx, self.y - cy
        return np.hypot(dx, dy), np.arctan2(dx, -dy)

    def box(self, x0, y0, x1, y1, radius):
        """Signed distance of a rounded rectangle."""
        a = abs(self.x - (x0 + x1) / 2) - (x1 - x0) / 2 + radius
        b = abs(self.y - (y0 + y1) / 2) - (y1 - y0) / 2 + radius
        return np.hypot(np.maximum(a, 0), np.maximum(b, 0)) + np.minimum(np.maximum(a, b), 0) - radius

    def circle(self, cx, cy, radius):
        return np.hypot(self.x - cx, self.y - cy) - radius

    def edge_fade(self, soft):
        """1 inside, falling to exactly 0 at the region's border over `soft` units.

        Every glow is multiplied by this, so a sprite cut from the region never
        shows a seam against the picture beneath it.
        """
        x, y, w, h = self.rect
        return (smoothstep(0, soft, w / 2 - abs(self.abs_x - x - w / 2))
                * smoothstep(0, soft, h / 2 - abs(self.abs_y - y - h / 2)))
