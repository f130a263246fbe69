"""Voicing: choosing a speaker's free parameters so that the miked cabinet sounds as its name says.

A design fixes what a cabinet is (box, back, microphone and where it stands). The speaker's
own figures (resonance, damping, coil inductance, break-up, surround) are then searched, inside
ranges that real 12-inch guitar speakers span, for a response that reaches its character's
figures (analysis.character) and lies inside the range of measured cabinets at the place the
character asks for: each band's target is a fraction of the way from the lowest to the highest
real level. The search is deterministic (Nelder-Mead from a
fixed start); its results are written into the design table, so regenerating the files does
not search again.
"""

from dataclasses import dataclass, replace

import numpy as np
from scipy.optimize import minimize

from . import analysis
from . import cabinet_model as model

SAMPLE_RATE = 96000
FRAMES = 29184

# (name, lowest, highest) of each free speaker figure.
FREE_FIGURES = (
    ("resonance_hz", 65.0, 115.0),
    ("electrical_q", 0.5, 2.5),
    ("coil_inductance", 0.15e-3, 0.9e-3),
    ("first_breakup_hz", 900.0, 3200.0),
    ("damping_hz", 1500.0, 14000.0),
    ("surround_reflection", 0.0, 0.8),
    ("cone_mass_share", 0.4, 0.9),
    ("mode_strength", 0.1, 1.2),
    ("mode_coupling", 0.5, 6.0),  # of the box: how bare its lining is
    ("mechanical_q", 2.5, 10.0),
)
BAND_WEIGHT = 1.0  # how hard the search pulls towards the character's place inside the range
FIGURE_WEIGHT = 6.0  # and towards its figures
EDGE_MARGIN_DB = 0.5  # the search keeps this far inside the real range
# What a miss of one unit costs, per character figure: 1.5 dB on the band means, a third of an
# octave on the roll-off, 2 ms on the bass decay.
FIGURE_SCALES = {"low_mids_db": 1.5, "upper_mids_db": 1.5, "presence_db": 1.5, "top_db": 1.5,
                 "roll_off_hz": None, "bass_decay_ms": 2.0}
ROLL_OFF_SCALE_OCTAVES = 1.0 / 3.0


@dataclass(frozen=True)
class Character:
    """What a cabinet's name promises: per envelope band its place in the real range (0 lowest,
    1 highest), and targets for some of analysis.character's figures."""

    bands: np.ndarray
    figures: dict
DRIVER_FIGURES = {"resonance_hz", "electrical_q", "coil_inductance", "mechanical_q"}
BOX_FIGURES = {"mode_coupling"}


def _owner(design, name):
    if name in DRIVER_FIGURES:
        return "driver"
    return "box" if name in BOX_FIGURES else "cone"


def with_figures(design: model.CabinetDesign, values) -> model.CabinetDesign:
    changes = {"driver": {}, "cone": {}, "box": {}}
    for (name, _, _), value in zip(FREE_FIGURES, values):
        changes[_owner(design, name)][name] = float(value)
    return replace(design, **{part: replace(getattr(design, part), **c) for part, c in changes.items()})


def figures_of(design: model.CabinetDesign):
    return [getattr(getattr(design, _owner(design, n)), n) for n, _, _ in FREE_FIGURES]


def figure_misses(ir: np.ndarray, character: Character) -> dict:
    """Per character figure, how far the response misses its target in units of FIGURE_SCALES."""
    figures = analysis.character(ir, SAMPLE_RATE)
    misses = {}
    for name, target in character.figures.items():
        if name == "roll_off_hz":
            misses[name] = np.log2(figures[name] / target) / ROLL_OFF_SCALE_OCTAVES
        else:
            misses[name] = (figures[name] - target) / FIGURE_SCALES[name]
    return misses


def cost(ir: np.ndarray, character: Character) -> float:
    """Distance from the character's figures and its place in the real range; leaving the range
    costs far more."""
    levels = analysis.relative_levels_db(ir, SAMPLE_RATE)
    low, high = analysis.ENVELOPE_LOWEST_DB, analysis.ENVELOPE_HIGHEST_DB
    target = low + character.bands * (high - low)
    half_range = 0.5 * (high - low)
    inside = BAND_WEIGHT * np.sum(((levels - target) / half_range) ** 2)
    inside += FIGURE_WEIGHT * sum(miss**2 for miss in figure_misses(ir, character).values())
    outside = np.maximum(0.0, np.maximum(low + EDGE_MARGIN_DB - levels, levels - high + EDGE_MARGIN_DB))
    arrival_90 = analysis.energy_arrival_ms(ir, SAMPLE_RATE, 0.90)
    arrival_99 = analysis.energy_arrival_ms(ir, SAMPLE_RATE, 0.99)
    late = (
        max(0.0, analysis.ENERGY_90_MS[0] + 0.1 - arrival_90)
        + max(0.0, arrival_90 - analysis.ENERGY_90_MS[1] + 0.3)
        + max(0.0, analysis.ENERGY_99_MS[0] + 0.5 - arrival_99)
        + max(0.0, arrival_99 - analysis.ENERGY_99_MS[1] + 1.0)
    )
    smooth = max(0.0, 1.6 - analysis.fine_structure_db(ir, SAMPLE_RATE))
    return float(inside + 50.0 * np.sum(outside**2) + 200.0 * late**2 + 20.0 * smooth**2)


EVALUATIONS = 200
SIMPLEX_STEP = 0.15  # of each figure's range


def search(design: model.CabinetDesign, character, evaluations: int = EVALUATIONS):
    """Best free figures for the design's character, and the cost they reach."""
    lows = np.array([low for _, low, _ in FREE_FIGURES])
    highs = np.array([high for _, _, high in FREE_FIGURES])
    start = (np.array(figures_of(design)) - lows) / (highs - lows)

    def objective(unit):
        values = lows + np.clip(unit, 0.0, 1.0) * (highs - lows)
        return cost(model.impulse_response(with_figures(design, values), SAMPLE_RATE, FRAMES), character)

    # Each first step points into the range, also from a figure that starts at its bound.
    steps = np.where(start + SIMPLEX_STEP <= 1.0, SIMPLEX_STEP, -SIMPLEX_STEP)
    simplex = [start] + [start + steps[i] * np.eye(len(start))[i] for i in range(len(start))]
    result = minimize(objective, start, method="Nelder-Mead",
                      options={"maxfev": evaluations, "initial_simplex": np.array(simplex), "xatol": 1e-3})
    best = lows + np.clip(result.x, 0.0, 1.0) * (highs - lows)
    return best, float(result.fun)
