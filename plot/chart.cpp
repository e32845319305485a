// Implementation notes. Every chart samples the exact responses itself: the
// step and impulse responses at 600 times of the span, the frequency
// response at 100 frequencies a decade. The Nyquist curve runs over the same
// frequencies, mirrored for w < 0, and its axes frame the part of the curve
// near the critical point -1 (a curve that runs off to infinity, at a pole on
// the imaginary axis, leaves the frame there).
#include "plot/chart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/numfmt.h"
#include "plot/frequency.h"
#include "plot/time_response.h"

namespace zeb {
namespace {

// Stands for a point with no finite value. The Bode magnitude curve stores it, and valueAxis
// passes over it when it frames the curves.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr int TimeSamples = 600;
constexpr int FrequencySamplesPerDecade = 100;

// The styles repeat after four systems. The index is the system's place in the list shown, so it
// keeps one style in each panel, even when a system before it is not drawn.
LineStyle styleOf(size_t k) { return static_cast<LineStyle>(k % 4); }

// `v` with `decimals` decimals, blanks and trailing zeros taken off.
std::string fixed(double v, int decimals) {
    std::string picture = "###########";
    if (decimals > 0) picture += "." + std::string(static_cast<size_t>(decimals), '#');
    std::string text = pictureForm(picture, v);
    text.erase(0, text.find_first_not_of(' '));
    // Only a text with a decimal point loses zeros: 2.50 becomes 2.5 and 3.00 becomes 3, while 100
    // stays as it is.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    // A small negative value that rounds to zero would otherwise keep its sign.
    if (text == "-0") text = "0";
    return text;
}

Axis timeAxis(double span) {
    Axis x;
    x.label = "time [s]";
    // linearTicks widens the axis to whole steps, so the two limits are set again after it. For a
    // span of 7 the step is 2 and the axis would end at 8; it is put back to 7 and the tick at 8
    // goes.
    linearTicks(x, 0, span, 6);
    x.lo = 0;
    x.hi = span;
    // The axis ends at the span asked for, not at the next whole tick.
    std::erase_if(x.ticks, [span](const Tick& t) { return t.at > span * (1 + 1e-9); });
    return x;
}

// The axis runs in log10 of the frequency, so curve points, guides and marks on it must be given
// as logarithms too.
Axis frequencyAxis(FrequencyRange range) {
    Axis x;
    x.label = "frequency [rad/s]";
    decadeTicks(x, std::log10(range.lo), std::log10(range.hi));
    return x;
}

// The y axis framing every curve's finite points, with room above and below.
Axis valueAxis(const std::string& label, const std::vector<Curve>& curves, double alsoLo, double alsoHi) {
    // The two extra values are in the frame whatever the curves hold, and they alone make the
    // range when there are no finite points.
    double lo = alsoLo, hi = alsoHi;
    for (const Curve& c : curves) {
        for (const ChartPoint& p : c.points) {
            if (!std::isfinite(p.y)) continue;
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
    }
    // linearTicks needs a range above zero, since it takes its logarithm. A flat curve at 0 gets
    // the range -1 to 1.
    if (hi - lo < 1e-12 * std::max(1.0, std::abs(hi))) lo -= 1, hi += 1;
    Axis y;
    y.label = label;
    linearTicks(y, lo, hi, 5);
    return y;
}

// Marks carry three digits: enough to find the point, short enough not to cover the curves.
std::string short3(double v) { return chartNumber(v, 3).plain(); }

// The impulse response tends to a value when every pole lies in the open
// left half plane but one simple pole at 0 (an integrator's impulse
// response tends to its gain).
bool impulseSettles(const ResponseSystem& g) {
    // Multiplicity counts: a double pole at 0 makes the response grow without end. A pole
    // elsewhere on the imaginary axis fails the test below, because its real part is not below 0.
    int atZero = 0;
    for (const Root& p : g.poles) {
        if (p.value == 0.0) atZero += p.multiplicity;
        else if (!(p.value.real() < 0)) return false;
    }
    return atZero <= 1;
}

Chart timeChart(const std::vector<MeasuredSystem>& shown, double span, bool step) {
    Chart chart;
    Panel panel;
    panel.x = timeAxis(span);
    for (size_t k = 0; k < shown.size(); ++k) {
        const ResponseSystem& g = shown[k].system;
        TimeResponse y = step ? stepResponse(g) : impulseResponse(g);
        // A response that cannot be evaluated gets a note in place of its curve, and the loop
        // moves on before y.at is called.
        if (!y.makeEvaluable(span)) {
            chart.notes.push_back(g.name + ": not drawn, its poles lie too close together for partial fractions");
            continue;
        }
        Curve c{g.name, {}, styleOf(k)};
        // Both ends are sampled, which makes 601 points. Each time is computed from i, so no
        // rounding error adds up along the curve.
        for (int i = 0; i <= TimeSamples; ++i) {
            const double t = span * i / TimeSamples;
            c.points.push_back({t, y.at(t)});
        }
        panel.curves.push_back(std::move(c));
        if (!step) {
            // The direct term is an impulse without finite height, so it can only be told in a
            // note.
            if (y.direct != 0) chart.notes.push_back(g.name + ": an impulse of " + chartNumber(y.direct).plain() + " at t = 0 not drawn");
            if (!impulseSettles(g)) chart.notes.push_back(g.name + ": no final value");
            continue;
        }
        const StepMetrics& s = shown[k].step;
        if (!s.settles) {
            chart.notes.push_back(g.name + ": no final value");
            continue;
        }
        if (!s.evaluable) continue;
        panel.guides.push_back({false, s.finalValue});
        const std::string who = shown.size() > 1 ? g.name + " " : "";
        if (std::isfinite(s.riseTime)) {
            // The mark sits where the response reaches 90 % of its final value, at 1.8 for a final
            // value of 2. The search ends at the peak when there is one, since the response may
            // pass the same level again after it. The label gives the measured rise time, not t90.
            const double t90 = bisect([&y](double t) { return y.at(t); }, 0.0, std::isfinite(s.peakTime) ? s.peakTime : span, 0.9 * s.finalValue);
            if (t90 <= span) panel.marks.push_back({{t90, y.at(t90)}, who + "rise " + short3(s.riseTime) + " s"});
        }
        if (std::isfinite(s.peakTime) && s.peakTime <= span && s.overshoot > 0) {
            panel.marks.push_back({{s.peakTime, y.at(s.peakTime)}, who + "peak " + short3(s.peak)});
        }
        if (std::isfinite(s.settlingTime) && s.settlingTime <= span) {
            panel.marks.push_back({{s.settlingTime, y.at(s.settlingTime)}, who + "settling " + short3(s.settlingTime) + " s"});
        }
    }
    panel.y = valueAxis(step ? "step response" : "impulse response", panel.curves, 0, 0);
    chart.legend = shown.size() > 1;
    chart.panels.push_back(std::move(panel));
    return chart;
}

}  // namespace

std::string ChartText::plain() const { return exponent.empty() ? text : text + "^" + exponent; }

ChartText chartNumber(double v, int digits) {
    if (v == 0 || !std::isfinite(v)) return {v == 0 ? "0" : std::isnan(v) ? "none" : v > 0 ? "inf" : "-inf", ""};
    const double size = std::abs(v);
    int e = static_cast<int>(std::floor(std::log10(size)));
    // The decimals follow from the wanted digits: 0.01234 with three digits has e = -2 and gets 4
    // decimals, 0.0123. Whole digits are not rounded away: 12345 stays 12345.
    if (size >= 1e-4 && size < 1e6) return {fixed(v, std::max(0, digits - 1 - e)), ""};
    double mantissa = v / std::pow(10.0, e);
    // Rounding can carry the mantissa up to 10. For 9.996e6 with three digits it would print as
    // 10, so it is divided once more and e becomes 7, giving 1·10^7.
    if (std::abs(std::stod(fixed(mantissa, digits - 1))) >= 10) mantissa /= 10, ++e;
    return {fixed(mantissa, digits - 1) + "·10", fixed(e, 0)};
}

// Sets limits and ticks at a step of 1, 2 or 5 times a power of ten, and needs hi above lo. From 0
// to 0.7 with count 5 the raw step is 0.14, the step 0.2, and the axis ends at 0.8 with five
// ticks.
void linearTicks(Axis& axis, double lo, double hi, int count) {
    const double raw = (hi - lo) / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * power;
        if (step >= raw) break;
    }
    // The tolerance keeps a limit that already lies on a tick from gaining a step through
    // rounding: 0.6 / 0.2 comes out just below 3 in doubles, and floor alone would give 2.
    axis.lo = std::floor(lo / step + 1e-9) * step;
    axis.hi = std::ceil(hi / step - 1e-9) * step;
    axis.ticks.clear();
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    // Counting whole steps and multiplying keeps the ticks free of summed rounding errors.
    for (double k = std::round(axis.lo / step); k * step <= axis.hi + 1e-9 * step; k += 1) {
        const double at = k * step;
        const bool small = std::abs(step) >= 1e-4 && std::max(std::abs(axis.lo), std::abs(axis.hi)) < 1e6;
        axis.ticks.push_back({at, small ? ChartText{fixed(at, decimals), ""} : chartNumber(at)});
    }
}

void decadeTicks(Axis& axis, double lo, double hi) {
    axis.log = true;
    axis.lo = lo;
    axis.hi = hi;
    axis.ticks.clear();
    axis.minorTicks.clear();
    for (double d = std::floor(lo + 1e-9); d <= hi + 1e-9; d += 1) {
        if (d >= lo - 1e-9) axis.ticks.push_back({d, {"10", fixed(d, 0)}});
        for (int m = 2; m <= 9; ++m) {
            const double at = d + std::log10(m);
            if (at > lo && at < hi) axis.minorTicks.push_back(at);
        }
    }
}

Chart stepChart(const std::vector<MeasuredSystem>& shown, double span) { return timeChart(shown, span, true); }
Chart impulseChart(const std::vector<MeasuredSystem>& shown, double span) { return timeChart(shown, span, false); }

Chart bodeChart(const std::vector<MeasuredSystem>& shown, FrequencyRange range) {
    Chart chart;
    Panel magnitude, phase;
    magnitude.x = phase.x = frequencyAxis(range);
    // One more than the intervals, so that both ends are sampled: three decades give 301
    // frequencies.
    const int count = static_cast<int>(std::round(FrequencySamplesPerDecade * (phase.x.hi - phase.x.lo))) + 1;
    const std::vector<double> w = logSpace(std::pow(10.0, phase.x.lo), std::pow(10.0, phase.x.hi), count);
    for (size_t k = 0; k < shown.size(); ++k) {
        const ResponseSystem& g = shown[k].system;
        Curve m{g.name, {}, styleOf(k)}, p{"", {}, styleOf(k)};
        for (const FrequencyPoint& f : frequencyResponse(g, w)) {
            // An infinite magnitude, as at a zero on the imaginary axis, must not reach the axis
            // limits.
            m.points.push_back({std::log10(f.w), std::isfinite(f.magnitudeDb) ? f.magnitudeDb : NaN});
            p.points.push_back({std::log10(f.w), f.phaseDeg});
        }
        magnitude.curves.push_back(std::move(m));
        phase.curves.push_back(std::move(p));
        const Margins& mg = shown[k].margins;
        const std::string who = shown.size() > 1 ? g.name + " " : "";
        if (std::isfinite(mg.gainCrossover)) {
            const double x = std::log10(mg.gainCrossover);
            magnitude.guides.push_back({true, x});
            phase.guides.push_back({true, x});
            // The magnitude is 0 dB at the gain crossover by definition, so the height needs no
            // evaluation.
            magnitude.marks.push_back({{x, 0}, ""});
            phase.marks.push_back({{x, phaseDeg(g, mg.gainCrossover)}, who + "PM " + short3(mg.phaseMarginDeg) + "°"});
        } else {
            chart.notes.push_back(g.name + ": no gain crossover, phase margin infinite");
        }
        if (std::isfinite(mg.phaseCrossover)) {
            const double x = std::log10(mg.phaseCrossover);
            magnitude.guides.push_back({true, x});
            phase.guides.push_back({true, x});
            // The gain margin is the magnitude at the phase crossover with its sign turned: a
            // margin of 12 dB puts the mark at -12 dB.
            magnitude.marks.push_back({{x, -mg.gainMarginDb}, who + "GM " + short3(mg.gainMarginDb) + " dB"});
            phase.marks.push_back({{x, phaseDeg(g, mg.phaseCrossover)}, ""});
        } else {
            chart.notes.push_back(g.name + ": no phase crossover, gain margin infinite");
        }
    }
    magnitude.guides.push_back({false, 0});
    magnitude.y = valueAxis("magnitude [dB]", magnitude.curves, 0, 0);
    phase.y = valueAxis("phase [deg]", phase.curves, 0, 0);
    // Phase ticks every 45 or 90 degrees read better than 1-2-5 steps.
    double lowest = 0, highest = 0;
    for (const Curve& c : phase.curves) {
        for (const ChartPoint& q : c.points) lowest = std::min(lowest, q.y), highest = std::max(highest, q.y);
    }
    // Replaces the limits and ticks that valueAxis chose. Phases from -200 to 0 get steps of 45,
    // so the axis runs from -225 to 0.
    if (highest - lowest >= 90) {
        const double step = highest - lowest > 360 ? 90 : 45;
        phase.y.lo = std::floor(lowest / step + 1e-9) * step;
        phase.y.hi = std::ceil(highest / step - 1e-9) * step;
        phase.y.ticks.clear();
        for (double a = phase.y.lo; a <= phase.y.hi + 1e-9; a += step) phase.y.ticks.push_back({a, {fixed(a, 0), ""}});
    }
    // Guides lie at the odd multiples of 180 degrees, where the phase crossover is read. The start
    // may lie below the axis, hence the test inside: for an axis from -225 to 0 it is -540, and
    // only -180 is drawn.
    for (double level = 180 * (2 * std::floor((phase.y.lo - 180) / 360) + 1); level <= phase.y.hi; level += 360) {
        if (level >= phase.y.lo) phase.guides.push_back({false, level});
    }
    chart.legend = shown.size() > 1;
    chart.panels.push_back(std::move(magnitude));
    chart.panels.push_back(std::move(phase));
    return chart;
}

Chart nyquistChart(const std::vector<MeasuredSystem>& shown, FrequencyRange range) {
    Chart chart;
    Panel panel;
    const double decades = std::log10(range.hi) - std::log10(range.lo);  // their ratio may pass a double
    const std::vector<double> w = logSpace(range.lo, range.hi, static_cast<int>(FrequencySamplesPerDecade * decades) + 1);
    // The frame: the curves' points within 10 of the origin (the part that
    // decides stability), and -1 always.
    double xlo = -1.2, xhi = 0.2, ylo = -0.2, yhi = 0.2;
    for (size_t k = 0; k < shown.size(); ++k) {
        const ResponseSystem& g = shown[k].system;
        Curve c{g.name, {}, styleOf(k)};
        std::vector<ChartPoint> mirrored;
        for (const FrequencyPoint& f : frequencyResponse(g, w)) {
            const ChartPoint p{f.value.real(), f.value.imag()};
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
            c.points.push_back(p);
            // The response at -w is the complex conjugate of that at w, so the other half needs no
            // evaluation.
            mirrored.push_back({p.x, -p.y});
            // Points farther out stay in the curve but do not stretch the frame.
            if (std::hypot(p.x, p.y) <= 10) {
                xlo = std::min(xlo, p.x), xhi = std::max(xhi, p.x);
                ylo = std::min(ylo, std::min(p.y, -p.y)), yhi = std::max(yhi, std::max(p.y, -p.y));
            }
        }
        // Turned round, the mirrored half runs on in the direction of rising w, from the highest
        // negative frequency towards 0.
        std::reverse(mirrored.begin(), mirrored.end());
        Curve back{"", mirrored, styleOf(k)};
        panel.curves.push_back(std::move(back));
        panel.curves.push_back(std::move(c));
    }
    panel.x.label = "real part";
    panel.y.label = "imaginary part";
    // One margin serves both axes, taken from the wider side. The smallest frame, -1.2 to 0.2 in
    // x, becomes -1.27 to 0.27, and linearTicks then rounds it out to -1.5 and 0.5.
    const double pad = 0.05 * std::max(xhi - xlo, yhi - ylo);
    linearTicks(panel.x, xlo - pad, xhi + pad, 6);
    linearTicks(panel.y, ylo - pad, yhi + pad, 5);
    panel.guides.push_back({false, 0});
    panel.guides.push_back({true, 0});
    panel.marks.push_back({{-1, 0}, "-1"});
    chart.legend = shown.size() > 1;
    chart.panels.push_back(std::move(panel));
    return chart;
}

}  // namespace zeb
