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


# Character figures: what "Modern", "Vintage" and "Lead" promise, in numbers. Band means are in dB
# against the 500 Hz to 2 kHz mean, taken over the nominal third octaves from the first to the last
# frequency given.
LOW_MIDS_HZ = (200.0, 400.0)
UPPER_MIDS_HZ = (1600.0, 3150.0)
PRESENCE_HZ = (4000.0, 6300.0)
TOP_HZ = (8000.0, 12500.0)
ROLL_OFF_DB = -15.0  # the top has rolled off where the smoothed curve falls this far under the reference
ROLL_OFF_FROM_HZ = 2500.0
BASS_BAND_HZ = (60.0, 200.0)
BASS_DECAY_DB = 20.0


def third_octaves_hz(low_hz: float, high_hz: float) -> np.ndarray:
    first = round(3 * np.log2(low_hz / 1000.0))
    last = round(3 * np.log2(high_hz / 1000.0))
    return 1000.0 * 2.0 ** (np.arange(first, last + 1) / 3.0)


def band_mean_db(ir: np.ndarray, sample_rate: float, band_hz) -> float:
    return float(np.mean(relative_levels_db(ir, sample_rate, third_octaves_hz(*band_hz))))


def roll_off_hz(ir: np.ndarray, sample_rate: float) -> float:
    """The lowest frequency above 2.5 kHz where the third-octave smoothed curve falls 15 dB under
    the 500 Hz to 2 kHz mean (on a 1/24-octave grid, the crossing interpolated)."""
    grid = ROLL_OFF_FROM_HZ * 2.0 ** (np.arange(0, 24 * np.log2(20000.0 / ROLL_OFF_FROM_HZ)) / 24.0)
    levels = relative_levels_db(ir, sample_rate, grid)
    below = np.flatnonzero(levels < ROLL_OFF_DB)
    if below.size == 0:
        return float(grid[-1])
    if below[0] == 0:
        return float(grid[0])
    i = below[0]
    share = (levels[i - 1] - ROLL_OFF_DB) / (levels[i - 1] - levels[i])
    return float(grid[i - 1] * (grid[i] / grid[i - 1]) ** share)


def bass_decay_ms(ir: np.ndarray, sample_rate: float) -> float:
    """Time in ms for the 60 to 200 Hz part of the response to decay by 20 dB (backward-integrated
    energy of a fourth-order band-pass): how tight the bass is."""
    from scipy.signal import butter, sosfilt

    sections = butter(2, BASS_BAND_HZ, "bandpass", fs=sample_rate, output="sos")
    bass = sosfilt(sections, np.concatenate((np.asarray(ir, float), np.zeros(int(sample_rate // 2)))))
    remaining = np.cumsum((bass**2)[::-1])[::-1]
    return 1000.0 * int(np.flatnonzero(remaining < remaining[0] * 10.0 ** (-BASS_DECAY_DB / 10.0))[0]) / sample_rate


def character(ir: np.ndarray, sample_rate: float) -> dict:
    return {
        "low_mids_db": band_mean_db(ir, sample_rate, LOW_MIDS_HZ),
        "upper_mids_db": band_mean_db(ir, sample_rate, UPPER_MIDS_HZ),
        "presence_db": band_mean_db(ir, sample_rate, PRESENCE_HZ),
        "top_db": band_mean_db(ir, sample_rate, TOP_HZ),
        "roll_off_hz": roll_off_hz(ir, sample_rate),
        "bass_decay_ms": bass_decay_ms(ir, sample_rate),
    }
