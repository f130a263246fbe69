"""Checks of the rules the pictures must keep.

    /usr/bin/python3 -m unittest discover -s studio/skins -p 'test_*.py'
"""
import math
import sys
import unittest
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parent))

from scenes import kelvor, kelvor_back, ostrel, qlx, tuner  # noqa: E402
from skinlib.output import over_matte  # noqa: E402

LAST_FRAME = 126
SWEEP_DEGREES = 270


def shown_frame(normalised):
    """The frame the editor's knob shows: the normalised value times the last frame, truncated."""
    return int(normalised * LAST_FRAME)


def mark_angle(normalised):
    return math.radians((normalised - 0.5) * SWEEP_DEGREES)


class PointerStandsOnTheMarks(unittest.TestCase):
    def test_gain_knobs_point_at_every_printed_value(self):
        # Travel (0..10) at which each whole value 0..10 sits on each product's knob map. Ostrel's map
        # has breakpoints at 0, 2, 4, 5, 6, 8 and 10 only; its odd values lie halfway between them.
        two_maps = [0, 0.8, 1.8, 2.7, 3.8, 4.8, 5.8, 6.7, 7.8, 8.9, 10]
        vintage = [0, 0.9, 1.8, 2.8, 3.8, 4.8, 5.8, 6.85, 7.9, 8.95, 10]
        for name, angle_of_frame, travels in (("kelvor", kelvor.gain_frame_angle, two_maps),
                                              ("qlx", qlx.frame_angle, two_maps),
                                              ("ostrel", ostrel.frame_angle, vintage)):
            for value, travel in enumerate(travels):
                with self.subTest(product=name, value=value):
                    frame = shown_frame(travel / 10)
                    self.assertAlmostEqual(angle_of_frame(frame), mark_angle(travel / 10), places=6)

    def test_back_panel_knobs_point_at_their_marks(self):
        cases = {"dial1_": [i / 10 for i in range(11)], "dial2_": [i / 12 for i in range(13)],
                 "dial3_": [i / 10 for i in range(11)]}
        for strip, marks in cases.items():
            for mark in marks:
                with self.subTest(strip=strip, mark=mark):
                    frame = shown_frame(mark)
                    self.assertAlmostEqual(kelvor_back.frame_angle(frame, kelvor_back.STRIPS[strip][1]),
                                           mark_angle(mark), places=6)

    def test_frames_turn_one_way_and_span_the_sweep(self):
        angles = [kelvor.gain_frame_angle(i) for i in range(LAST_FRAME + 1)]
        self.assertTrue(all(b > a for a, b in zip(angles, angles[1:])))
        self.assertAlmostEqual(angles[0], mark_angle(0))
        self.assertAlmostEqual(angles[-1], mark_angle(1))


class SpritesRebuildTheFace(unittest.TestCase):
    def test_sprite_over_the_plain_face_gives_the_lit_one(self):
        rng = np.random.default_rng(3)
        plain = rng.random((40, 40, 3)) * 0.8 + 0.1
        # Light added in one corner, a shadow in another, nothing elsewhere.
        lit = plain.copy()
        lit[:20, :20] = np.minimum(plain[:20, :20] + 0.4 * rng.random((20, 20, 1)), 1)
        lit[20:, 20:] = plain[20:, 20:] * 0.3
        rgba = over_matte(lit, plain)
        alpha = rgba[..., 3:]
        rebuilt = rgba[..., :3] * alpha + plain * (1 - alpha)
        np.testing.assert_allclose(rebuilt, lit, atol=1e-5)
        self.assertEqual(float(alpha[20:, :20].max()), 0.0)  # untouched face stays clear


class ArrowsPointTheirWay(unittest.TestCase):
    def test_fine_tune_chevrons_point_up_and_down(self):
        # A chevron's tip is its narrowest part: the ink's spread from the middle column is smaller in
        # the half it points to.
        for up in (True, False):
            for state in ("normal", "hover", "down"):
                with self.subTest(up=up, state=state):
                    ink = tuner.small_arrow(up, state)[..., 3]
                    h, w = ink.shape
                    spread = np.abs(np.arange(w) - (w - 1) / 2)[None, :]
                    top = float((ink[: h // 2] * spread).sum() / ink[: h // 2].sum())
                    bottom = float((ink[h // 2:] * spread).sum() / ink[h // 2:].sum())
                    self.assertEqual(top < bottom, up, f"top {top:.2f}, bottom {bottom:.2f}")


if __name__ == "__main__":
    unittest.main()
