"""Kelvor's front: the background, the sprites cut from it and the gain knob's film strip."""
from skinlib.jobs import DressedFace, Job, cut_out
from skinlib.light import develop

from scenes import kelvor as face
from scenes.kelvor import FaceState

PLAIN = FaceState()
FACE = DressedFace(face.static_face, face.dress, PLAIN, kept=8)
static, dressed, prepare, crop_of, sprite_of = FACE.static, FACE.dressed, FACE.prepare, FACE.crop_of, FACE.sprite_of
POWER_STATES = {  # the rocker's four pictures: position and how brightly its bulb burns
    "PowerSwitchOn.png": FaceState(power=True, rocker_lamp=1.0),
    "PowerSwitchOnOff.png": FaceState(power=True, rocker_lamp=0.0),
    "PowerSwitchOff.png": FaceState(power=False, rocker_lamp=0.0),
    "PowerSwitchOffOn.png": FaceState(power=False, rocker_lamp=0.35),
}


def background():
    return develop(dressed(PLAIN))


def gain_frame(frame):
    canvas, mask = face.gain_knob_frame(frame)
    return cut_out(canvas, mask)


def jobs():
    on = FaceState(power=True, rocker_lamp=1.0)
    listed = [Job("background.jpg", "images", background)]
    listed += [Job(name, "images", crop_of(state, face.POWER_SWITCH)) for name, state in POWER_STATES.items()]
    listed += [
        Job("Switch1_Up.jpg", "images", crop_of(FaceState(pedal_up=True), face.PEDAL_SWITCH)),
        Job("Switch1_Down.jpg", "images", crop_of(FaceState(pedal_up=False), face.PEDAL_SWITCH)),
        Job("Switch2_Up.jpg", "images", crop_of(FaceState(fx_up=True), face.FX_SWITCH)),
        Job("Switch2_Down.jpg", "images", crop_of(FaceState(fx_up=False), face.FX_SWITCH)),
        Job("PedalLampOn.png", "images", sprite_of(FaceState(pedal_lit=True), face.PEDAL_LAMP)),
        Job("LED_FX_on.png", "images", sprite_of(FaceState(fx_lit=True), face.FX_LAMP)),
        Job("TWM_easterEgg.png", "images", sprite_of(FaceState(eleven_lit=True), face.ELEVEN_LAMP)),
        Job("Lamp_reflection_left.jpg", "images", crop_of(on, face.LEFT_REFLECTION)),
        Job("Lamp_reflection_bottom.jpg", "images", crop_of(on, face.FLOOR_REFLECTION)),
        Job("Sticker_back.png", "images", sprite_of(FaceState(sticker=True), face.BACK_PANEL_BUTTON)),
        Job("Sticker_back_hover.png", "images", sprite_of(FaceState(sticker=True, sticker_hover=True), face.BACK_PANEL_BUTTON)),
    ]
    listed += [Job(f"DialWithRef{i:04d}.png", "DialWithRef", lambda i=i: gain_frame(i)) for i in range(face.GAIN_FRAMES)]
    return listed


def preview():
    """The face as a player sees it: power on, pedal on, gain at 4."""
    state = FaceState(power=True, rocker_lamp=1.0, pedal_up=True, pedal_lit=True, fx_up=False, sticker=True)
    frame = int(3.8 / 10 * (face.GAIN_FRAMES - 1))
    return develop(face.gain_knob_on_face(dressed(state), frame))
