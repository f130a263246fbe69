"""Every product's voices, cabinets and default tone, played through the built plug-ins on the six kinds
of synthesised playing at a peak of -9 dBFS, effects off, knobs at their defaults, in integrated
loudness on the mix of all six: each voice (both qualities) within 2 LU of its product's median voice,
any two cabinets of a product within 1.5 LU, and any two products' default tones within 3 LU."""
import os
import statistics
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import balance  # noqa: E402

BUILD = os.environ.get("TONEDIAL_BUILD_DIR", "")
PRODUCTS = ("kelvor", "qlx", "ostrel")
VOICES = {"kelvor": 2, "qlx": 8, "ostrel": 2}
CABINETS = {"kelvor": 3, "qlx": 2, "ostrel": 2}


class LevelBalance(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with tempfile.TemporaryDirectory() as folder:
            cls.takes = balance.render(BUILD, folder)
        balance.report(cls.takes)

    def test_every_take_plays(self):
        # A silent take (an untrained voice, a cabinet that failed to load) must not pass the windows
        # by dropping out of them.
        for product in PRODUCTS:
            self.assertEqual(len(balance.voices(self.takes, product)), 2 * VOICES[product])
            self.assertEqual(len(balance.cabinets(self.takes, product)), CABINETS[product])
        for take in self.takes:
            for material, lufs in take["lufs"].items():
                self.assertGreater(lufs, -50.0, f"{take['product']} {take['voice']} {take['cabinet']} on {material}")

    def test_voices_within_2_lu_of_the_median_voice(self):
        for product in PRODUCTS:
            rows = balance.voices(self.takes, product)
            median = statistics.median(t["lufs"]["mix"] for t in rows)
            for t in rows:
                with self.subTest(product=product, voice=t["voice"], quality=t["quality"]):
                    self.assertLessEqual(abs(t["lufs"]["mix"] - median), balance.VOICE_WINDOW_LU)

    def test_default_tones_within_3_lu(self):
        defaults = [t["lufs"]["mix"] for t in self.takes if t["default"]]
        self.assertEqual(len(defaults), len(PRODUCTS))
        self.assertLessEqual(balance.spread(defaults), balance.PRODUCT_WINDOW_LU)

    def check_cabinets(self, product):
        mixes = [t["lufs"]["mix"] for t in balance.cabinets(self.takes, product)]
        self.assertLessEqual(balance.spread(mixes), balance.CABINET_WINDOW_LU)

    def test_kelvor_cabinets_within_1_5_lu(self):
        self.check_cabinets("kelvor")

    def test_qlx_cabinets_within_1_5_lu(self):
        self.check_cabinets("qlx")

    # The convolution brings every built-in response to the same energy, so a cabinet's loudness is
    # set by its spectrum alone and no scaling of its file moves it: Ostrel's two were brought
    # together by their voicing (studio/cabs/tonedial_audio/designs.py).
    def test_ostrel_cabinets_within_1_5_lu(self):
        self.check_cabinets("ostrel")


if __name__ == "__main__":
    unittest.main()
