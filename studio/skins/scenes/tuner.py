"""The tuner's pictures: its face, the 21 diodes of the needle, the note names and small buttons.

The tuner popup is 1 wide and 0.317 high; its face (2277 x 620) is drawn at 0.9777 of
the popup's width, and everything the popup places over it is given in popup
fractions. `to_face` turns those into face pixels, so the printed housing lies
exactly under the diodes, the note and the controls.
"""
import numpy as np
from PIL import Image

from skinlib.canvas import SUPERSAMPLE, Region, blur, channels, coverage, fillet, mix, new_canvas, rgb, smoothstep
from skinlib.jobs import Job
from skinlib.lettering import Legend, letter_mask
from skinlib.light import add_glow, cast_shadow, develop, paint
from skinlib.materials import STEEL, brushed_grain
from skinlib.output import over_matte
from skinlib.texture import noise

FACE_W, FACE_H = 2277, 620
POPUP_ASPECT = 0.317  # popup height / width
FACE_SHARE = 0.9776728  # face width / popup width
FACE_TOP = 0.083        # face top, in popup heights

# Diode rectangles (left, top, width, height) as fractions of the diode area, flattest first.
DIODES = [
    (0.093, 0.614, 0.043, 0.114), (0.129, 0.58, 0.046, 0.107), (0.168, 0.55, 0.047, 0.105),
    (0.207, 0.526, 0.047, 0.101), (0.246, 0.507, 0.046, 0.098), (0.285, 0.489, 0.046, 0.097),
    (0.324, 0.477, 0.046, 0.094), (0.364, 0.468, 0.044, 0.091), (0.403, 0.462, 0.045, 0.088),
    (0.442, 0.459, 0.045, 0.086), (0.481, 0.459, 0.044, 0.083), (0.52, 0.459, 0.045, 0.086),
    (0.559, 0.462, 0.044, 0.088), (0.598, 0.468, 0.045, 0.091), (0.637, 0.477, 0.045, 0.094),
    (0.675, 0.489, 0.046, 0.097), (0.714, 0.507, 0.046, 0.098), (0.753, 0.526, 0.045, 0.101),
    (0.791, 0.55, 0.046, 0.105), (0.83, 0.58, 0.046, 0.107), (0.87, 0.611, 0.043, 0.114),
]
# Pixel size of each diode's frames.
DIODE_SIZES = [(100, 77), (107, 72), (110, 71), (110, 68), (108, 66), (108, 65), (108, 63), (104, 61), (105, 59),
               (105, 58), (104, 56), (105, 58), (104, 59), (105, 61), (105, 63), (108, 65), (108, 66), (105, 68),
               (109, 71), (109, 72), (100, 77)]
DIODE_FRAMES = 4
NOTE_NAMES = ["C", "Csharp", "D", "Dsharp", "E", "F", "Fsharp", "G", "Gsharp", "A", "Asharp", "B"]
NOTE_SIZE = (160, 108)
PRINT = rgb(178, 166, 145) / 255  # the tuner's warm print colour, as sRGB
PRINT_LINEAR = PRINT ** 2.2
GLASS_BLACK = rgb(0.004, 0.004, 0.0045)
IN_TUNE = rgb(0.1, 1.0, 0.25)
OFF_TUNE = rgb(1.0, 0.09, 0.01)
AMBER = rgb(1.0, 0.45, 0.02)


def to_face(x, y):
    """A popup point (fractions of the popup's width, heights) in face pixels."""
    face_w = FACE_SHARE
    face_h = 0.27228808 * face_w
    left = 0.5 - 0.5 * face_w
    return (x - left) / face_w * FACE_W, (y * POPUP_ASPECT - FACE_TOP * POPUP_ASPECT) / face_h * FACE_H


def popup_rect(x, y, w, h):
    """A popup rectangle (x, w in widths; y, h in heights) in face pixels."""
    x0, y0 = to_face(x, y)
    x1, y1 = to_face(x + w, y + h)
    return x0, y0, x1 - x0, y1 - y0


def diode_area():
    face_w = FACE_SHARE
    face_h_in_heights = 0.27228808 * face_w / POPUP_ASPECT
    left = 0.5 - 0.5 * face_w
    return popup_rect(left + 0.011, FACE_TOP + 0.037, face_w - 0.022, face_h_in_heights - 0.074)


def diode_rect(i):
    ax, ay, aw, ah = diode_area()
    a, b, c, d = DIODES[i]
    return ax + a * aw, ay + b * ah, c * aw, d * ah


def diode_centre(i):
    x, y, w, h = diode_rect(i)
    return x + w / 2, y + h / 2


def diode_tilt(i):
    """The arc's slope at diode i, radians, from its neighbours' centres."""
    a, b = diode_centre(max(i - 1, 0)), diode_centre(min(i + 1, 20))
    return np.arctan2(b[1] - a[1], b[0] - a[0])


def diode_colour(i):
    """Green on the note, amber beside it, red further out."""
    off = abs(i - 10)
    if off == 0:
        return IN_TUNE
    if off <= 2:
        return AMBER
    return OFF_TUNE


NOTE_RECT = popup_rect(0.5 - 0.3 * 1.481 * 0.155 * POPUP_ASPECT, 0.755 - 0.5 * 0.155, 1.481 * 0.155 * POPUP_ASPECT, 0.155)
MUTE_RECT = popup_rect(1 - 0.12475 - 2.57 * 0.11 * POPUP_ASPECT, 0.789, 2.57 * 0.11 * POPUP_ASPECT, 0.11)
REFERENCE_RECT = popup_rect(0.13, 0.805, 3.8 * 0.078 * POPUP_ASPECT, 0.078)
ARROW_RECT = popup_rect(0.5 - 0.012, 0.5872, 0.024, 0.024 * 1.143 / POPUP_ASPECT)


def face_canvas():
    """The housing: a black glass window in a brushed bezel, with the cents scale printed."""
    canvas = new_canvas(FACE_W, FACE_H)
    v = Region(canvas, (0, 0, FACE_W, FACE_H))
    outer = v.box(4, 4, FACE_W - 4, FACE_H - 4, 60)
    grain = brushed_grain(v, 91)
    paint(v, coverage(outer), fillet(outer, 14) + 0.012 * grain, STEEL.colour * channels(0.3 + 0.02 * grain), 1, 0.45,
          sheen=0.08 + 0.4 * np.exp(-((v.x - 700 + v.y * 0.5) / 260) ** 2))
    glass = v.box(22, 22, FACE_W - 22, FACE_H - 12, 40)
    cast_shadow(v, coverage(-glass) * coverage(outer), 10, 0.9, 0.7)
    # Diode sockets: a slightly lifted black rim under every diode.
    sockets = 0
    for i in range(21):
        cx, cy = diode_centre(i)
        t = diode_tilt(i)
        u = (v.x - cx) * np.cos(t) + (v.y - cy) * np.sin(t)
        w = -(v.x - cx) * np.sin(t) + (v.y - cy) * np.cos(t)
        sockets = np.maximum(sockets, coverage(np.hypot(np.maximum(abs(u) - 36, 0), np.maximum(abs(w) - 12, 0)) - 9))
    # The printed scale: ticks above the arc, cents, flat and sharp.
    ticks = 0
    legends = []
    for i in range(21):
        cx, cy = diode_centre(i)
        t = diode_tilt(i)
        nx, ny = np.sin(t), -np.cos(t)  # towards the outside of the arch
        major = i % 5 == 0
        length = 30 if major else 14
        px, py = cx + nx * (48 + length / 2), cy + ny * (48 + length / 2)
        u = (v.x - px) * nx + (v.y - py) * ny
        w = (v.x - px) * -ny + (v.y - py) * nx
        ticks = np.maximum(ticks, coverage(np.maximum(abs(u) - length / 2, abs(w) - (2.6 if major else 1.6))))
        if major:
            cents = (i - 10) * 5
            legends.append(Legend(f"{cents:+d}" if cents else "0", px + nx * 44, py + ny * 44, 30, "semibold", 1))
    legends += [Legend("♭", diode_centre(0)[0] - 60, diode_centre(0)[1] + 80, 74, "music"),
                Legend("♯", diode_centre(20)[0] + 60, diode_centre(20)[1] + 80, 74, "music"),
                Legend("REF", REFERENCE_RECT[0] - 70, REFERENCE_RECT[1] + REFERENCE_RECT[3] / 2, 30, "semibold", 4),
                Legend("CENTS", FACE_W / 2, 88, 24, "semibold", 8)]
    ink = np.maximum(letter_mask(v, *legends), ticks)
    # The reference read-out's window and the note's window.
    windows = 0
    for x, y, w, h in (REFERENCE_RECT, NOTE_RECT):
        windows = np.maximum(windows, coverage(v.box(x - 8, y - 4, x + w + 8, y + h + 4, 10)))
    depth = fillet(glass, 6) - 2 * blur(windows, 2) + 1.2 * blur(sockets, 2)
    colour = mix(GLASS_BLACK * channels(1 + 0.4 * noise(v, 300, 92) + 0.3 * sockets), PRINT_LINEAR, ink)
    paint(v, coverage(glass), depth + 0.5 * blur(ink, 0.7), colour, 0, 0.12 + 0.5 * ink, 0.9,
          sheen=0.25 * np.exp(-((v.y - 60 + (v.x - 1100) * 0.05) / 50) ** 2) * (1 - ink))
    return canvas


def diode_frame(face, i, level):
    """Diode i at brightness level 0 (dark) to 3 (brightest), cut out over the face."""
    x, y, w, h = diode_rect(i)
    fw, fh = DIODE_SIZES[i]
    # Frames are drawn at their own pixel size over the face stretched to fit.
    canvas = new_canvas(fw, fh)
    base = develop(face)[int(y):int(y + h), int(x):int(x + w)]
    base = np.asarray(Image.fromarray((np.clip(base, 0, 1) * 255).astype(np.uint8)).resize((fw, fh), Image.LANCZOS), np.float32) / 255
    canvas[:] = np.repeat(np.repeat(base ** 2.2, SUPERSAMPLE, 0), SUPERSAMPLE, 1)
    plain = canvas.copy()
    v = Region(canvas, (0, 0, fw, fh), (fw / 2, fh / 2))
    t = diode_tilt(i)
    sx, sy = fw / w, fh / h  # face pixels to frame pixels
    u = (v.x / sx) * np.cos(t) + (v.y / sy) * np.sin(t)
    q = -(v.x / sx) * np.sin(t) + (v.y / sy) * np.cos(t)
    body = np.hypot(np.maximum(abs(u) - 30, 0), np.maximum(abs(q) - 7, 0)) - 7
    mask = coverage(body)
    colour = diode_colour(i)
    light = (0.0, 0.35, 1.0, 2.6)[level]
    lens = np.exp(-(u / 30) ** 2 - (q / 10) ** 2)
    paint(v, mask, fillet(body, 5), colour * 0.04 + 0.01, 0, 0.2, 1.2,
          emit=channels((0.4 + 0.8 * lens) * light * mask) * colour)
    if level:
        add_glow(v, mask, colour * light, radii=((2.5, 0.3), (6, 0.2)), soft=8)
    # The outermost pixel of a frame is the face itself, so neighbouring frames never show an edge.
    x_in = np.minimum(v.abs_x, fw - v.abs_x)
    y_in = np.minimum(v.abs_y, fh - v.abs_y)
    keep = channels(smoothstep(1, 11, np.minimum(x_in, y_in)))
    canvas[:] = plain + (canvas - plain) * keep
    return over_matte(develop(canvas), develop(plain))


def diode_strip(face, i):
    return np.concatenate([diode_frame(face, i, level) for level in range(DIODE_FRAMES)], 0)


def diode_file(i):
    n = i - 10
    name = f"n{-n}" if n < 0 else str(n)
    w, h = DIODE_SIZES[i]
    return f"Led_{name}_{w}x{h}px.png"


def note_image(name):
    """The note's letter lit in the print colour, sharp sign to its right, on transparency."""
    w, h = NOTE_SIZE
    canvas = new_canvas(w, h)
    v = Region(canvas, (0, 0, w, h))
    letter = letter_mask(v, Legend(name[0], 0.3 * w, h * 0.5, 92, "bold"))
    sharp = letter_mask(v, Legend("♯", 0.3 * w + 66, h * 0.32, 48, "music")) if name.endswith("sharp") else 0
    glyphs = np.maximum(letter, sharp)
    canvas += channels(glyphs * 1.6 + 0.5 * blur(glyphs, 3) * v.edge_fade(8)) * PRINT_LINEAR
    return over_matte(develop(canvas), np.zeros((h, w, 3), np.float32))


def in_tune_arrow():
    w, h = 56, 64
    canvas = new_canvas(w, h)
    v = Region(canvas, (0, 0, w, h), (w / 2, h / 2))
    d = np.maximum(abs(v.x) * 0.9 - v.y * 0.5 - 10, v.y - 20)  # points up at the needle
    d = np.maximum(d, -v.y - 18)
    arrow = coverage(d)
    canvas += channels(arrow * 2.0 + 0.6 * blur(arrow, 4) * v.edge_fade(10)) * OFF_TUNE
    return over_matte(develop(canvas), np.zeros((h, w, 3), np.float32))


def mute_button(face):
    """Two halves, 198 x 77 each: off above, on (lit) below."""
    x, y, w, h = MUTE_RECT
    halves = []
    for on in (False, True):
        canvas = new_canvas(198, 77)
        v = Region(canvas, (0, 0, 198, 77), (99, 38.5))
        d = v.box(-92, -32, 92, 32, 14)
        cast_shadow(v, coverage(d), 4)
        paint(v, coverage(d), fillet(d, 8) - 1.0 * on, rgb(0.02, 0.02, 0.022), 0, 0.35)
        text = letter_mask(v, Legend("MUTE", 14, 0, 26, "bold", 5))
        lamp = coverage(np.hypot(v.x + 58, v.y) - 7)
        paint(v, text, fillet(d, 8) + 0.3, PRINT_LINEAR * (1.0 if on else 0.5), 0, 0.4)
        paint(v, lamp, np.sqrt(np.maximum(64 - v.x ** 2 - v.y ** 2, 0.1)), OFF_TUNE * 0.05, 0, 0.15,
              emit=channels(lamp) * OFF_TUNE * (2.0 if on else 0.0))
        if on:
            add_glow(v, lamp, OFF_TUNE, radii=((5, 0.3), (14, 0.2)), soft=10)
        halves.append(over_matte(develop(canvas), np.zeros((77, 198, 3), np.float32)))
    return np.concatenate(halves, 0)


def small_arrow(up, state, size=22):
    """Fine-tune buttons: a chevron in the print colour, pointing up or down; hover brighter, down
    pressed in. The image's y grows downwards, so an up chevron's arms fall away from a tip above."""
    canvas = new_canvas(size, size)
    v = Region(canvas, (0, 0, size, size), (size / 2, size / 2))
    y = -v.y if up else v.y
    chevron = coverage(abs(abs(v.x) * 0.8 + y * 0.9 - 0.5) - 1.4) * coverage(abs(v.x) - 6.5)
    level = {"normal": 0.6, "hover": 1.2, "down": 0.35}[state]
    canvas += channels(chevron * level) * PRINT_LINEAR
    return over_matte(develop(canvas), np.zeros((size, size, 3), np.float32))


def flat_icon(size, draw):
    w, h = size
    canvas = new_canvas(w, h)
    v = Region(canvas, (0, 0, w, h), (w / 2, h / 2))
    canvas += channels(draw(v)) * PRINT_LINEAR
    return over_matte(develop(canvas), np.zeros((h, w, 3), np.float32))


def delete_cross(v):
    ring = coverage(abs(np.hypot(v.x, v.y) - 21) - 1.6)
    cross = coverage(np.minimum(abs(v.x - v.y), abs(v.x + v.y)) / 1.414 - 1.8) * coverage(np.hypot(v.x, v.y) - 11)
    return np.maximum(ring, cross)


def dropdown_arrow(v):
    """A downward triangle, 48 x 36."""
    return coverage(np.maximum(abs(v.x) - 0.75 * (8 - v.y), -8 - v.y) * 0.8)


def updown_arrows(v):
    """Two triangles, one up and one down, 22 x 45."""
    up = coverage(np.maximum(abs(v.x) - 0.5 * (v.y + 17), v.y + 3) * 0.9)
    down = coverage(np.maximum(abs(v.x) - 0.5 * (17 - v.y), 3 - v.y) * 0.9)
    return np.maximum(up, down)


_face = None


def prepare():
    global _face
    _face = face_canvas()


def face():
    if _face is None:
        prepare()
    return _face


def jobs():
    listed = [Job("tuner_bg.jpg", "images", lambda: develop(face())),
              Job("tuner_bg.png", "images", lambda: develop(face()))]
    listed += [Job(diode_file(i), "images", lambda i=i: diode_strip(face(), i)) for i in range(21)]
    listed += [Job(f"{n}.png", "images", lambda n=n: note_image(n)) for n in NOTE_NAMES]
    listed += [Job("Arrow_red_56x64.png", "images", in_tune_arrow),
               Job("Mute_button_198x77px.png", "images", lambda: mute_button(face())),
               Job("Delete_button_51x51.png", "images", lambda: flat_icon((51, 51), delete_cross)),
               # The names carry old sizes; the pictures have the sizes the tuner draws them at.
               Job("Dropdown_arrow_24x18.png", "images", lambda: flat_icon((48, 36), dropdown_arrow)),
               Job("Updown_arrow_24x18.png", "images", lambda: flat_icon((22, 45), updown_arrows))]
    for direction in ("up", "down"):
        for state in ("normal", "hover", "down"):
            listed.append(Job(f"finetune_{direction}_{state}.png", "images",
                              lambda d=direction, s=state: small_arrow(d == "up", s), shared=False))
    return listed


def preview():
    return develop(face())
