#!/usr/bin/env python3
"""Prints a table of ratios from Google Benchmark JSON files.

Benchmarks named "<case>/vek" are ours; "<case>/<peer>" (a name part starting with "peer_")
are measured on the same work in the same run. The ratio is peer time / our time: above 1
means we are faster.

Each time is the median of the repetitions (run them with --benchmark_repetitions=N and
--benchmark_enable_random_interleaving=true, as scripts/bench does: this machine is shared and
noisy, so one slow stretch must not fall on one side only). The spread shown beside it is
the half-range of the repetitions in percent of the median (min..max); the ratio's own range
pairs the extremes (slowest peer over fastest ours .. fastest peer over slowest ours).
Individual repetitions are used where the file has them; a file written with aggregates only
falls back to its "median" aggregate (then no spread is known). A benchmark that failed its
agreement check (SkipWithError) is listed as failed, never as a time.
"""
import json
import statistics
import sys
from collections import defaultdict


def engine_and_case(name):
    parts = name.split("/")
    for i, p in enumerate(parts):
        if p == "vek" or p.startswith("peer_"):
            return p, "/".join(parts[:i] + parts[i + 1:])
    return None, None


def load(paths):
    runs = defaultdict(lambda: defaultdict(list))    # case -> engine -> [times]
    medians = defaultdict(dict)                       # case -> engine -> median aggregate
    failed = defaultdict(dict)                        # case -> engine -> message
    units = {}
    for path in paths:
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            # A program that crashed mid-run leaves a partial file: report it, keep the rest.
            print(f"(skipping {path}: {e})", file=sys.stderr)
            continue
        for b in data.get("benchmarks", []):
            name = b.get("run_name", b["name"])
            engine, case = engine_and_case(name)
            if engine is None:
                continue
            if b.get("error_occurred"):
                failed[case][engine] = b.get("error_message", "failed")
                continue
            units[case] = b.get("time_unit", "ns")
            if b.get("run_type") == "aggregate":
                if b.get("aggregate_name") == "median":
                    medians[case][engine] = b["real_time"]
                continue
            runs[case][engine].append(b["real_time"])
    return runs, medians, failed, units


def summarise(runs, medians):
    """case -> engine -> (median, low, high, repetitions)"""
    out = defaultdict(dict)
    for case in set(runs) | set(medians):
        for engine in set(runs.get(case, {})) | set(medians.get(case, {})):
            times = runs.get(case, {}).get(engine, [])
            if times:
                out[case][engine] = (statistics.median(times), min(times), max(times), len(times))
            else:
                m = medians[case][engine]
                out[case][engine] = (m, m, m, 0)
    return out


def spread(m, lo, hi):
    return 0.0 if m == 0 else 50.0 * (hi - lo) / m


def main(paths):
    runs, medians, failed, units = load(paths)
    table = summarise(runs, medians)
    if not table and not failed:
        print("(no side-by-side benchmarks)")
        return
    print(f"{'case':44} {'unit':>4} {'vek median':>12} {'+-%':>5} {'peer':>30} {'+-%':>5} {'ratio':>7} {'range':>13} {'n':>3}")
    for case in sorted(set(table) | set(failed)):
        eng = table.get(case, {})
        unit = units.get(case, "")
        for e, msg in sorted(failed.get(case, {}).items()):
            print(f"{case:44} {unit:>4} FAILED ({e}): {msg}")
        ours = eng.get("vek")
        for peer, (m, lo, hi, n) in sorted(eng.items()):
            if peer == "vek" or ours is None:
                continue
            om, olo, ohi, on = ours
            ratio = m / om if om else float("inf")
            rng = f"{lo / ohi:.2f}..{hi / olo:.2f}" if n and on and olo and ohi else "-"
            print(f"{case:44} {unit:>4} {om:12.4g} {spread(om, olo, ohi):5.1f} "
                  f"{peer[5:] + ' ' + format(m, '.4g'):>30} {spread(m, lo, hi):5.1f} {ratio:7.2f} {rng:>13} {min(n, on):3d}")


if __name__ == "__main__":
    main(sys.argv[1:])
