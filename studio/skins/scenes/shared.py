"""Pictures every product shares: the popups' backdrop and the fader caps of the toolbar and the metronome."""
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
TOOLBAR_HANDLE = 128    # the faces' input and output faders
TOOLBAR_SHADE = 0.0035  # linear light of the toolbar the handles slide over


def popup_background():
    """A dark panel with a faint brushing and a soft pool of light from above."""
    w, h = POPUP_SIZE
    canvas = new_canvas(w, h)
    v = Region(canvas, (0, 0, w, h))
    grain = brushed_grain(v, 101)
    pool = 0.75 + 0.5 * np.exp(-((v.x - w * 0.4) / (w * 0.6)) ** 2 - ((v.y - h * 0.15) / (h * 0.7)) ** 2)
    canvas[:] = POPUP_GREY * channels(pool * (1 + 0.05 * grain + 0.03 * noise(v, 3, 102)))
    return develop(canvas)


def fader_handle(size, ground, hover):
    """A fader cap as a sprite over the ground it slides on."""
    canvas = new_canvas(size, size)
    canvas[:] = ground
    plain = canvas.copy()
    fader_cap(canvas, (0, 0, size, size), (size / 2, size / 2), hover)
    return over_matte(develop(canvas), develop(plain))


def jobs():
    return [
        Job("popup_background.png", "images", popup_background),
        Job("FaderHandle_metronome.png", "images", lambda: fader_handle(METRONOME_HANDLE, POPUP_GREY, False)),
        Job("FaderHandle_metronome_hover.png", "images", lambda: fader_handle(METRONOME_HANDLE, POPUP_GREY, True)),
        Job("FaderHandle.png", "images", lambda: fader_handle(TOOLBAR_HANDLE, TOOLBAR_SHADE, False)),
        Job("FaderHandle_hover.png", "images", lambda: fader_handle(TOOLBAR_HANDLE, TOOLBAR_SHADE, True)),
    ]


def preview():
    return popup_background()
