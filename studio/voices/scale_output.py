#!/usr/bin/python3
"""Scales a network's output by a level in dB, for a voice whose output trim has changed.

    /usr/bin/python3 studio/voices/scale_output.py OUT.json IN.json DB

Only the dense output layer changes: the network's error against its circuit, trimmed by the same
amount, stays what it was, and its idle noise moves with the level.
"""
import json
import sys

import numpy as np

from average_networks import as_shortest


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    with open(sys.argv[2]) as f:
        network = json.load(f)
    factor = 10.0 ** (float(sys.argv[3]) / 20.0)
    weights = network["state_dict"]
    for key in ("lin.weight", "lin.bias"):
        weights[key] = as_shortest((np.array(weights[key], dtype=np.float64) * factor).astype(np.float32))
    with open(sys.argv[1], "w") as f:
        json.dump(network, f, separators=(",", ":"))


if __name__ == "__main__":
    main()
