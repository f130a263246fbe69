"""Pictures of a cabinet response: third octaves against the real range, the fine spectrum and
the first 20 ms."""

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (the back end must be chosen first)
import numpy as np  # noqa: E402

from . import analysis  # noqa: E402

THIRD_OCTAVES_HZ = 1000.0 * 2.0 ** (np.arange(-15, 13) / 3.0)  # 31.5 Hz to 16 kHz
FIRST_MS = 20.0


def plot_response(ir: np.ndarray, sample_rate: float, title: str, path: str) -> None:
    figure, (bands, fine, start) = plt.subplots(3, 1, figsize=(9, 11))
    figure.suptitle(title)

    centres = analysis.ENVELOPE_HZ
    bands.fill_between(centres, analysis.ENVELOPE_LOWEST_DB, analysis.ENVELOPE_HIGHEST_DB, color="0.85",
                       label="range of real cabinets")
    bands.semilogx(THIRD_OCTAVES_HZ, analysis.relative_levels_db(ir, sample_rate, THIRD_OCTAVES_HZ), "o-",
                   label="this cabinet")
    bands.semilogx(centres, analysis.relative_levels_db(ir, sample_rate), "kx", label="at the envelope's bands")
    bands.set_ylabel("dB against the 500 Hz-2 kHz mean")
    bands.set_xlim(30, 20000)
    bands.set_ylim(-50, 15)
    bands.grid(True, which="both", alpha=0.3)
    bands.legend(loc="lower left")

    freqs, power = analysis.power_spectrum(ir, sample_rate)
    reference = np.mean(analysis.band_levels_db(ir, sample_rate, analysis.REFERENCE_BANDS_HZ))
    inside = (freqs >= 20) & (freqs <= 20000)
    fine.semilogx(freqs[inside], 10 * np.log10(power[inside] + 1e-30) - reference, lw=0.5)
    fine.set_xlim(20, 20000)
    fine.set_ylim(-60, 20)
    fine.set_ylabel("fine spectrum, dB")
    fine.set_xlabel("Hz")
    fine.grid(True, which="both", alpha=0.3)

    count = int(sample_rate * FIRST_MS / 1000)
    start.plot(np.arange(count) * 1000.0 / sample_rate, ir[:count], lw=0.7)
    start.set_xlabel("ms")
    start.set_ylabel("amplitude")
    start.grid(True, alpha=0.3)

    figure.tight_layout()
    figure.savefig(path, dpi=80)
    plt.close(figure)


def plot_family(responses, sample_rate: float, title: str, path: str) -> None:
    """One product's cabinets overlaid: third octaves against the real range, and the fine spectra.

    responses: (name, samples) pairs.
    """
    figure, (bands, fine) = plt.subplots(2, 1, figsize=(9, 9))
    figure.suptitle(title)
    centres = analysis.ENVELOPE_HZ
    bands.fill_between(centres, analysis.ENVELOPE_LOWEST_DB, analysis.ENVELOPE_HIGHEST_DB, color="0.85",
                       label="range of real cabinets")
    for (name, ir), colour in zip(responses, ("C0", "C3", "C2")):
        bands.semilogx(THIRD_OCTAVES_HZ, analysis.relative_levels_db(ir, sample_rate, THIRD_OCTAVES_HZ), "o-",
                       color=colour, ms=3, label=name)
        freqs, power = analysis.power_spectrum(ir, sample_rate)
        reference = np.mean(analysis.band_levels_db(ir, sample_rate, analysis.REFERENCE_BANDS_HZ))
        inside = (freqs >= 20) & (freqs <= 20000)
        fine.semilogx(freqs[inside], 10 * np.log10(power[inside] + 1e-30) - reference, lw=0.5, color=colour,
                      label=name)
    bands.set_ylabel("third octaves, dB against the 500 Hz-2 kHz mean")
    bands.set_xlim(30, 20000)
    bands.set_ylim(-50, 15)
    bands.grid(True, which="both", alpha=0.3)
    bands.legend(loc="lower left")
    fine.set_xlim(20, 20000)
    fine.set_ylim(-60, 20)
    fine.set_ylabel("fine spectrum, dB")
    fine.set_xlabel("Hz")
    fine.grid(True, which="both", alpha=0.3)
    fine.legend(loc="lower left")
    figure.tight_layout()
    figure.savefig(path, dpi=80)
    plt.close(figure)
