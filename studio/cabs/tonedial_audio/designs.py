"""The products' built-in cabinets: what each one is, and the voicing it was given.

Each entry names the file it becomes, the cabinet (box, back, speaker, microphone, placement)
and its character: per envelope band (40 Hz ... 16 kHz) how far up the range of real cabinets
its level should sit (0 at the lowest, 1 at the highest), and the character figures
(analysis.character) it should reach. The speaker figures are the voicing
search's result for that character (see voicing.py); `make_cabs.py --voice NAME` searches anew.
Ostrel's two depart from it a little, so that they play at one loudness (see below).
"""

from dataclasses import dataclass, replace

import numpy as np

from . import cabinet_model as model
from . import voicing

#                   40   63   100  160  250  400  1k   2.5k 4k   5k   6.3k 8k   10k  16k
# Modern: a closed box's tight bass, lean low mids, presence and an open top.
MODERN = voicing.Character(
    np.array([.35, .45, .45, .4, .3, .3, .5, .6, .75, .75, .65, .6, .55, .5]),
    {"low_mids_db": -0.5, "upper_mids_db": 4.5, "presence_db": 3.0, "top_db": -10.0, "roll_off_hz": 12500.0,
     "bass_decay_ms": 13.5})
# Vintage: more low mids, a softer top that rolls off earlier.
VINTAGE = voicing.Character(
    np.array([.25, .35, .5, .6, .7, .65, .5, .3, .25, .2, .15, .15, .15, .15]),
    {"low_mids_db": 4.0, "upper_mids_db": 3.0, "presence_db": -2.0, "top_db": -15.0, "roll_off_hz": 9000.0,
     "bass_decay_ms": 16.5})
# Lead: the upper mids pushed forward, the top held back so the push does not turn to fizz.
LEAD = voicing.Character(
    np.array([.4, .4, .4, .4, .35, .4, .5, .9, .6, .45, .35, .35, .3, .3]),
    {"low_mids_db": 2.0, "upper_mids_db": 8.0, "presence_db": 0.5, "top_db": -13.0, "roll_off_hz": 10500.0})


@dataclass(frozen=True)
class BuiltInCabinet:
    file: str  # under resources/
    title: str
    design: model.CabinetDesign
    character: voicing.Character


def _design(name, speaker, box, microphone, placement, room=model.Room()):
    """speaker: resonance Hz, electrical Q, coil inductance H, first break-up Hz, cone damping Hz,
    surround reflection, cone's share of the moving mass, mode strength, box mode coupling and,
    if given, mechanical Q."""
    box = replace(box, mode_coupling=speaker[8])
    driver = model.Driver(resonance_hz=speaker[0], moving_mass=0.025, electrical_q=speaker[1],
                          mechanical_q=speaker[9] if len(speaker) > 9 else 5.0,
                          coil_inductance=speaker[2])
    cone = model.Cone(first_breakup_hz=speaker[3], damping_hz=speaker[4], surround_reflection=speaker[5],
                      cone_mass_share=speaker[6], mode_strength=speaker[7])
    return model.CabinetDesign(name, driver, cone, box, microphone, placement, room)


# Boxes: the share of the enclosure one speaker works into.
# The miked speaker of a 4x12 is the upper left; its neighbours lie to the right and below.
FOUR_BY_TWELVE = ((0.36, 0.0), (0.0, -0.36), (0.36, -0.36))
CLOSED_FOUR_BY_TWELVE = model.Box(True, 0.37, 0.37, 0.34, baffle_edges=(0.19, 0.55, 0.19, 0.55),
                                  neighbours=FOUR_BY_TWELVE)
CLOSED_FOUR_BY_TWELVE_DEEP = model.Box(True, 0.38, 0.38, 0.40, mode_q=5.0, baffle_edges=(0.2, 0.56, 0.2, 0.56),
                                       neighbours=FOUR_BY_TWELVE)
CLOSED_TWO_BY_TWELVE = model.Box(True, 0.34, 0.46, 0.28, baffle_edges=(0.17, 0.53, 0.2, 0.26),
                                 neighbours=((0.36, 0.0),))
OPEN_TWO_BY_TWELVE = model.Box(False, 0.34, 0.48, 0.25, baffle_edges=(0.17, 0.53, 0.2, 0.28),
                               neighbours=((0.36, 0.0),))
OPEN_ONE_BY_TWELVE = model.Box(False, 0.5, 0.45, 0.24, baffle_edges=(0.25, 0.25, 0.17, 0.28))

COMBO_ROOM = model.Room(speaker=(1.6, 0.45, 1.0))
LIVE_ROOM = model.Room(size=(6.0, 3.2, 5.0), speaker=(2.0, 0.5, 1.5), reflection=0.8, absorption_hz=4500.0)

CABINETS = (
    BuiltInCabinet(
        "kelvor/Kelvor_Modern_IR_v2.wav", "Kelvor Modern: closed 4x12, dynamic at the cap's edge",
        _design("Kelvor Modern", (115.0, 1.221, 0.15e-3, 1600.0, 12020.0, 0.4163, 0.6731, 0.3756, 2.751, 4.923), CLOSED_FOUR_BY_TWELVE,
                model.DYNAMIC_CARDIOID, model.Placement(0.03, 0.05)),
        MODERN),
    BuiltInCabinet(
        "kelvor/Kelvor_Vint_IR_v2.wav", "Kelvor Vintage: closed 4x12, low-powered speakers, dynamic off the cone's outer half",
        _design("Kelvor Vintage", (102.8, 2.081, 0.9e-3, 900.0, 2608.0, 0.5382, 0.8708, 0.5505, 1.292, 2.5), CLOSED_FOUR_BY_TWELVE,
                model.DYNAMIC_CARDIOID, model.Placement(0.08, 0.05)),
        VINTAGE),
    BuiltInCabinet(
        "kelvor/Kelvor_Lead_IR_v4.wav", "Kelvor Lead: closed 4x12, dynamic a little way out on the cone",
        _design("Kelvor Lead", (115.0, 0.5, 0.8871e-3, 1303.0, 6040.0, 0.7879, 0.8113, 0.4996, 6.0, 10.0), CLOSED_FOUR_BY_TWELVE,
                model.DYNAMIC_CARDIOID, model.Placement(0.05, 0.025)),
        LEAD),
    BuiltInCabinet(
        "qlx/KDT_Modern_IR_v3.wav", "QLX Modern: closed 2x12, dynamic at the cap's edge",
        _design("QLX Modern", (115.0, 1.526, 0.15e-3, 1639.0, 11100.0, 0.2586, 0.634, 0.439, 4.854, 5.491), CLOSED_TWO_BY_TWELVE,
                model.DYNAMIC_CARDIOID, model.Placement(0.03, 0.05)),
        MODERN),
    BuiltInCabinet(
        "qlx/KDT_Vint_IR_v2.wav", "QLX Vintage: open-back 1x12 combo, large dynamic near the surround",
        _design("QLX Vintage", (112.1, 2.022, 0.9e-3, 900.0, 2157.0, 0.5247, 0.8854, 0.584, 0.5, 2.907), OPEN_ONE_BY_TWELVE,
                model.LARGE_DYNAMIC_CARDIOID, model.Placement(0.09, 0.025), COMBO_ROOM),
        VINTAGE),
    # The convolution gives every response the same energy, so these two are brought to one loudness
    # by where they put it: Modern's microphone 10 mm back and a weaker magnet (electrical Q 1.55)
    # for more bass, Vintage's microphone 5 mm in and a lossier suspension (mechanical Q 2.5) for
    # less, each promise of the names still kept.
    BuiltInCabinet(
        "ostrel/BMoor_Modern_IR_v2.wav", "Ostrel Modern: deep closed 4x12, dynamic on the cap",
        _design("Ostrel Modern", (111.3, 1.55, 0.15e-3, 1494.0, 13190.0, 0.2053, 0.5327, 0.625, 3.059, 5.146), CLOSED_FOUR_BY_TWELVE_DEEP,
                model.DYNAMIC_CARDIOID, model.Placement(0.02, 0.06)),
        MODERN),
    BuiltInCabinet(
        "ostrel/BMoor_Vint_IR_v2.wav", "Ostrel Vintage: open-back 2x12, dynamic off the cap in a live room",
        _design("Ostrel Vintage", (115.0, 2.324, 0.9e-3, 900.0, 2723.0, 0.4298, 0.8537, 0.5855, 0.5, 2.5), OPEN_TWO_BY_TWELVE,
                model.DYNAMIC_CARDIOID, model.Placement(0.07, 0.045), LIVE_ROOM),
        VINTAGE),
)
