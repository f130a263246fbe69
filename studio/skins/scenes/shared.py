"""Pictures of the popups that every product shares: the panel backdrop and the metronome's fader caps."""
import numpy as np

from skinlib.canvas import Region, channels, new_canvas, rgb
from skinlib.jobs import Job
from skinlib.light import develop
from skinlib.materials import brushed_grain
from skinlib.output import over_matte
from skinlib.parts import fader_cap
from skinlib.texture import noise

POPUP_SIZE = (960, 600)
POPUP_GREY = rgb(0.011, 0.011, 0.012)  # linear light: the popups' dark grey
METRONOME_HANDLE = 52


def popup_background():
    """A dark panel with a faint brushing and a soft pool of light from above."""
    w, h = POPUP_SIZE
    canvas = new_canvas(w, h)
    v = Region(canvas, (0, 0, w, h))
    grain = brushed_grain(v, 101)
    pool = 0.75 + 0.5 * np.exp(-((v.x - w * 0.4) / (w * 0.6)) ** 2 - ((v.y - h * 0.15) / (h * 0.7)) ** 2)
    canvas[:] = POPUP_GREY * channels(pool * (1 + 0.05 * grain + 0.03 * noise(v, 3, 102)))
    return develop(canvas)


def metronome_handle(hover):
    size = METRONOME_HANDLE
    canvas = new_canvas(size, size)
    canvas[:] = POPUP_GREY
    plain = canvas.copy()
    fader_cap(canvas, (0, 0, size, size), (size / 2, size / 2), hover)
    return over_matte(develop(canvas), develop(plain))


def jobs():
    return [
        Job("popup_background.png", "images", popup_background),
        Job("FaderHandle_metronome.png", "images", lambda: metronome_handle(False)),
        Job("FaderHandle_metronome_hover.png", "images", lambda: metronome_handle(True)),
    ]


def preview():
    return popup_background()
