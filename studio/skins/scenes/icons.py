"""The flat vector icons of the tool row, the metronome popup and the cab menu.

Each icon is written as a small SVG of plain shapes (paths, circles, rectangles,
strokes; no text, no styles), which the editor's vector loader draws at any size.
Bitmap copies for the catalogue's PNG names are rasterised from the same SVG with
rsvg-convert at the pixel sizes the widgets use.
"""
import subprocess
from dataclasses import dataclass
from pathlib import Path

OFF_GREY = "#AEAEAE"    # tool-row icons at rest
LIGHT = "#EEEEEE"       # tool-row icons lit or under the pointer
FRAME = "#4E4D4B"       # metronome popup buttons: square outline
GLYPH = "#959595"       # metronome popup buttons: glyph
LIT_FRAME = "#D9D9D9"   # lit popup buttons are inverted
LIT_GLYPH = "#6A6A6A"
RECORD_RED = "#E43131"
ACCENT = "#FF6A14"


@dataclass(frozen=True)
class Icon:
    name: str          # file name without extension
    width: float
    height: float
    body: str          # SVG elements
    folder: str = "common"
    png_size: tuple = ()  # pixel size of the PNG copy, when the catalogue has one
    keep_svg: bool = True  # False for pictures the catalogue has only as bitmaps


def svg(icon):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{icon.width:g}" height="{icon.height:g}" '
            f'viewBox="0 0 {icon.width:g} {icon.height:g}">{icon.body}</svg>\n')


def stroke(colour, width, fill="none"):
    return f'fill="{fill}" stroke="{colour}" stroke-width="{width:g}" stroke-linecap="round" stroke-linejoin="round"'


# ---------------------------------------------------------------- glyphs (drawn in a 64-unit square)

def gear(colour):
    """Eight teeth round a hole (even-odd fill)."""
    import math
    points = []
    teeth = 8
    for i in range(teeth * 4):
        angle = 2 * math.pi * i / (teeth * 4) - math.pi / 2
        radius = 24 if (i % 4) in (1, 2) else 18.5
        points.append(f"{32 + radius * math.cos(angle):.2f},{32 + radius * math.sin(angle):.2f}")
    hole = "M32 24 A8 8 0 1 0 32 40 A8 8 0 1 0 32 24 Z"
    return f'<path d="M{" L".join(points)} Z {hole}" fill="{colour}" fill-rule="evenodd"/>'


def tuning_fork(colour):
    return (f'<path d="M24 8 V30 A8 8 0 0 0 40 30 V8" {stroke(colour, 4.5)}/>'
            f'<path d="M32 38 V58" {stroke(colour, 5)}/>')


def metronome(colour, right):
    tip = "45,17" if right else "19,17"
    return (f'<path d="M24 6 H40 L52 58 H12 Z" {stroke(colour, 3.5)}/>'
            f'<path d="M17 44 H47" {stroke(colour, 3)}/>'
            f'<path d="M32 44 L{tip}" {stroke(colour, 3.5)}/>'
            f'<circle cx="{(32 + int(tip.split(",")[0])) / 2 + (2 if right else -2):g}" cy="27" r="4" fill="{colour}"/>')


def folder(colour):
    return (f'<path d="M8 18 A3 3 0 0 1 11 15 H25 L30 20 H53 A3 3 0 0 1 56 23 V47 A3 3 0 0 1 53 50 H11 A3 3 0 0 1 8 47 Z" '
            f'{stroke(colour, 3.5)}/><path d="M8 27 H56" {stroke(colour, 3)}/>')


def info(colour):
    return (f'<circle cx="32" cy="32" r="24" {stroke(colour, 3.5)}/>'
            f'<path d="M32 29 V45" {stroke(colour, 5)}/><circle cx="32" cy="20" r="3.2" fill="{colour}"/>')


def letters_rec(colour, x, y, h):
    """"REC" in strokes, cap height h, starting at (x, y) top-left."""
    w = h * 0.62
    r = f'M{x} {y + h} V{y} H{x + w * 0.7} A{h * 0.25} {h * 0.25} 0 0 1 {x + w * 0.7} {y + h * 0.5} H{x} M{x + w * 0.45} {y + h * 0.5} L{x + w} {y + h}'
    ex = x + w + h * 0.35
    e = f'M{ex + w * 0.9} {y} H{ex} V{y + h} H{ex + w * 0.9} M{ex} {y + h * 0.5} H{ex + w * 0.75}'
    cx = ex + w + h * 0.4
    c = f'M{cx + w} {y + h * 0.15} A{h * 0.5} {h * 0.5} 0 1 0 {cx + w} {y + h * 0.85}'
    return f'<path d="{r} {e} {c}" {stroke(colour, h * 0.16)}/>'


# ---------------------------------------------------------------- metronome popup glyphs (75-unit square)

def note_head(x, y):
    return f'<ellipse cx="{x}" cy="{y}" rx="6" ry="4.4" transform="rotate(-22 {x} {y})"/>'


def quarter(colour):
    return f'<g fill="{colour}">{note_head(34, 50)}</g><path d="M39.5 48 V20" {stroke(colour, 2.4)}/>'


def beamed(colour, count, beams):
    span = 40 if count > 3 else 28
    xs = [37.5 - span / 2 - 3 + i * (span / (count - 1)) for i in range(count)]
    heads = "".join(note_head(x, 51) for x in xs)
    stems = "".join(f"M{x + 5.5} 49 V23 " for x in xs)
    beam = "".join(f'<path d="M{xs[0] + 5.5} {23 + 6 * b} H{xs[-1] + 5.5}" {stroke(colour, 4)}/>' for b in range(beams))
    return f'<g fill="{colour}">{heads}</g><path d="{stems}" {stroke(colour, 2.4)}/>{beam}'


def triplet(colour):
    three = f'<path d="M32 10 H40 L35.5 14.5 A3.6 3.6 0 1 1 31.5 19" {stroke(colour, 2)}/>'
    return beamed(colour, 3, 1) + three


def drumstick_and_dots(colour, filled):
    stick = f'<path d="M20 16 L50 40" {stroke(colour, 4)}/><circle cx="51.5" cy="41" r="3.6" fill="{colour}"/>'
    dots = "".join(f'<circle cx="{24 + 13.5 * i}" cy="55" r="5.5" fill="{colour}"/>' if i == filled else
                   f'<circle cx="{24 + 13.5 * i}" cy="55" r="4" {stroke(colour, 1.6)}/>' for i in range(3))
    return stick + dots


def stopwatch(colour):
    return (f'<circle cx="37.5" cy="41" r="18" {stroke(colour, 3)}/><path d="M33 16 H42 M37.5 16 V23 M37.5 41 L46 33 '
            f'M53 25 L56 22" {stroke(colour, 3)}/>')


def speaker(colour):
    return (f'<path d="M18 31 H26 L38 21 V54 L26 44 H18 Z" fill="{colour}"/>'
            f'<path d="M44 30 A10 10 0 0 1 44 45 M49 25 A17 17 0 0 1 49 50" {stroke(colour, 3)}/>')


def popup_button(name, glyph, lit=False):
    frame, ink = (LIT_FRAME, LIT_GLYPH) if lit else (FRAME, GLYPH)
    fill = f'fill="{LIT_FRAME}"' if lit else 'fill="none"'
    body = f'<rect x="1" y="1" width="73" height="73" rx="5" {fill} stroke="{frame}" stroke-width="2"/>' + glyph(ink)
    return Icon(name, 75, 75, body, png_size=(150, 150))


# ---------------------------------------------------------------- cab menu

def cabinet(colour, mark="", width=69, height=64):
    """A speaker cabinet: box, cone, and a mark: a number, "off" (slashed) or "ir" (an impulse)."""
    cx = width / 2
    body = (f'<rect x="{cx - 22}" y="9" width="44" height="46" rx="5" {stroke(colour, 3.2)}/>'
            f'<circle cx="{cx}" cy="32" r="13" {stroke(colour, 3)}/><circle cx="{cx}" cy="32" r="4" fill="{colour}"/>')
    if mark == "off":
        body += f'<path d="M{cx - 27} 58 L{cx + 27} 6" {stroke(colour, 3.6)}/>'
    elif mark == "ir":
        body += (f'<rect x="{cx + 8}" y="38" width="24" height="22" rx="4" {stroke(colour, 2.4, "#1E1E1E")}/>'
                 f'<path d="M{cx + 11} 54 H{cx + 15} L{cx + 17} 42 L{cx + 19.5} 56 L{cx + 22} 50 H{cx + 29}" {stroke(colour, 2.2)}/>')
    elif mark:
        body += (f'<circle cx="{cx + 20}" cy="49" r="10" {stroke(colour, 2.4, "#1E1E1E")}/>' + digit(mark, cx + 20, 49, colour))
    return body


def digit(d, cx, cy, colour):
    paths = {
        "1": f"M{cx - 2.5} {cy - 3} L{cx + 1} {cy - 5.5} V{cy + 5.5}",
        "2": f"M{cx - 3.8} {cy - 2.6} A3.8 3.6 0 1 1 {cx + 2.2} {cy + 0.4} L{cx - 4} {cy + 5.5} H{cx + 4}",
        "3": f"M{cx - 3.8} {cy - 4.2} A3.6 2.8 0 1 1 {cx - 0.5} {cy - 0.2} A3.8 3 0 1 1 {cx - 4} {cy + 4.2}",
    }
    return f'<path d="{paths[d]}" {stroke(colour, 2.2)}/>'


def cab_icons():
    icons = []
    variants = [("CAB", ""), ("CAB_1", "1"), ("CAB_2", "2"), ("CAB_3", "3"), ("CAB_off", "off"), ("CAB_IR", "ir")]
    for name, mark in variants:
        folder_ = "kelvor" if name == "CAB_3" else "common"
        png = name in ("CAB_1", "CAB_2", "CAB_IR", "CAB_off")
        # On the face (button aspect 1.076) and as the menu entries' pictures (square).
        icons.append(Icon(name, 69, 64, cabinet(OFF_GREY, mark), folder_, (138, 128) if png else ()))
        icons.append(Icon(f"{name}_hover", 69, 64, cabinet(LIGHT, mark), folder_, (138, 128) if png or name == "CAB" else ()))
        menu_hover = f"{name}_hover_menu" if name in ("CAB_1", "CAB_2", "CAB_3") else f"{name}_menu_hover"
        icons.append(Icon(f"{name}_menu", 64, 64, cabinet(OFF_GREY, mark, 64), folder_,
                          (128, 128) if name in ("CAB_IR", "CAB_off") else ()))
        icons.append(Icon(menu_hover, 64, 64, cabinet(LIGHT, mark, 64), folder_,
                          (128, 128) if name in ("CAB_IR", "CAB_off") else ()))
    return icons


def emblem():
    """The technology emblem of the cab panel: a cone in rings beside a rising response curve."""
    body = (f'<circle cx="36" cy="36.5" r="27" {stroke(LIGHT, 3)}/><circle cx="36" cy="36.5" r="16" {stroke(ACCENT, 3)}/>'
            f'<circle cx="36" cy="36.5" r="5.5" fill="{LIGHT}"/>'
            f'<path d="M76 52 C96 52 102 20 122 22 S150 48 166 30 S186 16 192 18" {stroke(LIGHT, 4)}/>'
            f'<path d="M76 62 H192" {stroke(OFF_GREY, 2)}/>')
    return Icon("Keltro_technology_logo", 198, 73, body)


def dial_emblem():
    """The popups' header logo: a dial with its scale, slightly taller than wide."""
    import math
    ticks = []
    for i in range(11):
        a = math.radians(-135 + 27 * i)
        r0, r1 = 24, 30.5 if i % 5 == 0 else 28.5
        x0, y0 = 32 + r0 * math.sin(a), 37 - r0 * math.cos(a)
        x1, y1 = 32 + r1 * math.sin(a), 37 - r1 * math.cos(a)
        ticks.append(f'<path d="M{x0:.2f} {y0:.2f} L{x1:.2f} {y1:.2f}" {stroke(ACCENT if i >= 7 else LIGHT, 2.6)}/>')
    pointer = math.radians(-135 + 27 * 7)
    px, py = 32 + 12.5 * math.sin(pointer), 37 - 12.5 * math.cos(pointer)
    body = ("".join(ticks) + f'<circle cx="32" cy="37" r="18.5" {stroke(OFF_GREY, 2.2, "#2A2A2C")}/>'
            f'<path d="M32 37 L{px:.2f} {py:.2f}" {stroke(ACCENT, 3.6)}/><circle cx="32" cy="37" r="3" fill="{LIGHT}"/>')
    return Icon("Settings_Logo", 64, 69.6, body, png_size=(256, 279), keep_svg=False)


def bitmap_only():
    grid = "".join(f'<rect x="{12 + 22 * (i % 2)}" y="{12 + 22 * (i // 2)}" width="18" height="18" rx="4" '
                   f'{stroke(LIGHT, 3)}/>' for i in range(4))
    bolt = f'<path d="M36 6 L16 36 H30 L26 58 L48 26 H34 Z" fill="{ACCENT}"/>'
    pick = f'<path d="M32 60 C14 44 6 28 10 16 C14 6 50 6 54 16 C58 28 50 44 32 60 Z" {stroke(LIGHT, 3.5)}/>'
    clipboard = (f'<rect x="14" y="12" width="36" height="46" rx="4" {stroke(LIGHT, 3.5)}/>'
                 f'<rect x="24" y="7" width="16" height="10" rx="3" {stroke(LIGHT, 3, "#1E1E1E")}/>'
                 f'<path d="M22 30 H42 M22 39 H42 M22 48 H34" {stroke(LIGHT, 3)}/>')
    return [
        dial_emblem(),
        Icon("MainMenu_Icon", 64, 64, grid, png_size=(128, 128), keep_svg=False),
        Icon("Lets_Rock", 64, 64, pick + bolt.replace("M36 6", "M36 14").replace("L26 58", "L28 50"), png_size=(128, 128), keep_svg=False),
        Icon("Paste_Icon", 64, 64, clipboard, png_size=(128, 128), keep_svg=False),
        Icon("TunerIcon", 64, 64, tuning_fork(OFF_GREY), png_size=(128, 128), keep_svg=False),
        Icon("TunerIcon_hover", 64, 64, tuning_fork(LIGHT), png_size=(128, 128), keep_svg=False),
        Icon("TunerIcon_down", 64, 64, tuning_fork("#7A7A7A"), png_size=(128, 128), keep_svg=False),
    ]


def icons():
    listed = bitmap_only() + [
        Icon("SettingsOff", 69, 64, gear(OFF_GREY), png_size=(138, 128)),
        Icon("SettingsHover", 69, 64, gear(LIGHT), png_size=(138, 128)),
        Icon("tuner_button_off", 64, 64, tuning_fork(OFF_GREY), png_size=(75, 75)),
        Icon("tuner_button_on", 64, 64, tuning_fork(LIGHT), png_size=(75, 75)),
        Icon("metronome_button_off", 64, 64, metronome(OFF_GREY, False), png_size=(70, 75)),
        Icon("metronome_button_on", 64, 64, metronome(LIGHT, False), png_size=(70, 75)),
        Icon("metronome_active_right", 64, 64, metronome(LIGHT, True), png_size=(70, 75)),
        Icon("folder", 52, 40, f'<g transform="translate(-6 -12) scale(1)">{folder(OFF_GREY)}</g>', png_size=(104, 80)),
        Icon("folder_hover", 52, 40, f'<g transform="translate(-6 -12) scale(1)">{folder(LIGHT)}</g>', png_size=(104, 80)),
        Icon("info", 64, 64, info(OFF_GREY), png_size=(128, 128)),
        Icon("rec", 108, 40, f'<rect x="2" y="2" width="104" height="36" rx="18" {stroke(OFF_GREY, 3)}/>'
             f'<circle cx="20" cy="20" r="9" {stroke(OFF_GREY, 3)}/>' + letters_rec(OFF_GREY, 40, 12, 16), png_size=(216, 80)),
        Icon("rec_hover", 108, 40, f'<rect x="2" y="2" width="104" height="36" rx="18" {stroke(LIGHT, 3)}/>'
             f'<circle cx="20" cy="20" r="9" {stroke(RECORD_RED, 3)}/>' + letters_rec(LIGHT, 40, 12, 16), png_size=(216, 80)),
        Icon("rec_circle", 40, 40, f'<circle cx="20" cy="20" r="18" fill="{RECORD_RED}"/>', png_size=(80, 80)),
        Icon("button_hover", 75, 75, f'<rect x="1" y="1" width="73" height="73" rx="5" fill="none" stroke="{LIT_FRAME}" stroke-width="2"/>',
             png_size=(150, 150)),
        popup_button("note_quarter", quarter),
        popup_button("note_eight", lambda c: beamed(c, 2, 1)),
        popup_button("note_sixteenth", lambda c: beamed(c, 4, 2)),
        popup_button("note_triplet", triplet),
        popup_button("sound_1_button", lambda c: drumstick_and_dots(c, 0)),
        popup_button("sound_2_button", lambda c: drumstick_and_dots(c, 1)),
        popup_button("sound_3_button", lambda c: drumstick_and_dots(c, 2)),
        popup_button("speed_trainer_button", stopwatch),
        popup_button("speed_trainer_button_on", stopwatch, lit=True),
        popup_button("volume_button", speaker),
        popup_button("volume_button_on", speaker, lit=True),
        emblem(),
    ]
    return listed + cab_icons()


def write_all(repo):
    """Write every SVG and its PNG copy; returns (file, bytes) pairs."""
    written = []
    for icon in icons():
        folder = Path(repo) / "resources" / icon.folder / "images"
        folder.mkdir(parents=True, exist_ok=True)
        path = folder / f"{icon.name}.svg"
        path.write_text(svg(icon))
        if icon.keep_svg:
            written.append((path.name, path.stat().st_size))
        if icon.png_size:
            png = folder / f"{icon.name}.png"
            subprocess.run(["rsvg-convert", "-w", str(icon.png_size[0]), "-h", str(icon.png_size[1]),
                            "-o", str(png), str(path)], check=True)
            subprocess.run(["pngquant", "--quality", "70-95", "--force", "--strip", "--ext", ".png", "--", str(png)],
                           check=False)
            written.append((png.name, png.stat().st_size))
        if not icon.keep_svg:
            path.unlink()
    return written
