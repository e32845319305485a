/*
 * Turns a function's measured step metrics and margins into wrapped lines for reading and into
 * members for a JSON object. The phrase functions choose the words for each case and format
 * numbers through metricNumber; responseText then wraps the phrases behind a head with the
 * function's name. The JSON path shares none of this wording and maps NaN and infinity in
 * jsonNumber.
 */
#include "plot/response_text.h"

#include <cmath>

#include "core/numfmt.h"
#include "plot/chart.h"

namespace zeb {
namespace {

// The phrases joined by ", " into lines of at most `width` columns.
std::vector<std::string> wrapped(const std::string& head, const std::vector<std::string>& phrases, size_t width) {
    std::vector<std::string> lines{head};
    for (size_t k = 0; k < phrases.size(); ++k) {
        const std::string piece = phrases[k] + (k + 1 < phrases.size() ? "," : "");
        // The 1 is the blank before the piece, which together with the three pushed here makes the
        // indent of four. Phrases are not split, so one longer than the width overruns its line.
        if (lines.back().size() + 1 + piece.size() > width && lines.back().size() > 4) lines.push_back("   ");
        lines.back() += " " + piece;
    }
    return lines;
}

// A JSON number in the readable form ("0.5", "1e-06"), "inf" or null.
std::string jsonNumber(double v) {
    if (std::isnan(v)) return "null";
    if (std::isinf(v)) return v > 0 ? "\"inf\"" : "\"-inf\"";
    return readableForm(v);
}

}  // namespace

std::string metricNumber(double v) {
    if (!std::isfinite(v)) return chartNumber(v).plain();
    // The readable form's digits rounded to six.
    ReadableDecimal d = readableDecimal(v);
    if (d.digits.size() > 6) {
        const bool up = d.digits[6] >= '5';
        d.digits.resize(6);
        // Carries the rounding up from the sixth digit: 1234567 becomes 123457, while 9999996
        // turns to six zeros, gains a leading 1 and a higher exponent, and is stripped to the
        // single digit 1.
        for (size_t k = 6; up && k-- > 0;) {
            if (d.digits[k] != '9') {
                ++d.digits[k];
                break;
            }
            d.digits[k] = '0';
            if (k == 0) {
                d.digits.insert(d.digits.begin(), '1');
                ++d.exponent;
            }
        }
        while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    }
    return readableForm(d);
}

std::vector<std::string> stepPhrases(const StepMetrics& s) {
    // Tested first, since stepMetrics leaves the final value and the other numbers NaN in this
    // case.
    if (!s.settles) return {"no final value: the response does not settle"};
    std::vector<std::string> p;
    if (!s.evaluable) {
        p.push_back(s.ringsTooLong ? "not computed (it rings too long before it settles)"
                                   : "not computed (poles too close together for partial fractions)");
        // stepMetrics sets this before the scan it gave up, so it holds even here; the other
        // metrics are still NaN.
        p.push_back("final value " + metricNumber(s.finalValue));
        return p;
    }
    // Rise, settling and overshoot are relative to the final value, so they stay NaN at 0. A
    // function that is zero altogether has no peak time either, hence the test below.
    if (s.finalValue == 0) {
        p.push_back("final value 0 (no rise, settling or overshoot)");
        p.push_back("peak " + metricNumber(s.peak) + (std::isfinite(s.peakTime) ? " at " + metricNumber(s.peakTime) + " s" : ""));
        return p;
    }
    p.push_back("rise time " + metricNumber(s.riseTime) + " s");
    p.push_back("settling time " + metricNumber(s.settlingTime) + " s");
    p.push_back("overshoot " + metricNumber(s.overshoot) + " %");
    p.push_back("peak " + metricNumber(s.peak) +
                (std::isfinite(s.peakTime) ? " at " + metricNumber(s.peakTime) + " s" : " (approached, not reached)"));
    p.push_back("final value " + metricNumber(s.finalValue));
    return p;
}

std::vector<std::string> marginPhrases(const Margins& m) {
    std::vector<std::string> p;
    // The crossover alone decides the wording: NaN and infinity alike read as none, and the
    // margin's own value is then not looked at.
    p.push_back(std::isfinite(m.phaseCrossover)
                    ? "gain margin " + metricNumber(m.gainMarginDb) + " dB at " + metricNumber(m.phaseCrossover) + " rad/s"
                    : "gain margin infinite (no phase crossover)");
    p.push_back(std::isfinite(m.gainCrossover)
                    ? "phase margin " + metricNumber(m.phaseMarginDeg) + " deg at " + metricNumber(m.gainCrossover) + " rad/s"
                    : "phase margin infinite (no gain crossover)");
    p.push_back(std::isfinite(m.delayMargin) ? "delay margin " + metricNumber(m.delayMargin) + " s" : "delay margin infinite");
    if (std::isnan(m.bandwidth)) p.push_back("no bandwidth (gain at s=0 infinite or 0)");
    else if (std::isinf(m.bandwidth)) p.push_back("bandwidth infinite (the gain never falls 3 dB)");
    else p.push_back("bandwidth " + metricNumber(m.bandwidth) + " rad/s");
    return p;
}

std::vector<std::string> responseText(const MeasuredSystem& g, size_t width) {
    std::vector<std::string> lines = wrapped(g.system.name + " step:", stepPhrases(g.step), width);
    for (const std::string& l : wrapped(g.system.name + " margins:", marginPhrases(g.margins), width)) lines.push_back(l);
    return lines;
}

// No enclosing braces, so that the caller can put the members among its own. The settles and
// evaluable flags are not written; a reader sees such cases as null values.
std::string responseJsonMembers(const MeasuredSystem& g) {
    const StepMetrics& s = g.step;
    const Margins& m = g.margins;
    return "\"step\": {\"rise_time\": " + jsonNumber(s.riseTime) + ", \"settling_time\": " + jsonNumber(s.settlingTime) +
           ", \"overshoot\": " + jsonNumber(s.overshoot) + ", \"peak\": " + jsonNumber(s.peak) +
           ", \"peak_time\": " + jsonNumber(s.peakTime) + ", \"final_value\": " + jsonNumber(s.finalValue) +
           "}, \"margins\": {\"gain_margin_db\": " + jsonNumber(m.gainMarginDb) +
           ", \"phase_crossover\": " + jsonNumber(m.phaseCrossover) + ", \"phase_margin_deg\": " + jsonNumber(m.phaseMarginDeg) +
           ", \"gain_crossover\": " + jsonNumber(m.gainCrossover) + ", \"delay_margin\": " + jsonNumber(m.delayMargin) +
           ", \"bandwidth\": " + jsonNumber(m.bandwidth) + "}";
}

}  // namespace zeb
