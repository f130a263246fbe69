"""The loudness measure against the figures the standard and the broadcasters' compliance cases state,
and against a second, independent implementation where the machine has one."""
import ctypes
import ctypes.util
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import numpy as np  # noqa: E402

import loudness  # noqa: E402
import materials  # noqa: E402

RATE = 48000


def sine(dbfs, seconds, hz=1000.0, rate=RATE):
    t = np.arange(int(seconds * rate)) / rate
    return 10.0 ** (dbfs / 20.0) * np.sin(2.0 * np.pi * hz * t)


def stereo(*pieces):
    mono = np.concatenate(pieces)
    return np.stack([mono, mono], axis=1)


class PublishedFigures(unittest.TestCase):
    def test_full_scale_sine_in_one_channel_reads_minus_3_01(self):
        # The standard's own calibration: 0 dBFS at 1 kHz in one front channel is -3.01 LKFS.
        for rate in (44100, 48000, 96000):
            with self.subTest(rate=rate):
                self.assertAlmostEqual(loudness.integrated(sine(0.0, 5.0, rate=rate), rate), -3.01, delta=0.02)

    def test_compliance_cases_with_gating(self):
        # The first five cases of the broadcasters' compliance set: stereo 1 kHz tones, each to
        # read as stated within 0.1 LU.
        cases = [
            ("-23 dBFS for 20 s", stereo(sine(-23, 20)), -23.0),
            ("-33 dBFS for 20 s", stereo(sine(-33, 20)), -33.0),
            ("-36, -23, -36 dBFS (10, 60, 10 s)", stereo(sine(-36, 10), sine(-23, 60), sine(-36, 10)), -23.0),
            ("-72, -36, -23, -36, -72 dBFS", stereo(sine(-72, 10), sine(-36, 10), sine(-23, 60), sine(-36, 10),
                                                    sine(-72, 10)), -23.0),
            ("-26, -20, -26 dBFS (20, 20.1, 20 s)", stereo(sine(-26, 20), sine(-20, 20.1), sine(-26, 20)), -23.0),
        ]
        for name, audio, expected in cases:
            with self.subTest(case=name):
                self.assertAlmostEqual(loudness.integrated(audio, RATE), expected, delta=0.1)

    def test_k_weighting_response(self):
        # The pre-filter lifts the top by about 4 dB; the high-pass takes away the lowest octaves.
        from scipy import signal
        def gain_db(hz):
            total = 1.0
            for b, a in loudness.k_weighting(RATE):
                total *= abs(signal.freqz(b, a, worN=[hz], fs=RATE)[1][0])
            return 20.0 * np.log10(total)
        self.assertAlmostEqual(gain_db(1000.0), 0.69, delta=0.05)
        self.assertAlmostEqual(gain_db(10000.0), 4.0, delta=0.2)
        self.assertLess(gain_db(20.0), -10.0)

    def test_silence_and_short_signals(self):
        self.assertEqual(loudness.integrated(np.zeros(RATE), RATE), -np.inf)
        self.assertEqual(loudness.integrated(sine(-20, 0.3), RATE), -np.inf)  # shorter than a block
        self.assertEqual(loudness.integrated(sine(-75, 3.0), RATE), -np.inf)  # under the absolute gate


def second_implementation():
    path = ctypes.util.find_library("ebur128")
    return ctypes.CDLL(path) if path else None


@unittest.skipIf(second_implementation() is None, "no second loudness implementation on this machine")
class AgainstSecondImplementation(unittest.TestCase):
    def measure(self, audio):
        lib = second_implementation()
        lib.ebur128_init.restype = ctypes.c_void_p
        lib.ebur128_init.argtypes = [ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.ebur128_add_frames_double.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double), ctypes.c_size_t]
        lib.ebur128_loudness_global.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double)]
        lib.ebur128_destroy.argtypes = [ctypes.POINTER(ctypes.c_void_p)]
        frames = np.ascontiguousarray(np.atleast_2d(audio.T).T, dtype=np.float64)
        state = ctypes.c_void_p(lib.ebur128_init(frames.shape[1], RATE, (1 << 2) | 1))  # integrated mode
        lib.ebur128_add_frames_double(state, frames.ctypes.data_as(ctypes.POINTER(ctypes.c_double)), frames.shape[0])
        result = ctypes.c_double()
        lib.ebur128_loudness_global(state, ctypes.byref(result))
        lib.ebur128_destroy(ctypes.byref(state))
        return result.value

    def test_guitar_materials_agree(self):
        # Plucked strings with silences and dynamics, where gating and weighting both matter.
        audio, _ = materials.program()
        for name, piece in [("program", audio)] + materials.materials():
            with self.subTest(material=name):
                self.assertAlmostEqual(loudness.integrated(piece, RATE), self.measure(piece), delta=0.05)
        noisy = np.random.default_rng(3).normal(0.0, 0.1, (RATE * 4, 2)) * np.linspace(0, 1, RATE * 4)[:, None]
        self.assertAlmostEqual(loudness.integrated(noisy, RATE), self.measure(noisy), delta=0.05)


if __name__ == "__main__":
    unittest.main()
