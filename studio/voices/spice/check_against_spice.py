#!/usr/bin/python3
"""Checks the reference circuit against Debian's ngspice on the same circuits.

    /usr/bin/python3 studio/voices/spice/check_against_spice.py [--probe build/studio/voices/voices_probe]

1. Tone stack: the digital filter of each voice's stack against ngspice's AC analysis of the
   passive network, 20 Hz to 20 kHz; the largest difference must stay within 0.5 dB.
2. A driven triode stage (the input stage: coupling capacitor, grid leak, grid stopper, grid-current
   diode, Miller low-pass, plate resistor, bypassed cathode) with a 1 kHz sine: its first five
   harmonics against a transient simulation, within 2 dB each.
Prints every figure and exits non-zero if one is out of bounds.
"""
import argparse
import math
import os
import subprocess
import sys
import tempfile

import numpy as np

VOICES = ["kelvor_nopedal", "qlx_mode1", "qlx_mode4", "ostrel_channel2"]
FREQUENCIES = np.geomspace(20.0, 20000.0, 61)
TONE_STACK_TOLERANCE_DB = 0.5
HARMONIC_TOLERANCE_DB = 2.0
# Drives at which the stage clips: at small drives the upper harmonics sink below the
# simulator's own numerical floor (about -75 dB under the fundamental).
DRIVES_VOLTS = [2.0, 5.0]
SINE_HZ = 1000.0
FINE_RATE = 768000.0

# The triode and grid diode as the circuit models them (12AX7-like fit; diode: 0.2 V offset,
# 0.3 V quadratic knee, 2 kOhm forward resistance).
KOREN = ("2/1060*pow(max(V(p,k)/600*ln(1+exp(600*(0.01+V(gm,k)/sqrt(300+V(p,k)*V(p,k))))),1e-30),1.4)"
         " * (V(p,k) > 0 ? 1 : 0)")
DIODE = ("((V(g,k)-0.2) <= 0 ? 0 : ((V(g,k)-0.2) < 0.3 ? (V(g,k)-0.2)*(V(g,k)-0.2)/0.6 : (V(g,k)-0.2)-0.15))"
         "/2000")


def run_spice(netlist, output):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "circuit.cir")
        with open(path, "w") as f:
            f.write(netlist.replace("OUTPUT", os.path.join(folder, "out.txt")))
        # In batch mode ngspice exits with 1 when the analysis lives in a control block; the
        # written data is what counts.
        result = subprocess.run(["ngspice", "-b", path], capture_output=True, text=True)
        if not os.path.exists(os.path.join(folder, "out.txt")):
            raise RuntimeError("ngspice failed:\n" + result.stdout[-2000:] + result.stderr[-2000:])
        return np.loadtxt(os.path.join(folder, "out.txt"))


def tone_stack(probe, voice):
    values = subprocess.run([probe, "tonestack-values", voice], check=True, capture_output=True, text=True).stdout
    r1, r2, r3, r4, c1, c2, c3, t, l, m = map(float, values.split())
    tiny = 1e-3  # ohms for a pot turned fully to one end
    netlist = f"""* passive tone stack
V1 in 0 DC 0 AC 1
C1 in ttop {c1}
Rt1 ttop out {max((1 - t) * r1, tiny)}
Rt2 out tbot {max(t * r1, tiny)}
R4 in s {r4}
C2 s tbot {c2}
C3 s mtop {c3}
Rb tbot mtop {max(l * r2, tiny)}
Rm mtop 0 {max(m * r3, tiny)}
.control
ac dec 200 10 40k
wrdata OUTPUT vdb(out)
.endc
.end
"""
    data = run_spice(netlist, "out")
    spice_hz, spice_db = data[:, 0], data[:, 1]
    ours = subprocess.run([probe, "tonestack", voice] + [f"{f:.6f}" for f in FREQUENCIES], check=True,
                          capture_output=True, text=True).stdout.split()
    ours_db = np.array([float(v) for v in ours[1::2]])
    reference = np.interp(np.log(FREQUENCIES), np.log(spice_hz), spice_db)
    worst = np.max(np.abs(ours_db - reference))
    at = FREQUENCIES[np.argmax(np.abs(ours_db - reference))]
    return worst, at, reference


def harmonics_from_spice(values, volts):
    supply, rp, rk, ck, cc, rg, rs, miller_hz = values
    miller_r = 1000.0
    miller_c = 1.0 / (2 * math.pi * miller_r * miller_hz)
    step = 1.0 / FINE_RATE
    netlist = f"""* driven triode stage
VB b 0 DC {supply}
Vin in 0 DC 0 SIN(0 {volts} {SINE_HZ})
Cc in a {cc}
Rg a 0 {rg}
Rs a g {rs}
Bgrid g k I={DIODE}
Emiller mb 0 g 0 1
Rmiller mb gm {miller_r}
Cmiller gm 0 {miller_c}
Rp b p {rp}
Bplate p k I={KOREN}
Rk k 0 {rk}
Ck k 0 {ck}
.options reltol=1e-6 abstol=1e-15 vntol=1e-9
.control
tran {step} 0.5 0 {step / 4}
linearize v(p)
wrdata OUTPUT v(p)
.endc
.end
"""
    data = run_spice(netlist, "out")
    t, plate = data[:, 0], data[:, 1]
    keep = t >= 0.4
    t, plate = t[keep], plate[keep]
    out = []
    for h in range(1, 6):
        phasor = np.sum(plate * np.exp(-2j * np.pi * SINE_HZ * h * t)) * 2 / len(t)
        out.append(20 * math.log10(abs(phasor)))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--probe", default="build/studio/voices/voices_probe")
    args = parser.parse_args()
    failures = 0

    print("tone stack, digital filter against ngspice AC analysis")
    for voice in VOICES:
        worst, at, _ = tone_stack(args.probe, voice)
        ok = worst <= TONE_STACK_TOLERANCE_DB
        failures += not ok
        print(f"  {voice:18s} largest difference {worst:.3f} dB at {at:.0f} Hz  {'ok' if ok else 'OUT OF BOUNDS'}")

    print(f"triode input stage, {SINE_HZ:.0f} Hz sine: harmonics in dBV, ours / ngspice")
    for volts in DRIVES_VOLTS:
        lines = subprocess.run([args.probe, "triode", str(volts), str(SINE_HZ)], check=True, capture_output=True,
                               text=True).stdout.splitlines()
        values = [float(v) for v in lines[0].split()[1:]]
        ours = [float(line.split()[1]) for line in lines[1:6]]
        spice = harmonics_from_spice(values, volts)
        row = []
        for h, (a, b) in enumerate(zip(ours, spice), start=1):
            ok = abs(a - b) <= HARMONIC_TOLERANCE_DB
            failures += not ok
            row.append(f"H{h} {a:6.1f}/{b:6.1f}{'' if ok else ' OUT'}")
        print(f"  {volts:.1f} V peak: " + "  ".join(row))

    print("all within bounds" if failures == 0 else f"{failures} figures out of bounds")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
