#!/usr/bin/env python3
"""Reads a simulator transcript (JSON lines) of an autopilot run.

    transcript.py moments FILE   the game times worth a screenshot, one "name seconds" a line
    transcript.py summary FILE   a few lines for a person: level, time and its split, sales, purchases
"""
import json
import sys


def read(path):
    events = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("{"):
                events.append(json.loads(line))
    return events


def first(events, kind, **match):
    for e in events:
        if e.get("event") == kind and all(e.get(k) == v for k, v in match.items()):
            return e
    return None


def nearest(events, t, kind, **match):
    best = None
    for e in events:
        if e.get("event") == kind and all(e.get(k) == v for k, v in match.items()):
            if best is None or abs(e["t"] - t) < abs(best["t"] - t):
                best = e
    return best


def moments(events):
    """Level start, then the first sale and the moments nearest the level's middle, where the carts
    are longer: full carts, a sale, the upgrades panel open over the pad; the completion card
    (confetti, leaderboard). Moments the run never reached are left out."""
    out = [("start", 1.0)]
    ended = first(events, "level_ended")
    middle = ended["t"] / 2 if ended else 60.0
    full = nearest(events, middle, "autopilot", mode="sell", why="the carts are full")
    if full:
        out.append(("full-carts", full["t"] + 0.1))
    sale = nearest(events, middle, "sale")
    if sale:
        out.append(("sale", sale["t"] + 0.2))
    tap = nearest(events, middle, "tap")
    if tap:
        # Just before the autopilot drives off the pad, when the panel has finished sliding in.
        leave = next((e for e in events if e.get("event") == "autopilot" and e["t"] > tap["t"]), None)
        out.append(("upgrades", leave["t"] - 0.1 if leave else tap["t"] + 0.5))
    if ended:
        out.append(("complete", ended["t"] + 1.8))
    return out


def money(n):
    return ("-$" if n < 0 else "$") + f"{abs(int(n)):,}"


def summary(events, path):
    scene = first(events, "scene_loaded")
    result = first(events, "autopilot_result")
    name = scene["scene"] if scene else "the level"
    lines = []
    if not result:
        lines.append(f"{name}: the run ended without a result (see the transcript).")
    else:
        verdict = "cleared" if result.get("completed") else "NOT cleared"
        lines.append(f"{name} {verdict} by the autopilot in {result['levelTime']:.1f} s of game time.")
        split = result.get("split") or {}
        if split:
            parts = ", ".join(f"{k} {v:.1f} s" for k, v in
                              [("cutting", split.get("cutting", 0)),
                               ("driving to sell", split.get("drivingToSell", 0)),
                               ("selling", split.get("selling", 0)),
                               ("shopping", split.get("shopping", 0))])
            lines.append(f"  time: {parts}")
        lines.append(f"  {result.get('sales', 0)} sales earned {money(result.get('earned', 0))}; "
                     f"{result.get('purchases', 0)} purchases spent {money(result.get('spent', 0))}")
    lines.append(f"  transcript: {path}")
    return "\n".join(lines)


def main(argv):
    if len(argv) != 3 or argv[1] not in ("moments", "summary"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    events = read(argv[2])
    if argv[1] == "moments":
        for name, t in moments(events):
            print(f"{name} {t:.2f}")
    else:
        print(summary(events, argv[2]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
