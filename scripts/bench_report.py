#!/usr/bin/env python3
"""Prints a table of ratios from Google Benchmark JSON files.

Benchmarks named "<case>/vek" are ours; "<case>/<peer>" are measured on the same work in
the same run. The ratio is peer time / our time: above 1 means we are faster.
Where repetitions were run, the minimum (best of N) is used.
"""
import json
import sys
from collections import defaultdict


def main(paths):
    times = defaultdict(dict)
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
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") not in ("min", "mean"):
                continue
            parts = name.split("/")
            engine = None
            for i, p in enumerate(parts):
                if p in ("vek",) or p.startswith("peer_"):
                    engine = p
                    case = "/".join(parts[:i] + parts[i + 1:])
                    break
            if engine is None:
                continue
            t = b["real_time"]
            # keep the best time
            if engine not in times[case] or t < times[case][engine]:
                times[case][engine] = t
    if not times:
        print("(no side-by-side benchmarks)")
        return
    print(f"{'case':50} {'vek':>12} {'peer':>20} {'ratio':>8}")
    for case in sorted(times):
        eng = times[case]
        ours = eng.get("vek")
        for peer, t in sorted(eng.items()):
            if peer == "vek" or ours is None:
                continue
            print(f"{case:50} {ours:12.4g} {peer[5:] + ' ' + format(t, '.4g'):>20} {t / ours:8.2f}")


if __name__ == "__main__":
    main(sys.argv[1:])
