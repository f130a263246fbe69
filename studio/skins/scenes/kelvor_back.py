"""Kelvor's back panel: the reverb and the delay, on black crackle-finish steel.

The same head seen from behind: the vinyl box and corners of the front, a vented
chassis strip instead of the grille, and a powder-coated plate with white print.
"""
from dataclasses import dataclass
import numpy as np

from skinlib.cabinet import FACE_SIZE, Cabinet, name_plate, room, toolbar, vinyl_box
from skinlib.canvas import Region, blur, channels, coverage, fillet, mix, new_canvas, rgb, smoothstep
from skinlib.jobs import DressedFace, Job, cut_out
from skinlib.lettering import Legend, letter_mask
from skinlib.light import cast_shadow, develop, paint
from skinlib.materials import HOT_ORANGE, PRINT_WHITE, STEEL
from skinlib.output import over_matte
from skinlib.parts import Jewel, SkirtedKnob, jewel_lamp, paper_tape, screw, toggle_switch
from skinlib.texture import noise, scratches

from scenes import kelvor as front

WIDTH, HEIGHT = FACE_SIZE

# Layout rectangles (x, y, w, h) in design units.
FRONT_PANEL_BUTTON = (1883, 1253, 516, 222)
REVERB_LED = (112, 371, 366, 288)
DELAY_LED = (810, 371, 288, 288)
REVERB_LABEL = (239, 448, 489, 135)
DELAY_LABEL = (906, 448, 423, 135)
SYNC_SWITCH = (1049, 1129, 222, 198)
PING_PONG_SWITCH = (1537, 1129, 222, 198)
KNOB_SIZE = 324
KNOBS = {  # top-left corners of the 324-unit knob squares
    "reverb level": (379, 587), "reverb size": (379, 1023),
    "delay time": (996, 587), "delay feedback": (1499, 587), "delay level": (1990, 587),
}
REVERB_HOVER_SIZE = (378, 16)
DELAY_HOVER_SIZE = (319, 16)

LED_Y = 515
REVERB_LED_X, DELAY_LED_X = 295, 954
LABEL_Y = 505
TEAL = rgb(0.03, 0.65, 0.8)

CABINET = Cabinet(inner=(150, 146, 2292, 1440))
PLATE = (170, 372, 2272, 1420)  # the printed plate inside the opening
CRACKLE_BLACK = rgb(0.011, 0.011, 0.012)

# The knob of each film strip and the normalised positions its pointer must hit exactly.
SMALL_KNOB = dict(skirt=100, collar=84, cap=69, knurl_teeth=40)
STRIPS = {
    "dial1_": (SkirtedKnob(accent=tuple(TEAL), **SMALL_KNOB), np.arange(11) / 10),   # reverb, 0..100 in tens
    "dial2_": (SkirtedKnob(accent=tuple(HOT_ORANGE), **SMALL_KNOB), np.arange(13) / 12),  # delay time: 13 note values
    "dial3_": (SkirtedKnob(accent=tuple(HOT_ORANGE), **SMALL_KNOB), np.arange(11) / 10),  # feedback and level
}
STRIP_OF_KNOB = {"reverb level": "dial1_", "reverb size": "dial1_", "delay time": "dial2_",
                 "delay feedback": "dial3_", "delay level": "dial3_"}
FRAMES = 127


def frame_angle(frame, marks, frames=FRAMES):
    """Pointer angle of a frame; frames that a marked value lands on sit exactly on its mark."""
    last = frames - 1
    for mark in marks:
        if int(mark * last) == frame:
            return front.travel_angle(10 * mark)
    return front.travel_angle(10 * frame / last)


def knob_centre(name):
    x, y = KNOBS[name]
    return x + KNOB_SIZE // 2, y + KNOB_SIZE // 2


@dataclass(frozen=True)
class BackState:
    reverb_lit: bool = False
    delay_lit: bool = False
    sync_up: bool = False
    ping_pong_up: bool = False
    ping_pong_covered: bool = False
    sticker: bool = False
    sticker_hover: bool = False


def vents(canvas):
    """The chassis's top edge seen from behind: a black sheet with rows of cooling slots."""
    v = Region(canvas, (150, 146, 2142, 226))
    v.pixels[:] = 0.0025
    # The warm glass of the valves is not lit: only the studio catches the slots' lips.
    row = (v.y - 186) / 52
    slot_y = 186 + np.round(np.clip(row, 0, 2)) * 52
    slot_x = np.round((v.x - 210) / 88) * 88 + 210
    slot = np.hypot(np.maximum(abs(v.x - slot_x) - 30, 0), abs(v.y - slot_y)) - 11
    sheet = smoothstep(-0.5, 0.5, slot)
    # Each slot is pressed out of the sheet: a rounded lip stands along its upper edge.
    lip = 3.5 * np.exp(-((slot - 4) / 3.5) ** 2) * smoothstep(slot_y + 4, slot_y - 8, v.y)
    paint(v, sheet, fillet(slot, 4) + lip + 0.03 * noise(v, 1.5, 41), CRACKLE_BLACK, 0, 0.55)
    notice = letter_mask(v, Legend("DO NOT COVER THE VENTS  ·  KEEP AWAY FROM WATER", 1215, 336, 18, "semibold", 5))
    paint(v, notice, 0.4 * blur(notice, 0.6), PRINT_WHITE * 0.7, 0, 0.5)


def back_plate(canvas):
    """The powder-coated plate: crackle texture, white legends, orange section lines and scales."""
    x0, y0, x1, y1 = PLATE
    v = Region(canvas, (x0 - 20, y0 - 20, x1 - x0 + 40, y1 - y0 + 40))
    outline = v.box(x0, y0, x1, y1, 6)
    cast_shadow(v, coverage(outline), 10)
    crackle = noise(v, 2.2, 51) + 0.5 * noise(v, 6, 52)
    legends = [
        Legend("REVERB", 560, LABEL_Y, 48, "bold", 10), Legend("DELAY", 1185, LABEL_Y, 48, "bold", 10),
        Legend("LEVEL", *_under("reverb level"), 30, "semibold", 6), Legend("SIZE", *_under("reverb size"), 30, "semibold", 6),
        Legend("TIME", *_under("delay time"), 30, "semibold", 6), Legend("FEEDBACK", *_under("delay feedback"), 30, "semibold", 6),
        Legend("LEVEL", *_under("delay level"), 30, "semibold", 6),
        Legend("SYNC", 1160, 1352, 30, "semibold", 6), Legend("PING-PONG", 1648, 1352, 30, "semibold", 6),
        Legend("ON", 1228, 1146, 20, "semibold", 3), Legend("ON", 1716, 1146, 20, "semibold", 3),
        Legend("CAUTION: NO USER SERVICEABLE PARTS INSIDE", 690, 1395, 17, "medium", 3),
    ]
    ink = letter_mask(v, *legends)
    marks = 0
    for name, strip in STRIP_OF_KNOB.items():
        numbered = strip == "dial1_"  # the delay's knobs are read from their bubbles
        scale_ink, scale_marks = knob_scale(v, knob_centre(name), STRIPS[strip][1], numbered)
        ink = np.maximum(ink, scale_ink)
        marks = np.maximum(marks, scale_marks)
    # An orange rule parts the two sections.
    rules = coverage(abs(v.x - 820) - 2) * coverage(abs(v.y - 900) - 440)
    ink = np.maximum(ink, marks)
    printed = np.maximum(ink, rules)
    scuffs = scratches(v, 90, 22, 53)
    base = CRACKLE_BLACK * channels(1 + 0.25 * crackle + 1.5 * scuffs)
    colour = mix(mix(base, PRINT_WHITE, ink), HOT_ORANGE, rules)
    height = fillet(outline, 6) + 0.06 * crackle + 0.7 * blur(printed, 0.7)
    paint(v, coverage(outline), height, colour, 0, 0.55 - 0.25 * printed, 1.1)
    for x in (x0 + 40, x1 - 40):
        for y in (y0 + 40, y1 - 40):
            screw(canvas, x, y, FACE_SIZE)


def _under(name):
    cx, cy = knob_centre(name)
    return cx, cy + 158


def knob_scale(v, centre, marks, numbered):
    """Tick marks (and numbers 0..10) round one knob."""
    r, angle = v.polar(*centre)
    travel = (angle / front.KNOB_SWEEP + 0.5)  # 0..1 round the sweep
    positions = np.asarray(marks)
    nearest = positions[np.clip(np.searchsorted(positions, travel), 1, len(positions) - 1) - 1]
    upper = positions[np.clip(np.searchsorted(positions, travel), 0, len(positions) - 1)]
    gap = np.minimum(abs(travel - nearest), abs(travel - upper)) * front.KNOB_SWEEP * r
    in_sweep = smoothstep(-0.01, 0, travel) * smoothstep(1.01, 1.0, travel)
    ticks = coverage(gap - 2.2) * coverage(abs(r - 114) - 9) * in_sweep
    ink = 0
    if numbered:
        radius = 142
        numbers = [Legend(str(i), centre[0] - v.origin[0] + radius * np.sin(front.travel_angle(i)),
                          centre[1] - v.origin[1] - radius * np.cos(front.travel_angle(i)), 24, "semibold")
                   for i in range(11)]
        ink = letter_mask(v, *numbers)
    return ink, ticks


def mono_cover(canvas):
    """A blanking plate screwed over the ping-pong switch when there is only one channel."""
    cx, cy = PING_PONG_SWITCH[0] + 111, PING_PONG_SWITCH[1] + 99
    v = Region(canvas, PING_PONG_SWITCH, (cx, cy))
    d = v.box(-92, -64, 92, 64, 10)
    cast_shadow(v, coverage(d), 8)
    brushing = noise(v, 60, 61, 0.8)
    text = letter_mask(v, Legend("STEREO", 0, -12, 22, "bold", 5), Legend("ONLY", 0, 20, 22, "bold", 5))
    paint(v, coverage(d), np.minimum(-d, 4) * 0.7 - 1.2 * blur(text, 0.6) + 0.01 * brushing,
          mix(STEEL.colour * channels(0.5 + 0.05 * brushing), rgb(0.01, 0.01, 0.011), text), 1 - 0.8 * text, 0.45,
          sheen=0.05 + 0.5 * np.exp(-((v.x + 20 + v.y * 0.4) / 60) ** 2))
    for x in (-70, 70):
        screw(canvas, cx + x, cy - 44, FACE_SIZE, 9)
        screw(canvas, cx + x, cy + 44, FACE_SIZE, 9)


def static_back():
    canvas = new_canvas(WIDTH, HEIGHT)
    room(canvas, CABINET)
    Region(canvas, (150, 146, 2142, 1294)).pixels[:] = 0.002
    vents(canvas)
    back_plate(canvas)
    vinyl_box(canvas, CABINET, seed=70)
    name_plate(canvas, (2030, 1100), (460, 64), "TONEDIAL  KELVOR", seed=71, text_size=24, tracking=5)
    for name, strip in STRIP_OF_KNOB.items():
        x, y = KNOBS[name]
        STRIPS[strip][0].shadow(Region(canvas, (x - 20, y - 20, KNOB_SIZE + 40, KNOB_SIZE + 40), knob_centre(name)))
    toolbar(canvas, grooves=front.FADER_GROOVES)
    return canvas


def dress(canvas, state):
    canvas = canvas.copy()
    jewel_lamp(canvas, REVERB_LED, (REVERB_LED_X, LED_Y), Jewel(TEAL, radius=26, bezel=13), state.reverb_lit)
    jewel_lamp(canvas, DELAY_LED, (DELAY_LED_X, LED_Y), Jewel(TEAL, radius=26, bezel=13), state.delay_lit)
    toggle_switch(canvas, SYNC_SWITCH, (1160, 1228), state.sync_up, nut_radius=40)
    if state.ping_pong_covered:
        mono_cover(canvas)
    else:
        toggle_switch(canvas, PING_PONG_SWITCH, (1648, 1228), state.ping_pong_up, nut_radius=40)
    if state.sticker:
        paper_tape(canvas, FRONT_PANEL_BUTTON, (2141, 1364), "AMP", arrow=-1, hover=state.sticker_hover,
                   half_length=185, tilt=-0.05, text_x=-5)
    return canvas


# ---------------------------------------------------------------- the catalogue's pictures

PLAIN = BackState()
FACE = DressedFace(static_back, dress, PLAIN)
static, dressed, prepare, crop_of = FACE.static, FACE.dressed, FACE.prepare, FACE.crop_of
sprite_of = FACE.sprite_of


def hover_line(size):
    """A thin orange underline that glows brightest in its middle and dies out at both ends."""
    w, h = size
    canvas = new_canvas(w, h)
    v = Region(canvas, (0, 0, w, h), (w / 2, h / 2))
    along = smoothstep(w / 2, w / 2 - 40, abs(v.x))
    line = coverage(abs(v.y) - 1.5) * along
    glow = (line * 1.2 + 0.5 * blur(line, 3) * v.edge_fade(4)) * along
    canvas += channels(glow) * HOT_ORANGE
    return over_matte(develop(canvas), develop(np.zeros_like(canvas)))


def knob_frame(strip, frame):
    knob, marks = STRIPS[strip]
    canvas = new_canvas(KNOB_SIZE, KNOB_SIZE)
    half = KNOB_SIZE // 2
    region = Region(canvas, (0, 0, KNOB_SIZE, KNOB_SIZE), (half, half))
    mask = knob.draw(region, frame_angle(frame, marks))
    return cut_out(canvas, mask)


def background():
    return develop(dressed(PLAIN))


def jobs():
    listed = [
        Job("backpanel.jpg", "images", background),
        Job("LED_Reverb_on.png", "images", sprite_of(BackState(reverb_lit=True), REVERB_LED)),
        Job("LED_Delay_on.png", "images", sprite_of(BackState(delay_lit=True), DELAY_LED)),
        Job("SyncOn.png", "images", crop_of(BackState(sync_up=True), SYNC_SWITCH)),
        Job("SyncOff.png", "images", crop_of(BackState(sync_up=False), SYNC_SWITCH)),
        Job("PingPongOn.png", "images", crop_of(BackState(ping_pong_up=True), PING_PONG_SWITCH)),
        Job("PingPongOff.png", "images", crop_of(BackState(ping_pong_up=False), PING_PONG_SWITCH)),
        Job("PingPongDisabled.png", "images", crop_of(BackState(ping_pong_covered=True), PING_PONG_SWITCH)),
        Job("Sticker_front.png", "images", sprite_of(BackState(sticker=True), FRONT_PANEL_BUTTON)),
        Job("Sticker_front_hover.png", "images", sprite_of(BackState(sticker=True, sticker_hover=True), FRONT_PANEL_BUTTON)),
        Job("Reverb_label_hover.png", "images", lambda: hover_line(REVERB_HOVER_SIZE)),
        Job("Delay__label_hover.png", "images", lambda: hover_line(DELAY_HOVER_SIZE)),
    ]
    for strip in STRIPS:
        listed += [Job(f"{strip}{i:04d}.png", strip.rstrip("_"), lambda s=strip, i=i: knob_frame(s, i)) for i in range(FRAMES)]
    return listed


def preview():
    """The back as a player sees it, with the knobs placed and the delay lit."""
    canvas = dress(static(), BackState(reverb_lit=True, delay_lit=True, sync_up=False, ping_pong_up=True, sticker=True)).copy()
    for name, strip in STRIP_OF_KNOB.items():
        knob, marks = STRIPS[strip]
        x, y = KNOBS[name]
        knob.draw(Region(canvas, (x, y, KNOB_SIZE, KNOB_SIZE), knob_centre(name)), frame_angle(44, marks))
    return develop(canvas)
