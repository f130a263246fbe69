"""Ostrel: the vintage head. Cream vinyl, oxblood cloth, a gold plate and a chicken-head knob.

Warm where the others are cool: the valves sit low behind the cloth on the left and
their glow comes through the weave when the power is on. The design is 2430 x 1733;
the rectangles are the editor's layout.
"""
from dataclasses import dataclass
import numpy as np

from skinlib.cabinet import FACE_SIZE, Cabinet, fader_grooves, room, toolbar, vinyl_box
from skinlib.canvas import (Region, blur, channels, clamp01, coverage, distance_from_mask, fillet, mix, new_canvas,
                            offset, rgb, smoothstep)
from skinlib.jobs import DressedFace, Job, canvas_crop
from skinlib.lettering import Legend, letter_mask
from skinlib.light import add_glow, cast_shadow, develop, paint
from skinlib.materials import BRASS, CHROME, brushed_grain, brushed_sheen, cloth_weave
from skinlib.output import over_matte
from skinlib.parts import ChickenHeadKnob, Jewel, jewel_lamp, screw, toggle_switch
from skinlib.texture import noise, scratches

from scenes import kelvor

WIDTH, HEIGHT = 2430, 1733

POWER_SWITCH = (533, 997, 372, 372)
CHANNEL_SWITCH = (963, 997, 372, 372)
GAIN_KNOB = (1498, 784, 584, 584)
CHANNEL_LAMP = (1982, 937, 448, 661)   # where the lamp's 448 x 661 picture lands, centred in its layout box
VALVE_GLOW = (0, 489, 1001, 410)
ELEVEN = (1878, 1317, 118, 85)

POWER_CENTRE = (719, 1183)
CHANNEL_CENTRE = (1149, 1183)
KNOB_CENTRE = (1790, 1076)
LAMP_CENTRE = (2190, 1190)
ELEVEN_CENTRE = (1937, 1359)
VALVE_XS = (230, 470, 710)

# The gain knob's map (travel -> value) and the travel of each whole value.
GAIN_MAP_TRAVEL = (0, 1.8, 3.8, 4.8, 5.8, 7.9, 10)
GAIN_MAP_VALUE = (0, 2, 4, 5, 6, 8, 10)
GAIN_TRAVEL = tuple(float(t) for t in np.interp(np.arange(11), GAIN_MAP_VALUE, GAIN_MAP_TRAVEL))
FRAMES = 127

CREAM = (0.50, 0.42, 0.28)
OXBLOOD = rgb(0.11, 0.018, 0.012)
GOLD_THREAD = rgb(0.42, 0.30, 0.12)
PLATE_GOLD = rgb(0.78, 0.60, 0.34)
BROWN_INK = rgb(0.03, 0.015, 0.008)
WARM = rgb(1.0, 0.42, 0.08)
JEWEL_RED = rgb(1.0, 0.09, 0.02)

CABINET = Cabinet(vinyl=CREAM, vinyl_tint=0.06, inner=(150, 146, 2292, 1440), grain_depth=0.45,
                  piping=BRASS.but(colour=BRASS.colour * 0.8), corner_finish=CHROME.but(colour=CHROME.colour * 0.75))
KNOB = ChickenHeadKnob(base=118, fin_length=196)
PANEL_TOP = 770
GRILLE_LEFT = 150


@dataclass(frozen=True)
class FaceState:
    power_up: bool = False
    channel_up: bool = False
    lamp_lit: bool = False
    valves_lit: bool = False
    eleven_lit: bool = False


def grille(canvas):
    """Oxblood cloth with gold threads stretched over the baffle; the logo stands on it."""
    v = Region(canvas, (GRILLE_LEFT, 146, 2142, PANEL_TOP - 146 + 10))
    weave = cloth_weave(v, 5.0, 301)
    # Gold threads run on the diagonal every few millimetres, as in a twill.
    stripe = 0.5 + 0.5 * np.cos((v.x + v.y) * (2 * np.pi / 26) + 0.12 * noise(v, 30, 302))
    gold = smoothstep(0.9, 0.97, stripe) * (0.55 + 0.45 * clamp01(noise(v, 3, 304) + 0.5))
    colour = mix(OXBLOOD * channels(1 + 0.07 * noise(v, 40, 303)), GOLD_THREAD, gold) * channels(0.75 + 0.5 * weave)
    paint(v, np.ones(v.shape, np.float32), 0.8 * weave + 0.3 * gold, colour, 0, 0.85, 0.6,
          occlusion=0.75 + 0.25 * weave)
    logo(canvas)


def valve_light(canvas, level):
    """The valves' glow through the cloth, faded to nothing at its rectangle's edge."""
    v = Region(canvas, VALVE_GLOW)
    glow = 0
    for x in VALVE_XS:
        glow = glow + np.exp(-((v.x - x) / 80) ** 2 - ((v.y - 680) / 120) ** 2) + 0.35 * np.exp(-((v.x - x) / 190) ** 2 - ((v.y - 690) / 200) ** 2)
    weave = cloth_weave(v, 5.0, 301)
    through = 0.35 + 0.65 * (1 - weave)  # more light between the threads
    on_cloth = smoothstep(PANEL_TOP + 8, PANEL_TOP - 6, v.y)
    # The light comes through the cloth: the cabinet's side beside the grille stays unlit, and the
    # panel catches only a little of it along its top edge.
    beside = smoothstep(GRILLE_LEFT - 4, GRILLE_LEFT + 10, v.x)
    reach = beside * (on_cloth + 0.3 * (1 - on_cloth))
    light = level * glow * v.edge_fade(120)
    v.pixels += channels(light * reach * (0.05 * through * on_cloth + 0.01 * (1 - on_cloth))) * WARM
    v.pixels += v.pixels * channels(light * reach * 1.4) * WARM


def logo(canvas):
    v = Region(canvas, (1500, 200, 760, 260))
    letters = letter_mask(v, Legend("Ostrel", 1880, 330, 150, "hand", 2))
    d = distance_from_mask(letters) - 1
    cast_shadow(v, coverage(d), 14, 0.9)
    face = smoothstep(-4, -6, d)
    paint(v, coverage(d), blur(np.minimum(-d, 7), 0.6) * 0.7, BRASS.colour * 1.1, 1, 0.22,
          sheen=face * (0.1 + 0.8 * np.exp(-((v.y - 300 + (v.x - 1880) * 0.12) / 35) ** 2)))


def gain_scale(v):
    r, angle = v.polar(*KNOB_CENTRE)
    travel = (angle / kelvor.KNOB_SWEEP + 0.5) * 10
    numbers = [Legend(str(value), KNOB_CENTRE[0] + 250 * np.sin(kelvor.travel_angle(t)),
                      KNOB_CENTRE[1] - 250 * np.cos(kelvor.travel_angle(t)), 38, "semibold")
               for value, t in enumerate(GAIN_TRAVEL)]
    positions = np.array(GAIN_TRAVEL)
    index = np.clip(np.searchsorted(positions, travel), 1, len(positions) - 1)
    gap = np.minimum(abs(travel - positions[index - 1]), abs(travel - positions[index]))
    in_sweep = smoothstep(-0.14, -0.1, travel) * smoothstep(10.14, 10.1, travel)
    dots = coverage(np.hypot(gap * kelvor.KNOB_SWEEP / 10 * r, r - 208) - 7) * in_sweep
    return numbers, dots


def panel(canvas):
    """The gold control plate with brown print."""
    v = Region(canvas, (150, PANEL_TOP - 10, 2142, 1440 - PANEL_TOP + 10))
    outline = v.box(140, PANEL_TOP, 2300, 1460, 3)
    cast_shadow(v, offset(coverage(outline), 0, -10), 8)
    grain = brushed_grain(v, 311)
    # The small legends stay readable at the editor's default width (891, a third of the design).
    legends = [Legend("POWER", POWER_CENTRE[0], 1402, 34, "bold", 10), Legend("ON", POWER_CENTRE[0], 1030, 32, "semibold", 4),
               Legend("OFF", POWER_CENTRE[0], 1338, 32, "semibold", 4),
               Legend("CHANNEL", CHANNEL_CENTRE[0], 1402, 34, "bold", 10), Legend("2", CHANNEL_CENTRE[0], 1030, 34, "semibold"),
               Legend("1", CHANNEL_CENTRE[0], 1338, 34, "semibold"), Legend("GAIN", KNOB_CENTRE[0], 1402, 34, "bold", 10),
               Legend("CH 2", LAMP_CENTRE[0], LAMP_CENTRE[1] + 104, 30, "semibold", 4),
               Legend("TONEDIAL", 335, 1166, 32, "bold", 9), Legend("TWO CHANNEL", 335, 1214, 25, "semibold", 6)]
    numbers, dots = gain_scale(v)
    ink = np.maximum(letter_mask(v, *legends, *numbers), dots)
    eleven_ghost = letter_mask(v, Legend("11", *ELEVEN_CENTRE, 40, "semibold"))
    border = coverage(abs(v.box(175, PANEL_TOP + 30, 2265, 1425, 12)) - 1.6)
    ink = np.maximum(ink, border)
    scuffs = scratches(v, 60, 20, 312)
    base = PLATE_GOLD * channels(1 + 0.07 * grain + 0.04 * noise(v, 120, 313) - 0.5 * scuffs)
    colour = mix(base, BROWN_INK, ink)
    sheen = brushed_sheen(v, ((700, 0.5, 380), (1700, 0.4, 320)), grain) * (1 - ink) * 0.5
    paint(v, coverage(outline), fillet(outline, 6) + 0.01 * grain - 0.5 * blur(np.maximum(ink, eleven_ghost), 0.6),
          colour, 1 - ink, 0.4, occlusion=1 - 0.35 * eleven_ghost, sheen=sheen)
    for x in (190, 2250):
        for y in (PANEL_TOP + 44, 1400):
            screw(canvas, x, y, FACE_SIZE, 14, finish=CHROME.but(colour=CHROME.colour * 0.7))


def lit_eleven(canvas):
    v = Region(canvas, ELEVEN, ELEVEN_CENTRE)
    digits = letter_mask(v, Legend("11", 0, 0, 40, "semibold"))
    v.pixels += channels(digits * 1.3) * WARM
    add_glow(v, digits, WARM, radii=((3, 0.3), (9, 0.15)), soft=10)


def channel_lamp(canvas, lit):
    jewel_lamp(canvas, CHANNEL_LAMP, LAMP_CENTRE, Jewel(JEWEL_RED, radius=44, bezel=22), lit)


def static_face():
    canvas = new_canvas(WIDTH, HEIGHT)
    room(canvas, CABINET)
    grille(canvas)
    panel(canvas)
    vinyl_box(canvas, CABINET, seed=320)
    toolbar(canvas, grooves=fader_grooves(WIDTH, HEIGHT, row=0.964, lefts=(0.055, 0.305)), height=HEIGHT)
    return canvas


def dress(canvas, state):
    canvas = canvas.copy()
    if state.valves_lit:
        valve_light(canvas, 1.0)
    toggle_switch(canvas, POWER_SWITCH, POWER_CENTRE, state.power_up, nut_radius=76)
    toggle_switch(canvas, CHANNEL_SWITCH, CHANNEL_CENTRE, state.channel_up, nut_radius=76)
    channel_lamp(canvas, state.lamp_lit)
    if state.eleven_lit:
        lit_eleven(canvas)
    return canvas


def frame_angle(frame):
    return kelvor.gain_frame_angle(frame, FRAMES, GAIN_TRAVEL)


# ---------------------------------------------------------------- the catalogue's pictures

PLAIN = FaceState()
FACE = DressedFace(static_face, dress, PLAIN)
static, dressed, prepare, crop_of = FACE.static, FACE.dressed, FACE.prepare, FACE.crop_of
sprite_of = FACE.sprite_of


def knob_frame(frame):
    """The knob over the plate, as a sprite: the fin's shadow turns with it."""
    plain = canvas_crop(dressed(PLAIN), GAIN_KNOB).copy()
    canvas = plain.copy()
    KNOB.draw(Region(canvas, GAIN_KNOB, KNOB_CENTRE, canvas_at=GAIN_KNOB[:2]), frame_angle(frame))
    return over_matte(develop(canvas), develop(plain))


def jobs():
    listed = [
        Job("background.jpg", "images", lambda: develop(dressed(PLAIN))),
        Job("PowerSwitchOn.png", "images", crop_of(FaceState(power_up=True), POWER_SWITCH)),
        Job("PowerSwitchOnOff.png", "images", crop_of(FaceState(power_up=True), POWER_SWITCH)),
        Job("PowerSwitchOff.png", "images", crop_of(PLAIN, POWER_SWITCH)),
        Job("PowerSwitchOffOn.png", "images", crop_of(PLAIN, POWER_SWITCH)),
        Job("Switch1_Up.png", "images", crop_of(FaceState(channel_up=True), CHANNEL_SWITCH)),
        Job("Switch1_Down.png", "images", crop_of(PLAIN, CHANNEL_SWITCH)),
        Job("PedalLampOn.png", "images", sprite_of(FaceState(lamp_lit=True), CHANNEL_LAMP)),
        Job("background_LED_On.png", "images", sprite_of(FaceState(valves_lit=True), VALVE_GLOW)),
        Job("TWM_easterEgg.png", "images", sprite_of(FaceState(eleven_lit=True), ELEVEN)),
    ]
    listed += [Job(f"DialWithRef{i:04d}.png", "DialWithRef", lambda i=i: knob_frame(i)) for i in range(FRAMES)]
    return listed


def preview():
    state = FaceState(power_up=True, channel_up=True, lamp_lit=True, valves_lit=True, eleven_lit=True)
    canvas = dress(static(), state)
    KNOB.draw(Region(canvas, GAIN_KNOB, KNOB_CENTRE), frame_angle(int(0.48 * 126)))
    return develop(canvas)
