/*
 * Turns a diagram's transfer functions into gain, zeros and poles, names and measures them, then
 * lets a caller narrow the list. responsePairs does the costly measuring; choosePairs and
 * systemsOf copy its results, so a selection measures nothing again. Output and input numbers
 * count from 1.
 */
#include "plot/from_transfer.h"

#include <string>
#include <utility>

namespace zeb {
namespace {

// The certified roots as the plots take them: each distinct root once with
// its multiplicity, each member of a pair listed.
std::vector<Root> plotted(const std::vector<CertifiedRoot>& roots) {
    std::vector<Root> out;
    for (const CertifiedRoot& r : roots) out.push_back({Complex(r.reValue(), r.imValue()), r.multiplicity});
    return out;
}

// Without a label, the output numbered 2 becomes "y2".
std::string nameOf(const Connector& c, const char* letter) {
    return c.label.empty() ? letter + std::to_string(c.number) : c.label;
}

}  // namespace

std::vector<ShownPair> responsePairs(const DiagramTransfer& transfer) {
    std::vector<ShownPair> pairs;
    for (const TransferFunction& f : transfer.functions) {
        ResponseSystem g;
        g.name = nameOf(transfer.outputs[static_cast<size_t>(f.output - 1)], "y") + "/" +
                 nameOf(transfer.inputs[static_cast<size_t>(f.input - 1)], "u");
        // The denominator is monic: the gain is the numerator's leading coefficient.
        g.gain = f.isZero() ? 0.0 : f.num.front().value;
        // A zero function keeps gain 0 and empty root lists.
        if (!f.isZero()) {
            g.zeros = plotted(f.zeros);
            g.poles = plotted(f.poles);
        }
        ShownPair p;
        // Fills the base part of p; g is moved from here and must not be read afterwards.
        static_cast<MeasuredSystem&>(p) = measure(std::move(g));
        p.output = f.output;
        p.input = f.input;
        pairs.push_back(std::move(p));
    }
    return pairs;
}

std::vector<ShownPair> choosePairs(const std::vector<ShownPair>& all, const std::vector<std::string>& wanted,
                                   std::string& unknown) {
    if (wanted.empty()) return all;
    std::vector<ShownPair> chosen;
    for (const std::string& w : wanted) {
        bool found = false;
        for (const ShownPair& p : all) {
            // The numbered form works for labelled pairs too; if a name fits several pairs, the
            // first in the list wins.
            const std::string numbered = "y" + std::to_string(p.output) + "/u" + std::to_string(p.input);
            if (w == numbered || w == p.system.name) {
                chosen.push_back(p);
                found = true;
                break;
            }
        }
        if (!found) {
            // One bad name drops the pairs already chosen; on success unknown is left as it was.
            unknown = w;
            return {};
        }
    }
    return chosen;
}

std::vector<MeasuredSystem> systemsOf(const std::vector<ShownPair>& pairs) {
    std::vector<MeasuredSystem> out;
    for (const ShownPair& p : pairs) out.push_back(p);
    return out;
}

}  // namespace zeb
