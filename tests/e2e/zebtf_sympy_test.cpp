// ZEBTF against an independent exact computation: random diagrams (chains of
// blocks, feedback loops around a block with a block in the feedback path,
// two blocks in parallel), each with its transfer function derived from how
// it was drawn (G, G / (1 +- G H), G1 +- G2, multiplied along the chain) by
// sympy in rational arithmetic. zebtf --json must give the same reduced
// function with a monic denominator, the same gain at s = 0, the poles and
// zeros with their multiplicities, as many hidden poles as the drawn blocks
// leave over, and the same verdict on stability.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/modelfile.h"
#include "platform/files.h"
#include "platform/quiet_console.h"
#include "tests/common/diagram.h"
#include "tests/common/files.h"
#include "tests/common/process.h"

namespace {

namespace fs = std::filesystem;
using zeb::Model;
using zeb::testkit::Diagram;

// Coefficient texts, as a user types them: each is the exact decimal it spells.
const char* const kCoefficients[] = {"1", "2", "-1", "0.5", "3", "-2", "0.25", "1e-3", "10", "1.5", "0", "4", "-0.5"};

class RandomDiagram {
public:
    explicit RandomDiagram(unsigned seed) : rng_(seed) {}

    // Draws the diagram into `d` and returns the sympy expression of its
    // transfer function and of its characteristic polynomial.
    void build(Diagram& d, std::string& function, std::string& characteristic) {
        int from = d.input(x_, 0);
        x_ += 40;
        const int sections = pick(1, 4);
        function = "1";
        characteristic = "1";
        for (int k = 0; k < sections; ++k) {
            std::string f, chi;
            switch (pick(0, 2)) {
                case 0: from = single(d, from, f, chi); break;
                case 1: from = loop(d, from, f, chi); break;
                default: from = parallel(d, from, f, chi); break;
            }
            function = "(" + function + ")*(" + f + ")";
            characteristic = "(" + characteristic + ")*(" + chi + ")";
        }
        d.wire(from, d.output(x_, 0));
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    // A polynomial of `degree` (leading coefficient not 0): "[1 0.5 3]" and "P([...])".
    std::string polynomial(int degree, std::string& sympy) {
        std::string text = "[", list;
        for (int k = 0; k <= degree; ++k) {
            std::string c = kCoefficients[pick(0, std::size(kCoefficients) - 1)];
            if (k == 0 && c == "0") c = "1";
            text += (k ? " " : "") + c;
            list += (k ? ", " : "") + std::string("'") + c + "'";
        }
        sympy = "P([" + list + "])";
        return text + "]";
    }

    // A block of random order 1..2; `strict` makes it strictly proper.
    int block(Diagram& d, int x, int y, bool strict, std::string& num, std::string& den) {
        const int order = pick(1, 2);
        const std::string dt = polynomial(order, den);
        const std::string nt = polynomial(pick(0, strict ? order - 1 : order), num);
        return d.block(x, y, "G", nt, dt);
    }

    int single(Diagram& d, int from, std::string& f, std::string& chi) {
        std::string n, dd;
        const int g = block(d, x_, 0, false, n, dd);
        d.wire(from, g, 2);
        x_ += 40;
        f = n + "/" + dd;
        chi = dd;
        return g;
    }

    // from -> summer -> G -> junction, the junction back through H into the summer.
    int loop(Diagram& d, int from, std::string& f, std::string& chi) {
        const bool negative = pick(0, 1) == 1;
        const int s = d.summer(x_, 0);
        std::string gn, gd, hn, hd;
        const int g = block(d, x_ + 30, 0, false, gn, gd);
        const int j = d.junction(x_ + 60, 0);
        const int h = block(d, x_ + 30, -40, true, hn, hd);  // strictly proper: no algebraic loop
        const int c = d.corner(x_, -40);
        d.wire(from, s, 3);
        d.wire(s, g, 2);
        d.wire(g, j);
        d.wire(j, h, 2);
        d.wire(h, c);
        d.wire(c, s, 4, negative);
        x_ += 100;
        const std::string sign = negative ? "+" : "-";
        f = "(" + gn + "/" + gd + ")/(1 " + sign + " (" + gn + "/" + gd + ")*(" + hn + "/" + hd + "))";
        chi = gd + "*" + hd + " " + sign + " " + gn + "*" + hn;
        return j;
    }

    // from -> junction -> G1 and G2 -> summer (G2 with a random sign).
    int parallel(Diagram& d, int from, std::string& f, std::string& chi) {
        const bool negative = pick(0, 1) == 1;
        const int j = d.junction(x_, 0);
        std::string n1, d1, n2, d2;
        const int g1 = block(d, x_ + 30, 30, false, n1, d1);
        const int g2 = block(d, x_ + 30, -30, false, n2, d2);
        const int s = d.summer(x_ + 60, 0);
        d.wire(from, j);
        d.wire(j, g1, 2);
        d.wire(j, g2, 2);
        d.wire(g1, s, 2);
        d.wire(g2, s, 4, negative);
        x_ += 100;
        f = n1 + "/" + d1 + (negative ? " - " : " + ") + n2 + "/" + d2;
        chi = d1 + "*" + d2;
        return s;
    }

    std::mt19937 rng_;
    int x_ = -2000;
};

void save(Model& m, const fs::path& path) {
    zeb::QuietConsole quiet;
    m.loadname = path.filename().string();
    std::unique_ptr<zeb::OutputFile> out = zeb::createOutput(path.string(), quiet);
    zeb::writeModel(m, *out);
    out->close();
}

const char* const kOracle = R"(
import json, sys
from sympy import Poly, Rational, symbols, cancel, fraction, sqf_list, nroots, degree
s = symbols('s')
def P(cs):
    return sum(Rational(c) * s**(len(cs) - 1 - k) for k, c in enumerate(cs))
def rat(t):
    return Rational(t)
def roots_with_multiplicity(p):
    out = []
    for f, m in sqf_list(Poly(p, s))[1]:
        for r in Poly(f, s).nroots(n=30, maxsteps=500):
            out.append((complex(r), m))
    return out
def same_roots(listed, p):
    expected = roots_with_multiplicity(p) if degree(p, s) > 0 else []
    got = [(complex(r['re'], r['im']), r['multiplicity']) for r in listed]
    if len(got) != len(expected):
        return False
    used = [False] * len(expected)
    for z, m in got:
        hit = [k for k, (e, me) in enumerate(expected) if not used[k] and me == m and abs(e - z) <= 1e-9 * max(1, abs(e))]
        if not hit:
            return False
        used[hit[0]] = True
    return True
def stable(chi):
    return degree(chi, s) <= 0 or all(r.real < 0 for r, _ in roots_with_multiplicity(chi))
failures = 0
for name, function, characteristic in CASES:
    j = json.load(open(name + '.json'))
    f = j['functions'][0]
    g = cancel(eval(function))
    n, d = fraction(g)
    n, d = Poly(n, s), Poly(d, s)
    lead = d.LC()
    want_num = [str(c / lead) for c in n.all_coeffs()] if not n.is_zero else ['0']
    want_den = [str(c / lead) for c in d.all_coeffs()]
    chi = eval(characteristic)
    problems = []
    if [str(rat(c)) for c in f['num']] != want_num: problems.append('num %s, not %s' % (f['num'], want_num))
    if [str(rat(c)) for c in f['den']] != want_den: problems.append('den %s, not %s' % (f['den'], want_den))
    g0 = 'inf' if d.eval(0) == 0 else str(n.eval(0) / d.eval(0))
    if f['gain'] != g0: problems.append('gain %s, not %s' % (f['gain'], g0))
    if not same_roots(f['poles'], d.as_expr()): problems.append('poles %s' % f['poles'])
    if not n.is_zero and not same_roots(f['zeros'], n.as_expr()): problems.append('zeros %s' % f['zeros'])
    hidden = sum(r['multiplicity'] for r in j['hidden_poles'])
    if hidden != degree(chi, s) - d.degree(): problems.append('%d hidden poles, not %d' % (hidden, degree(chi, s) - d.degree()))
    if j['stable'] != stable(chi): problems.append('stable %s' % j['stable'])
    if problems:
        failures += 1
        print('MISMATCH', name, function, '; '.join(problems))
print('CHECKED', len(CASES), 'FAILURES', failures)
)";

TEST(ZebtfSympy, RandomDiagramsAgreeWithAnExactComputationOfTheirOwn) {
    const fs::path dir = zeb::testkit::freshFolder("zebtf_sympy_" + std::to_string(getpid()));
    const fs::path zebtf = fs::path(ZEB_BIN_DIR) / "zebtf";
    std::string cases = "CASES = [\n";
    constexpr int Diagrams = 60;
    for (int k = 0; k < Diagrams; ++k) {
        Model m(400);
        Diagram d{m};
        std::string function, characteristic;
        RandomDiagram(1000u + static_cast<unsigned>(k)).build(d, function, characteristic);
        const std::string name = "random" + std::to_string(k);
        save(m, dir / (name + ".zem"));
        const zeb::testkit::ShellRun run = zeb::testkit::runShell(
            dir, zeb::testkit::shellQuoted(zebtf.string()) + " --json " + name + ".zem >" + name + ".json");
        ASSERT_EQ(run.status, 0) << name << " " << function << "\n" << run.output;
        cases += "  ('" + name + "', \"" + function + "\", \"" + characteristic + "\"),\n";
    }
    zeb::testkit::writeFile(dir / "oracle.py", cases + "]\n" + kOracle);
    const zeb::testkit::ShellRun oracle = zeb::testkit::runShell(dir, "python3 oracle.py 2>&1");
    EXPECT_NE(oracle.output.find("CHECKED " + std::to_string(Diagrams) + " FAILURES 0"), std::string::npos)
        << oracle.output;
}

}  // namespace
