#!/usr/bin/python3
"""Writes the element-wise mean of several networks of one voice and size, in the same format.

    /usr/bin/python3 studio/voices/average_networks.py OUT.json IN.json...

The inputs are consecutive minutes of one run (studio/voices/checkpoints/minutes/). Late in a run the
weights wander around a minimum; one minute's network may settle badly from a zero state while the
mean of its neighbours lies nearer the middle and settles within the engine's warm-up.
"""
import json
import sys

import numpy as np


def as_shortest(array):
    if array.ndim == 0:
        return float(str(array))
    return [as_shortest(a) for a in array]


def mean_of(nodes):
    first = nodes[0]
    if isinstance(first, dict):
        if any(set(n) != set(first) for n in nodes):
            sys.exit("average_networks: the networks differ in their fields")
        return {key: mean_of([n[key] for n in nodes]) for key in first}
    if isinstance(first, list):
        try:
            arrays = [np.array(n, dtype=np.float64) for n in nodes]
        except (TypeError, ValueError):
            return first  # names, not weights
        if any(a.shape != arrays[0].shape for a in arrays):
            sys.exit("average_networks: the networks differ in size")
        # Rounded to single precision, as the engine reads it, and written in its shortest form.
        return as_shortest(np.mean(arrays, axis=0).astype(np.float32))
    if any(n != first for n in nodes):
        sys.exit("average_networks: the networks differ in their settings")
    return first


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    networks = []
    for path in sys.argv[2:]:
        with open(path) as f:
            networks.append(json.load(f))
    with open(sys.argv[1], "w") as f:
        json.dump(mean_of(networks), f, separators=(",", ":"))


if __name__ == "__main__":
    main()
