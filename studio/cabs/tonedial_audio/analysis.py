"""Measurements that compare a cabinet response with real miked guitar cabinets.

The envelope is the range that eight measured close-miked cabinets span: third-octave levels
in dB against the mean of the 500 Hz to 2 kHz bands, and the times by which 90 % and 99 % of
the energy has arrived.
"""

import numpy as np

ENVELOPE_HZ = np.array([40, 63, 100, 160, 250, 400, 1000, 2500, 4000, 5000, 6300, 8000, 10000, 16000], float)
ENVELOPE_LOWEST_DB = np.array([-34, -12, -4, 3, 0, -4, -3, 4, 2, -1, -12, -22, -26, -47], float)
ENVELOPE_HIGHEST_DB = np.array([-6, -3, 10, 10, 6, 3, 0, 12, 10, 7, 6, -7, -7, -11], float)

# Nominal third-octave centres that form the reference mean.
REFERENCE_BANDS_HZ = np.array([500, 630, 800, 1000, 1250, 1600, 2000], float)

ENERGY_90_MS = (0.5, 4.3)
ENERGY_99_MS = (4.0, 17.0)

ANALYSIS_FFT = 1 << 18
THIRD_OCTAVE_HALF_WIDTH = 2.0 ** (1.0 / 6.0)


def power_spectrum(ir: np.ndarray, sample_rate: float):
    """Frequencies in Hz and |H|^2 of the zero-padded response."""
    spectrum = np.fft.rfft(ir, ANALYSIS_FFT)
    return np.fft.rfftfreq(ANALYSIS_FFT, 1.0 / sample_rate), np.abs(spectrum) ** 2


def band_levels_db(ir: np.ndarray, sample_rate: float, centres_hz: np.ndarray) -> np.ndarray:
    """Mean power density in each third-octave band, in dB (a third-octave smoothed magnitude)."""
    freqs, power = power_spectrum(ir, sample_rate)
    levels = []
    for centre in centres_hz:
        inside = (freqs >= centre / THIRD_OCTAVE_HALF_WIDTH) & (freqs < centre * THIRD_OCTAVE_HALF_WIDTH)
        levels.append(10.0 * np.log10(np.mean(power[inside]) + 1e-30))
    return np.array(levels)


def relative_levels_db(ir: np.ndarray, sample_rate: float, centres_hz: np.ndarray = ENVELOPE_HZ) -> np.ndarray:
    """Third-octave levels against the mean level of the 500 Hz to 2 kHz bands."""
    reference = np.mean(band_levels_db(ir, sample_rate, REFERENCE_BANDS_HZ))
    return band_levels_db(ir, sample_rate, centres_hz) - reference


def envelope_excess_db(ir: np.ndarray, sample_rate: float) -> np.ndarray:
    """Per envelope band: how far the level lies outside the real range (0 inside, > 0 outside)."""
    levels = relative_levels_db(ir, sample_rate)
    return np.maximum(0.0, np.maximum(ENVELOPE_LOWEST_DB - levels, levels - ENVELOPE_HIGHEST_DB))


def envelope_margin_db(ir: np.ndarray, sample_rate: float) -> np.ndarray:
    """Per envelope band: distance to the nearer edge of the range (negative when outside)."""
    levels = relative_levels_db(ir, sample_rate)
    return np.minimum(levels - ENVELOPE_LOWEST_DB, ENVELOPE_HIGHEST_DB - levels)


def energy_arrival_ms(ir: np.ndarray, sample_rate: float, share: float) -> float:
    """Time in ms by which `share` of the response's energy has arrived."""
    cumulative = np.cumsum(np.asarray(ir, float) ** 2)
    index = int(np.searchsorted(cumulative, share * cumulative[-1]))
    return 1000.0 * index / sample_rate


def fine_structure_db(ir: np.ndarray, sample_rate: float, low_hz: float = 200.0, high_hz: float = 5000.0) -> float:
    """Standard deviation in dB of the fine spectrum about its third-octave smoothing.

    A measured cabinet's comb of reflections and cone modes gives a few dB; a smooth filter
    gives a fraction of one.
    """
    freqs, power = power_spectrum(ir, sample_rate)
    inside = np.flatnonzero((freqs >= low_hz) & (freqs <= high_hz))
    fine = 10.0 * np.log10(power[inside] + 1e-30)
    log_f = np.log2(np.maximum(freqs, 1e-3))
    cumulative = np.concatenate(([0.0], np.cumsum(power)))
    lo = np.searchsorted(log_f, log_f[inside] - 1.0 / 6.0)
    hi = np.searchsorted(log_f, log_f[inside] + 1.0 / 6.0)
    smooth = 10.0 * np.log10((cumulative[hi] - cumulative[lo]) / (hi - lo) + 1e-30)
    return float(np.std(fine - smooth))


def leading_silence_samples(ir: np.ndarray, threshold: float = 1e-4) -> int:
    """Samples before the first one whose magnitude reaches `threshold` (a trimmer's -80 dB)."""
    loud = np.flatnonzero(np.abs(ir) >= threshold)
    return int(loud[0]) if loud.size else len(ir)
