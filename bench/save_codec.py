#!/usr/bin/env python3
"""The save codec against the reference serializer (Mono's BinaryFormatter) on the same save files, in
one run: a typical save and a field of 100,000 harvested indices, read and written by each.

    cmake --preset release && cmake --build --preset release
    bench/save_codec.py [--build build/release] [--rounds 3]

Our side is nrbf_bench (its Google Benchmark times); the reference's is SaveCodecBench.exe under
mono, reading the files nrbf_bench wrote and writing the graphs it read. The two take turns (--rounds,
3 by default) and each figure is its side's best.
Each write is timed like for like, and each row names both sides' kind of output:
  - fresh: a new output every time (our Write; the reference into a new MemoryStream);
  - reused: one output kept across writes, emptied between them (our WriteInto; the reference into one
    MemoryStream presized to twice the file);
  - pieces: our WritePieces, the records into storage kept across writes and the int arrays referred
    to where they lie in the graph, not copied (what the file is written from), against the least the
    reference's write costs: the cheaper of its reused MemoryStream and Stream.Null, which keeps no
    bytes at all.
The last two rows are the floor of writing the 100,000-index save into one buffer, a bare copy of its
bytes into a fresh and into a reused buffer, beside the reference's write into the same kind of
stream: no writer that copies the indices into a buffer can beat that ratio.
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
    ap.add_argument("--rounds", type=int, default=3, help="turns of the two sides; each side's best counts")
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
        files = [os.path.join(d, f) for _, f, _ in SAMPLES]
        ours, theirs = {}, {}
        # The sides take turns, --rounds times, and each figure is its side's best: a machine that other
        # work slows for a while slows both sides alike rather than one.
        for _ in range(max(1, a.rounds)):
            out = subprocess.run([ours_bin, "--benchmark_format=json", "--benchmark_repetitions=2",
                                  "--benchmark_filter=(Read|Write|WriteReused|WritePieces)(TypicalSave|Harvested100000)$"
                                  "|CopyHarvested100000"], check=True, capture_output=True, text=True).stdout
            for b in json.loads(out)["benchmarks"]:
                if b.get("run_type") != "iteration":
                    continue
                name = b["run_name"].removeprefix("BM_")
                us = b["real_time"] * {"us": 1, "ns": 1e-3, "ms": 1e3}[b["time_unit"]]
                ours[name] = min(ours.get(name, us), us)
            out = subprocess.run([mono, theirs_exe, *files], check=True, capture_output=True, text=True).stdout
            for line in out.splitlines():
                path, *figures = line.split()
                kept = theirs.setdefault(os.path.basename(path), {})
                for key, value in zip(("read", "fresh", "reused", "null"), map(float, figures)):
                    kept[key] = min(kept.get(key, value), value)
        sizes = {f: os.path.getsize(os.path.join(d, f)) for _, f, _ in SAMPLES}
    # op, our benchmark, our kind of output, the reference's kind, the reference's figure.
    ops = (("read", "Read", "from the file's bytes", "MemoryStream over the bytes", lambda t: t["read"]),
           ("write", "Write", "new vector (Write)", "new MemoryStream", lambda t: t["fresh"]),
           ("write", "WriteReused", "kept vector (WriteInto)", "kept MemoryStream, presized", lambda t: t["reused"]),
           ("write", "WritePieces", "kept pieces (WritePieces)", None, None))
    head = (f"| {'graph':15} | {'bytes':>7} | {'op':5} | {'ours into':26} | {'ours (us)':>9} | {'reference into':28} | "
            f"{'ref (us)':>8} | {'ratio':>6} |")
    print(head)
    print("|" + "|".join("-" * len(c) for c in head.split("|")[1:-1]) + "|")

    def row(label, f, op, ours_kind, us, ref_kind, ref):
        print(f"| {label:15} | {sizes[f]:>7,} | {op:5} | {ours_kind:26} | {us:>9.2f} | {ref_kind:28} | {ref:>8.2f} | "
              f"{ref / us:>5.1f}x |")

    for label, f, key in SAMPLES:
        t = theirs[f]
        for op, bench, ours_kind, ref_kind, ref in ops:
            if ref is None:  # pieces: against the reference's cheapest write
                cheapest = min(("reused", "kept MemoryStream, presized"), ("null", "Stream.Null (keeps nothing)"),
                               key=lambda k: t[k[0]])
                row(label, f, op, ours_kind, ours[bench + key], cheapest[1], t[cheapest[0]])
            else:
                row(label, f, op, ours_kind, ours[bench + key], ref_kind, ref(t))
    # The floor of any write that copies the indices into one buffer: one copy of the bytes, beside the
    # reference's write into the same kind of output. Its ratio is the most such a writer can reach.
    t = theirs["harvested-100000.sav"]
    row("100,000 floor", "harvested-100000.sav", "copy", "new vector, one copy", ours["CopyHarvested100000Fresh"],
        "new MemoryStream", t["fresh"])
    row("100,000 floor", "harvested-100000.sav", "copy", "kept vector, one copy", ours["CopyHarvested100000Reused"],
        "kept MemoryStream, presized", t["reused"])

if __name__ == "__main__":
    main()
