#!/usr/bin/env python3
"""The save codec against the reference serializer (Mono's BinaryFormatter) on the same save files, in
one run: a typical save and a field of 100,000 harvested indices, read and written by each.

    cmake --preset release && cmake --build --preset release
    bench/save_codec.py [--build build/release]

Our side is nrbf_bench (its Google Benchmark times, the best of three repetitions); the reference's
is SaveCodecBench.exe under mono, reading the files nrbf_bench wrote and writing the graphs it read.
The last two rows are the floor of writing the 100,000-index save: a bare copy of its bytes into a
buffer allocated for them (as our writer's output is) and into a reused one (as the reference's
stream is), beside the reference's write of the same file: no writer can beat that ratio.
Needs mono-mcs and mono-runtime (scripts/deps.sh test).
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SAMPLES = [("typical save", "typical.sav", "TypicalSave"), ("100,000 indices", "harvested-100000.sav",
                                                           "Harvested100000")]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    a = ap.parse_args()
    ours_bin = os.path.join(a.build, "bench", "nrbf_bench")
    theirs_exe = os.path.join(a.build, "bench", "codec", "SaveCodecBench.exe")
    mono = shutil.which("mono")
    if not os.path.exists(ours_bin):
        sys.exit(f"{ours_bin} missing: build the release preset first")
    if not mono or not os.path.exists(theirs_exe):
        sys.exit("mono or SaveCodecBench.exe missing: scripts/deps.sh test, then rebuild the release preset")
    with tempfile.TemporaryDirectory(prefix="hayride-codec-") as d:
        subprocess.run([ours_bin, "--write-samples", d], check=True)
        out = subprocess.run([ours_bin, "--benchmark_format=json", "--benchmark_repetitions=3",
                              "--benchmark_filter=(Read|Write)(TypicalSave|Harvested100000)$|CopyHarvested100000"],
                             check=True, capture_output=True, text=True).stdout
        ours = {}
        for b in json.loads(out)["benchmarks"]:
            if b.get("run_type") != "iteration":
                continue
            name = b["run_name"].removeprefix("BM_")
            us = b["real_time"] * {"us": 1, "ns": 1e-3, "ms": 1e3}[b["time_unit"]]
            ours[name] = min(ours.get(name, us), us)
        files = [os.path.join(d, f) for _, f, _ in SAMPLES]
        out = subprocess.run([mono, theirs_exe, *files], check=True, capture_output=True, text=True).stdout
        theirs = {}
        for line in out.splitlines():
            path, read, write = line.split()
            theirs[os.path.basename(path)] = (float(read), float(write))
        sizes = {f: os.path.getsize(os.path.join(d, f)) for _, f, _ in SAMPLES}
    print(f"| {'graph':23} | {'bytes':>9} | {'op':5} | {'ours (us)':>10} | {'reference (us)':>14} | {'ratio':>7} |")
    print("|" + "-" * 25 + "|" + "-" * 11 + "|" + "-" * 7 + "|" + "-" * 12 + "|" + "-" * 16 + "|" + "-" * 9 + "|")
    for label, f, key in SAMPLES:
        for op, i in (("read", 0), ("write", 1)):
            us = ours[op.capitalize() + key]
            ref = theirs[f][i]
            print(f"| {label:23} | {sizes[f]:>9,} | {op:5} | {us:>10.2f} | {ref:>14.2f} | {ref / us:>6.1f}x |")
    # The floor of any write: one copy of the bytes. Its ratio is the most that any writer can reach.
    ref = theirs["harvested-100000.sav"][1]
    for kind in ("Fresh", "Reused"):
        us = ours["CopyHarvested100000" + kind]
        label = f"one copy, {kind.lower()} buffer"
        print(f"| {label:23} | {sizes['harvested-100000.sav']:>9,} | {'copy':5} | {us:>10.2f} | {ref:>14.2f} | "
              f"{ref / us:>6.1f}x |")


if __name__ == "__main__":
    main()
