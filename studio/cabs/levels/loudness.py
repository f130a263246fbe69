"""Integrated loudness after ITU-R BS.1770-4, for judging how loud the products' voices and cabinets are.

K-weighting (a high shelf for the head, then the revised low-frequency B curve's high-pass), the mean
square over 400 ms blocks that overlap by 75 %, an absolute gate at -70 LUFS and a relative gate 10 LU
under the loudness of what passes the absolute gate. Channels are weighted 1.0 (left, right, centre);
a one-dimensional signal is one channel.

    /usr/bin/python3 studio/cabs/levels/loudness.py FILE.wav ...   prints each file's loudness
"""
import sys

import numpy as np
from scipy import signal

BLOCK_SECONDS = 0.4
STEP_SECONDS = 0.1  # 75 % overlap
ABSOLUTE_GATE_LUFS = -70.0
RELATIVE_GATE_LU = -10.0
OFFSET_DB = -0.691  # makes a 1 kHz sine of 0 dBFS in one channel read -3.01 LUFS
SILENT_LUFS = -np.inf

# The standard's two K-weighting stages at 48 kHz: a high shelf that models the head, then the
# revised low-frequency B curve's high-pass.
STANDARD_RATE = 48000.0
SHELF_48K = ([1.53512485958697, -2.69169618940638, 1.19839281085285], [1.0, -1.69065929318241, 0.73248077421585])
HIGH_PASS_48K = ([1.0, -2.0, 1.0], [1.0, -1.99004745483398, 0.99007225036621])


def _analogue(b, a, rate):
    """The analogue biquad whose bilinear transform at a rate is the digital biquad (b, a)."""
    def polynomial(c):
        u = [c[0] - c[1] + c[2], 2.0 * (c[0] - c[2]), c[0] + c[1] + c[2]]  # in u = s / (2 rate)
        return np.array([u[0] / (2.0 * rate) ** 2, u[1] / (2.0 * rate), u[2]])
    return polynomial(b), polynomial(a)


def k_weighting(rate):
    """The two biquads [(b, a), (b, a)] of the K-weighting at a sample rate: the standard's own at
    48 kHz, and elsewhere the same analogue filters through the bilinear transform."""
    stages = []
    for b, a in (SHELF_48K, HIGH_PASS_48K):
        if rate == STANDARD_RATE:
            stages.append((np.array(b), np.array(a)))
        else:
            stages.append(signal.bilinear(*_analogue(b, a, STANDARD_RATE), fs=rate))
    return stages


def block_powers(audio, rate):
    """K-weighted mean square of every 400 ms block (steps of 100 ms), summed over the channels."""
    channels = np.atleast_2d(np.asarray(audio, dtype=np.float64))
    if channels.shape[0] > channels.shape[1]:
        channels = channels.T  # frames along the first axis
    weighted = channels
    for b, a in k_weighting(rate):
        weighted = signal.lfilter(b, a, weighted, axis=1)
    block = int(round(BLOCK_SECONDS * rate))
    step = int(round(STEP_SECONDS * rate))
    if weighted.shape[1] < block:
        return np.zeros(0)
    cumulative = np.concatenate([np.zeros((weighted.shape[0], 1)), np.cumsum(weighted**2, axis=1)], axis=1)
    starts = np.arange(0, weighted.shape[1] - block + 1, step)
    return np.sum((cumulative[:, starts + block] - cumulative[:, starts]) / block, axis=0)


def power_to_lufs(power):
    with np.errstate(divide="ignore"):
        return OFFSET_DB + 10.0 * np.log10(power)


def integrated(audio, rate):
    """Integrated loudness in LUFS; minus infinity when no block passes the absolute gate."""
    powers = block_powers(audio, rate)
    powers = powers[power_to_lufs(powers) > ABSOLUTE_GATE_LUFS]
    if powers.size == 0:
        return SILENT_LUFS
    relative_gate = power_to_lufs(np.mean(powers)) + RELATIVE_GATE_LU
    powers = powers[power_to_lufs(powers) > relative_gate]
    return float(power_to_lufs(np.mean(powers)))


def main():
    sys.path.insert(0, __file__.rsplit("/", 1)[0])
    from materials import read_wav

    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for path in sys.argv[1:]:
        audio, rate = read_wav(path)
        print(f"{integrated(audio, rate):7.2f} LUFS  {path}")


if __name__ == "__main__":
    main()
