"""A guitar speaker pushed hard, as the cab-drive network learns it.

The output p follows the drive x as a first-order system:

    dp/dt = V * tanh(w0 * (g(x) - p) / V),     g(x) = x / sqrt(1 + (x / X)^2)

- g is the suspension's excursion limit: the cone's travel grows with the drive while it is
  small and saturates softly towards X;
- w0 is the small-signal corner (voice-coil inductance against its resistance): below it a
  quiet signal passes at unity gain;
- V is the cone's velocity limit: loud, fast swings cannot be followed, which compresses and
  darkens a hard-driven speaker's upper mids.

Units are those of the signal the plug-in feeds the stage: the cabinet's output after the
stage's drive gain. A clean guitar reaches peaks near 1 there, a loud high-gain amplifier 10 to 20.
"""

import numpy as np

EXCURSION_LIMIT = 4.0
CORNER_HZ = 5500.0
SLEW_LIMIT_HZ = 2000.0  # a sine at the excursion limit above this frequency meets the velocity limit
OVERSAMPLING = 8  # integration steps per sample


def excursion(x):
    return x / np.sqrt(1.0 + (x / EXCURSION_LIMIT) ** 2)


def rate_per_second(x, p):
    omega = 2 * np.pi * CORNER_HZ
    velocity = 2 * np.pi * SLEW_LIMIT_HZ * EXCURSION_LIMIT
    return velocity * np.tanh(omega * (excursion(x) - p) / velocity)


def simulate(x: np.ndarray, sample_rate: float) -> np.ndarray:
    """Output at each sample (samples along the last axis), from rest, by fourth-order Runge-Kutta
    with the input interpolated linearly between samples."""
    x = np.asarray(x, float)
    h = 1.0 / (sample_rate * OVERSAMPLING)
    p = np.zeros(x.shape[:-1])
    out = np.empty_like(x)
    previous = np.zeros(x.shape[:-1])
    for n in range(x.shape[-1]):
        current = x[..., n]
        for step in range(OVERSAMPLING):
            t0 = step / OVERSAMPLING
            x0 = previous + (current - previous) * t0
            xm = previous + (current - previous) * (t0 + 0.5 / OVERSAMPLING)
            x1 = previous + (current - previous) * (t0 + 1.0 / OVERSAMPLING)
            k1 = rate_per_second(x0, p)
            k2 = rate_per_second(xm, p + 0.5 * h * k1)
            k3 = rate_per_second(xm, p + 0.5 * h * k2)
            k4 = rate_per_second(x1, p + h * k3)
            p = p + h / 6.0 * (k1 + 2 * k2 + 2 * k3 + k4)
        out[..., n] = p
        previous = current
    return out
