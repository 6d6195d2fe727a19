#!/usr/bin/env python3
"""Lists the tests that a tree's last ctest run found long, and whether tests/TestSchedule.cmake
starts them early.

    python3 -B tools/slowtests.py build build-asan [--over SECONDS]

Reads <tree>/Testing/Temporary/CTestCostData.txt (the average seconds ctest measured for each
test) and prints every test over SECONDS (default 5) with its time and the COST that
TestSchedule.cmake gives it in that tree. A long test with no COST starts late in a fresh clone
and can leave a core idle at the end: add a pattern for it to bh_long_tests. Exits 1 when one
is missing.
"""
import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def long_tests():
    """The (pattern, normal seconds, sanitizer seconds) triples of bh_long_tests."""
    text = (ROOT / "tests" / "TestSchedule.cmake").read_text()
    block = re.search(r"set\(bh_long_tests\s*(.*?)\)\n", text, re.S).group(1)
    triples = re.findall(r'"((?:[^"\\]|\\.)*)"\s+([\d.]+)\s+([\d.]+)', block)
    # CMake strings double the backslashes of the regular expression.
    return [(re.compile(p.replace("\\\\", "\\")), float(n), float(s)) for p, n, s in triples]


def measured(tree):
    """Test name -> average seconds of the tree's runs."""
    costs = {}
    path = pathlib.Path(tree) / "Testing" / "Temporary" / "CTestCostData.txt"
    for line in path.read_text().splitlines():
        if line == "---":
            break
        name, _runs, cost = line.rsplit(" ", 2)
        costs[name] = float(cost)
    return costs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("trees", nargs="+")
    parser.add_argument("--over", type=float, default=5.0)
    args = parser.parse_args()
    patterns = long_tests()
    missing = 0
    for tree in args.trees:
        sanitized = "BUNHOUSE_SANITIZE:BOOL=ON" in (pathlib.Path(tree) / "CMakeCache.txt").read_text()
        print(f"{tree} ({'sanitizer' if sanitized else 'normal'} build):")
        for name, seconds in sorted(measured(tree).items(), key=lambda kv: -kv[1]):
            if seconds < args.over:
                break
            cost = next((s if sanitized else n for p, n, s in patterns if p.search(name)), None)
            if cost is None:
                missing += 1
            shown = "no COST" if cost is None else f"COST {cost:g}"
            print(f"  {seconds:7.1f} s  {shown:10s} {name}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
