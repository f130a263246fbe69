"""QLX: the four-mode head. Clear anodised aluminium, black print, ice-blue light.

Where Kelvor is dark and hot, QLX is light and exact: a silver panel with fine
graduations, a lit round power button, a mode selector with four numbered lamps,
a wide pedal treadle and a seven-segment window for the extra notch of gain.
The design is 2430 x 1733; the rectangles are the editor's layout.
"""
from dataclasses import dataclass
import numpy as np

from skinlib.cabinet import FACE_SIZE, Cabinet, fader_grooves, name_plate, room, toolbar, vinyl_box
from skinlib.canvas import (Region, blur, channels, coverage, distance_from_mask, fillet, mix, new_canvas,
                            offset, rgb, smoothstep)
from skinlib.jobs import DressedFace, Job, cut_out, sprite
from skinlib.lettering import Legend, letter_mask
from skinlib.light import add_glow, cast_shadow, develop, paint
from skinlib.materials import CHROME, STEEL, brushed_grain, brushed_sheen
from skinlib.parts import Jewel, SkirtedKnob, jewel_lamp, screw
from skinlib.texture import noise, scratches

from scenes import kelvor

WIDTH, HEIGHT = 2430, 1733

POWER_BUTTON = (399, 662, 407, 431)
REFLECTION = (60, 239, 1056, 1398)
MODE_SWITCH = (1062, 538, 534, 341)
PEDAL_SWITCH = (1052, 901, 546, 336)
GAIN_KNOB = (1701, 646, 630, 582)
ELEVEN = (2124, 1218, 103, 73)

POWER_CENTRE = (602, 862)
KNOB_CENTRE = (2016, 937)
MODE_LAMPS_Y = 610
MODE_LAMP_XS = (1170, 1276, 1382, 1488)
MODE_BUTTON_CENTRE = (1329, 775)
PEDAL_CENTRE = (1300, 1048)
PEDAL_LAMP_CENTRE = (1545, 1048)

ICE = rgb(0.25, 0.62, 1.0)        # the QLX light
INK = rgb(0.012, 0.012, 0.014)    # black print on aluminium
ALUMINIUM = rgb(0.62, 0.63, 0.66)
LED_RED = rgb(1.0, 0.06, 0.02)

CABINET = Cabinet(vinyl=(0.009, 0.009, 0.0105), inner=(110, 146, 2330, 1320))
KNOB = SkirtedKnob(skirt=196, collar=166, cap=136, knurl_teeth=72, accent=tuple(ICE), skirt_shade=0.09)
FRAMES = 127


@dataclass(frozen=True)
class FaceState:
    power: bool = False        # the power button latched in
    power_lamp: float = 0.0    # 0..1
    spill: bool = False        # the power button's light on the panel around it
    mode_pressed: bool = False
    mode_lit: int = 0          # 0: all dark, 1..4: that mode's lamp
    pedal_on: bool = False
    pedal_lamp: bool = False
    eleven_lit: bool = False


# ---------------------------------------------------------------- the panel

def window_strip(canvas):
    """The upper band: smoked glass over a field of round vent holes, the badge and the logo."""
    v = Region(canvas, (100, 130, 2240, 360))
    v.pixels[:] = 0.0025
    pitch = 22
    row = pitch * 3 ** 0.5 / 2
    gy = np.round((v.y - 140) / row)
    gx = np.round((v.x - 140 - (gy % 2) * pitch / 2) / pitch) * pitch + 140 + (gy % 2) * pitch / 2
    holes = np.hypot(v.x - gx, v.y - (140 + gy * row)) - 6.5
    sheet = smoothstep(-0.5, 0.5, holes)
    paint(v, sheet, fillet(holes, 2) + 0.03 * noise(v, 1.5, 201), rgb(0.07, 0.072, 0.08), 1, 0.4, 0.8)
    # Smoked glass over it all: a faint tint and one long window reflection.
    glass = v.box(110, 146, 2330, 470, 20)
    reflection = np.exp(-((v.y - 200 + (v.x - 1200) * 0.06) / 40) ** 2)
    paint(v, coverage(glass) * 0.4, fillet(glass, 8), rgb(0.004, 0.005, 0.007), 0, 0.05, 1.4, sheen=0.35 * reflection)
    logo(canvas)


def logo(canvas):
    v = Region(canvas, (780, 150, 870, 300))
    letters = letter_mask(v, Legend("QLX", 1215, 330, 190, "extrabold", 60))
    d = distance_from_mask(letters) - 1
    cast_shadow(v, coverage(d), 10, 0.9)
    face = smoothstep(-5, -7, d)
    paint(v, coverage(d), blur(np.minimum(-d, 6), 0.6) * 0.7, STEEL.colour * 1.05, 1, 0.2 + 0.2 * face,
          sheen=face * (0.1 + 0.9 * np.exp(-((v.y - 300 + (v.x - 1215) * 0.1) / 40) ** 2)))
    stripe = coverage(v.box(1015, 430, 1415, 436, 2))
    paint(v, stripe, 0.5 * fillet(v.box(1015, 430, 1415, 436, 2), 2), ICE * 0.6, 0, 0.3)
    tag = letter_mask(v, Legend("TONEDIAL", 1215, 196, 30, "semibold", 24))
    paint(v, tag, 0.6 * blur(tag, 0.6), rgb(0.85, 0.85, 0.88), 1, 0.3)


def gain_scale(v):
    """Numbers at the knob map's travel, fine ticks at every tenth of a value."""
    r, angle = v.polar(*KNOB_CENTRE)
    travel = (angle / kelvor.KNOB_SWEEP + 0.5) * 10
    numbers = [Legend(str(value), KNOB_CENTRE[0] + 262 * np.sin(kelvor.travel_angle(t)),
                      KNOB_CENTRE[1] - 262 * np.cos(kelvor.travel_angle(t)), 34, "semibold")
               for value, t in enumerate(kelvor.GAIN_TRAVEL)]
    tenths = np.interp(np.arange(101) / 10, np.arange(11), kelvor.GAIN_TRAVEL)
    majors = np.array(kelvor.GAIN_TRAVEL, float)

    def ticks(positions, width, inner, outer):
        index = np.clip(np.searchsorted(positions, travel), 1, len(positions) - 1)
        gap = np.minimum(abs(travel - positions[index - 1]), abs(travel - positions[index]))
        band = coverage(abs(r - (inner + outer) / 2) - (outer - inner) / 2)
        in_sweep = smoothstep(-0.1, -0.06, travel) * smoothstep(10.1, 10.06, travel)
        return coverage(gap * kelvor.KNOB_SWEEP / 10 * r - width) * band * in_sweep

    marks = np.maximum(ticks(majors, 2.6, 206, 240), ticks(tenths, 0.9, 210, 224))
    ring = coverage(abs(r - 204) - 1.2) * smoothstep(-0.04, 0, travel) * smoothstep(10.04, 10.0, travel)
    return numbers, np.maximum(marks, ring)


def panel(canvas):
    v = Region(canvas, (100, 470, 2240, 870))
    outline = v.box(90, 480, 2340, 1340, 4)
    cast_shadow(v, offset(coverage(outline), 0, -14), 10)
    grain = brushed_grain(v, 211)
    legends = [Legend("POWER", POWER_CENTRE[0], 1140, 36, "bold", 12), Legend("MODE", 1329, 905 - 12, 30, "bold", 12),
               Legend("PEDAL", PEDAL_CENTRE[0], 1200, 36, "bold", 12), Legend("GAIN", KNOB_CENTRE[0], 1250, 40, "bold", 16)]
    legends += [Legend(str(i + 1), x, MODE_LAMPS_Y - 54, 32, "semibold") for i, x in enumerate(MODE_LAMP_XS)]
    numbers, scale = gain_scale(v)
    ink = np.maximum(letter_mask(v, *legends, *numbers), scale)
    # Engraved hairlines frame the three fields.
    lines = sum(coverage(abs(v.x - x) - 1.2) * coverage(abs(v.y - 890) - 330) for x in (960, 1700))
    ink = np.maximum(ink, lines)
    scuffs = scratches(v, 70, 18, 212)
    base = ALUMINIUM * channels(1 + 0.06 * grain + 0.02 * noise(v, 90, 213) - 0.6 * scuffs)
    edge = smoothstep(-9, -7, outline)
    colour = mix(mix(base, ALUMINIUM * 0.4, edge), INK, ink)
    sheen = brushed_sheen(v, ((900, 0.5, 360), (1900, 0.35, 300)), grain) * (1 - ink) * 0.6
    paint(v, coverage(outline), fillet(outline, 8) + 0.01 * grain - 0.6 * blur(ink, 0.6), colour, 1 - ink, 0.45,
          occlusion=1 - 0.3 * ink, sheen=sheen)
    for x in (150, 2290):
        for y in (520, 1292):
            screw(canvas, x, y, FACE_SIZE, 15)
    digit_window(canvas)


def digit_window(canvas):
    """The small window beside the gain knob where the eleventh notch shows."""
    x, y, w, h = ELEVEN
    v = Region(canvas, (x - 20, y - 20, w + 40, h + 40), (x + w / 2, y + h / 2))
    d = v.box(-44, -30, 44, 30, 6)
    cast_shadow(v, coverage(-d) * coverage(d + 6), 4)
    paint(v, coverage(d + 5), fillet(d + 5, 3), rgb(0.2, 0.2, 0.21), 1, 0.3)
    glass = coverage(d)
    ghost = letter_mask(v, Legend("88", 0, 0, 44, "digits", 4))
    paint(v, glass, fillet(d, 2), rgb(0.006, 0.0, 0.0) + channels(ghost * 0.004) * LED_RED, 0, 0.08, 1.3,
          sheen=0.12 * np.exp(-((v.y + 16 + v.x * 0.2) / 6) ** 2))


def lit_digits(canvas):
    x, y, w, h = ELEVEN
    v = Region(canvas, ELEVEN, (x + w / 2, y + h / 2))
    digits = letter_mask(v, Legend("11", 0, 0, 44, "digits", 4))
    v.pixels += channels(digits * 1.4) * LED_RED
    add_glow(v, digits, LED_RED, radii=((2, 0.3), (6, 0.15)), soft=6)


# ---------------------------------------------------------------- controls

def power_button(canvas, state):
    """A round latching button: a frosted lens in a chrome bezel, lit from behind."""
    v = Region(canvas, POWER_BUTTON, POWER_CENTRE)
    r, angle = v.polar()
    bezel = coverage(r - 150)
    cast_shadow(v, bezel, 16)
    paint(v, bezel, fillet(r - 150, 14) - 0.05 * r + fillet(abs(r - 128) - 20, 10) * 0.5, CHROME.colour, 1, 0.18,
          occlusion=smoothstep(100, 112, r))
    depth = 9 if state.power else 0   # latched in, the lens sits lower in its bezel
    lens_r = 104
    lens = coverage(r - lens_r)
    v.pixels *= channels(1 - 0.6 * blur(coverage(r - lens_r - 4), 6) * (1 - lens))
    dome = np.sqrt(np.maximum(150 ** 2 - r * r, 1)) * 0.35 - depth
    frost = 0.04 * noise(v, 1.2, 221)
    symbol = np.maximum(coverage(abs(np.hypot(v.x, v.y) - 38) - 6) * (1 - coverage(abs(v.x) - 16) * smoothstep(10, -20, v.y)),
                        coverage(v.box(-6, -58, 6, -18, 3)))
    glow = state.power_lamp * (0.22 + 1.5 * np.exp(-(r / 62) ** 2)) * (1 - 0.35 * smoothstep(80, 104, r))
    emit = channels(glow * lens * (1 - 0.75 * symbol)) * ICE + channels(state.power_lamp * symbol * lens * 2.2) * rgb(0.7, 0.85, 1.0)
    paint(v, lens, dome + frost + 0.6 * blur(symbol, 0.8), mix(rgb(0.03, 0.04, 0.05), rgb(0.2, 0.22, 0.25), symbol), 0, 0.35, 1.1,
          occlusion=1 - 0.15 * depth / 9, emit=emit)
    if state.power_lamp > 0:
        add_glow(v, lens, ICE * state.power_lamp, radii=((10, 0.2), (40, 0.15)), soft=40)


def power_spill(canvas, level):
    """The power button's light on the panel around it, faded out at the reflection's edge."""
    v = Region(canvas, REFLECTION, POWER_CENTRE)
    r = np.hypot(v.x, v.y)
    light = level * (0.5 * np.exp(-(r / 260) ** 2) + 0.18 * np.exp(-(r / 520) ** 2)) * smoothstep(140, 170, r)
    v.pixels += v.pixels * channels(light * 2.5 * v.edge_fade(160)) * ICE + channels(light * 0.004 * v.edge_fade(160)) * ICE


def mode_selector(canvas, state):
    """Four numbered square lamps over a momentary push button."""
    v = Region(canvas, MODE_SWITCH, MODE_BUTTON_CENTRE)
    for i, x in enumerate(MODE_LAMP_XS):
        lamp = Region(canvas, (x - 53, MODE_SWITCH[1] + 6, 106, 120), (x, MODE_LAMPS_Y))
        d = lamp.box(-30, -20, 30, 20, 6)
        cast_shadow(lamp, coverage(d + 6), 5)
        paint(lamp, coverage(d + 6), fillet(d + 6, 4), rgb(0.02, 0.02, 0.022), 0, 0.4)
        lit = state.mode_lit == i + 1
        cells = 0.5 + 0.5 * np.cos(lamp.x * 1.2) * np.cos(lamp.y * 1.2)
        emit = channels(coverage(d) * (0.8 + 0.4 * cells) * (1.6 if lit else 0)) * ICE
        paint(lamp, coverage(d), fillet(d, 3) + 0.2 * cells, ICE * 0.04, 0, 0.15, 1.2, emit=emit)
        if lit:
            add_glow(lamp, coverage(d), ICE, radii=((6, 0.3), (20, 0.2)), soft=16)
    # The button: a rounded steel cap in a black collar; pressed, it sinks and its shadow shrinks.
    collar = v.box(-120, -62, 120, 62, 30)
    cast_shadow(v, coverage(collar), 10)
    paint(v, coverage(collar), fillet(collar, 10), rgb(0.012, 0.012, 0.013), 0, 0.35, occlusion=smoothstep(-14, -4, collar))
    sink = 7 if state.mode_pressed else 0
    cap = v.box(-100, -44, 100, 44, 24)
    cast_shadow(v, coverage(cap), 14 - sink * 1.5, 0.7)
    grain = noise(v, 200, 231, 0.6)
    paint(v, coverage(cap), fillet(cap, 16) - sink + 0.015 * grain, STEEL.colour * (0.85 if state.mode_pressed else 1.0), 1, 0.3,
          occlusion=1 - 0.25 * sink / 7, sheen=0.4 * np.exp(-((v.y + 22) / 10) ** 2) * (1 - 0.5 * sink / 7))


def pedal_treadle(canvas, state):
    """A wide rubber-topped treadle on a steel plate, with its lamp beside it."""
    v = Region(canvas, PEDAL_SWITCH, PEDAL_CENTRE)
    plate = v.box(-200, -110, 200, 110, 18)
    cast_shadow(v, coverage(plate), 8)
    paint(v, coverage(plate), fillet(plate, 6), STEEL.colour * 0.35, 1, 0.5, sheen=0.1)
    for sx in (-1, 1):
        for sy in (-1, 1):
            screw(canvas, PEDAL_CENTRE[0] + sx * 180, PEDAL_CENTRE[1] + sy * 90, FACE_SIZE, 9)
    press = 8 if state.pedal_on else 0
    pad = v.box(-170, -82, 170, 82, 30)
    cast_shadow(v, coverage(pad), 22 - press * 1.8, 0.75)
    ribs = np.cos(v.y * (2 * np.pi / 16)) * smoothstep(-14, -24, pad)
    height = fillet(pad, 22) - press + 1.2 * ribs + 0.04 * noise(v, 2, 241)
    paint(v, coverage(pad), height, rgb(0.018, 0.018, 0.02), 0, 0.6, occlusion=0.8 + 0.2 * ribs - 0.15 * press / 8)
    jewel_lamp(canvas, (PEDAL_LAMP_CENTRE[0] - 52, PEDAL_SWITCH[1] + 40, 104, 256), PEDAL_LAMP_CENTRE,
               Jewel(ICE, radius=20, bezel=11), state.pedal_lamp)


def gain_knob_shadow(canvas):
    KNOB.shadow(Region(canvas, GAIN_KNOB, KNOB_CENTRE))


# ---------------------------------------------------------------- the whole face

def static_face():
    canvas = new_canvas(WIDTH, HEIGHT)
    room(canvas, CABINET)
    window_strip(canvas)
    panel(canvas)
    vinyl_box(canvas, CABINET, seed=220)
    name_plate(canvas, (1215, 1412), (680, 80), "FOUR MODE AMPLIFIER", seed=221, text_size=28, tracking=6)
    gain_knob_shadow(canvas)
    toolbar(canvas, grooves=fader_grooves(WIDTH, HEIGHT, row=0.959, lefts=(0.059, 0.31)), height=HEIGHT)
    return canvas


def dress(canvas, state):
    canvas = canvas.copy()
    if state.spill:
        power_spill(canvas, 1.0)
    power_button(canvas, state)
    mode_selector(canvas, state)
    pedal_treadle(canvas, state)
    if state.eleven_lit:
        lit_digits(canvas)
    return canvas


def frame_angle(frame):
    return kelvor.gain_frame_angle(frame, FRAMES, kelvor.GAIN_TRAVEL)


# ---------------------------------------------------------------- the catalogue's pictures

PLAIN = FaceState()
FACE = DressedFace(static_face, dress, PLAIN)
static, dressed, prepare, crop_of = FACE.static, FACE.dressed, FACE.prepare, FACE.crop_of


def reflection():
    return sprite(dressed(FaceState(spill=True)), dressed(PLAIN), REFLECTION)


def mode_image(pressed, lit):
    return crop_of(FaceState(power=False, mode_pressed=pressed, mode_lit=lit), MODE_SWITCH)


def knob_frame(frame):
    canvas = new_canvas(GAIN_KNOB[2], GAIN_KNOB[3])
    mask = KNOB.draw(Region(canvas, GAIN_KNOB, KNOB_CENTRE, canvas_at=GAIN_KNOB[:2]), frame_angle(frame))
    return cut_out(canvas, mask)


def jobs():
    lit = FaceState(power=True, power_lamp=1.0, spill=True)
    listed = [
        Job("background.jpg", "images", lambda: develop(dressed(PLAIN))),
        Job("Button_Power_On.jpg", "images", crop_of(lit, POWER_BUTTON)),
        Job("Button_Power_OnOff.jpg", "images", crop_of(FaceState(power=True), POWER_BUTTON)),
        Job("Button_Power_Off.jpg", "images", crop_of(PLAIN, POWER_BUTTON)),
        Job("PowerButtonReflection.png", "images", reflection),
        Job("TWM_easterEgg.jpg", "images", crop_of(FaceState(eleven_lit=True), ELEVEN)),
        Job("Button_Pedal_off.png", "images", crop_of(PLAIN, PEDAL_SWITCH)),
        Job("Button_Pedal_on.png", "images", crop_of(FaceState(pedal_on=True, pedal_lamp=True), PEDAL_SWITCH)),
        Job("Button_Pedal_on_power_off.png", "images", crop_of(FaceState(pedal_on=True), PEDAL_SWITCH)),
    ]
    for k in range(5):
        listed.append(Job(f"Button_Mode_out_{k}.png", "images", mode_image(False, k)))
        listed.append(Job(f"Button_Mode_in_{k}.png", "images", mode_image(True, k)))
    listed += [Job(f"DialWithRef{i:04d}.png", "DialWithRef", lambda i=i: knob_frame(i)) for i in range(FRAMES)]
    return listed


def preview():
    state = FaceState(power=True, power_lamp=1.0, spill=True, mode_lit=3, pedal_on=True, pedal_lamp=True, eleven_lit=True)
    canvas = dress(static(), state)
    KNOB.draw(Region(canvas, GAIN_KNOB, KNOB_CENTRE), frame_angle(int(0.48 * 126)))
    return develop(canvas)
