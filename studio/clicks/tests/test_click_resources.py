"""Checks on the committed metronome clicks: the stated format and size, and six distinct sounds."""

import itertools
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(HERE)))
sys.path.insert(0, os.path.join(ROOT, "studio", "cabs"))

import numpy as np  # noqa: E402

from tonedial_audio import wavfile  # noqa: E402

NAMES = [f"Metronome{n}_{kind}.wav" for n in (1, 2, 3) for kind in ("click", "accent")]
FILE_BYTES = 21708
FRAMES = 9974
RATE = 44100


def read(name):
    with open(os.path.join(ROOT, "resources", "common", name), "rb") as f:
        return f.read()


class MetronomeClicks(unittest.TestCase):
    def test_each_is_16_bit_mono_at_44100_of_the_stated_size(self):
        for name in NAMES:
            with self.subTest(name):
                raw = read(name)
                self.assertEqual(len(raw), FILE_BYTES)
                content = wavfile.decode(raw)
                self.assertEqual(content.sample_format, wavfile.PCM_INTEGER)
                self.assertEqual((content.channels, content.sample_rate, content.bits), (1, RATE, 16))
                self.assertEqual(content.samples.size, FRAMES)

    def test_each_sounds_at_once_and_ends_in_silence(self):
        for name in NAMES:
            with self.subTest(name):
                samples = wavfile.decode(read(name)).samples
                self.assertGreater(np.max(np.abs(samples[: RATE // 200])), 0.1)  # within 5 ms
                self.assertLess(np.max(np.abs(samples[-10:])), 1e-3)
                self.assertLess(np.max(np.abs(samples)), 1.0)  # no clipping

    def test_accent_is_louder_than_its_click(self):
        for n in (1, 2, 3):
            click = wavfile.decode(read(f"Metronome{n}_click.wav")).samples
            accent = wavfile.decode(read(f"Metronome{n}_accent.wav")).samples
            with self.subTest(sound=n):
                self.assertGreater(np.max(np.abs(accent)), 1.2 * np.max(np.abs(click)))

    def test_all_six_spectra_differ(self):
        def spectrum(name):
            magnitude = np.abs(np.fft.rfft(wavfile.decode(read(name)).samples))
            return magnitude / np.linalg.norm(magnitude)

        spectra = {name: spectrum(name) for name in NAMES}
        for a, b in itertools.combinations(NAMES, 2):
            with self.subTest(pair=(a, b)):
                self.assertLess(float(np.dot(spectra[a], spectra[b])), 0.9)


if __name__ == "__main__":
    unittest.main()
