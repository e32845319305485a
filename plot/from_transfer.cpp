#include "plot/from_transfer.h"

#include <cmath>

namespace zeb {
namespace {

// Roots listed once per occurrence, gathered with their multiplicities:
// occurrences within the analysis' cancelling distance of each other are one
// repeated root (their mean), as the rounding of a repeated root spreads it.
std::vector<Root> gathered(const std::vector<Complex>& roots, double scale) {
    std::vector<Root> out;
    std::vector<Complex> sums;
    for (Complex r : roots) {
        bool joined = false;
        for (size_t k = 0; k < out.size() && !joined; ++k) {
            const Complex mean = sums[k] / static_cast<double>(out[k].multiplicity);
            if (std::abs(r - mean) <= CancelRelative * std::max(std::abs(r), std::abs(mean)) + ZeroRelative * scale) {
                sums[k] += r;
                out[k].value = sums[k] / static_cast<double>(++out[k].multiplicity);
                joined = true;
            }
        }
        if (!joined) {
            out.push_back({r, 1});
            sums.push_back(r);
        }
    }
    for (Root& r : out) {
        if (std::abs(r.value.imag()) <= ZeroRelative * scale) r.value.imag(0);
        if (std::abs(r.value.real()) <= ZeroRelative * scale) r.value.real(0);
    }
    return out;
}

}  // namespace

std::vector<ShownPair> responsePairs(const DiagramTransfer& transfer) {
    std::vector<ShownPair> pairs;
    for (const TransferFunction& f : transfer.functions) {
        ShownPair p;
        p.output = f.output;
        p.input = f.input;
        p.system.name = "y" + std::to_string(f.output) + "/u" + std::to_string(f.input);
        p.system.gain = f.num.isZero() ? 0.0 : f.num.lead() / f.den.lead();
        if (!f.num.isZero()) {
            p.system.zeros = gathered(f.zeros, transfer.scale);
            p.system.poles = gathered(f.poles, transfer.scale);
        }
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
            const std::string numbered = "y" + std::to_string(p.output) + "/u" + std::to_string(p.input);
            if (w == numbered || w == p.system.name) {
                chosen.push_back(p);
                found = true;
                break;
            }
        }
        if (!found) {
            unknown = w;
            return {};
        }
    }
    return chosen;
}

std::vector<ResponseSystem> systemsOf(const std::vector<ShownPair>& pairs) {
    std::vector<ResponseSystem> out;
    for (const ShownPair& p : pairs) out.push_back(p.system);
    return out;
}

}  // namespace zeb
