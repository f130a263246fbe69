"""The cab-drive network as the plug-in runs it, and its file.

Per sample, with x the driven input and s the fed-back state:
    y = network(x, s)              dense 2->16, fast tanh, dense 16->16, fast tanh, dense 16->1
    u = s + y * rate_ratio         rate_ratio = 96000 / sample rate: y is a step per 96 kHz sample
    w = low-pass(u)                one pole at 0.42 x sample rate, transposed direct form II
    s = w
    out = (w - x) * mix + x
The file is JSON: "in_shape" [null, 2] and three dense layers, each kernel indexed
[input][output] and followed by its bias.
"""

import json

import numpy as np

NETWORK_RATE = 96000.0
DEFAULT_MIX = 0.4
LOW_PASS_SHARE = 0.42  # corner as a share of the sample rate
LAYER_SIZES = ((2, 16), (16, 16), (16, 1))
TANH_CONSTANTS = (0.16665888, 0.008347773, 0.00019221811, 3.5480862e-6)  # an odd polynomial near sinh
FILE_BYTES = 18005  # the size the plug-in's resource table is laid out for


def low_pass_coefficients(sample_rate: float):
    """b0 (= b1) and a1 of the bilinear one-pole with prewarping; the same at every rate."""
    omega = np.float32(6.2831855) * np.float32(LOW_PASS_SHARE * sample_rate)
    k = omega / np.tan(omega / (2.0 * sample_rate))
    b = 1.0 / (1.0 + k / omega)
    a1 = (1.0 - k / omega) / (1.0 + k / omega)
    return float(b), float(a1)


def fast_tanh(v):
    """tanh(v) as sinh / sqrt(sinh^2 + 1), sinh from the polynomial (exact square root here)."""
    q = v * v
    c1, c2, c3, c4 = TANH_CONSTANTS
    p = v * (1 + q * (c1 + q * (c2 + q * (c3 + q * c4))))
    return p / np.sqrt(p * p + 1)


def fast_tanh_derivative(v):
    q = v * v
    c1, c2, c3, c4 = TANH_CONSTANTS
    p = v * (1 + q * (c1 + q * (c2 + q * (c3 + q * c4))))
    dp = 1 + q * (3 * c1 + q * (5 * c2 + q * (7 * c3 + q * 9 * c4)))
    return dp / (p * p + 1) ** 1.5


class Weights:
    """Kernels as [input][output] and biases, in float64 for training."""

    def __init__(self, kernels, biases):
        self.kernels = [np.array(k, float) for k in kernels]
        self.biases = [np.array(b, float) for b in biases]

    def step(self, x, s):
        """The network's output y for arrays of inputs x and states s."""
        h = np.stack([x, s], axis=-1)
        for layer in range(2):
            h = fast_tanh(h @ self.kernels[layer] + self.biases[layer])
        return (h @ self.kernels[2] + self.biases[2])[..., 0]

    def as_float32(self):
        return Weights([k.astype(np.float32) for k in self.kernels], [b.astype(np.float32) for b in self.biases])


def run(weights: Weights, x: np.ndarray, sample_rate: float, mix: float = DEFAULT_MIX, dtype=np.float32):
    """The recurrence over a signal (or a batch: samples along the last axis), from a zero state.

    Returns (output, state). In float32 it is the plug-in's arithmetic but for the tanh's
    reciprocal square root, which the plug-in estimates and refines to about the same precision.
    """
    w32 = weights.as_float32() if dtype == np.float32 else weights
    x = np.asarray(x, dtype)
    ratio = dtype(NETWORK_RATE / sample_rate)
    b, a1 = (dtype(c) for c in low_pass_coefficients(sample_rate))
    mix = dtype(mix)
    state = np.zeros(x.shape[:-1], dtype)
    memory = np.zeros(x.shape[:-1], dtype)
    out = np.empty_like(x)
    states = np.empty_like(x)
    for n in range(x.shape[-1]):
        xn = x[..., n]
        u = state + w32.step(xn, state).astype(dtype) * ratio
        w = b * u + memory
        memory = b * u - a1 * w
        state = w
        states[..., n] = w
        out[..., n] = (w - xn) * mix + xn
    return out, states


def _layout(weights: Weights, indent: int, digits: int) -> str:
    """Pretty-printed network text: one number a line, signs aligned, `digits` after the point."""

    def pad(level):
        return " " * (indent * level)

    def array(values, level):
        return "[\n" + ",\n".join(pad(level + 1) + f"{float(v): .{digits}e}" for v in values) + "\n" + pad(level) + "]"

    layers = []
    for index, (kernel, bias) in enumerate(zip(weights.kernels, weights.biases)):
        rows = ",\n".join(pad(5) + array(row, 5) for row in kernel)
        layers.append(
            pad(2) + "{\n"
            + pad(3) + '"type": "dense",\n'
            + pad(3) + f'"activation": "{"tanh" if index < 2 else ""}",\n'
            + pad(3) + f'"shape": [null, {kernel.shape[1]}],\n'
            + pad(3) + '"weights": [\n'
            + pad(4) + "[\n" + rows + "\n" + pad(4) + "],\n"
            + pad(4) + array(bias, 4) + "\n"
            + pad(3) + "]\n"
            + pad(2) + "}"
        )
    return "{\n" + pad(1) + '"in_shape": [null, 2],\n' + pad(1) + '"layers": [\n' + ",\n".join(layers) + "\n" + pad(1) + "]\n}\n"


def to_json(weights: Weights) -> str:
    """The network file, exactly FILE_BYTES long.

    Of the layouts that fit (indent 2 to 6, 9 to 17 digits: at least a float's round trip), the
    longest is taken; the few bytes left over become spaces before the closing brace, where
    JSON allows whitespace.
    """
    best = None
    for indent in range(2, 7):
        for digits in range(8, 17):
            text = _layout(weights, indent, digits)
            if len(text) <= FILE_BYTES and (best is None or len(text) > len(best)):
                best = text
    if best is None:
        raise ValueError(f"no layout fits in {FILE_BYTES} bytes")
    return best[:-2] + " " * (FILE_BYTES - len(best)) + "}\n"


def from_json(text: str) -> Weights:
    """Reads the file; raises ValueError when its layout is not the plug-in's."""
    document = json.loads(text)
    if document.get("in_shape") != [None, 2]:
        raise ValueError("in_shape must be [null, 2]")
    layers = document.get("layers", [])
    if len(layers) != len(LAYER_SIZES):
        raise ValueError("three layers expected")
    kernels, biases = [], []
    for layer, (inputs, outputs), activation in zip(layers, LAYER_SIZES, ("tanh", "tanh", "")):
        kernel = np.array(layer["weights"][0], float)
        bias = np.array(layer["weights"][1], float)
        if layer["type"] != "dense" or layer["activation"] != activation or layer["shape"] != [None, outputs]:
            raise ValueError("layer type, activation or shape differs")
        if kernel.shape != (inputs, outputs) or bias.shape != (outputs,):
            raise ValueError("kernel or bias of the wrong size")
        kernels.append(kernel)
        biases.append(bias)
    return Weights(kernels, biases)
