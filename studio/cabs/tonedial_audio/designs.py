"""The products' built-in cabinets: what each one is, and the voicing it was given.

Each entry names the file it becomes, the cabinet (box, back, speaker, microphone, placement)
and its character: per envelope band (40 Hz ... 16 kHz) how far up the range of real cabinets
its level should sit, 0 at the lowest, 1 at the highest. The speaker figures are the voicing
search's result for that character (see voicing.py); `make_cabs.py --voice NAME` searches anew.
"""

from dataclasses import dataclass, replace

import numpy as np

from . import cabinet_model as model

#                 40   63   100  160  250  400  1k   2.5k 4k   5k   6.3k 8k   10k  16k
MODERN = np.array([.35, .45, .5, .5, .4, .3, .5, .65, .7, .7, .6, .55, .5, .5])
VINTAGE = np.array([.3, .35, .45, .55, .6, .5, .5, .4, .35, .3, .25, .25, .3, .3])
LEAD = np.array([.4, .4, .4, .45, .45, .55, .5, .8, .55, .4, .3, .3, .3, .3])


@dataclass(frozen=True)
class BuiltInCabinet:
    file: str  # under resources/
    title: str
    design: model.CabinetDesign
    character: np.ndarray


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
        _design("Kelvor Modern", (115.0, 1.116, 0.2102e-3, 1653.0, 9779.0, 0.5063, 0.6488, 0.3549, 1.973, 4.848), CLOSED_FOUR_BY_TWELVE,
                model.DYNAMIC_CARDIOID, model.Placement(0.03, 0.025)),
        MODERN),
    BuiltInCabinet(
        "kelvor/Kelvor_Vint_IR_v2.wav", "Kelvor Vintage: open-back 2x12, dynamic off the cone's outer half",
        _design("Kelvor Vintage", (115.0, 2.5, 0.9e-3, 900.0, 2391.0, 0.6335, 0.9, 0.8733, 0.5, 3.456), OPEN_TWO_BY_TWELVE,
                model.DYNAMIC_CARDIOID, model.Placement(0.08, 0.05), COMBO_ROOM),
        VINTAGE),
    BuiltInCabinet(
        "kelvor/Kelvor_Lead_IR_v4.wav", "Kelvor Lead: closed 4x12, dynamic a little way out on the cone",
        _design("Kelvor Lead", (115.0, 1.241, 0.15e-3, 1345.0, 10870.0, 0.8, 0.7523, 0.18, 2.471, 8.318), CLOSED_FOUR_BY_TWELVE,
                model.DYNAMIC_CARDIOID, model.Placement(0.05, 0.025)),
        LEAD),
    BuiltInCabinet(
        "qlx/KDT_Modern_IR_v3.wav", "QLX Modern: closed 2x12, condenser close to the cap",
        _design("QLX Modern", (115.0, 1.602, 0.15e-3, 1617.0, 9521.0, 0.655, 0.6282, 0.2465, 1.834, 4.186), CLOSED_TWO_BY_TWELVE,
                model.CONDENSER_CARDIOID, model.Placement(0.02, 0.05)),
        MODERN),
    BuiltInCabinet(
        "qlx/KDT_Vint_IR_v2.wav", "QLX Vintage: open-back 1x12 combo, dynamic near the surround",
        _design("QLX Vintage", (115.0, 2.5, 0.9e-3, 900.0, 2289.0, 0.6792, 0.9, 0.7463, 0.5, 3.974), OPEN_ONE_BY_TWELVE,
                model.DYNAMIC_CARDIOID, model.Placement(0.09, 0.03), COMBO_ROOM),
        VINTAGE),
    BuiltInCabinet(
        "ostrel/BMoor_Modern_IR_v2.wav", "Ostrel Modern: deep closed 4x12, dynamic on the cap",
        _design("Ostrel Modern", (115.0, 1.289, 0.2783e-3, 1001.0, 9884.0, 0.4937, 0.6585, 0.3478, 1.985, 5.655), CLOSED_FOUR_BY_TWELVE_DEEP,
                model.DYNAMIC_CARDIOID, model.Placement(0.0, 0.02)),
        MODERN),
    BuiltInCabinet(
        "ostrel/BMoor_Vint_IR_v2.wav", "Ostrel Vintage: open-back 2x12, condenser a little way back in a live room",
        _design("Ostrel Vintage", (115.0, 2.5, 0.5046e-3, 936.0, 2059.0, 0.598, 0.9, 0.7207, 0.5, 5.918), OPEN_TWO_BY_TWELVE,
                model.CONDENSER_CARDIOID, model.Placement(0.05, 0.08), LIVE_ROOM),
        VINTAGE),
)
