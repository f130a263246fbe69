"""Kelvor: the modern high-gain head. Dark brushed steel, hot orange accents, a red rocker.

The rectangles are the editor's layout on the 2430 x 1740 face; every sprite is
cut from them, so they must not move.
"""
from dataclasses import dataclass

import numpy as np

from skinlib.cabinet import FACE_SIZE, Cabinet, fader_grooves, name_plate, room, toolbar, vinyl_box
from skinlib.canvas import (Region, blur, channels, clamp01, coverage, distance_from_mask, fillet, mix, new_canvas,
                            offset, rgb, smoothstep)
from skinlib.lettering import Legend, letter_mask
from skinlib.light import cast_shadow, paint
from skinlib.materials import (HOT_ORANGE, LAMP_RED, PRINT_WHITE, STEEL, brushed_grain, brushed_sheen,
                               hex_perforation)
from skinlib.parts import Jewel, SkirtedKnob, jewel_lamp, paper_tape, rocker_switch, screw, toggle_switch
from skinlib.texture import noise, scratches

WIDTH, HEIGHT = FACE_SIZE

# Layout rectangles (x, y, w, h) in design units.
POWER_SWITCH = (314, 597, 464, 583)
PEDAL_LAMP = (947, 615, 252, 225)
FX_LAMP = (1264, 617, 255, 223)
PEDAL_SWITCH = (946, 840, 240, 236)
FX_SWITCH = (1266, 840, 252, 236)
GAIN_KNOB = (1658, 664, 588, 546)
BACK_PANEL_BUTTON = (1912, 1260, 462, 192)
ELEVEN_LAMP = (2069, 1179, 92, 80)
LEFT_REFLECTION = (0, 350, 229, 1237)
FLOOR_REFLECTION = (230, 1503, 743, 84)

POWER_CENTRE = (546, 872)
PEDAL_X, FX_X = 1068, 1392
LAMP_Y, SWITCH_Y = 722, 960
KNOB_CENTRE = (1952, 937)
ELEVEN_CENTRE = (2115, 1219)

STEEL_COLOUR = STEEL.colour
PANEL_BLUE = rgb(0.058, 0.077, 0.098)
ALMOST_BLACK = rgb(0.008, 0.008, 0.009)
PEDAL_GLOW = rgb(1, 0.2, 0.006)
FX_GLOW = rgb(0.03, 0.65, 0.8)
ELEVEN_GLOW = rgb(1, 0.05, 0.01)

CABINET = Cabinet()
GAIN_KNOB_PART = SkirtedKnob(accent=tuple(HOT_ORANGE))

# The gain knob's map from its travel (0..10) to the printed value (0..10), and the sweep.
GAIN_TRAVEL = (0, 0.8, 1.8, 2.7, 3.8, 4.8, 5.8, 6.7, 7.8, 8.9, 10)
KNOB_SWEEP = np.radians(270)
SCALE_RADIUS = 258
GAIN_FRAMES = 127


def travel_angle(travel):
    """Pointer angle (radians, 0 up, clockwise) at a travel of 0..10."""
    return (travel / 10 - 0.5) * KNOB_SWEEP


def gain_frame_angle(frame, frames=GAIN_FRAMES, travel_of_values=GAIN_TRAVEL):
    """Pointer angle of a film-strip frame.

    The editor shows frame floor(n * last) for a normalised value n, so the frame a
    whole printed value lands on is drawn exactly on that value's mark; the other
    frames turn evenly.
    """
    last = frames - 1
    for travel in travel_of_values:
        if int(travel / 10 * last) == frame:
            return travel_angle(travel)
    return travel_angle(10 * frame / last)


@dataclass(frozen=True)
class FaceState:
    power: bool = False
    pedal_up: bool = True
    fx_up: bool = True
    pedal_lit: bool = False
    fx_lit: bool = False
    eleven_lit: bool = False
    rocker_lamp: float = 0.0  # 0..1, the power switch's bulb
    sticker: bool = False
    sticker_hover: bool = False


# ---------------------------------------------------------------- the head's upper half

def valves(canvas):
    """Four cold output valves behind the grille: clear glass, grey plates, silvered tops."""
    Region(canvas, (130, 130, 2170, 420)).pixels[:] = 0.002
    for i, x in enumerate((290, 490, 1940, 2140)):
        v = Region(canvas, (x - 160, 130, 320, 420), (x, 0))
        envelope = v.box(-66, 205, 66, 600, 60)
        glass = coverage(envelope)
        # The electrodes: a ribbed plate, two mica discs and the getter's silver mirror.
        plate_d = v.box(-40, 290, 40, 452, 5)
        ribs = np.cos(v.x * (np.pi / 10)) * 0.6
        cast_shadow(v, coverage(plate_d) * glass, 4, 0.5, 0.3)
        paint(v, coverage(plate_d) * glass, fillet(plate_d, 6) + ribs + 0.2 * noise(v, 4, i), STEEL_COLOUR * 0.16, 1, 0.5)
        for y in (270, 472):
            disc = v.box(-50, y - 3, 50, y + 3, 2)
            paint(v, coverage(disc) * glass, fillet(disc, 3), rgb(0.05, 0.05, 0.045), 0, 0.4)
        getter = smoothstep(262, 222, v.y) * glass
        paint(v, getter, fillet(envelope, 60), STEEL_COLOUR * 0.55, 1, 0.12)
        # Clear glass: mostly see-through, a soft window reflection down one side.
        streak = np.exp(-((v.x + 42) / 9) ** 2) * smoothstep(240, 290, v.y) * smoothstep(540, 360, v.y)
        paint(v, glass * 0.25, fillet(envelope, 60), ALMOST_BLACK * 0.2, 0, 0.08, 1.5, sheen=0.9 * streak)
        v.pixels += channels(0.08 * streak * glass) * rgb(0.8, 0.85, 0.9)


def grille(canvas):
    """A perforated steel grille over the valves, the badge and the raised logo."""
    v = Region(canvas, (130, 130, 2170, 420))
    holes = blur(hex_perforation(v, 27, 10.6), 0.7)
    behind = v.pixels.copy()
    paint(v, coverage(holes), fillet(holes, 2.4) * 0.8 + 0.05 * noise(v, 1.5, 3), rgb(0.009, 0.0095, 0.011), 0, 0.5, 0.85)
    for k in range(3):  # light from behind leaks round the holes' edges
        v.pixels[..., k] += 0.10 * blur(behind[..., k], 12)
    logo(canvas)
    badge(canvas)


def logo(canvas):
    """The model name in chrome letters standing on a black backing plate."""
    v = Region(canvas, (600, 170, 1230, 350))
    letters = letter_mask(v, Legend("KELVOR", 1215, 372, 226, "logo", 14))
    d = distance_from_mask(letters) - 2
    backing = coverage(d - 11)
    cast_shadow(v, backing, 34, 0.95)
    paint(v, backing, fillet(d - 11, 5), ALMOST_BLACK, 0, 0.25)
    cast_shadow(v, coverage(d), 8)
    brushing = noise(v, 160, 5, 0.9)
    face = smoothstep(-7, -9, d)
    streak = 0.04 + 0.85 * smoothstep(470, 270, v.y + (v.x - 1215) * 0.03) ** 1.5 * (0.55 + 0.45 * np.cos((v.x + v.y * 0.6 - 1250) / 135))
    paint(v, coverage(d), blur(np.minimum(-d, 8), 0.7) * 0.62 + 0.012 * brushing * face,
          STEEL_COLOUR * channels(1 + 0.05 * brushing * face), 1, 0.3 + 0.24 * face,
          sheen=face * streak * (1 + 0.07 * brushing))


def badge(canvas):
    """The maker's badge above the logo: engraved steel on black."""
    v = Region(canvas, (900, 165, 630, 110))
    d = v.box(975, 186, 1455, 252, 8)
    cast_shadow(v, coverage(d), 16)
    rim = smoothstep(-5, -4, d)
    text = np.maximum(letter_mask(v, Legend("TONEDIAL", 1215, 219, 40, "bold", 21)), rim)
    paint(v, coverage(d), fillet(d, 4) + 1.2 * blur(text, 0.9), mix(ALMOST_BLACK * 0.4, STEEL_COLOUR, text), text, 0.3, 0.5,
          sheen=0.6 * text * (1 - 0.8 * rim) * smoothstep(270, 190, v.y))


# ---------------------------------------------------------------- the control panel

def gain_scale(v, radius_field, angle_field):
    """Masks of the gain scale: numbers at the mapped travel, major and minor ticks, hot zone."""
    travel = (angle_field / KNOB_SWEEP + 0.5) * 10
    numbers = [Legend(str(value), KNOB_CENTRE[0] + SCALE_RADIUS * np.sin(travel_angle(t)),
                      KNOB_CENTRE[1] - SCALE_RADIUS * np.cos(travel_angle(t)), 42, "semibold")
               for value, t in enumerate(GAIN_TRAVEL)]
    quarter_travel = np.interp(np.arange(41) / 4, np.arange(11), GAIN_TRAVEL)

    def ticks(positions, width, outer):
        nearest = positions[np.clip(np.searchsorted(positions, travel), 1, len(positions) - 1) - 1]
        upper = positions[np.clip(np.searchsorted(positions, travel), 0, len(positions) - 1)]
        gap = np.minimum(abs(travel - nearest), abs(travel - upper))
        on_arc = coverage(abs(radius_field - (196 + outer) / 2) - (outer - 196) / 2)
        return coverage(gap * KNOB_SWEEP / 10 * radius_field - width) * on_arc * smoothstep(10.1, 10.05, travel) * smoothstep(-0.1, -0.05, travel)

    marks = np.maximum(ticks(np.array(GAIN_TRAVEL, float), 3, 222), ticks(quarter_travel, 1.3, 209))
    hot = smoothstep(GAIN_TRAVEL[7] - 0.03, GAIN_TRAVEL[7] - 0.01, travel)
    return numbers, marks * (1 - hot), marks * hot


def panel(canvas):
    """The brushed control panel with its printed legends and the gain scale."""
    v = Region(canvas, (130, 500, 2170, 780))
    outline = v.box(100, 530, 2330, 1300, 4)
    cast_shadow(v, offset(coverage(outline), 0, -14), 10)
    grain = brushed_grain(v, 7)
    legends = [Legend("POWER", 546, 1152, 40, "bold", 10), Legend("PEDAL", PEDAL_X, 1152, 40, "bold", 10),
               Legend("FX", FX_X, 1152, 40, "bold", 10), Legend("GAIN", KNOB_CENTRE[0], 1178, 48, "bold", 14)]
    legends += [Legend(t, x, y, 22, "semibold", 4) for x in (PEDAL_X, FX_X) for t, y in (("ON", 828), ("OFF", 1088))]
    r, angle = v.polar(*KNOB_CENTRE)
    numbers, marks, hot_marks = gain_scale(v, r, angle)
    ink = np.maximum(letter_mask(v, *legends, *numbers), marks)
    stripe = coverage(abs(v.y - 566) - 2.5)
    accent = np.maximum(hot_marks, stripe)
    grooves = sum(coverage(abs(v.x - x) - 2) * coverage(abs(v.y - 905) - 285) for x in (858, 1596)) + coverage(abs(v.y - 566) - 3.5)
    scuffs = scratches(v, 130, 26, 4)
    printed = np.maximum(ink, accent)
    edge = smoothstep(-9, -7, outline)
    base = PANEL_BLUE * channels(1 + 0.11 * grain + 0.035 * noise(v, 90, 12) + 2 * scuffs + 3 * clamp01(noise(v, 1.5, 13) - 3.4))
    colour = mix(mix(mix(base, STEEL_COLOUR * 0.22, edge), PRINT_WHITE * channels(1 + 0.03 * grain), ink), HOT_ORANGE, accent)
    sheen = brushed_sheen(v, ((1010, 1.15, 330), (1900, 0.62, 260)), grain) * smoothstep(1950, 450, v.y) * (1 - printed)
    paint(v, coverage(outline), fillet(outline, 9) + 0.012 * grain + 0.7 * blur(printed, 0.7) - 2.5 * blur(grooves, 1),
          colour, 1 - printed, 0.62, occlusion=1 - 0.6 * clamp01(grooves - accent), sheen=sheen)
    for x in (222, 2222):
        for y in (630, 1180):
            screw(canvas, x, y, FACE_SIZE)


def sticker(canvas, hover):
    """A strip of paper tape with a hand-lettered arrow: the way to the back panel."""
    paper_tape(canvas, BACK_PANEL_BUTTON, (2106, 1340), "EFFECTS", arrow=1, hover=hover)


# ---------------------------------------------------------------- the whole head

def static_face():
    """Everything that never changes: room, box, grille, panel, plate, the knob's shadow."""
    canvas = new_canvas(WIDTH, HEIGHT)
    room(canvas, CABINET)
    valves(canvas)
    grille(canvas)
    panel(canvas)
    vinyl_box(canvas, CABINET)
    name_plate(canvas, (1215, 1368), (640, 88), "HIGH GAIN AMPLIFIER")
    GAIN_KNOB_PART.shadow(Region(canvas, GAIN_KNOB, KNOB_CENTRE))
    toolbar(canvas, grooves=FADER_GROOVES)
    return canvas


FADER_GROOVES = fader_grooves(WIDTH, HEIGHT, row=0.9545, lefts=(0.055, 0.305))


def dress(canvas, state):
    """Draw the parts that change with the state onto a copy of the static face."""
    canvas = canvas.copy()
    rocker_switch(canvas, POWER_SWITCH, POWER_CENTRE, state.power, state.rocker_lamp)
    if state.rocker_lamp > 0:
        reflect_power_lamp(canvas, state.rocker_lamp)
    jewel_lamp(canvas, PEDAL_LAMP, (PEDAL_X, LAMP_Y), Jewel(PEDAL_GLOW), state.pedal_lit)
    jewel_lamp(canvas, FX_LAMP, (FX_X, LAMP_Y), Jewel(FX_GLOW), state.fx_lit)
    toggle_switch(canvas, PEDAL_SWITCH, (PEDAL_X, SWITCH_Y), state.pedal_up)
    toggle_switch(canvas, FX_SWITCH, (FX_X, SWITCH_Y), state.fx_up)
    jewel_lamp(canvas, ELEVEN_LAMP, ELEVEN_CENTRE, Jewel(ELEVEN_GLOW, radius=14, bezel=9, brightness=0.8), state.eleven_lit)
    if state.sticker:
        sticker(canvas, state.sticker_hover)
    return canvas


def reflect_power_lamp(canvas, level):
    """The red light of the power switch on the box's left side and on the floor."""
    side = Region(canvas, LEFT_REFLECTION)
    band = np.exp(-((side.y - POWER_CENTRE[1]) / 290) ** 2) * smoothstep(20, 150, side.x) * smoothstep(168, 152, side.x)
    side.pixels += (side.pixels * 2.2 + 0.001) * channels(band * side.edge_fade(40) * level) * LAMP_RED
    floor = Region(canvas, FLOOR_REFLECTION)
    pool = np.exp(-((floor.x - 570) / 210) ** 2) * smoothstep(1520, 1580, floor.y)
    floor.pixels += (floor.pixels * 3 + 0.006) * channels(pool * floor.edge_fade(30) * level) * LAMP_RED


def gain_knob_frame(frame):
    """One frame of the gain knob's film strip: linear RGB canvas and coverage."""
    canvas = new_canvas(GAIN_KNOB[2], GAIN_KNOB[3])
    region = Region(canvas, GAIN_KNOB, KNOB_CENTRE, canvas_at=GAIN_KNOB[:2])
    mask = GAIN_KNOB_PART.draw(region, gain_frame_angle(frame))
    return canvas, mask


def gain_knob_on_face(canvas, frame):
    """The face with the knob drawn in place, for looking at the whole."""
    canvas = canvas.copy()
    GAIN_KNOB_PART.draw(Region(canvas, GAIN_KNOB, KNOB_CENTRE), gain_frame_angle(frame))
    return canvas
