#!/usr/bin/env python3
"""The save codec against the reference serializer (Mono's BinaryFormatter) on the same save files, in
one run: a typical save and a field of 100,000 harvested indices, read and written by each.

    cmake --preset release && cmake --build --preset release
    bench/save_codec.py [--build build/release]

Our side is nrbf_bench (its Google Benchmark times, the best of three repetitions); the reference's
is SaveCodecBench.exe under mono, reading the files nrbf_bench wrote and writing the graphs it read.
Each write is timed twice, like for like: into a fresh output every time (our Write, the reference
into a new MemoryStream) and into one reused output (our WriteInto, the reference into one
MemoryStream emptied between writes). The last two rows are the floor of writing the 100,000-index
save, a bare copy of its bytes into a fresh and into a reused buffer, beside the reference's write
into the same kind of stream: no writer that copies the indices can beat that ratio.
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
                              "--benchmark_filter=(Read|Write|WriteReused)(TypicalSave|Harvested100000)$|CopyHarvested100000"],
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
            path, read, fresh, reused = line.split()
            theirs[os.path.basename(path)] = {"read": float(read), "write": float(fresh), "write, reused": float(reused)}
        sizes = {f: os.path.getsize(os.path.join(d, f)) for _, f, _ in SAMPLES}
    print(f"| {'graph':23} | {'bytes':>9} | {'op':13} | {'ours (us)':>10} | {'reference (us)':>14} | {'ratio':>7} |")
    print("|" + "-" * 25 + "|" + "-" * 11 + "|" + "-" * 15 + "|" + "-" * 12 + "|" + "-" * 16 + "|" + "-" * 9 + "|")
    ops = (("read", "Read"), ("write", "Write"), ("write, reused", "WriteReused"))
    for label, f, key in SAMPLES:
        for op, bench in ops:
            us = ours[bench + key]
            ref = theirs[f][op]
            print(f"| {label:23} | {sizes[f]:>9,} | {op:13} | {us:>10.2f} | {ref:>14.2f} | {ref / us:>6.1f}x |")
    # The floor of any write that copies the indices: one copy of the bytes, beside the reference's
    # write into the same kind of output. Its ratio is the most such a writer can reach.
    for kind, op in (("Fresh", "write"), ("Reused", "write, reused")):
        us = ours["CopyHarvested100000" + kind]
        ref = theirs["harvested-100000.sav"][op]
        label = f"one copy, {kind.lower()} buffer"
        print(f"| {label:23} | {sizes['harvested-100000.sav']:>9,} | {'copy':13} | {us:>10.2f} | {ref:>14.2f} | "
              f"{ref / us:>6.1f}x |")


if __name__ == "__main__":
    main()
