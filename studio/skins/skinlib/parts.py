"""Hardware that the faces share: screws, lamps, toggles, rockers, knobs, handles.

Every part draws itself into the canvas around a centre given in design units
and touches nothing outside the rectangle it is handed, so a state of the part
(lamp lit, lever down, knob turned) can be drawn again over a copy of the face
and cut out as a sprite. Light a part gives off is faded to nothing at that
rectangle's edge.
"""
from dataclasses import dataclass

import numpy as np

from .canvas import (Region, blur, channels, clamp01, coverage, fillet, mix, rgb, smooth_union,
                     smoothstep)
from .light import cast_shadow, paint
from .materials import CHROME, STEEL, PRINT_WHITE, Material
from .lettering import Legend, letter_mask
from .texture import noise, noise_1d, pebble_grain

SIXTH_TURN = np.pi / 3


def around(canvas, x, y, radius, canvas_size):
    """A square region of `radius` about (x, y), clipped to the canvas."""
    width, height = canvas_size
    left, top = max(x - radius, 0), max(y - radius, 0)
    right, bottom = min(x + radius, width), min(y + radius, height)
    return Region(canvas, (left, top, right - left, bottom - top), (x, y))


def screw(canvas, x, y, canvas_size, radius=17, finish=STEEL.but(colour=STEEL.colour * 0.6)):
    """A domed screw head with a hex socket, turned to an angle of its own."""
    region = around(canvas, x, y, radius + 23, canvas_size)
    r, angle = region.polar()
    angle = angle + x * 1.7 + y  # each screw was driven home at its own angle
    head = coverage(r - radius)
    cast_shadow(region, head, 9)
    hexagon = r * np.cos(angle % SIXTH_TURN - SIXTH_TURN / 2) - radius * 0.42
    socket = smoothstep(0.8, -1.2, hexagon)
    height = fillet(r - radius, 3) * 0.7 - r * r / radius * 0.3 - 3 * socket + 0.03 * noise(region, 1.5, x)
    paint(region, head, height, finish.colour, finish.metal, 0.35, occlusion=1 - 0.93 * socket)


@dataclass(frozen=True)
class Jewel:
    colour: object      # the glass's hue when lit, linear RGB
    radius: float = 41  # glass radius
    bezel: float = 21   # width of the chrome ring round the glass
    brightness: float = 1.0


def jewel_lamp(canvas, rect, centre, jewel, lit):
    """A faceted glass lamp in a chrome bezel; lit lamps glow within `rect`."""
    region = Region(canvas, rect, centre)
    r, angle = region.polar()
    bezel_radius = jewel.radius + jewel.bezel
    bezel = coverage(r - bezel_radius)
    cast_shadow(region, bezel, jewel.bezel)
    half = jewel.bezel / 2
    ring = abs(r - (jewel.radius + half)) - half
    paint(region, bezel, fillet(ring, half * 0.9) + 0.02 * noise_1d(r, 3), CHROME.colour, 1, 0.16,
          occlusion=smoothstep(jewel.radius - 2, jewel.radius + 4, r))
    glass = coverage(r - jewel.radius)
    facets = 0.5 + 0.5 * np.cos(r * 0.85 * 41 / jewel.radius) * np.cos(angle * 12)
    core = np.exp(-(r / (jewel.radius * 0.46)) ** 2)
    glow_body = (0.22 + 1.3 * np.exp(-(r / (jewel.radius * 0.75)) ** 2)) * (0.6 + 0.55 * facets)
    glow_body = glow_body * (1 - 0.6 * smoothstep(jewel.radius * 0.8, jewel.radius, r))
    # Unlit glass still shows its colour where the studio shines through its lower facets.
    tint = jewel.colour * 0.05 * channels(0.25 + facets * 0.3 + 2.8 * smoothstep(0, 40, region.y + region.x * 0.4) * facets)
    emit = 0
    if lit:
        emit = (channels(glow_body * 1.5) * jewel.colour + channels(core * 2.4) * (jewel.colour + 0.25)) * jewel.brightness
    dome = np.sqrt(np.maximum((jewel.radius + 9) ** 2 - r * r, 1))
    paint(region, glass, dome, tint, 0, 0.1, 1.6, emit=emit)
    if lit:
        halo = channels(0.2 * blur(glass, 8) + 0.5 * blur(glass, 30))
        bloom = region.pixels * channels(5 * blur(glass, 36) * (1 - glass))
        region.pixels += (halo + bloom) * channels(region.edge_fade(50)) * jewel.colour * jewel.brightness


def hex_nut(region, radius, turn, finish=STEEL):
    """A mounting washer and hex nut around the origin of `region`; sizes follow `radius`."""
    k = radius / 64
    r, angle = region.polar()
    grain = noise_1d(r * 1.1 / k, 5)
    washer = coverage(r - (radius + 16 * k))
    cast_shadow(region, washer, 6 * k)
    paint(region, washer, fillet(r - radius - 16 * k, 4 * k) + 0.015 * grain, finish.colour * 0.4, 1, 0.4,
          sheen=(0.06 + 0.5 * np.cos(angle + 0.6) ** 8) * (1 + 0.2 * grain))
    flats = r * np.cos((angle + turn) % SIXTH_TURN - SIXTH_TURN / 2) - (radius - 7 * k)
    nut = np.maximum(flats, r - radius)
    cast_shadow(region, coverage(nut), 18 * k)
    paint(region, coverage(nut), np.minimum(np.minimum(-nut * 1.4, (radius - r) * 0.55), 6 * k) + 0.015 * grain,
          finish.colour, 1, 0.25, sheen=(0.1 + 0.4 * np.cos(angle + 0.6) ** 4) * (1 + 0.15 * grain))
    collar = coverage(r - 39 * k)
    cast_shadow(region, collar, 12 * k)
    paint(region, collar, fillet(abs(r - 32 * k) - 7 * k, 6 * k), finish.colour, 1, 0.18, occlusion=smoothstep(23 * k, 29 * k, r))
    paint(region, coverage(r - 22 * k), np.sqrt(np.maximum((24 * k) ** 2 - r * r, 1)), finish.colour, 1, 0.15, occlusion=0.55)


def toggle_switch(canvas, rect, centre, up, nut_radius=64):
    """A bat-handle toggle on a hex nut; the lever leans towards the viewer, up or down."""
    k = nut_radius / 64
    lever_length = 80 * k
    region = Region(canvas, rect, centre)
    hex_nut(region, nut_radius, centre[0] * 0.013)
    sign = -1 if up else 1
    along = sign * region.y                       # distance along the lever from its pivot
    t = clamp01(along / lever_length)             # 0 at the pivot, 1 at the tip
    axis_y = sign * lever_length * t
    across = region.x
    radius = (11 + 9 * t) * k                     # the bat widens towards its end
    shaft = np.hypot(across, region.y - axis_y) - radius
    tip_y = sign * lever_length
    ball_radius = 21 * k
    ball = np.hypot(across, region.y - tip_y) - ball_radius
    lever = smooth_union(shaft, ball, 4 * k)
    mask = coverage(lever)
    # Shadow of the lever falls long across the nut and panel, down and right.
    shadow_tip = (34 * k, tip_y * 0.55 + 40 * k)
    reach = clamp01((region.x * shadow_tip[0] + region.y * shadow_tip[1]) / (shadow_tip[0] ** 2 + shadow_tip[1] ** 2))
    shadow = coverage(np.hypot(region.x - shadow_tip[0] * reach, region.y - shadow_tip[1] * reach) - (14 + 9 * reach) * k)
    region.pixels *= channels(1 - 0.75 * blur(shadow, 6 * k) * region.edge_fade(14))
    cast_shadow(region, mask, 20 * k, 0.5, 0.3)
    # Height: round in section, rising towards the tip because the lever points at the viewer.
    section = np.sqrt(np.maximum(radius ** 2 - across ** 2, 0.01)) * clamp01(-shaft / 2 + 0.5)
    cap = np.sqrt(np.maximum(ball_radius ** 2 - across ** 2 - (region.y - tip_y) ** 2, 0.01))
    height = np.maximum(section, cap) + 26 * k * blur(t, 2 * k)
    streak = np.exp(-((across / radius + 0.35) / 0.18) ** 2) * smoothstep(lever_length + 24 * k, lever_length - 10 * k, along)
    paint(region, mask, height, CHROME.colour * 1.1, 1, 0.14, occlusion=0.35 + 0.65 * np.sqrt(t),
          sheen=0.04 + 1.0 * streak)


def rocker_switch(canvas, rect, centre, on, lamp, size=(292, 436), symbol_colour=PRINT_WHITE * 0.8,
                  glass=rgb(0.06, 0.002, 0.001), light=rgb(1, 0.008, 0.003)):
    """A lit rocker in a bezel. `lamp` 0..1 is how brightly its bulb burns.

    Returns the bulb's light, 0..1 over the region, for reflections elsewhere.
    """
    region = Region(canvas, rect, centre)
    half_w, half_h = size[0] / 2, size[1] / 2
    bezel = region.box(-half_w, -half_h, half_w, half_h, 24)
    well = region.box(-half_w + 36, -half_h + 36, half_w - 36, half_h - 36, 12)
    cast_shadow(region, coverage(bezel), 28)
    paint(region, coverage(bezel), fillet(bezel, 13) + fillet(-well, 9) * 0.8 + 0.05 * noise(region, 1.5, 1),
          rgb(0.0064, 0.0064, 0.0072), 0, 0.4, occlusion=smoothstep(-3, 3, well))
    # The paddle tips towards the pressed end: y measured towards the raised end.
    y = region.y if on else -region.y
    pw, ph = half_w - 43, half_h - 43
    paddle = region.box(-pw, -ph, pw, ph, 10) - 3 * smoothstep(-20, 150, y) + 1
    mask = coverage(paddle)
    cast_shadow(region, mask * smoothstep(-40, 150, y), 36, 0.8)
    height = fillet(paddle, 9) + 0.0012 * (np.minimum(y, ph - 37) + 45) ** 2 - 1.1 * np.maximum(y - (ph - 37), 0)
    height = height - region.x ** 2 / 1900
    # The lens is a grid of small pyramids that break the bulb into sparkles.
    cx, cy = region.x % 11 - 5.5, region.y % 11 - 5.5
    prism = 1 - np.maximum(abs(cx), abs(cy)) / 5.5
    facing = (cx * region.x + cy * (region.y + 25)) / 600
    core = np.exp(-(region.x / 62) ** 2 - ((region.y + 25) / 88) ** 2)
    bulb = (0.06 + 0.5 * np.exp(-(region.x / 100) ** 2 - ((region.y + 25) / 140) ** 2) + 2.2 * core ** 1.5)
    bulb = bulb * (0.74 + 0.5 * prism - 0.45 * facing) * (1 - 0.3 * smoothstep(-50, -40, -y - 88))
    bulb = bulb * (0.3 + 0.7 * smoothstep(0, -24, paddle)) * (1 - 0.55 * smoothstep(ph - 41, ph - 33, y))
    bulb = bulb + 0.35 * np.exp(-((paddle + 7) / 2) ** 2)
    bar = coverage(region.box(-5, -142, 5, -88, 2))
    ring = coverage(abs(np.hypot(region.x, region.y - 88) - 23) - 4.5)
    symbols = np.maximum(bar, ring)
    emit = lamp * (channels(bulb) * light + channels(core ** 2.5 * (0.3 + prism)) * rgb(0.8, 0.5, 0.015))
    edge_light = 1.7 * smoothstep(-40, -62, region.x + region.y * 0.12) * smoothstep(-12, -18, paddle) * smoothstep(130, -190, region.y)
    paint(region, mask, height + 0.5 * blur(symbols, 0.8), mix(glass * channels(0.7 + 0.6 * prism), symbol_colour, symbols),
          0, 0.3, 0.8, emit=emit * channels(1 - 0.7 * symbols), sheen=edge_light)
    source = bulb * mask * lamp
    if lamp > 0:
        glow = channels((0.06 * blur(source, 7) + 0.08 * blur(source, 28) + 0.13 * blur(source, 70)) * region.edge_fade(70))
        spill = region.pixels * channels(7 * blur(source, 60) * region.edge_fade(80) * (1 - mask))
        region.pixels += (glow + spill) * light
    return source


def pointer_distance(r, angle, pointer_angle, width, r0, r1):
    """Signed distance of a straight pointer from radius r0 to r1 at `pointer_angle`."""
    along = r * np.cos(angle - pointer_angle)
    sideways = r * np.sin(angle - pointer_angle)
    return np.hypot(sideways, along - np.clip(along, r0, r1)) - width


@dataclass(frozen=True)
class SkirtedKnob:
    """A knob with a black skirt, a knurled steel collar and a spun cap."""
    skirt: float = 184      # radius of the skirt
    collar: float = 155     # radius of the knurled collar
    cap: float = 127        # radius of the spun cap
    knurl_teeth: int = 56
    accent: tuple = (1.0, 0.17, 0.008)
    finish: Material = STEEL
    skirt_shade: float = 0.055  # the skirt's colour as a share of the finish: near black by default

    def shadow(self, region):
        """The knob's shadow on the panel: static, so it belongs to the face, not the frames."""
        k = self.skirt / 184
        r, _ = region.polar()
        keep = region.pixels.copy()
        cast_shadow(region, coverage(r - self.skirt), 14 * k)
        cast_shadow(region, coverage(r - self.skirt * 0.9), 110 * k, 0.93, 0)
        region.pixels[:] = mix(keep, region.pixels, region.edge_fade(30))

    def draw(self, region, pointer_angle):
        """Draw at `pointer_angle` (radians, 0 up, clockwise). Returns the knob's coverage.

        Only the knurl and the pointers turn; the sheen belongs to the studio and stays.
        Details scale with the skirt's radius.
        """
        k = self.skirt / 184
        steel = self.finish.colour
        accent = rgb(*self.accent)
        r, angle = region.polar()
        outline = coverage(r - self.skirt)
        grain = noise_1d(r * 1.2 / k, 1)
        skirt_line = coverage(pointer_distance(r, angle, pointer_angle, 4 * k, self.skirt - 34 * k, self.skirt - 8 * k))
        spun = lambda a, n: abs(np.cos(a + 0.62)) ** n
        paint(region, outline, fillet(r - self.skirt, 5 * k) - r * 0.35 + 0.012 * grain,
              mix(steel * self.skirt_shade, accent, skirt_line), 1 - skirt_line, 0.4, specular=0.1, sheen=1.1 * spun(angle, 8) * (1 + 0.2 * grain))
        # The collar stands on the skirt and throws a soft shadow onto it.
        r, angle = region.polar(0, -3 * k)
        collar = coverage(r - self.collar)
        keep = region.pixels.copy()
        cast_shadow(region, collar, 26 * k, 0.6, 0.6)
        region.pixels[:] = mix(keep, region.pixels, outline)
        centre_y = (-3 - 8 * clamp01((self.collar - r) / (28 * k))) * k
        r, angle = region.polar(0, centre_y)
        teeth = (angle - pointer_angle) * self.knurl_teeth / (2 * np.pi)
        twist = r / (13 * k)  # diamond knurl: two helices crossing
        knurl = np.minimum(abs((teeth + twist) % 1 - 0.5), abs((teeth - twist) % 1 - 0.5))
        paint(region, collar, fillet(r - self.collar, 3 * k) - r * 1.05 + blur(knurl, 0.4 * k) * 9 * k, steel * 0.3, 1, 0.38,
              occlusion=(0.25 + 0.75 * clamp01(knurl * 4)) * (0.5 + 0.5 * smoothstep(self.collar + 1, self.collar - 25 * k, r)),
              sheen=0.05)
        # The cap: spun concentric grain, a bevel ring and an engraved pointer.
        r, angle = region.polar(0, -11 * k)
        cap = coverage(r - self.cap)
        rings = 0.7 * noise_1d(r * 1.4 / k, 2) + 0.3 * noise_1d(r * 0.3 / k, 3)
        flat = smoothstep(self.cap - 10 * k, self.cap - 12 * k, r)
        bevel = np.exp(-((r - (self.cap - 21 * k)) / (1.5 * k)) ** 2)
        groove = pointer_distance(r, angle, pointer_angle, 7.5 * k, 40 * k, self.cap - 34 * k)
        inlay = coverage(groove)
        shine = (0.02 + 1.25 * spun(angle, 26) + 0.24 * spun(angle, 4) + 0.22 * spun(angle + 1.35, 34))
        shine = shine * (1 + 0.17 * rings) * (1 + 0.2 * np.cos(angle + 0.62))
        paint(region, cap, np.minimum(self.cap - r, 11 * k) * 0.7 - 1.5 * k * bevel - 2 * k * smoothstep(1.5 * k, -1.5 * k, groove),
              mix(steel * channels(0.55 + 0.2 * flat), accent, inlay), 1 - inlay, 0.17 + 0.3 * flat, 0.1,
              occlusion=(1 - 0.7 * bevel * (1 - inlay)) * (1 - 0.95 * np.exp(-(groove / (2.2 * k)) ** 2)), sheen=shine * flat)
        return outline


def fader_cap(canvas, rect, centre, hover, accent=rgb(1.0, 0.17, 0.008)):
    """A small round fader cap with a lit index line; hover brightens the line."""
    region = Region(canvas, rect, centre)
    r, angle = region.polar()
    size = rect[2] / 2
    body = coverage(r - size * 0.78)
    cast_shadow(region, body, size * 0.12, 0.7)
    dish = np.sqrt(np.maximum((size * 1.4) ** 2 - r * r, 1)) * 0.25
    height = fillet(r - size * 0.78, size * 0.2) - dish
    paint(region, body, height, rgb(0.02, 0.02, 0.022), 0, 0.35)
    rim = coverage(abs(r - size * 0.66) - size * 0.05)
    paint(region, rim * body, height + 2, CHROME.colour, 1, 0.2)
    line = coverage(region.box(-size * 0.07, -size * 0.5, size * 0.07, size * 0.5, size * 0.05))
    light = 1.6 if hover else 0.6
    paint(region, line * body, height + 0.5, accent * 0.3, 0, 0.3, emit=channels(line) * accent * light)
    if hover:
        region.pixels += channels(0.35 * blur(line * body, size * 0.15) * region.edge_fade(size * 0.2)) * accent


def paper_tape(canvas, rect, centre, text, arrow=1, hover=False, half_length=176, tilt=0.06, text_x=-30):
    """A torn strip of paper tape with a hand-lettered word and an arrow (1 right, -1 left).

    Under the pointer (`hover`) the tape lifts a little: paler, with a longer shadow.
    """
    region = Region(canvas, rect, centre)
    c, s = np.cos(tilt), np.sin(tilt)
    x, y = region.x * c - region.y * s, region.x * s + region.y * c
    torn = 3 * noise_1d(y / 13 + np.sign(x) * 99, 1) + 1.6 * noise_1d(y / 2.5 + np.sign(x) * 99, 2)
    d = np.maximum(abs(x + y * 0.08) - half_length + torn, abs(y) - 58 + 0.3 * noise_1d(x / 9, 3))
    mask = coverage(d)
    cast_shadow(region, mask, 7 if hover else 5, 0.8)
    word = letter_mask(region, Legend(text, text_x * arrow, 0, 58, "hand", 1), rotate=3.4)
    ax = x * arrow  # the arrow drawn pointing right, mirrored for left
    tip = half_length - 26
    arc_y = y - 0.0012 * (ax - (tip - 28)) ** 2
    shaft = coverage(abs(arc_y) - 3.6) * coverage(abs(ax - (tip - 22)) - 19)
    head = coverage(abs(ax - tip + abs(y) * 1.1) - 5) * coverage(abs(y) - 17)
    ink = np.maximum(word, np.maximum(shaft, head)) * clamp01(0.985 + 0.02 * noise(region, 2, 4, 12))
    weave = np.sin(x * 1.5 + 0.6 * noise(region, 9, 7)) + np.sin(y * 1.3 + 0.6 * noise(region, 9, 8))
    grain = blur(pebble_grain()[:mask.shape[0], :mask.shape[1]], 1.5)
    crease = 2.2 * np.exp(-((x + 140 + y * 0.5) / 4) ** 2) * smoothstep(0, 60, y)
    height = fillet(d, 2) + 0.07 * weave + 0.9 * grain + 0.8 * noise(region, 34, 5, 80) + crease
    paper = rgb(0.86, 0.76, 0.55) * (1.12 if hover else 1.0)
    colour = mix(paper * channels(1 + 0.03 * noise(region, 30, 6) + 0.02 * weave - 0.22 * smoothstep(-7, 0, d)),
                 rgb(0.012, 0.012, 0.0135), ink)
    paint(region, mask, height, colour, 0, 0.75)


@dataclass(frozen=True)
class ChickenHeadKnob:
    """A bakelite pointer knob: a fluted round base and a long fin with a white line to its tip."""
    base: float = 118        # radius of the round base
    fin_length: float = 190  # from the centre to the fin's tip
    flutes: int = 30
    body: tuple = (0.012, 0.009, 0.007)   # dark brown-black bakelite, linear
    line: tuple = (0.85, 0.82, 0.72)      # the ivory inlay

    def draw(self, region, pointer_angle):
        """Draw turned to `pointer_angle` (0 up, clockwise). Returns the knob's coverage.

        The geometry turns; the light does not, so its sheen stays where the studio puts it.
        """
        k = self.base / 118
        r, angle = region.polar()
        # Coordinates along the fin (u, towards the tip) and across it (w).
        u = region.x * np.sin(pointer_angle) - region.y * np.cos(pointer_angle)
        w = region.x * np.cos(pointer_angle) + region.y * np.sin(pointer_angle)
        flute = np.cos((angle - pointer_angle) * self.flutes)
        base_d = r - self.base - 1.8 * k * flute
        base = coverage(base_d)
        cast_shadow(region, base, 16 * k, 0.8)
        body = rgb(*self.body)
        paint(region, base, fillet(base_d, 22 * k) + 1.5 * k * flute * smoothstep(-30 * k, -4 * k, base_d), body, 0, 0.28, 1.3)
        # The fin: wide and round at the back, tapering to a rounded point.
        tail_width, tip_width = 46 * k, 13 * k
        tail = -0.55 * self.base + tail_width       # centre of the round back
        tip = self.fin_length - tip_width           # centre of the round point
        t = clamp01((u - tail) / (tip - tail))      # 0 at the back .. 1 at the point
        half_width = tail_width + (tip_width - tail_width) * t ** 0.9
        fin_d = np.maximum(abs(w) - half_width, np.maximum(tail - u, u - tip))
        fin_d = np.minimum(fin_d, np.hypot(u - tail, w) - tail_width)
        fin_d = np.minimum(fin_d, np.hypot(u - tip, w) - tip_width)
        fin = coverage(fin_d)
        cast_shadow(region, fin, 30 * k, 0.75)
        across = np.hypot(w, np.minimum(u - tail, 0) + np.maximum(u - tip, 0))  # round at both ends
        ridge = np.sqrt(np.maximum(half_width ** 2 - across ** 2, 0.01)) * 0.9
        rise = 26 * k * (1 - t) + 10 * k
        line = coverage(abs(w) - 3.2 * k) * smoothstep(0.35, 0.45, t) * smoothstep(1.0, 0.96, t)
        colour = mix(body, rgb(*self.line), line)
        paint(region, fin, fillet(fin_d, 10 * k) * 0.4 + ridge * 0.55 + rise, colour, 0, 0.22 - 0.05 * line, 1.3,
              sheen=0.25 * np.exp(-((w / half_width + 0.45) / 0.25) ** 2) * smoothstep(-2, -8, fin_d))
        return np.maximum(base, fin)
