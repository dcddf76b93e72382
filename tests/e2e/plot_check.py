#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A --plot picture against the statistics file of the same run.

   plot_check.py PLOT.svg STATS.csv LANG

The SVG must parse as XML; its three panels (Vsr, Ek, T) each hold one polyline in the colour of
its bar. Up to 10000 frames the polyline has a point for every line of the CSV, at the frame's
place and value on the panel's own scale, read back from the axes' tick labels; beyond that a
pair of points for each pixel column of the panel, the least and the greatest value of the
frames in that column, and a note says so. The plot merges its frames as the run grows, so a
column's edges may be off by less than a third of a column: each pair lies between the
extremes of the frames of the column narrowed and widened by that much, and the least and greatest of all
the points are those of all the frames. Every run is marked where its first frame is.
Prints each fault and exits 1 on any.
"""
import csv
import sys
import xml.etree.ElementTree as ET

SVG = "{http://www.w3.org/2000/svg}"
COLOURS = {"vsr": "#0000AA", "ek": "#5555FF", "t": "#AA0000"}  # the bars: colours 1, 9, 4
COLUMN = {"vsr": "vsr", "ek": "ek", "t": "t"}
LABELS = {"sr": ("Vsr", "Ek", "T"), "en": ("Vav", "Ek", "T")}
FRAME_AXIS = {"sr": "kadar", "en": "frame"}
TOLERANCE = 0.02  # coordinates are written with two decimals

faults = []


def fault(text):
    faults.append(text)


def fit(ticks):
    """The line through (value, coordinate) pairs of tick marks: coordinate = a + b * value."""
    (v0, c0), (v1, c1) = ticks[0], ticks[-1]
    b = (c1 - c0) / (v1 - v0)
    return lambda v: c0 + (v - v0) * b


def main():
    svg_path, csv_path, lang = sys.argv[1:4]
    try:
        root = ET.parse(svg_path).getroot()
    except ET.ParseError as e:
        print(f"{svg_path} is not XML: {e}")
        return 1
    with open(csv_path, newline="") as f:
        rows = list(csv.DictReader(f))
    count = len(rows)
    text = " ".join("".join(t.itertext()) for t in root.iter(SVG + "text"))
    panels = [g for g in root.iter(SVG + "g") if g.get("class") == "panel"]
    if [g.get("id") for g in panels] != ["vsr", "ek", "t"]:
        fault(f"panels {[g.get('id') for g in panels]}, wanted vsr, ek, t")
        return report()
    runs = []  # (run, index of its first line)
    for n, row in enumerate(rows):
        if not runs or runs[-1][0] != row["run"]:
            runs.append((row["run"], n))
    if FRAME_AXIS[lang] not in text:
        fault(f"no '{FRAME_AXIS[lang]}' in the texts: {text}")
    many = count > 10000
    note = any(t.get("class") == "note" for t in root.iter(SVG + "text"))
    if many != note:
        fault(f"{count} frames, and the note of pixel columns {'missing' if many else 'shown'}")

    for k, g in enumerate(panels):
        name = g.get("id")
        label = next(g.iter(SVG + "text"))
        if not "".join(label.itertext()).startswith(LABELS[lang][k] + " "):
            fault(f"{name}: label '{''.join(label.itertext())}', wanted {LABELS[lang][k]}")
        lines = list(g.iter(SVG + "polyline"))
        if len(lines) != 1:
            fault(f"{name}: {len(lines)} polylines")
            continue
        line = lines[0]
        if line.get("stroke") != COLOURS[name]:
            fault(f"{name}: drawn in {line.get('stroke')}, wanted {COLOURS[name]}")
        points = [tuple(map(float, p.split(","))) for p in line.get("points").split()]
        area = next(r for r in g.iter(SVG + "rect") if r.get("class") == "area")
        ax, aw = float(area.get("x")), float(area.get("width"))
        # The scales, from the ticks as a reader sees them: label and place.
        yticks, xticks = [], []
        for tick in g.iter(SVG + "g"):
            mark, label = tick.find(SVG + "line"), tick.find(SVG + "text")
            if tick.get("class") == "ytick":
                yticks.append((float(label.text), float(mark.get("y1"))))
            if tick.get("class") == "xtick":
                xticks.append((float(label.text) - 1, float(mark.get("x1"))))
        if len(yticks) < 2 or (count > 1 and len(xticks) < 2):
            fault(f"{name}: {len(yticks)} value ticks, {len(xticks)} frame ticks")
            continue
        y_of = fit(yticks)
        x_of = fit(xticks) if count > 1 else None
        values = [float(row[COLUMN[name]]) for row in rows]
        # Each tick where the fit puts it: the scale is linear.
        for v, y in yticks:
            if abs(y_of(v) - y) > TOLERANCE:
                fault(f"{name}: tick {v} at {y}, off the line of the others")
        if not many:
            if len(points) != count:
                fault(f"{name}: {len(points)} points for {count} lines of statistics")
                continue
            for n, ((x, y), v) in enumerate(zip(points, values)):
                if (x_of and abs(x - x_of(n)) > TOLERANCE) or abs(y - y_of(v)) > TOLERANCE:
                    fault(f"{name}: frame {n + 1} ({v}) drawn at {x},{y}, wanted "
                          f"{x_of(n) if x_of else x:.2f},{y_of(v):.2f}")
                    break
        else:
            columns = int(aw)
            if len(points) != 2 * columns:
                fault(f"{name}: {len(points)} points for {columns} pixel columns")
                continue
            edge = -(-count // (3 * columns))  # a third of a column's frames, rounded up
            for c in range(columns):
                start, end = -(-c * count // columns), -(-(c + 1) * count // columns)
                wide = values[max(0, start - edge):end + edge]
                narrow = values[start + edge:end - edge] or wide
                # y grows downwards: the least value is the greatest y.
                low_y = (y_of(min(narrow)), y_of(min(wide)))
                high_y = (y_of(max(wide)), y_of(max(narrow)))
                got = sorted((points[2 * c][1], points[2 * c + 1][1]))
                x = points[2 * c][0]
                if not ax + c <= x <= ax + c + 1 or points[2 * c + 1][0] != x or not (
                        high_y[0] - TOLERANCE <= got[0] <= high_y[1] + TOLERANCE and
                        low_y[0] - TOLERANCE <= got[1] <= low_y[1] + TOLERANCE):
                    fault(f"{name}: column {c} at {x} holds {got}, wanted the greatest value "
                          f"within {high_y} and the least within {low_y}")
                    break
            ys = [y for _, y in points]
            if abs(min(ys) - y_of(max(values))) > TOLERANCE or abs(
                    max(ys) - y_of(min(values))) > TOLERANCE:
                fault(f"{name}: the points reach {min(ys)} to {max(ys)}, the frames "
                      f"{y_of(max(values)):.2f} to {y_of(min(values)):.2f}")
        # The runs: a mark where each begins.
        marks = [float(l.get("x1")) for l in g.iter(SVG + "line") if l.get("class") == "run"]
        if len(marks) != len(runs):
            fault(f"{name}: {len(marks)} run marks for {len(runs)} runs")
        elif x_of:
            for (run, n), x in zip(runs, marks):
                if abs(x - x_of(n)) > 0.5:
                    fault(f"{name}: run {run} marked at {x}, wanted {x_of(n):.2f}")
    return report()


def report():
    for f in faults:
        print(f)
    return 1 if faults else 0


sys.exit(main())
