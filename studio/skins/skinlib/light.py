"""The studio: one set of soft boxes that lights every part, and the shading model.

A part is painted from a coverage mask, a height map and a material. The height
map gives normals; the normal looks up a pre-blurred picture of the studio (arc
shaped soft boxes around the camera, drawn in normal space), so metals mirror
the boxes and rough paints smear them. A key light from the upper left adds the
diffuse term. Everything is linear light; `develop` maps it to sRGB at the end.
"""
import numpy as np
from scipy import ndimage

from .canvas import FLOAT, SUPERSAMPLE, blur, channels, clamp01, offset, rgb, smoothstep

ENV_SIZE = 256
ENV_EXTENT = 1.2  # the map spans normal x, y in -1.2..1.2
ROUGHNESS_BLURS = (0.6, 2, 4, 7, 11, 16, 23, 32)  # env pixels of blur for roughness 0, 1/7, .. 1
KEY_LIGHT = rgb(-0.40, -0.62, 0.67)  # direction towards the key light: up, left, towards the viewer
FACE_CENTRE = (1215, 900)  # the camera looks at this point; reflections shift away from it


def _studio_map():
    v, u = np.mgrid[-ENV_EXTENT:ENV_EXTENT:ENV_SIZE * 1j, -ENV_EXTENT:ENV_EXTENT:ENV_SIZE * 1j].astype(FLOAT)
    radius, angle = np.hypot(u, v), np.arctan2(u, -v)

    def arc_box(centre_angle, centre_radius, half_angle, half_width):
        d_angle = abs((angle - centre_angle + np.pi) % (2 * np.pi) - np.pi)
        return channels(smoothstep(half_angle + 0.08, half_angle - 0.08, d_angle)
                        * smoothstep(half_width + 0.025, half_width - 0.025, abs(radius - centre_radius)))

    # Dim fill from the ceiling, falling off towards the floor.
    env = channels(0.02 + 0.42 * smoothstep(0.10, -0.3, v + 0.25 * u) * smoothstep(0.95, 0.5, radius)) * rgb(0.92, 0.97, 1.05)
    env += arc_box(-0.55, 0.50, 0.50, 0.13) * channels(1.1 + 4 * (radius - 0.5)) * rgb(9, 8.6, 8)  # key box, upper left
    env += arc_box(0.45, 0.66, 0.30, 0.04) * rgb(2.5, 2.6, 2.9)     # thin strip, upper right
    env += arc_box(1.70, 0.63, 0.42, 0.04) * rgb(2.1, 2.5, 3.2)     # cool rim, right
    env += arc_box(-1.75, 0.68, 0.35, 0.03) * rgb(1.5, 1.35, 1.2)   # warm rim, left
    env += arc_box(3.05, 0.56, 0.60, 0.07) * rgb(0.55, 0.5, 0.46)   # floor bounce
    return np.stack([ndimage.gaussian_filter(env, (s, s, 0)) for s in ROUGHNESS_BLURS]).astype(FLOAT)


STUDIO = _studio_map()


def reflect(nx, ny, roughness):
    """Studio radiance seen along the mirror direction of normal (nx, ny)."""
    scale = (ENV_SIZE - 1) / (2 * ENV_EXTENT)
    col = np.clip((nx + ENV_EXTENT) * scale, 0, ENV_SIZE - 1.01)
    row = np.clip((ny + ENV_EXTENT) * scale, 0, ENV_SIZE - 1.01)
    level = np.clip(np.asarray(roughness, FLOAT) * (len(ROUGHNESS_BLURS) - 1), 0, len(ROUGHNESS_BLURS) - 1.01)
    coords = np.stack(np.broadcast_arrays(level, row, col))
    return np.stack([ndimage.map_coordinates(STUDIO[..., k], coords, order=1) for k in range(3)], -1)


def cast_shadow(region, mask, height, strength=0.85, ambient=0.6):
    """Darken beneath a part that stands `height` units proud.

    A contact shadow hugs the outline; a penumbra grows down and to the right
    (away from the key light) the higher the part stands.
    """
    shade = 0
    for t in (0.12, 0.35, 0.65, 1.0):
        layer = blur(offset(mask, 0.42 * height * t, 0.8 * height * t), 0.8 + 0.26 * height * t)
        shade = np.maximum(shade, (1 - 0.3 * t) * layer)
    contact = blur(mask, 1.5 + height * 0.07)
    region.pixels *= channels((1 - strength * shade) ** 1.5 * (1 - ambient * contact))


def paint(region, mask, height, colour, metal=0.0, rough=0.5, specular=1.0, occlusion=1.0, emit=0.0, sheen=0.0):
    """Composite one part over the region.

    mask: coverage 0..1; height: design units; colour: linear RGB (field or constant);
    metal: 0 dielectric .. 1 metal; rough: 0 mirror .. 1 matte; specular: scale of the
    dielectric reflection; occlusion: 0..1 ambient darkening; emit: light the part gives
    off itself (RGB, added after shading); sheen: extra reflection along brushing lines.
    """
    inside = mask > 0
    gy, gx = np.gradient(height.astype(FLOAT), 1 / SUPERSAMPLE)

    def pick(value):
        value = np.asarray(value, FLOAT)
        return value[inside] if value.ndim > 1 else value

    gx, gy = gx[inside], gy[inside]
    ax, ay = region.abs_x[inside], region.abs_y[inside]
    nz = 1 / np.sqrt(1 + gx * gx + gy * gy)
    nx, ny = -gx * nz, -gy * nz
    # A slight perspective: parts far from the centre see the studio from an angle.
    env = reflect(nx + (ax - FACE_CENTRE[0]) / 16000, ny + (ay - FACE_CENTRE[1]) / 11000, pick(rough))
    env = env + channels(pick(sheen))
    colour, metal = pick(colour), channels(pick(metal))
    fresnel = channels(pick(specular) * (0.04 + 0.3 * (1 - nz) ** 3))
    key = channels(clamp01(nx * KEY_LIGHT[0] + ny * KEY_LIGHT[1] + nz * KEY_LIGHT[2])) * rgb(1.1, 1.06, 1)
    fill = channels(0.6 + 0.4 * nx) * rgb(0.15, 0.18, 0.23)
    # The lamps of the studio pool on the upper middle of the face.
    pool = 0.50 + 0.62 * np.exp(-((ax - 1000) / 1350) ** 2 - ((ay - 480) / 1050) ** 2)
    steep = 0.3 + 0.7 * smoothstep(0.15, 0.6, nz)  # walls facing away catch less light
    shaded = metal * colour * env + (1 - metal) * (colour * (key + fill) + fresnel * env)
    result = shaded * channels(pool * pick(occlusion) * steep) + pick(emit)
    region.pixels[inside] += (result - region.pixels[inside]) * channels(mask[inside])


def add_glow(region, source, colour, radii=((7, 0.06), (28, 0.08), (70, 0.13)), soft=70):
    """Add light spreading from `source` (0..1), faded to nothing at the region's edge."""
    spread = sum(weight * blur(source, radius) for radius, weight in radii)
    region.pixels += channels(spread * region.edge_fade(soft)) * colour


def develop(canvas):
    """Linear light to 8-bit-ready sRGB at one pixel a design unit.

    A soft shoulder keeps bright lamps from clipping to flat white, and very hot
    colours bleed a little towards white as film does.
    """
    x = np.maximum(canvas, 0)
    x = x + 0.03 * channels(np.maximum(x.max(-1) - 1, 0))
    x = 1 - np.exp(-1.35 * x)
    s = SUPERSAMPLE
    x = x.reshape(x.shape[0] // s, s, x.shape[1] // s, s, 3).mean((1, 3))
    return np.where(x < 0.0031308, 12.92 * x, 1.055 * np.abs(x) ** (1 / 2.4) - 0.055)


def downsample(a):
    """Box-filter a canvas field to one value a design unit."""
    s = SUPERSAMPLE
    return a.reshape(a.shape[0] // s, s, a.shape[1] // s, s).mean((1, 3))
