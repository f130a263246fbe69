"""Training the cab-drive network on the driven-speaker model.

Two stages, both deterministic (fixed seeds):
1. Fit the network's step y(x, s) to the model's rate of change per 96 kHz sample over the range
   of drive and state the stage meets: a good start, since the recurrence is a one-state
   integrator of that rate.
2. Back-propagation through the recurrence itself (rate ratio, low-pass and mix included) on
   guitar-like signals at several sample rates, so that the one network suits every rate.
"""

import numpy as np
from scipy.signal import butter, sosfilt

from . import driven_speaker as speaker
from .drive_network import NETWORK_RATE, DEFAULT_MIX, Weights, fast_tanh, fast_tanh_derivative, low_pass_coefficients

HIDDEN = 16
# The recurrence is trained where it can follow the continuous model closely. At 22.05 kHz a
# step spans most of the small-signal time constant; there it is held to stability (below).
TRAINING_RATES = (44100.0, 48000.0, 88200.0, 96000.0, 192000.0)
LOWEST_RATE = 22050.0
# Frozen drive x, the state's loop through the low-pass behaves like a linear one of gain
# -ratio * dy/ds, which is stable while that gain lies between 0 and 1 + 1/b (b = 0.7957, the
# low-pass gain: 2.257). Held, with a margin, at the lowest rate for the secant slope towards
# the rest point of every drive, and for the local slope at it.
STATE_GAIN_LIMIT = 2.2
STEEPEST_STATE_SLOPE = STATE_GAIN_LIMIT / (NETWORK_RATE / LOWEST_RATE)
LOUDEST_PEAK = 30.0  # drive input; a hot high-gain amplifier after 22 dB of drive
QUIETEST_PEAK = 0.02


class Adam:
    def __init__(self, shapes, rate):
        self.rate = rate
        self.m = [np.zeros(s) for s in shapes]
        self.v = [np.zeros(s) for s in shapes]
        self.t = 0

    def update(self, params, grads, rate_scale=1.0):
        self.t += 1
        for p, g, m, v in zip(params, grads, self.m, self.v):
            m *= 0.9
            m += 0.1 * g
            v *= 0.999
            v += 0.001 * g * g
            p -= self.rate * rate_scale * (m / (1 - 0.9**self.t)) / (np.sqrt(v / (1 - 0.999**self.t)) + 1e-9)


def _parameters(weights):
    return weights.kernels + weights.biases


def initial_weights(seed: int = 7) -> Weights:
    rng = np.random.default_rng(seed)
    kernels, biases = [], []
    for inputs, outputs in ((2, HIDDEN), (HIDDEN, HIDDEN), (HIDDEN, 1)):
        kernels.append(rng.normal(0.0, 1.0 / np.sqrt(inputs), (inputs, outputs)))
        biases.append(np.zeros(outputs))
    kernels[0][0] *= 0.3  # the drive spans tens; the state a few units
    return Weights(kernels, biases)


def _forward(weights, inputs):
    pre1 = inputs @ weights.kernels[0] + weights.biases[0]
    h1 = fast_tanh(pre1)
    pre2 = h1 @ weights.kernels[1] + weights.biases[1]
    h2 = fast_tanh(pre2)
    y = (h2 @ weights.kernels[2] + weights.biases[2])[:, 0]
    return pre1, h1, pre2, h2, y


def _backward(weights, inputs, cache, dy, grads):
    """Accumulates parameter gradients; returns d/dinputs."""
    pre1, h1, pre2, h2, _ = cache
    grads[2] += h2.T @ dy[:, None]
    grads[5] += dy.sum()
    dpre2 = (dy[:, None] @ weights.kernels[2].T) * fast_tanh_derivative(pre2)
    grads[1] += h1.T @ dpre2
    grads[4] += dpre2.sum(axis=0)
    dpre1 = (dpre2 @ weights.kernels[1].T) * fast_tanh_derivative(pre1)
    grads[0] += inputs.T @ dpre1
    grads[3] += dpre1.sum(axis=0)
    return dpre1 @ weights.kernels[0].T


def fit_rate(weights: Weights, iterations: int = 3000, seed: int = 11, log=print) -> Weights:
    """Stage 1: y(x, s) towards the model's change of state per 96 kHz sample."""
    rng = np.random.default_rng(seed)
    count = 16384
    x = np.concatenate((rng.uniform(-1, 1, count // 2) * LOUDEST_PEAK * 2.2,
                        rng.normal(0.0, 1.5, count // 2)))
    limit = speaker.excursion(LOUDEST_PEAK * 2.2)
    s = np.concatenate((rng.uniform(-1.15, 1.15, count // 2) * limit,
                        speaker.excursion(x[count // 2:]) + rng.normal(0.0, 0.4, count // 2)))
    target = speaker.rate_per_second(x, s) / NETWORK_RATE
    inputs = np.stack([x, s], axis=1)
    params = _parameters(weights)
    adam = Adam([p.shape for p in params], 0.01)
    for i in range(iterations):
        cache = _forward(weights, inputs)
        error = cache[4] - target
        grads = [np.zeros_like(p) for p in params]
        _backward(weights, inputs, cache, 2 * error / count / np.mean(target**2), grads)
        adam.update(params, grads, rate_scale=1.0 - 0.9 * i / iterations)
        if i % 500 == 0 or i == iterations - 1:
            log(f"  rate fit {i}: relative error {np.mean(error ** 2) / np.mean(target ** 2):.2e}")
    return weights


def guitar_like(rng, count: int, length: int, sample_rate: float) -> np.ndarray:
    """Plucked, amplifier-distorted notes band-limited like a cabinet's output, at levels from a
    soft clean touch to a loud high-gain chord (log-uniform peaks)."""
    t = np.arange(length) / sample_rate
    cabinet_band = butter(2, (90.0, 5000.0), btype="bandpass", fs=sample_rate, output="sos")
    signals = np.empty((count, length))
    for i in range(count):
        notes = rng.integers(1, 4)
        tone = np.zeros(length)
        onset = rng.integers(0, length // 4)
        for _ in range(notes):
            f0 = 82.4 * 2.0 ** (rng.integers(0, 30) / 12.0)
            for k in range(1, int(6000 / f0) + 1):
                tone += np.sin(2 * np.pi * f0 * k * t + rng.uniform(0, 2 * np.pi)) / k * np.exp(-t * k * 2.0)
        tone[:onset] = 0.0
        gain = np.exp(rng.uniform(0, np.log(40.0)))
        tone = sosfilt(cabinet_band, np.tanh(gain * tone / (np.abs(tone).max() + 1e-12)))
        peak = np.exp(rng.uniform(np.log(QUIETEST_PEAK), np.log(LOUDEST_PEAK)))
        signals[i] = tone * peak / (np.abs(tone).max() + 1e-12)
    return signals


def _recurrence_loss_and_grads(weights, x, target, sample_rate, mix, gradients=True):
    """Per-sequence normalised squared error of the stage's output, and its gradients."""
    batch, length = x.shape
    ratio = NETWORK_RATE / sample_rate
    b, a1 = low_pass_coefficients(sample_rate)
    state = np.zeros(batch)
    memory = np.zeros(batch)
    caches, inputs_all, outs = [], [], np.empty_like(x)
    for n in range(length):
        inputs = np.stack([x[:, n], state], axis=1)
        cache = _forward(weights, inputs)
        u = state + cache[4] * ratio
        w = b * u + memory
        memory = b * u - a1 * w
        state = w
        outs[:, n] = (w - x[:, n]) * mix + x[:, n]
        caches.append(cache)
        inputs_all.append(inputs)
    wanted = (target - x) * mix + x
    scale = 1.0 / (np.mean(wanted**2, axis=1, keepdims=True) + 1e-12) / (batch * length)
    error = outs - wanted
    loss = float(np.sum(error**2 * scale))
    if not gradients:
        return loss, None
    d_out = 2 * error * scale
    params = _parameters(weights)
    grads = [np.zeros_like(p) for p in params]
    g_state = np.zeros(batch)
    g_memory = np.zeros(batch)
    for n in range(length - 1, -1, -1):
        g_w = mix * d_out[:, n] + g_state - a1 * g_memory
        g_u = b * g_w + b * g_memory
        g_memory = g_w
        d_inputs = _backward(weights, inputs_all[n], caches[n], g_u * ratio, grads)
        g_state = g_u + d_inputs[:, 1]
    return loss, grads


def rest_points(weights: Weights, x: np.ndarray) -> np.ndarray:
    """For each drive x the state s* with y(x, s*) = 0, by bisection (y falls with s)."""
    low = np.full(x.shape, -3.0 * speaker.EXCURSION_LIMIT)
    high = np.full(x.shape, 3.0 * speaker.EXCURSION_LIMIT)
    for _ in range(50):
        middle = 0.5 * (low + high)
        rising = weights.step(x, middle) > 0
        low = np.where(rising, middle, low)
        high = np.where(rising, high, middle)
    return 0.5 * (low + high)


def state_gains(weights: Weights):
    """Secant slopes -(y(x, s) - y(x, s*)) / (s - s*) over the drive and state the stage can meet,
    and the local slopes -dy/ds at the rest points, per 96 kHz step."""
    drives = np.linspace(-2.0, 2.0, 161) * LOUDEST_PEAK
    rest = rest_points(weights, drives)
    x, s = np.meshgrid(drives, np.linspace(-1.6, 1.6, 81) * speaker.EXCURSION_LIMIT)
    rest_grid = np.broadcast_to(rest, x.shape)
    apart = np.abs(s - rest_grid) > 0.05
    secant = -weights.step(x[apart], s[apart]) / (s[apart] - rest_grid[apart])
    delta = 1e-4
    local = -(weights.step(drives, rest + delta) - weights.step(drives, rest - delta)) / (2 * delta)
    return secant, local


def is_stable(weights: Weights) -> bool:
    secant, local = state_gains(weights)
    slopes = np.concatenate((secant, local))
    return bool(np.min(slopes) > 0.0 and np.max(slopes) < STEEPEST_STATE_SLOPE)


def recurrence_error(weights: Weights, batches) -> float:
    """Mean normalised error of the stage's output over fixed (rate, input, model output) sets."""
    return float(np.mean([_recurrence_loss_and_grads(weights, x, target, rate, DEFAULT_MIX, gradients=False)[0]
                          for rate, x, target in batches]))


def fit_recurrence(weights: Weights, iterations: int = 80, batch: int = 48, length: int = 768, seed: int = 13,
                   log=print) -> Weights:
    """Stage 2: back-propagation through the recurrence, cycling through the training rates.

    A step that would leave the stable region is undone. Every tenth step the error over a fixed
    set at all training rates is measured; the best weights seen are the result.
    """
    rng = np.random.default_rng(seed)
    checks = [(rate, x, speaker.simulate(x, rate)) for rate in TRAINING_RATES
              for x in [guitar_like(rng, 16, length, rate)]]
    params = _parameters(weights)
    adam = Adam([p.shape for p in params], 0.0003)
    best_error = recurrence_error(weights, checks)
    best = [p.copy() for p in params]
    log(f"  recurrence: error {best_error:.2e} before")
    for i in range(iterations):
        rate = TRAINING_RATES[i % len(TRAINING_RATES)]
        x = guitar_like(rng, batch, length, rate)
        target = speaker.simulate(x, rate)
        _, grads = _recurrence_loss_and_grads(weights, x, target, rate, DEFAULT_MIX)
        norm = np.sqrt(sum(np.sum(g * g) for g in grads))
        if norm > 1.0:
            grads = [g / norm for g in grads]
        before = [p.copy() for p in params]
        adam.update(params, grads, rate_scale=1.0 - 0.9 * i / iterations)
        centre_at_rest(weights)
        if not is_stable(weights):
            for p, kept in zip(params, before):
                p[...] = kept
        if (i + 1) % 10 == 0:
            error = recurrence_error(weights, checks)
            log(f"  recurrence {i + 1}: error {error:.2e}")
            if error < best_error:
                best_error, best = error, [p.copy() for p in params]
    for p, kept in zip(params, best):
        p[...] = kept
    return weights


def centre_at_rest(weights: Weights) -> None:
    """Shift the last bias so that silence with a resting cone is a fixed point: no offset, no drift."""
    weights.biases[2][0] -= float(weights.step(np.zeros(1), np.zeros(1))[0])


def train(log=print) -> Weights:
    weights = initial_weights()
    fit_rate(weights, log=log)
    centre_at_rest(weights)
    if not is_stable(weights):
        raise RuntimeError("the fitted rate leaves the stable region; widen the fit's data")
    fit_recurrence(weights, log=log)
    centre_at_rest(weights)
    return weights
