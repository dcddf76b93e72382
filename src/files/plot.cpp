// SPDX-License-Identifier: MIT
#include "files/plot.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "exit/exit.h"
#include "files/frames.h"
#include "files/output.h"
#include "render/render.h"
#include "state/texts.h"

namespace files {

namespace {

// The picture's layout in SVG user units (pixels at 96 dpi: about 21 x 20 cm, which a browser
// fits to the width of a printed page).
constexpr int width = 800;
constexpr int left = 90;        // the panels' left edge: room for the values' ticks
constexpr int plot_w = 690;     // a panel's width, its pixel columns
constexpr int first_top = 70;   // the first panel's top
constexpr int panel_h = 170;    // a panel's height
constexpr int panel_step = 230; // from one panel's top to the next's
constexpr int height = first_top + 3 * panel_step + 10;

void append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void append(std::string& out, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (n > 0) {
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data() + at, static_cast<std::size_t>(n) + 1, format, again);
        out.resize(at + static_cast<std::size_t>(n));
    }
    va_end(again);
}

std::string colour(pc::rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(c & 0xFFFFFF));
    return text;
}

// A scale of values: from `low` to `high`, ticks every `step`, labelled with `decimals`.
struct scale {
    double low = 0.0, high = 1.0, step = 0.5;
    int decimals = 1;
};

// About five ticks at 1, 2 or 5 times a power of ten, the range widened to whole ticks. A series
// of one value gets a range around it.
scale nice_scale(double low, double high) {
    // No finite value at all, or a range beyond doubles: a plain 0 to 1.
    if (!(low <= high) || !std::isfinite(high - low)) low = 0.0, high = 1.0;
    if (high - low <= std::fabs(high) * 1e-12) {
        const double margin = low == 0.0 ? 1.0 : std::fabs(low) / 10.0;
        low -= margin;
        high += margin;
    }
    const double raw = (high - low) / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power * 10.0;
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * power) {
            step = m * power;
            break;
        }
    scale s;
    s.step = step;
    s.low = std::floor(low / step) * step;
    s.high = std::ceil(high / step) * step;
    s.decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    return s;
}

std::string tick_text(double value, int decimals) {
    char text[64];
    if (std::fabs(value) >= 1e9)
        std::snprintf(text, sizeof text, "%.6g", value);
    else
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
    // No "-0".
    if (std::string(text).find_first_not_of("-0.") == std::string::npos && text[0] == '-')
        return text + 1;
    return text;
}

// The x of frame n (0 from the first) of `count`, every frame a point.
double frame_x(long n, long count) {
    if (count <= 1) return left + plot_w / 2.0;
    return left + static_cast<double>(n) * plot_w / static_cast<double>(count - 1);
}

// Pixel column of frame n when each column holds its frames' least and greatest value.
long frame_column(long n, long count) { return n * plot_w / count; }

// Where frame n of `count` stands on the frames' axis: its own point up to max_plot_points
// frames, beyond that its place in its pixel column.
double x_of(long n, long count) {
    if (count <= max_plot_points) return frame_x(n, count);
    return left + static_cast<double>(n) * plot_w / static_cast<double>(count);
}

double value_y(double v, const scale& s, int top) {
    if (std::isnan(v)) v = s.low;
    v = std::clamp(v, s.low, s.high);
    return top + panel_h - (v - s.low) / (s.high - s.low) * panel_h;
}

void panel(std::string& out, const plot_data& data, const plot_style& style, int k) {
    const int top = first_top + k * panel_step;
    const long count = data.count;
    const scale s = nice_scale(data.low[k], data.high[k]);
    const std::string ink = colour(style.colours[k]);
    static const char* const ids[3] = {"vsr", "ek", "t"};

    append(out, "<g class=\"panel\" id=\"%s\">\n", ids[k]);
    append(out, "<text x=\"%d\" y=\"%d\" class=\"label\" fill=\"%s\">", left, top - 10,
           ink.c_str());
    out += "<tspan font-weight=\"bold\">" + svg_text(style.labels[k]) + "</tspan> " +
           svg_text(style.meaning[k]) + "</text>\n";
    append(out,
           "<rect class=\"area\" x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"none\" "
           "stroke=\"#000000\"/>\n",
           left, top, plot_w, panel_h);
    // The values' ticks, with light lines across.
    const long ticks = std::lround((s.high - s.low) / s.step);
    for (long n = 0; n <= ticks; ++n) {
        const double v = s.low + static_cast<double>(n) * s.step;
        const double y = value_y(v, s, top);
        append(out,
               "<g class=\"ytick\"><line x1=\"%d\" y1=\"%.2f\" x2=\"%d\" y2=\"%.2f\" "
               "stroke=\"#D0D0D0\"/>",
               left, y, left + plot_w, y);
        append(out, "<text x=\"%d\" y=\"%.2f\" text-anchor=\"end\">%s</text></g>\n", left - 6,
               y + 4, svg_text(tick_text(v, s.decimals)).c_str());
    }
    // The frames' ticks, numbered from 1 across the runs: the first frame, then every step.
    if (count > 0) {
        const double step = std::max(1.0, nice_scale(1.0, static_cast<double>(count)).step);
        for (double v = 1.0; v <= static_cast<double>(count);
             v = (std::floor(v / step) + 1.0) * step) {
            const long n = static_cast<long>(v) - 1;
            const double x = x_of(n, count);
            append(out,
                   "<g class=\"xtick\"><line x1=\"%.2f\" y1=\"%d\" x2=\"%.2f\" y2=\"%d\" "
                   "stroke=\"#000000\"/>",
                   x, top + panel_h, x, top + panel_h + 5);
            append(out, "<text x=\"%.2f\" y=\"%d\" text-anchor=\"middle\">%ld</text></g>\n", x,
                   top + panel_h + 18, n + 1);
        }
    }
    // Where each run begins.
    const std::vector<plot_data::run_start>& runs = data.runs;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const long n = runs[r].frame;
        const double x = x_of(n, count);
        append(out,
               "<line class=\"run\" x1=\"%.2f\" y1=\"%d\" x2=\"%.2f\" y2=\"%d\" "
               "stroke=\"#707070\" stroke-dasharray=\"4 3\"/>\n",
               x, top, x, top + panel_h);
        if (k != 0) continue;
        // A run's name where it does not run into the one before.
        const double room =
            (r + 1 < runs.size() ? x_of(runs[r + 1].frame, count) : left + plot_w) - x;
        if (room < 70) continue;
        char name[64];
        std::snprintf(name, sizeof name, style.run, runs[r].run);
        append(out, "<text class=\"runname\" x=\"%.2f\" y=\"%d\" fill=\"#505050\">%s</text>\n",
               x + 3, top + 13, svg_text(name).c_str());
    }
    // The values: every frame, or each column's least and greatest in the order they came.
    append(out,
           "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"1.5\" "
           "stroke-linejoin=\"round\" points=\"",
           ink.c_str());
    if (count <= max_plot_points) {
        for (long n = 0; n < count; ++n)
            append(out, "%s%.2f,%.2f", n ? " " : "", frame_x(n, count),
                   value_y(data.frames[static_cast<std::size_t>(n)].value[k], s, top));
    } else {
        // Each column holds the spans' least and greatest values whose frames are in it (a
        // column is wider than two spans: each holds a whole span at least).
        std::vector<plot_data::extreme> least(plot_w, {INFINITY, -1});
        std::vector<plot_data::extreme> greatest(plot_w, {-INFINITY, -1});
        auto take = [&](std::vector<plot_data::extreme>& in, const plot_data::extreme& e,
                        bool less) {
            plot_data::extreme& now = in[static_cast<std::size_t>(frame_column(e.frame, count))];
            if (now.frame < 0 || (less ? e.value < now.value : e.value > now.value)) now = e;
        };
        for (const plot_data::span& sp : data.spans) {
            take(least, sp.least[k], true);
            take(greatest, sp.greatest[k], false);
        }
        for (long c = 0; c < plot_w; ++c) {
            const plot_data::extreme& lo = least[static_cast<std::size_t>(c)];
            const plot_data::extreme& hi = greatest[static_cast<std::size_t>(c)];
            const double x = static_cast<double>(left + c) + 0.5;
            const bool least_first = lo.frame <= hi.frame;
            append(out, "%s%.2f,%.2f %.2f,%.2f", c ? " " : "", x,
                   value_y(least_first ? lo.value : hi.value, s, top), x,
                   value_y(least_first ? hi.value : lo.value, s, top));
        }
    }
    out += "\"/>\n</g>\n";
}

plot_data kept;
bool plot_is_open = false;
output plot_out;

} // namespace

std::string svg_text(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                // XML 1.0 has no place for control characters but tab and line ends.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') out += c;
        }
    }
    return out;
}

void plot_add(plot_data& data, int run, const double (&value)[3]) {
    const long n = data.count++;
    if (data.runs.empty() || data.runs.back().run != run) data.runs.push_back({n, run});
    for (int k = 0; k < 3; ++k)
        if (std::isfinite(value[k])) {
            data.low[k] = std::min(data.low[k], value[k]);
            data.high[k] = std::max(data.high[k], value[k]);
        }
    if (data.span_frames == 0) {
        data.frames.push_back({run, {value[0], value[1], value[2]}});
        if (data.count <= max_plot_points) return;
        // More frames than points: from now on spans, as few frames to a span as fit.
        data.span_frames = 1;
        while (static_cast<std::size_t>((data.count + data.span_frames - 1) / data.span_frames) >
               max_plot_spans)
            data.span_frames *= 2;
        const std::vector<plot_data::frame> frames = std::move(data.frames);
        data.frames = {};
        data.spans.reserve(max_plot_spans);
        data.count = 0;
        for (const plot_data::frame& f : frames) {
            const long m = data.count++;
            plot_data::span* in = nullptr;
            if (m % data.span_frames == 0) {
                data.spans.push_back({});
                in = &data.spans.back();
                for (int k = 0; k < 3; ++k)
                    in->least[k] = in->greatest[k] = {f.value[k], m};
                continue;
            }
            in = &data.spans.back();
            for (int k = 0; k < 3; ++k) {
                if (f.value[k] < in->least[k].value) in->least[k] = {f.value[k], m};
                if (f.value[k] > in->greatest[k].value) in->greatest[k] = {f.value[k], m};
            }
        }
        return;
    }
    if (n % data.span_frames == 0) {
        // A span begins: where there is no room for it, each two spans become one.
        if (data.spans.size() == max_plot_spans) {
            for (std::size_t m = 0; m < max_plot_spans / 2; ++m) {
                plot_data::span merged = data.spans[2 * m];
                const plot_data::span& next = data.spans[2 * m + 1];
                for (int k = 0; k < 3; ++k) {
                    if (next.least[k].value < merged.least[k].value)
                        merged.least[k] = next.least[k];
                    if (next.greatest[k].value > merged.greatest[k].value)
                        merged.greatest[k] = next.greatest[k];
                }
                data.spans[m] = merged;
            }
            data.spans.resize(max_plot_spans / 2);
            data.span_frames *= 2;
        }
        if (n % data.span_frames == 0) {
            data.spans.push_back({});
            for (int k = 0; k < 3; ++k)
                data.spans.back().least[k] = data.spans.back().greatest[k] = {value[k], n};
            return;
        }
    }
    plot_data::span& in = data.spans.back();
    for (int k = 0; k < 3; ++k) {
        if (value[k] < in.least[k].value) in.least[k] = {value[k], n};
        if (value[k] > in.greatest[k].value) in.greatest[k] = {value[k], n};
    }
}

std::string plot_svg(const plot_data& data, const plot_style& style) {
    const long count = data.count;

    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    append(out,
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%d\" "
           "height=\"%d\" viewBox=\"0 0 %d %d\" font-family=\"sans-serif\" "
           "font-size=\"12\">\n",
           width, height, width, height);
    out += "<title>" + svg_text(style.title) + "</title>\n";
    append(out, "<rect width=\"%d\" height=\"%d\" fill=\"#FFFFFF\"/>\n", width, height);
    append(out, "<text x=\"%d\" y=\"24\" font-size=\"16\" font-weight=\"bold\">%s</text>\n", left,
           svg_text(style.title).c_str());
    char line[256];
    if (count == 0)
        std::snprintf(line, sizeof line, "%s", style.empty);
    else
        std::snprintf(line, sizeof line, style.summary, count, static_cast<int>(data.runs.size()));
    append(out, "<text class=\"summary\" x=\"%d\" y=\"42\">%s</text>\n", left,
           svg_text(line).c_str());
    if (count > max_plot_points)
        append(out, "<text class=\"note\" x=\"%d\" y=\"42\" text-anchor=\"end\">%s</text>\n",
               left + plot_w, svg_text(style.columns).c_str());
    for (int k = 0; k < 3; ++k)
        panel(out, data, style, k);
    append(out, "<text x=\"%d\" y=\"%d\" text-anchor=\"middle\">%s</text>\n", left + plot_w / 2,
           first_top + 2 * panel_step + panel_h + 36, svg_text(style.frame_axis).c_str());
    out += "</svg>\n";
    return out;
}

bool plot_open(const std::string& path, std::string& error) {
    kept = plot_data{};
    plot_out = output{};
    plot_is_open = output_open(plot_out, path, error);
    return plot_is_open;
}

void plot_look(bool drawn) {
    if (!plot_is_open || !drawn) return;
    const panel_stats s = panel_values();
    plot_add(kept, last_frame().run, {s.Vsr, shown_ek(s.Ek), s.T});
}

namespace {

// The panel's label without its spaces and "=".
std::string bare(const char* label) {
    std::string s(label);
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '='; }),
            s.end());
    return s;
}

} // namespace

std::string plot_now() {
    const screen_texts& t = texts();
    const std::string labels[3] = {bare(t.panel[0]), bare(t.panel[1]), bare(t.panel[2])};
    plot_style style{
        {labels[0].c_str(), labels[1].c_str(), labels[2].c_str()},
        {tr(word::plot_speed), tr(word::plot_energy), tr(word::plot_temperature)},
        tr(word::plot_title),
        tr(word::plot_frames),
        tr(word::plot_run),
        tr(word::plot_summary),
        tr(word::plot_dense),
        tr(word::plot_empty),
        // The bars' colours: Vsr in 1, Ek in 9, T in 4.
        {pc::palette_rgb(1), pc::palette_rgb(9), pc::palette_rgb(4)},
    };
    return plot_svg(kept, style);
}

void plot_close() {
    if (!plot_is_open) return;
    plot_is_open = false;
    // No animation frame: a file of that name stays as it was, as the statistics file does; a
    // pipe or standard output gets the plot that says so. A start refused writes nothing.
    if (!looked() || (kept.count == 0 && output_replaces(plot_out))) {
        output_abandon(plot_out);
        return;
    }
    const std::string svg = plot_now();
    kept = plot_data{};
    std::string why;
    if (!output_write(plot_out, svg.data(), svg.size())) {
        why = output_fault(plot_out, plot_out.error) + output_given_up(plot_out, "plot");
        output_abandon(plot_out);
        lost(why);
    } else if (!output_finish(plot_out, why)) {
        lost(why);
    }
}

} // namespace files
