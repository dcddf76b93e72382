#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The figures of docs/teaching.md, measured from the program.

   teaching.py BROWNIAN TEACHING [--check DOC] [--jobs N]

BROWNIAN is the program, TEACHING the counting tool beside it (tests/teaching.cpp). For each
setting of the lesson's table and each of the seeds 1 to 20 the program runs one animation of
10 000 frames headless, with --stats and --trace, t pressed 500 frames in (and, for the zig-zag
settings, once more in runs that press it 30 frames in, as docs/zigzag.keys does); the tool runs
the same animation and counts what no output carries (molecules at rest, repeated meetings), and
its last frame's panel values must be the program's own, bit for bit. Prints the lines of the
page's tables and the phrases of its text that carry a figure; with --check, each of them must
be in DOC (its white space taken as one space), and the ones that are not are printed: status 1.
"""
import argparse
import concurrent.futures
import csv
import math
import os
import statistics
import subprocess
import sys
import tempfile

FRAMES = 10_000
SEEDS = range(1, 21)
MARK_AT = 500  # frames before t, in the runs of the tables
EARLY_MARK_AT = 30  # as docs/zigzag.keys marks
FOLLOWED = 3_000  # frames after the early mark
LAGS = (1, 10, 30, 100, 300)  # mean squared displacement: the slope from each lag to twice it
LONG_ENOUGH = 5  # marks that must be followed for twice a lag before its slope is given
SPECK_Z = 60  # a ball nearer the far plane than this is drawn with a radius under 1.2 pixels


class Setting:
    def __init__(self, name, molecules, speed, x, y, depth):
        self.name, self.molecules, self.speed = name, molecules, speed
        self.x, self.y, self.depth = x, y, depth

    def dialog(self):
        """The keys that type the setting into the dialog and close it, from the start."""
        keys = ["right enter"]  # "Podesavanje"
        for n, value in enumerate((self.molecules, self.speed, self.x, self.y, self.depth)):
            keys.append(("down " if n else "") + f'enter "{value}" enter')
        keys.append("esc right enter")  # "Simulacija"
        return " ".join(keys)


SETTINGS = [
    Setting("the defaults: 30 molecules, speed 30, box 16000 x 8700", 30, 30, 16000, 8700, 2500),
    Setting("the zig-zag: 100 molecules, speed 3, box 641 x 351", 100, 3, 641, 351, 2500),
    Setting("the slowest: 100 molecules, speed 1, box 641 x 351", 100, 1, 641, 351, 2500),
    Setting("flat: 100 molecules, speed 10, box 4000 x 2200, depth 200", 100, 10, 4000, 2200, 200),
]
ZIGZAG = SETTINGS[1]
LESSON_SEED = 6  # docs/zigzag.keys's seed


def run_program(brownian, setting, seed, mark_at, frames, work):
    """One headless run: its statistics and trace as lists of rows."""
    stats = os.path.join(work, f"stats-{id(setting)}-{seed}-{mark_at}.csv")
    trace = os.path.join(work, f"trace-{id(setting)}-{seed}-{mark_at}.csv")
    # Each key is taken at a frame's look: the waits, t and Esc make `frames` frames.
    keys = f"{setting.dialog()} wait {mark_at} t wait {frames - mark_at - 2} esc"
    subprocess.run([brownian, "--headless", "--fps", "0", "--seed", str(seed), "--keys", "-",
                    "--stats", stats, "--trace", trace], input=keys.encode(), check=True)
    with open(stats, newline="") as f:
        stats_rows = list(csv.DictReader(f))
    with open(trace, newline="") as f:
        trace_rows = list(csv.DictReader(f))
    os.remove(stats)
    os.remove(trace)
    if len(stats_rows) != frames:
        sys.exit(f"teaching.py: {setting.name}, seed {seed}: {len(stats_rows)} frames, "
                 f"wanted {frames}")
    return stats_rows, trace_rows


def run_tool(tool, setting, seed):
    out = subprocess.run([tool, str(setting.molecules), str(setting.speed), str(setting.x),
                          str(setting.y), str(setting.depth), str(FRAMES), str(seed)],
                         check=True, capture_output=True, text=True).stdout.split()
    return dict(zip(out[0::2], out[1::2]))


def measure(brownian, tool, setting, seed, work):
    stats, trace = run_program(brownian, setting, seed, MARK_AT, FRAMES, work)
    counts = run_tool(tool, setting, seed)
    last = stats[-1]
    # The tool runs the animation as the program does: the same last frame, bit for bit.
    for key in ("vsr", "ek", "t"):
        if counts[key] != last[key]:
            sys.exit(f"teaching.py: {setting.name}, seed {seed}: the tool's last {key} "
                     f"{counts[key]} is not the program's {last[key]}")
    return stats, trace, counts


def life(trace):
    """The marked molecule's path as points, and its bends: frames whose velocity is another
    than the frame before's."""
    points = [(float(r["x"]), float(r["y"]), float(r["z"])) for r in trace]
    velocities = [(r["vx"], r["vy"], r["vz"]) for r in trace]
    bends = sum(1 for a, b in zip(velocities, velocities[1:]) if a != b)
    return points, bends


def msd_slopes(paths):
    """The slope of the mean squared displacement, pooled over every mark and every start, on
    log-log axes from each lag to twice it; None where too few marks were followed that long."""
    slopes = []
    for lag in LAGS:
        if sum(1 for p in paths if len(p) > 2 * lag) < LONG_ENOUGH:
            slopes.append(None)
            continue
        means = []
        for tau in (lag, 2 * lag):
            total, count = 0.0, 0
            for p in paths:
                for a, b in zip(p, p[tau:]):
                    total += (b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2 + (b[2] - a[2]) ** 2
                    count += 1
            means.append(total / count)
        slopes.append(math.log2(means[1] / means[0]))
    return slopes


def two(v):
    return f"{v:.2f}"


def percent(part, whole):
    return f"{round(100 * part / whole)} %"


def figures(brownian, tool, jobs):
    lines = []
    with tempfile.TemporaryDirectory() as work, \
            concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        runs = {s: [pool.submit(measure, brownian, tool, s, seed, work) for seed in SEEDS]
                for s in SETTINGS}
        early = [pool.submit(run_program, brownian, ZIGZAG, seed, EARLY_MARK_AT,
                             EARLY_MARK_AT + 2 + FOLLOWED, work) for seed in SEEDS]
        runs = {s: [f.result() for f in futures] for s, futures in runs.items()}
        early = [f.result()[1] for f in early]

    # What the panel and the molecules do.
    for s in SETTINGS:
        results = runs[s]
        first = lambda key: statistics.mean(float(r[0][0][key]) for r in results)
        late = lambda key: statistics.mean(float(row[key]) for r in results
                                           for row in r[0][-1000:])
        t_zero = sum(1 for r in results for row in r[0] if float(row["t"]) == 0.0)
        c = lambda key: sum(int(r[2][key]) for r in results)
        lines.append(f"| {s.name} | {two(first('vsr'))} → {two(late('vsr'))} | "
                     f"{two(first('ek'))} → {two(late('ek'))} | "
                     f"{percent(t_zero, FRAMES * len(SEEDS))} | "
                     f"{percent(c('at_rest'), c('molecule_frames'))} | "
                     f"{c('bends') / (FRAMES * len(SEEDS)):.2f} | "
                     f"{percent(c('again'), c('bends'))} |")

    # The marked molecule.
    def marks_row(name, mark_at, traces):
        specks = sum(1 for t in traces if float(t[0]["z"]) < SPECK_Z)
        followed = [len(t) for t in traces]
        bends = sum(life(t)[1] for t in traces)
        return (f"| {name} | {mark_at + 1} | {specks} of {len(traces)} | "
                f"{statistics.median(followed):g} | {100 * bends / sum(followed):.1f} |")
    lines.append(marks_row(ZIGZAG.name, EARLY_MARK_AT, early))
    for s in SETTINGS:
        lines.append(marks_row(s.name, MARK_AT, [r[1] for r in runs[s]]))

    # The marked molecule's mean squared displacement.
    for s in SETTINGS:
        slopes = msd_slopes([life(r[1])[0] for r in runs[s]])
        cells = " | ".join("–" if v is None else two(v) for v in slopes)
        lines.append(f"| {s.name} | {cells} |")

    # The numbers of one lesson, and the panel of the defaults' first frame.
    lesson = runs[ZIGZAG][list(SEEDS).index(LESSON_SEED)][0]
    lesson_late = lambda key: statistics.mean(float(row[key]) for row in lesson[-1000:])
    lines.append(f"Vsr falls from {two(float(lesson[0]['vsr']))} in the first frame to "
                 f"{two(lesson_late('vsr'))} over the last thousand, Ek from "
                 f"{two(float(lesson[0]['ek']))} to {two(lesson_late('ek'))}")
    first = runs[SETTINGS[0]][0][0][0]
    cut = lambda v: f"{math.floor(float(v) * 100) / 100:.2f}"  # the panel cuts, not rounds
    lines.append(f"Vsr {cut(first['vsr'])}, Ek {cut(first['ek'])} and T {cut(first['t'])}")
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("brownian")
    parser.add_argument("teaching")
    parser.add_argument("--check", metavar="DOC")
    parser.add_argument("--jobs", type=int, default=2)
    args = parser.parse_args()
    lines = figures(args.brownian, args.teaching, args.jobs)
    print("\n".join(lines))
    if args.check:
        with open(args.check, encoding="utf-8") as f:
            doc = " ".join(f.read().split())
        missing = [line for line in lines if " ".join(line.split()) not in doc]
        if missing:
            print(f"\nteaching.py: {len(missing)} of these are not in {args.check}:",
                  *missing, sep="\n")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
