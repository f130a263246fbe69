"""Checks on the committed cabinet responses and the cab-drive network.

The expected figures are the products' stated formats, the range measured on real miked
cabinets, and the physics of a stable, near-linear stage at low level.
"""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
STUDIO_CABS = os.path.dirname(HERE)
ROOT = os.path.dirname(os.path.dirname(STUDIO_CABS))
sys.path.insert(0, STUDIO_CABS)

import numpy as np  # noqa: E402

from tonedial_audio import analysis, drive_network, wavfile  # noqa: E402

RESPONSES = (
    "kelvor/Kelvor_Modern_IR_v2.wav",
    "kelvor/Kelvor_Vint_IR_v2.wav",
    "kelvor/Kelvor_Lead_IR_v4.wav",
    "qlx/KDT_Modern_IR_v3.wav",
    "qlx/KDT_Vint_IR_v2.wav",
    "ostrel/BMoor_Modern_IR_v2.wav",
    "ostrel/BMoor_Vint_IR_v2.wav",
)
RESPONSE_BYTES = 118800
RESPONSE_FRAMES = 29184
RESPONSE_RATE = 96000
NETWORK = os.path.join(ROOT, "resources", "common", "Cab1960Vintage_best_data_2x16.json")


def read(relative):
    with open(os.path.join(ROOT, "resources", relative), "rb") as f:
        return f.read()


class CabinetResponses(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.responses = {name: wavfile.decode(read(name)) for name in RESPONSES}

    def test_each_is_a_mono_float_wave_of_the_stated_size(self):
        for name, content in self.responses.items():
            with self.subTest(name):
                self.assertEqual(len(read(name)), RESPONSE_BYTES)
                self.assertEqual(content.sample_format, wavfile.IEEE_FLOAT)
                self.assertEqual((content.channels, content.sample_rate, content.bits), (1, RESPONSE_RATE, 32))
                self.assertEqual(content.samples.size, RESPONSE_FRAMES)
                self.assertTrue(np.all(np.isfinite(content.samples)))

    def test_each_starts_at_once(self):
        for name, content in self.responses.items():
            with self.subTest(name):
                ir = content.samples
                self.assertEqual(analysis.leading_silence_samples(ir), 0)
                # The direct sound, not a late reflection, is the loudest moment.
                self.assertLess(np.argmax(np.abs(ir)), RESPONSE_RATE // 1000)

    def test_each_lies_inside_the_range_of_real_cabinets(self):
        for name, content in self.responses.items():
            with self.subTest(name):
                ir = content.samples
                excess = analysis.envelope_excess_db(ir, RESPONSE_RATE)
                self.assertEqual(excess.max(), 0.0, f"outside by {np.round(excess, 1)} dB")
                arrival_90 = analysis.energy_arrival_ms(ir, RESPONSE_RATE, 0.90)
                arrival_99 = analysis.energy_arrival_ms(ir, RESPONSE_RATE, 0.99)
                self.assertTrue(analysis.ENERGY_90_MS[0] <= arrival_90 <= analysis.ENERGY_90_MS[1], arrival_90)
                self.assertTrue(analysis.ENERGY_99_MS[0] <= arrival_99 <= analysis.ENERGY_99_MS[1], arrival_99)

    def test_each_has_a_cabinets_fine_comb_not_a_filters_smooth_curve(self):
        smooth_filter = np.zeros(RESPONSE_FRAMES)
        smooth_filter[:64] = np.hanning(128)[64:]
        self.assertLess(analysis.fine_structure_db(smooth_filter, RESPONSE_RATE), 0.5)
        for name, content in self.responses.items():
            with self.subTest(name):
                self.assertGreater(analysis.fine_structure_db(content.samples, RESPONSE_RATE), 1.0)

    def test_siblings_are_distinct_cabinets(self):
        # Third-octave curves of any two cabinets of one product differ by at least 2 dB RMS:
        # different boxes, speakers and microphones, not one response renamed.
        centres = 1000.0 * 2.0 ** (np.arange(-15, 13) / 3.0)
        curves = {name: analysis.relative_levels_db(c.samples, RESPONSE_RATE, centres)
                  for name, c in self.responses.items()}
        for product in ("kelvor", "qlx", "ostrel"):
            siblings = [name for name in RESPONSES if name.startswith(product)]
            for i, first in enumerate(siblings):
                for second in siblings[i + 1:]:
                    with self.subTest(pair=(first, second)):
                        self.assertGreater(np.sqrt(np.mean((curves[first] - curves[second]) ** 2)), 2.0)


# What the names promise, as the least differences between siblings of one product.
SOFTER_TOP_DB = 3.0  # Vintage's 8-12.5 kHz under Modern's
EARLIER_ROLL_OFF = 2.0 ** (1.0 / 3.0)  # Vintage's roll-off at least a third of an octave lower
MORE_LOW_MIDS_DB = 2.0  # Vintage's 200-400 Hz over Modern's
MORE_PRESENCE_DB = 2.0  # Modern's 4-6.3 kHz over Vintage's
UPPER_MID_PUSH_DB = 2.0  # Lead's 1.6-3.15 kHz over both siblings'
PAIRS = (
    ("kelvor/Kelvor_Modern_IR_v2.wav", "kelvor/Kelvor_Vint_IR_v2.wav"),
    ("qlx/KDT_Modern_IR_v3.wav", "qlx/KDT_Vint_IR_v2.wav"),
    ("ostrel/BMoor_Modern_IR_v2.wav", "ostrel/BMoor_Vint_IR_v2.wav"),
)
LEAD = "kelvor/Kelvor_Lead_IR_v4.wav"


class CabinetCharacters(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.figures = {name: analysis.character(wavfile.decode(read(name)).samples, RESPONSE_RATE)
                       for name in RESPONSES}

    def test_figures_tell_a_dark_response_from_a_bright_one(self):
        # An independent check of the figures themselves on one-pole low-passes, whose power response
        # (1 - p)^2 / (1 - 2 p cos w + p^2) is known in closed form.
        def low_pass(corner_hz):
            pole = np.exp(-2 * np.pi * corner_hz / RESPONSE_RATE)
            return pole, (1 - pole) * pole ** np.arange(RESPONSE_FRAMES)

        def power_db(pole, hz):
            w = 2 * np.pi * np.asarray(hz) / RESPONSE_RATE
            return 10 * np.log10((1 - pole) ** 2 / (1 - 2 * pole * np.cos(w) + pole**2))

        pole, dark = low_pass(2000.0)
        _, bright = low_pass(12000.0)
        dark_figures = analysis.character(dark, RESPONSE_RATE)
        self.assertLess(dark_figures["top_db"], analysis.character(bright, RESPONSE_RATE)["top_db"] - 6.0)
        reference = np.mean(power_db(pole, analysis.REFERENCE_BANDS_HZ))
        grid = np.linspace(2500.0, 20000.0, 17501)
        expected = grid[np.argmax(power_db(pole, grid) < reference + analysis.ROLL_OFF_DB)]
        self.assertAlmostEqual(dark_figures["roll_off_hz"] / expected, 1.0, delta=0.03)

    def test_vintage_has_a_softer_top_an_earlier_roll_off_and_more_low_mids(self):
        for modern, vintage in PAIRS:
            with self.subTest(vintage):
                m, v = self.figures[modern], self.figures[vintage]
                self.assertLess(v["top_db"], m["top_db"] - SOFTER_TOP_DB)
                self.assertLess(v["roll_off_hz"] * EARLIER_ROLL_OFF, m["roll_off_hz"])
                self.assertGreater(v["low_mids_db"], m["low_mids_db"] + MORE_LOW_MIDS_DB)

    def test_modern_has_the_tighter_bass_and_more_presence(self):
        for modern, vintage in PAIRS:
            with self.subTest(modern):
                m, v = self.figures[modern], self.figures[vintage]
                self.assertLess(m["bass_decay_ms"], v["bass_decay_ms"])
                self.assertGreater(m["presence_db"], v["presence_db"] + MORE_PRESENCE_DB)

    def test_lead_pushes_the_upper_mids_past_its_siblings(self):
        siblings = [name for name in RESPONSES if name.startswith("kelvor/") and name != LEAD]
        for sibling in siblings:
            with self.subTest(sibling):
                self.assertGreater(self.figures[LEAD]["upper_mids_db"],
                                   self.figures[sibling]["upper_mids_db"] + UPPER_MID_PUSH_DB)


def sine(amplitude, frequency, rate, seconds=0.04):
    return amplitude * np.sin(2 * np.pi * frequency * np.arange(int(seconds * rate)) / rate)


def steady_gain_db(signal_in, signal_out):
    half = signal_in.size // 2
    return 20 * np.log10(np.sqrt(np.mean(signal_out[half:] ** 2) / np.mean(signal_in[half:] ** 2)))


class CabDriveNetwork(unittest.TestCase):
    RATES = (22050.0, 44100.0, 48000.0, 96000.0, 192000.0)

    @classmethod
    def setUpClass(cls):
        with open(NETWORK, encoding="ascii") as f:
            cls.text = f.read()
        cls.weights = drive_network.from_json(cls.text)

    def test_file_has_the_layer_layout_and_size(self):
        self.assertEqual(len(self.text.encode("ascii")), drive_network.FILE_BYTES)
        self.assertEqual([k.shape for k in self.weights.kernels], [(2, 16), (16, 16), (16, 1)])

    def test_layout_errors_are_refused(self):
        wrong_activation = self.text.replace('"activation": "tanh"', '"activation": "relu"', 1)
        with self.assertRaises(ValueError):
            drive_network.from_json(wrong_activation)

    def test_low_pass_matches_its_closed_form_at_every_rate(self):
        # One pole at 0.42 of the rate by the prewarped bilinear transform does not depend on the rate.
        tangent = np.tan(np.pi * 0.42)
        for rate in self.RATES:
            b, a1 = drive_network.low_pass_coefficients(rate)
            self.assertAlmostEqual(b, tangent / (1 + tangent), places=5)
            self.assertAlmostEqual(a1, (tangent - 1) / (tangent + 1), places=5)

    def test_quiet_input_passes_near_unity_at_every_rate(self):
        for rate in self.RATES:
            for frequency in (100.0, 1000.0):
                with self.subTest(rate=rate, frequency=frequency):
                    x = sine(0.1, frequency, rate)
                    out, _ = drive_network.run(self.weights, x, rate)
                    self.assertLess(abs(steady_gain_db(x, out)), 0.5)

    def test_loud_input_is_compressed(self):
        for rate in (44100.0, 96000.0):
            with self.subTest(rate=rate):
                x = sine(15.0, 200.0, rate)
                out, state = drive_network.run(self.weights, x, rate)
                self.assertLess(steady_gain_db(x, state), -6.0)
                self.assertLess(steady_gain_db(x, out), -1.5)

    def test_recurrence_is_stable_and_comes_to_rest_at_every_rate(self):
        rng = np.random.default_rng(5)
        for rate in self.RATES:
            with self.subTest(rate=rate):
                burst = rng.uniform(-60.0, 60.0, int(0.02 * rate))
                step = np.full(int(0.01 * rate), 40.0)
                silence = np.zeros(int(0.03 * rate))
                x = np.concatenate((burst, step, -step, silence))
                out, state = drive_network.run(self.weights, x, rate)
                self.assertTrue(np.all(np.isfinite(state)))
                self.assertLess(np.max(np.abs(state)), 10.0)
                self.assertLess(np.max(np.abs(state[-int(0.005 * rate):])), 1e-4)

    def test_state_loop_gain_stays_inside_the_stable_sector(self):
        # With the drive x frozen, the loop s -> low-pass(s + r y(x, s)) is stable while its gain
        # -r (y(x, s) - y(x, s*)) / (s - s*) towards the rest point s* lies between 0 and 1 + 1/b
        # (b the low-pass gain; a two-pole Jury test). r is largest at 22.05 kHz.
        b, _ = drive_network.low_pass_coefficients(48000.0)
        largest_ratio = drive_network.NETWORK_RATE / 22050.0
        drives = np.linspace(-60.0, 60.0, 121)
        low, high = np.full(drives.shape, -12.0), np.full(drives.shape, 12.0)
        for _ in range(50):
            middle = 0.5 * (low + high)
            rising = self.weights.step(drives, middle) > 0
            low, high = np.where(rising, middle, low), np.where(rising, high, middle)
        rest = 0.5 * (low + high)
        self.assertLess(np.max(np.abs(rest[np.abs(drives) < 0.01])), 1e-6)  # silence rests at 0
        x, s = np.meshgrid(drives, np.linspace(-6.0, 6.0, 97))
        apart = np.abs(s - rest) > 0.05
        gains = -largest_ratio * self.weights.step(x[apart], s[apart]) / (s - rest)[apart]
        self.assertGreater(np.min(gains), 0.0)
        self.assertLess(np.max(gains), 1 + 1 / b)

if __name__ == "__main__":
    unittest.main()
