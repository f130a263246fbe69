#!/usr/bin/python3
"""Summarises several runs of the benchmark programs: each figure as the median of the runs and its range.

    benchmarks/summarise.py RESULTS_DIR

Reads RESULTS_DIR/PROGRAM.run*.json (one file a run of a program, as benchmarks/run writes them) and
prints, for each benchmark, its time and every counter as "median (lowest-highest)" over the runs, with
the machine's load average at the start of each run. A share is a ratio timed within one run, so its
median is taken over the runs' ratios, never formed from two medians.
"""
import glob
import json
import os
import re
import statistics
import sys

STANDARD_FIELDS = {"family_index", "per_family_instance_index", "repetitions", "repetition_index", "threads",
                   "iterations", "cpu_time", "items_per_second", "bytes_per_second"}


def figure(values):
    """'median (lowest-highest)' to three significant figures (whole numbers from 1000), or the one value
    of a single run."""
    def text(v):
        # Counters of seconds (per_sample, per_block) with an SI prefix, as the programs print them;
        # shares (all above a thousandth) as they are.
        for scale, prefix in ((1e-9, "n"), (1e-6, "u")):
            if 0 < abs(v) < 1000 * scale:
                return f"{v / scale:.3g}{prefix}"
        return f"{v:.3g}" if abs(v) < 1000 else f"{v:.0f}"
    middle = statistics.median(values)
    if len(values) == 1:
        return text(middle)
    return f"{text(middle)} ({text(min(values))}-{text(max(values))})"


def load_runs(results, program):
    runs = []
    for path in sorted(glob.glob(os.path.join(results, f"{program}.run*.json")),
                       key=lambda p: int(re.search(r"\.run(\d+)\.json$", p).group(1))):
        with open(path) as f:
            text = f.read()
        if text.strip():  # a program with nothing matching the filter writes an empty file
            runs.append(json.loads(text))
    return runs


def summarise(results, program):
    runs = [run for run in load_runs(results, program) if run.get("benchmarks")]
    if not runs:
        return
    loads = [", ".join(f"{v:.1f}" for v in run["context"].get("load_avg", [])) for run in runs]
    print(f"\n{program}: {len(runs)} runs; load average at each run's start: " + "; ".join(loads))
    figures = {}  # benchmark -> field -> values, in the order the benchmarks ran
    for run in runs:
        for entry in run["benchmarks"]:
            if entry.get("run_type") != "iteration" or "error_occurred" in entry:
                continue
            fields = figures.setdefault(entry["name"], {})
            fields.setdefault(f"time ({entry['time_unit']})", []).append(entry["real_time"])
            for key, value in entry.items():
                if key not in STANDARD_FIELDS and key != "real_time" and isinstance(value, (int, float)):
                    fields.setdefault(key, []).append(float(value))
    for name, fields in figures.items():
        print(f"  {name}")
        for key, values in fields.items():
            print(f"    {key:34s} {figure(values)}")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    results = sys.argv[1]
    programs = sorted({re.sub(r"\.run\d+\.json$", "", os.path.basename(p))
                       for p in glob.glob(os.path.join(results, "*.run*.json"))})
    for program in programs:
        summarise(results, program)


if __name__ == "__main__":
    main()
