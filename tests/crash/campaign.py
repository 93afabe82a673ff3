#!/usr/bin/env python3
"""A player's campaign under kills, as a database tests its commit.

The autopilot plays the five levels from the loader and then the first again (the replay of a
completed level), pausing now and then (each pause and resume saves), on one data folder. That reference campaign lists every change it makes to a file (each
write of a temporary, rename and removal: the file layer's kill points). Then, for every kill point
of every level, the level is played again from the folder as it stood at the level's start and the
process is killed at that point; and after every level, the folder is damaged one file at a time
(prefs.json, save.sav, both, the save and its copy, all three; removed or overwritten with
junk). Each such folder is relaunched as a
player would, and must show:

- the currency, the upgrades and the store purchases never below what save.sav (or, where it is
  gone, its copy save.sav.backup) held;
- the level progress never behind what either file held, and the level the loader lands in the one
  those files name;
- a level the autopilot can finish.

Usage: campaign.py --sim HAYRIDE_SIM --save-tool HAYRIDE_SAVE [--jobs N] [--levels N] [--stride N]
                   [--only N,...] [--keep DIR]
(levels are counted as played: the sixth is the first level's replay; --only tries only the
relaunches into those levels: their kill points and the damaged folders after the level before)
Prints the number of kill points and damaged folders tried; exit status 1 on any failure.
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

SEED = 1
RELAUNCH_SEED = 2
LEVEL_SCENES = 5  # build indices 1..5 are the levels; 0 is the loader
PAUSE_EVERY = 20.0  # game seconds between the campaign's pause-and-resume pairs
LOADER_SECONDS = 13.0  # the loader's bar takes 7 to 11 s; the level is in by then

UPGRADES = {
    "upgrade-capacity": ("CapacityUpgradeManager", "currentLevel"),
    "upgrade-range": ("RangeUpgradeManager", None),
    "upgrade-speed": ("SpeedUpgradeManager", None),
}


def played(stage):
    """The campaign's stage-th level as the player meets it: the sixth is the first one's replay."""
    scene = (stage - 1) % LEVEL_SCENES + 1
    return f"level {scene}" + (" (replayed)" if stage > LEVEL_SCENES else "")


def next_level(index):
    return 1 if index >= LEVEL_SCENES else index + 1


class Tools:
    def __init__(self, sim, save_tool, work):
        self.sim = sim
        self.save_tool = save_tool
        self.work = work
        self.pauses = os.path.join(work, "pauses.txt")
        with open(self.pauses, "w") as f:
            f.write("# pause and resume now and then: each saves\n")
            t = PAUSE_EVERY
            while t < 900:
                f.write(f"{t:.2f} pause\n{t + 0.1:.2f} resume\n")
                t += PAUSE_EVERY
        self.look = os.path.join(work, "look.txt")
        with open(self.look, "w") as f:
            f.write(f"# the loader, then the level as restored; a pause saves it\n{LOADER_SECONDS - 0.5} pause\n")

    def run(self, args, data):
        return subprocess.run([self.sim, *args, "--data-dir", data, "--transcript", "-"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=ENV)

    def play(self, data, seed, extra=()):
        return self.run(["--autopilot", "--scene", "0", "--seed", str(seed), "--seconds", "900",
                         "--script", self.pauses, *extra], data)

    def held(self, data):
        """What the folder holds: the save's currency, upgrades, purchases and progress mirror, and the
        preferences' progress. Unreadable or missing files hold nothing."""
        held = {"currency": None, "upgrades": {}, "purchases": [], "numbers": [], "save": False}
        for name in ("save.sav", "save.sav.backup"):  # the copy stands in for a lost or damaged file
            save = os.path.join(data, name)
            if held["save"] or not os.path.isfile(save):
                continue
            out = subprocess.run([self.save_tool, "dump", save], stdout=subprocess.PIPE,
                                 stderr=subprocess.DEVNULL, text=True)
            if out.returncode == 0:
                held["save"] = True
                entities = json.loads(out.stdout)["entities"]
                currency = entities.get("currency", {}).get("Corvel.Currency.CurrencyManager")
                if isinstance(currency, int):
                    held["currency"] = currency
                for entity, (component, member) in UPGRADES.items():
                    record = entities.get(entity, {}).get(component)
                    if record is not None:
                        held["upgrades"][entity] = record[member] if member else record
                store = entities.get("store", {}).get("Corvel.Store.StoreUI")
                if isinstance(store, dict):
                    held["purchases"] = [p for p in store.get("items", []) if p is not None]
                mirror = entities.get("level-progress", {}).get("Corvel.Managers.LevelManager")
                if isinstance(mirror, dict) and len(mirror.get("items", [])) >= 2:
                    held["numbers"].append(("save", mirror["items"][1], mirror["items"][0]))
        prefs = os.path.join(data, "prefs.json")
        try:
            with open(prefs) as f:
                ints = json.load(f)["ints"]
            if "last_completed_level_number" in ints:
                held["numbers"].append(("prefs", ints["last_completed_level_number"],
                                        ints.get("last_completed_level_index", 0)))
        except (OSError, ValueError, KeyError, TypeError):
            pass
        return held


def transcript(text):
    lines = []
    for line in text.splitlines():
        try:
            lines.append(json.loads(line))
        except ValueError:
            pass
    return lines


def relaunch(tools, data, held, what):
    """Relaunches on a killed or damaged folder; returns the faults found."""
    faults = []
    ahead = max(held["numbers"], key=lambda n: n[1], default=None)
    expected = next_level(ahead[2]) if ahead and ahead[1] > 1 else 1

    look = tools.run(["--scene", "0", "--seed", str(RELAUNCH_SEED), "--seconds", str(LOADER_SECONDS),
                      "--script", tools.look], data)
    events = transcript(look.stdout)
    loaded = [e["index"] for e in events if e.get("event") == "scene_loaded"]
    if look.returncode != 0 or not loaded or loaded[-1] == 0:
        return [f"{what}: the relaunch did not reach a level (status {look.returncode}, scenes {loaded}): "
                + look.stderr[-400:]]
    if loaded[-1] != expected:
        faults.append(f"{what}: landed in level {loaded[-1]}, the files name level {expected}")
    now = tools.held(data)  # saved by the relaunch's pause: what it restored
    if held["currency"] is not None and (now["currency"] or 0) < held["currency"]:
        faults.append(f"{what}: currency {now['currency']} after the relaunch, the save held {held['currency']}")
    for entity, level in held["upgrades"].items():
        if now["upgrades"].get(entity, -1) < level:
            faults.append(f"{what}: {entity} {now['upgrades'].get(entity)} after the relaunch, the save held {level}")
    if not set(held["purchases"]) <= set(now["purchases"]):
        faults.append(f"{what}: purchases {now['purchases']} after the relaunch, the save held {held['purchases']}")
    number_now = max((n[1] for n in now["numbers"]), default=1)
    if ahead and number_now < ahead[1]:
        faults.append(f"{what}: level number {number_now} after the relaunch, the {ahead[0]} held {ahead[1]}")

    play = tools.play(data, RELAUNCH_SEED)
    result = next((e for e in reversed(transcript(play.stdout)) if e.get("event") == "autopilot_result"), {})
    if not result.get("completed"):
        faults.append(f"{what}: the autopilot could not finish level {expected} after the relaunch "
                      f"(earned {result.get('earned')})")
    return faults


def kill_case(tools, start, level, point, total):
    what = f"{played(level)}, kill point {point} of {total}"
    with tempfile.TemporaryDirectory(dir=tools.work) as data:
        shutil.copytree(start, data, dirs_exist_ok=True)
        killed = tools.play(data, SEED, ["--kill-at", str(point)])
        if killed.returncode != -9:
            return [f"{what}: the run was not killed there (status {killed.returncode})"]
        return relaunch(tools, data, tools.held(data), what)


DAMAGES = {
    "prefs.json removed": (["prefs.json"], None),
    "save.sav removed": (["save.sav"], None),
    "both removed": (["prefs.json", "save.sav"], None),
    "prefs.json damaged": (["prefs.json"], b'{"format": 1, "ints": {"last_compl'),
    "save.sav damaged": (["save.sav"], b"\x00\x01\x00\x00\x00\xff\xff\xff\xffjunk"),
    "both damaged": (["prefs.json", "save.sav"], b"\x00junk\xff"),
    "save.sav and its copy damaged": (["save.sav", "save.sav.backup"], b"\x00junk\xff"),
    "all three removed": (["prefs.json", "save.sav", "save.sav.backup"], None),
}


def damage_case(tools, start, level, name):
    files, junk = DAMAGES[name]
    what = f"after {played(level)}, {name}"
    with tempfile.TemporaryDirectory(dir=tools.work) as data:
        shutil.copytree(start, data, dirs_exist_ok=True)
        for f in files:
            path = os.path.join(data, f)
            if junk is None:
                os.remove(path)
            else:
                with open(path, "wb") as out:
                    out.write(junk)
        # What is left to hold the player to: what the intact files hold.
        return relaunch(tools, data, tools.held(data), what)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--save-tool", required=True)
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    parser.add_argument("--levels", type=int, default=LEVEL_SCENES + 1, help="levels played (6: the five, then the first again)")
    parser.add_argument("--keep", help="a folder for the runs' data, kept afterwards")
    parser.add_argument("--only", help="levels played (comma-separated) whose relaunches alone are tried")
    parser.add_argument("--stride", type=int, default=1,
                        help="try every Nth kill point of each level, and always its last (slow builds)")
    args = parser.parse_args()

    only = {int(n) for n in args.only.split(",")} if args.only else None

    def tried(level):  # relaunches into the level played at this stage are tried
        return only is None or level in only

    work = args.keep or tempfile.mkdtemp(prefix="hayride-crash-")
    os.makedirs(work, exist_ok=True)
    tools = Tools(os.path.abspath(args.sim), os.path.abspath(args.save_tool), work)
    try:
        # The reference campaign: the folder at each level's start, and the kill points of each level.
        data = os.path.join(work, "campaign")
        os.makedirs(data, exist_ok=True)
        starts, points = [], []
        for level in range(1, args.levels + 1):
            start = os.path.join(work, f"start-{level}")
            shutil.copytree(data, start)
            listed = os.path.join(work, f"points-{level}.txt")
            run = tools.play(data, SEED, ["--kill-points", listed])
            result = next((e for e in reversed(transcript(run.stdout)) if e.get("event") == "autopilot_result"), {})
            if not result.get("completed"):
                print(f"the reference campaign did not finish {played(level)}:\n{run.stderr[-2000:]}")
                return 1
            with open(listed) as f:
                points.append(sum(1 for _ in f))
            starts.append(start)
        after = [*starts[1:], os.path.join(work, "campaign")]

        cases = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for i, start in enumerate(starts):
                if not tried(i + 1):
                    continue
                for point in range(1, points[i] + 1):
                    if point % args.stride == 0 or point == points[i]:
                        cases.append(pool.submit(kill_case, tools, start, i + 1, point, points[i]))
            for i, folder in enumerate(after):
                if not tried(i + 2):  # damaged after level i + 1: the relaunch lands in the next
                    continue
                for name in DAMAGES:
                    cases.append(pool.submit(damage_case, tools, folder, i + 1, name))
            faults = [fault for case in cases for fault in case.result()]

        kills = sum(len([p for p in range(1, n + 1) if p % args.stride == 0 or p == n])
                    for i, n in enumerate(points) if tried(i + 1))
        damaged = len([i for i in range(len(after)) if tried(i + 2)]) * len(DAMAGES)
        every = f", every {args.stride}th of" if args.stride > 1 else " of"
        print(f"kill points tried: {kills}{every} {sum(points)} "
              f"({', '.join(f'{played(i + 1)}: {n}' for i, n in enumerate(points))})")
        print(f"damaged folders tried: {damaged} ({len(DAMAGES)} kinds after each of {damaged // len(DAMAGES)} levels played)")
        for fault in faults:
            print("FAULT " + fault)
        print(f"{len(faults)} fault(s)")
        return 1 if faults else 0
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


ENV = dict(os.environ, ALSOFT_DRIVERS="null")

if __name__ == "__main__":
    sys.exit(main())
