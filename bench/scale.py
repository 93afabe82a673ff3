#!/usr/bin/env python3
"""Scale benchmark: level 1 and copies of it whose field holds 10,000 (100 x 100) and 100,000
(250 x 400) crops of level 1's template at its spacing, measured side by side in one run.

    cmake --preset release && cmake --build --preset release
    bench/scale.py [--build build/release] [--sizes level1,100x100,250x400] [--seconds 6] [--repeat 3]

The big levels are generated from the checked-in assets into BUILD/bench-levels/ (nothing large is
checked in). Each figure comes from the release apps run as separate processes:
  - logic, physics, gather, render, draw calls: `hayride --screenshot --stats` at 540 x 960 on the
    offscreen GL (llvmpipe here), driving along the fixed touch drive bench/scale-drive.txt, the median
    of --repeat drives per size, the sizes' drives taken in turn;
  - load to first frame and peak memory: `hayride-sim --frames 1` (best of three; wall time of the whole
    process, so it includes start-up and teardown), peak resident memory of that process (through GNU
    time when installed; otherwise the kernel's figure, which never reads below this script's own size);
  - autopilot: `hayride-sim --autopilot --seconds 60`, its wall time less the load, per frame.
The table also gives each size's ratio to the first size.
"""

import argparse
import copy
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DRIVE = os.path.join(ROOT, "bench", "scale-drive.txt")
TIME = "/usr/bin/time"  # GNU time (Debian's `time`, installed by scripts/deps.sh bench)


def find_grid(node):
    """The first grid entry under a scene part's objects, and the object holding it."""
    if isinstance(node, dict):
        if "grid" in node:
            return node
        for v in node.values():
            g = find_grid(v)
            if g is not None:
                return g
    elif isinstance(node, list):
        for v in node:
            g = find_grid(v)
            if g is not None:
                return g
    return None


def find_named(node, name):
    if isinstance(node, dict):
        if node.get("name") == name:
            return node
        for v in node.values():
            g = find_named(v, name)
            if g is not None:
                return g
    elif isinstance(node, list):
        for v in node:
            g = find_named(v, name)
            if g is not None:
                return g
    return None


def make_assets(build, columns, rows):
    """An assets folder whose level 1 field is columns x rows crops; the checked-in one for level 1."""
    src = os.path.join(ROOT, "assets")
    part = os.path.join(src, "scenes", "parts", "field-1.json")
    with open(part) as f:  # scene files allow whole-line // comments
        field = json.loads("".join(l for l in f if not l.lstrip().startswith("//")))
    if columns == 0:  # level 1 as checked in
        return src
    dst = os.path.join(build, "bench-levels", f"field-{columns}x{rows}")
    if os.path.exists(dst):
        shutil.rmtree(dst)
    shutil.copytree(src, dst)
    field = copy.deepcopy(field)
    grid = find_grid(field)["grid"]
    spacing = grid.get("spacing", [1, 1])[0]
    grid.pop("mask", None)
    grid["columns"], grid["rows"] = columns, rows
    # Same spacing and start column; centred across the field's width as level 1 is.
    grid["origin"] = [grid["origin"][0], 0, -(rows - 1) * spacing / 2]
    soil = find_named(field, "Soil")
    if soil:
        soil["position"] = [grid["origin"][0] + (columns - 1) * spacing / 2, soil["position"][1], 0]
        soil["scale"] = [columns * spacing + 0.8, 1, rows * spacing + 0.8]
    with open(os.path.join(dst, "scenes", "parts", "field-1.json"), "w") as f:
        json.dump(field, f)
    return dst


def run(cmd, ok=(0,), **kw):
    """Runs cmd; (wall seconds, peak resident KB, stdout)."""
    t = time.perf_counter()
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kw)
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.perf_counter() - t
    out = p.stdout.read()
    err = p.stderr.read()
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode not in ok:
        sys.exit(f"{' '.join(cmd)} failed ({p.returncode}):\n{err[-2000:]}")
    return wall, usage.ru_maxrss, out


STATS = re.compile(
    r"frame ([\d.]+) ms = logic ([\d.]+) \+ physics ([\d.]+) \+ render ([\d.]+).*\(gather ([\d.]+)\)"
    r"\s+draw calls (\d+)\s+instances (\d+) of (\d+)")


def measure_render(build, assets, seconds, data):
    """One drive's rendered frames; the first stats line (start-up, first uploads) is left out."""
    _, _, out = run([os.path.join(build, "apps", "hayride", "hayride"), "--screenshot",
                     os.path.join(data, "shot.png"), "--at", str(seconds), "--stats", "--size", "540x960", "--scene",
                     "1", "--assets", assets, "--script", DRIVE, "--data-dir", tempfile.mkdtemp(dir=data)])
    rows = [tuple(float(x) for x in g.groups()) for g in STATS.finditer(out)]
    rows = rows[1:] or rows
    avg = [sum(r[i] for r in rows) / len(rows) for i in range(8)]
    m = dict(zip(["frame", "logic", "physics", "render", "gather"], avg[:5]))
    m["draws"], m["instances"], m["renderers"] = rows[-1][5], rows[-1][6], rows[-1][7]
    m["shot"] = os.path.join(data, "shot.png")
    return m


def median_of(runs):
    """Each figure's median over the runs."""
    return {k: (statistics.median(r[k] for r in runs) if isinstance(runs[0][k], float) else runs[-1][k])
            for k in runs[0]}


def measure(build, assets, data):
    bin_ = os.path.join(build, "apps")
    m = {}
    sim = os.path.join(bin_, "hayride-sim", "hayride-sim")
    loads = []
    for i in range(3):
        cmd = [sim, "--scene", "1", "--assets", assets, "--frames", "1", "--transcript", os.devnull,
               "--data-dir", os.path.join(data, f"load{i}")]
        # A child's own peak is read through GNU time: the peak the kernel reports to this script
        # starts at this script's size (a fork copies it), which would hide a small level's.
        timed = os.path.exists(TIME)
        wall, rss, _ = run(([TIME, "-f", "peak %M", "-o", os.path.join(data, "peak")] if timed else []) + cmd)
        if timed:
            with open(os.path.join(data, "peak")) as f:
                rss = int(f.read().split()[-1])
        loads.append((wall, rss))
    m["load"] = min(w for w, _ in loads) * 1000
    m["memory"] = max(r for _, r in loads) / 1024
    # A minute is not enough to finish a level: "did not finish" (status 1) is expected.
    wall, _, _ = run([sim, "--scene", "1", "--assets", assets, "--autopilot", "--seconds", "60", "--seed", "1",
                      "--transcript", os.devnull, "--data-dir", os.path.join(data, "auto")], ok=(0, 1))
    m["autopilot"] = max(0.0, wall * 1000 - m["load"]) / 3600
    return m


ROWS = [("logic per frame, driving (ms)", "logic"), ("physics per frame (ms)", "physics"),
        ("rendered frame, 540 x 960 (ms)", "frame"), ("  of which gather (ms)", "gather"),
        ("  of which render call (ms)", "render"), ("draw calls", "draws"),
        ("instances drawn", "instances"), ("load to first frame (ms)", "load"),
        ("peak memory (MB)", "memory"), ("autopilot, first minute (ms/frame)", "autopilot")]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    ap.add_argument("--sizes", default="level1,100x100,250x400", help="COLUMNSxROWS or level1 (as checked in)")
    ap.add_argument("--seconds", type=float, default=6)
    ap.add_argument("--repeat", type=int, default=3, help="drives per size, taken in turn across the sizes")
    a = ap.parse_args()
    sizes = [(0, 0) if s == "level1" else tuple(int(v) for v in s.split("x")) for s in a.sizes.split(",")]
    results = []
    with tempfile.TemporaryDirectory(prefix="hayride-scale-") as data:
        levels = []
        for c, r in sizes:
            d = os.path.join(data, f"{c}x{r}")
            os.makedirs(d)
            levels.append((make_assets(a.build, c, r), d))
        # The drives take turns across the sizes so that a change in the machine's speed moves every
        # size alike; each figure is the median of its size's drives.
        drives = [[] for _ in sizes]
        for _ in range(max(1, a.repeat)):
            for i, (assets, d) in enumerate(levels):
                drives[i].append(measure_render(a.build, assets, a.seconds, d))
        for (c, r), (assets, d), runs in zip(sizes, levels, drives):
            results.append({**median_of(runs), **measure(a.build, assets, d)})
            shot = os.path.join(a.build, "bench-levels", f"shot-{c}x{r}.png")
            os.makedirs(os.path.dirname(shot), exist_ok=True)
            shutil.copy(results[-1]["shot"], shot)
    heads = ["level 1" if c == 0 else f"{c * r:,} crops" for c, r in sizes]
    print(f"| {'':36} | " + " | ".join(f"{h:>14}" for h in heads) + " | " +
          " | ".join(f"{'x ' + h.split()[0]:>10}" for h in heads[1:]) + " |")
    print("|" + "-" * 38 + "|" + "|".join("-" * 16 for _ in heads) + "|" +
          "|".join("-" * 12 for _ in heads[1:]) + "|")
    for label, key in ROWS:
        vals = [m[key] for m in results]
        fmt = (lambda v: f"{v:,.0f}") if key in ("draws", "instances", "load") else (lambda v: f"{v:.3f}")
        ratios = [f"{v / vals[0]:.2f}" if vals[0] > 0 else "-" for v in vals[1:]]
        print(f"| {label:36} | " + " | ".join(f"{fmt(v):>14}" for v in vals) + " | " +
              " | ".join(f"{x:>10}" for x in ratios) + " |")
    print(f"screenshots: {os.path.join(a.build, 'bench-levels')}/shot-*.png")


if __name__ == "__main__":
    main()
