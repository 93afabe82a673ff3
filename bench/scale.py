#!/usr/bin/env python3
"""Scale benchmark: level 1 (850 crops) and copies of it whose field holds 10,000 (100 x 100) and
100,000 (250 x 400) crops of level 1's template at its spacing, measured side by side in one run.

    cmake --preset release && cmake --build --preset release
    bench/scale.py [--build build/release] [--sizes level1,10k,100k] [--size 540x960] [--seconds 6]
                   [--repeat 3]

A size is level1 (as checked in), a crop count (10k, 100k, 10000, ...) or COLUMNSxROWS. The big
levels are generated from the checked-in assets into BUILD/bench-levels/ (nothing large is checked
in). Each figure comes from the release apps run as separate processes:
  - the drawing: `hayride --screenshot --stats --frame-log` at --size on the offscreen GL (llvmpipe
    here), driving along the fixed touch drive bench/scale-drive.txt; every frame of the drive counts
    (the first, which uploads the scene's instances, too; the renderer reads the scene at its load,
    before the first frame, as the game does): the frame's time (tick, render and
    the GL's finish), the gather and the render call as the mean, 95th percentile and maximum over the
    drive, draw calls and instances submitted as the mean and maximum. Each figure is the median of
    --repeat drives (maxima: the largest), the sizes' drives taken in turn;
  - logic and physics: `hayride-sim --script` along the same drive at 1080 x 1920, headless, the frame
    loop's time (--timing) over the frames run;
  - load to first frame and peak memory: `hayride-sim --frames 1` (best of three; wall time of the whole
    process, so it includes start-up and teardown), peak resident memory of that process (through GNU
    time when installed; otherwise the kernel's figure, which never reads below this script's own size);
  - autopilot: `hayride-sim --autopilot --seconds 60`, its wall time less the load, per frame.
The table also gives each size's ratio to the first size, and the machine's load (uptime) before and
after.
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


FRAME = re.compile(r"frame ([\d.]+) logic ([\d.]+) physics ([\d.]+) render ([\d.]+) gather ([\d.]+)"
                   r" draws (\d+) instances (\d+)")


def percentile(values, p):
    """The p-th percentile (nearest rank) of values."""
    v = sorted(values)
    return v[max(0, min(len(v) - 1, int(round(p / 100 * len(v) + 0.5)) - 1))]


def measure_render(build, assets, seconds, size, data):
    """One drive's rendered frames, every one of them."""
    log = os.path.join(data, "frames.txt")
    run([os.path.join(build, "apps", "hayride", "hayride"), "--screenshot", os.path.join(data, "shot.png"), "--at",
         str(seconds), "--stats", "--frame-log", log, "--size", size, "--scene", "1", "--assets", assets,
         "--script", DRIVE, "--seed", "1", "--data-dir", tempfile.mkdtemp(dir=data)])
    with open(log) as f:
        rows = [tuple(float(x) for x in g.groups()) for g in FRAME.finditer(f.read())]
    if not rows:
        sys.exit(f"no frames in {log}")
    m = {"frames": float(len(rows))}
    for i, key in ((0, "frame"), (4, "gather"), (3, "render")):
        v = [r[i] for r in rows]
        m[key], m[key + " p95"], m[key + " max"] = statistics.fmean(v), percentile(v, 95), max(v)
    for i, key in ((5, "draws"), (6, "instances")):
        v = [r[i] for r in rows]
        m[key], m[key + " max"] = statistics.fmean(v), max(v)
    m["shot"] = os.path.join(data, "shot.png")
    return m


def combine(runs):
    """Each figure's median over the runs; a maximum's largest."""
    return {k: (max(r[k] for r in runs) if k.endswith(" max") else statistics.median(r[k] for r in runs))
            if isinstance(runs[0][k], float) else runs[-1][k] for k in runs[0]}


def measure(build, assets, seconds, data):
    bin_ = os.path.join(build, "apps")
    m = {}
    sim = os.path.join(bin_, "hayride-sim", "hayride-sim")
    timing = os.path.join(data, "timing.json")
    best = None
    for i in range(3):
        run([sim, "--scene", "1", "--assets", assets, "--script", DRIVE, "--seconds", str(seconds), "--size",
             "1080x1920", "--seed", "1", "--timing", timing, "--transcript", os.devnull, "--data-dir",
             os.path.join(data, f"logic{i}")])
        with open(timing) as f:
            t = json.load(f)
        per = t["loopMs"] / max(1, t["frames"])
        best = per if best is None else min(best, per)
    m["tick"] = best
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


def crops_in(build, c, r):
    """The crops of a size: level 1's from its mask."""
    if c:
        return c * r
    part = os.path.join(ROOT, "assets", "scenes", "parts", "field-1.json")
    with open(part) as f:
        field = json.loads("".join(l for l in f if not l.lstrip().startswith("//")))
    grid = find_grid(field)["grid"]
    if "mask" in grid:
        return sum(row.count("#") for row in grid["mask"])
    return grid["columns"] * grid["rows"]


# Fields by crop count: rectangles of level 1's spacing.
NAMED = {10000: (100, 100), 100000: (250, 400)}


def parse_size(s):
    if s == "level1":
        return 0, 0
    if "x" in s:
        c, r = (int(v) for v in s.split("x"))
        return c, r
    n = int(float(s[:-1]) * 1000) if s.lower().endswith("k") else int(s)
    if n in NAMED:
        return NAMED[n]
    c = max(1, round((n / 1.6) ** 0.5))
    return c, max(1, round(n / c))


def load():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


ROWS = [("rendered frame, mean (ms)", "frame"), ("rendered frame, 95th percentile (ms)", "frame p95"),
        ("rendered frame, max (ms)", "frame max"), ("  gather, mean (ms)", "gather"),
        ("  gather, 95th percentile (ms)", "gather p95"), ("  render call, mean (ms)", "render"),
        ("draw calls, mean", "draws"), ("draw calls, max", "draws max"), ("instances submitted, mean", "instances"),
        ("instances submitted, max", "instances max"), ("frames drawn", "frames"),
        ("logic + physics, 1080 x 1920 (ms/frame)", "tick"), ("load to first frame (ms)", "load"),
        ("peak memory (MB)", "memory"), ("autopilot, first minute (ms/frame)", "autopilot")]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    ap.add_argument("--sizes", default="level1,10k,100k", help="level1, a crop count (10k) or COLUMNSxROWS")
    ap.add_argument("--size", default="540x960", help="the drawing's pixels, WxH")
    ap.add_argument("--seconds", type=float, default=6)
    ap.add_argument("--repeat", type=int, default=3, help="drives per size, taken in turn across the sizes")
    a = ap.parse_args()
    sizes = [parse_size(s) for s in a.sizes.split(",")]
    results = []
    load_before = load()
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
                drives[i].append(measure_render(a.build, assets, a.seconds, a.size, d))
        for (c, r), (assets, d), runs in zip(sizes, levels, drives):
            results.append({**combine(runs), **measure(a.build, assets, a.seconds, d)})
            shot = os.path.join(a.build, "bench-levels", f"shot-{c}x{r}.png")
            os.makedirs(os.path.dirname(shot), exist_ok=True)
            shutil.copy(results[-1]["shot"], shot)
    heads = [("level 1 " if c == 0 else "") + f"{crops_in(a.build, c, r):,} crops" for c, r in sizes]
    short = [h.split()[-2] if c else "level1" for h, (c, r) in zip(heads, sizes)]
    print(f"drawn at {a.size}, {max(1, a.repeat)} drives a size; load (uptime) {load_before} before, {load()} after")
    ratio_heads = "".join(f" {'x ' + h:>10} |" for h in short[1:])
    print(f"| {'':40} | " + " | ".join(f"{h:>18}" for h in heads) + " |" + ratio_heads)
    print("|" + "-" * 42 + "|" + "|".join("-" * 20 for _ in heads) + "|" + "".join("-" * 12 + "|" for _ in heads[1:]))
    for label, key in ROWS:
        vals = [m[key] for m in results]
        whole = key.startswith(("draws", "instances", "frames", "load"))
        fmt = (lambda v: f"{v:,.0f}") if whole and key not in ("draws", "instances") else (
            (lambda v: f"{v:,.1f}") if whole else (lambda v: f"{v:.3f}"))
        ratios = [f"{v / vals[0]:.2f}" if vals[0] > 0 else "-" for v in vals[1:]]
        print(f"| {label:40} | " + " | ".join(f"{fmt(v):>18}" for v in vals) + " |" +
              "".join(f" {x:>10} |" for x in ratios))
    print(f"screenshots: {os.path.join(a.build, 'bench-levels')}/shot-*.png")


if __name__ == "__main__":
    main()
