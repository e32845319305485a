// Exact transfer functions against Octave.
//
//   chain          u -> n first-order lags -> y
//   unity loop     the chain inside one negative unity feedback loop
//   local loops    n lags, each inside its own negative unity feedback loop
//
// Each at n = 50, 100, 200, 300 and 500 blocks with poles spread over 0.05
// .. 0.15 (four-digit decimals). Ours: diagramTransfer() (exact functions,
// certified poles and zeros, hidden poles, verdict), the median of a few
// runs. Octave's: tf(sys) followed by minreal on the model the exported
// script builds, compute time only (tic/toc around those two calls), with
// the largest distance of its poles from the exact ones.
// Goals: a typical diagram (up to 30 blocks) no slower than Octave; at 300
// blocks at most 5 times Octave's time, at 500 at most 10 times; growth no
// worse than cubic. ZEB_BENCH_SIZES="50 100" runs other sizes.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/diagram_analysis.h"
#include "analysis/transfer_functions.h"
#include "core/model.h"
#include "editor/export.h"

namespace fs = std::filesystem;
using namespace zeb;

namespace {

struct Builder {
    Model& m;
    int next = 1, nextLink = 1;
    int add(Kind t, int x, int y, int w = 2, int h = 2) {
        Element& e = m.item(next);
        e.itemt = t, e.itemx = static_cast<int16_t>(x), e.itemy = static_cast<int16_t>(y);
        e.itemw = static_cast<int16_t>(w), e.itemh = static_cast<int16_t>(h), e.itemd = East;
        return next++;
    }
    int block(int x, int y, const std::string& den) {
        const int b = add(KindBlock, x, y, 8, 5);
        m.item(b).itemtxt = "G";
        m.item(b).itemnum = "1";
        m.item(b).itemden = den;
        return b;
    }
    void wire(int from, int to, int pin = 1, bool inverted = false) {
        Link& l = m.link(nextLink++);
        l.linkfrom = static_cast<int16_t>(inverted ? -from : from), l.linkfrompin = 1;
        l.linkto = static_cast<int16_t>(to), l.linktopin = static_cast<int16_t>(pin);
    }
};

std::string lag(int k, int n) {
    return "[1 " + std::to_string(500 + (1000 * k) / std::max(1, n - 1)) + "e-4]";
}

enum class Shape { Chain, UnityLoop, LocalLoops };

// Elements per block: at most 5 (summer, block, junction, two corners).
void build(Model& m, Shape shape, int n) {
    Builder b{m};
    const int x0 = -30000;
    const int u = b.add(KindInput, x0, 0);
    int from = u;
    int outerSummer = 0;
    if (shape == Shape::UnityLoop) {
        outerSummer = b.add(KindSummer, x0 + 20, 0, 4, 4);
        b.wire(u, outerSummer, 3);
        from = outerSummer;
    }
    for (int k = 0; k < n; ++k) {
        const int x = x0 + 40 + 100 * k;
        if (shape == Shape::LocalLoops) {
            const int s = b.add(KindSummer, x, 0, 4, 4);
            const int g = b.block(x + 30, 0, lag(k, n));
            const int j = b.add(KindJunction, x + 60, 0, 0, 0);
            const int c1 = b.add(KindCorner, x + 60, -30, 0, 0);
            const int c2 = b.add(KindCorner, x, -30, 0, 0);
            b.wire(from, s, 3);
            b.wire(s, g, 2);
            b.wire(g, j);
            b.wire(j, c1);
            b.wire(c1, c2);
            b.wire(c2, s, 4, true);
            from = j;
        } else {
            const int g = b.block(x + 30, 0, lag(k, n));
            b.wire(from, g, 2);
            from = g;
        }
    }
    const int xe = x0 + 40 + 100 * n;
    if (shape == Shape::UnityLoop) {
        const int j = b.add(KindJunction, xe, 0, 0, 0);
        const int c1 = b.add(KindCorner, xe, -30, 0, 0);
        const int c2 = b.add(KindCorner, x0 + 20, -30, 0, 0);
        b.wire(from, j);
        b.wire(j, c1);
        b.wire(c1, c2);
        b.wire(c2, outerSummer, 4, true);
        from = j;
    }
    b.wire(from, b.add(KindOutput, xe + 20, 0));
}

double seconds(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct OctaveResult {
    double seconds = -1;
    double poleError = -1;
};

// tf + minreal on the exported model, and the distance of its poles from ours.
OctaveResult octaveRun(const fs::path& dir, const Model& m, const DiagramTransfer& exact) {
    Model copy = m;
    const DiagramAnalysis a = analyseDiagram(copy);
    const MatlabScript script = matlabScript(copy, a, "bm.m", "today", "now");
    {
        std::ofstream out(dir / "bm.m");
        for (const std::string& line : script.lines) out << line << "\n";
    }
    std::ofstream code(dir / "run_bm.m");
    code << "pkg load control\nbm\ntic; T = minreal(tf(sys)); t = toc;\n"
            "p = pole(T); printf('TIME %.6g\\n', t);\n"
            "ours = [";
    for (const CertifiedRoot& r : exact.functions[0].poles) {
        for (int k = 0; k < r.multiplicity; ++k) code << "complex(" << r.reValue() << "," << r.imValue() << ") ";
    }
    code << "];\nerr = 0; if numel(p) ~= numel(ours), err = Inf; else\n"
            "for k = 1:numel(ours), err = max(err, min(abs(p - ours(k)))); end; end\n"
            "printf('POLEERR %.3g\\n', err);\n";
    code.close();
    const std::string command = "cd '" + dir.string() + "' && octave-cli --no-gui --norc -q --path '" +
                                std::string(ZEB_SOURCE_DIR) + "/support' run_bm.m 2>/dev/null";
    FILE* p = ::popen(command.c_str(), "r");
    OctaveResult r;
    if (p == nullptr) return r;
    char line[512];
    while (std::fgets(line, sizeof line, p) != nullptr) {
        std::sscanf(line, "TIME %lf", &r.seconds);
        std::sscanf(line, "POLEERR %lf", &r.poleError);
    }
    ::pclose(p);
    return r;
}

}  // namespace

int main() {
    std::vector<int> sizes{50, 100, 200, 300, 500};
    if (const char* s = std::getenv("ZEB_BENCH_SIZES")) {
        sizes.clear();
        std::istringstream in(s);
        for (int v; in >> v;) sizes.push_back(v);
    }
    const fs::path dir = fs::temp_directory_path() / ("zeb_bench_tf_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const bool octave = std::system("command -v octave-cli >/dev/null 2>&1") == 0;
    std::printf("exact transfer functions against Octave tf + minreal (seconds, medians of 3)\n");
    std::printf("%-12s %5s %10s %10s %8s %14s %8s\n", "diagram", "n", "zebtf", "octave", "ratio", "octave poles", "stable");
    int failures = 0;
    const std::pair<Shape, const char*> shapes[] = {
        {Shape::Chain, "chain"}, {Shape::UnityLoop, "unity loop"}, {Shape::LocalLoops, "local loops"}};
    for (const auto& [shape, name] : shapes) {
        double previous = 0;
        int previousN = 0;
        for (int n : sizes) {
            Model m(std::min(32000, 6 * n + 50));
            build(m, shape, n);
            DiagramTransfer t;
            std::vector<double> times;
            for (int r = 0; r < 3; ++r) times.push_back(seconds([&] { t = diagramTransfer(m); }));
            std::sort(times.begin(), times.end());
            const double ours = times[1];
            if (!t.refusal.empty() || t.functions.empty()) {
                std::printf("%-12s %5d refused: %s\n", name, n, t.refusal.c_str());
                ++failures;
                continue;
            }
            const OctaveResult o = octave ? octaveRun(dir, m, t) : OctaveResult{};
            std::printf("%-12s %5d %10.4f %10.4f %8.2f %14.3g %8s", name, n, ours, o.seconds,
                        o.seconds > 0 ? ours / o.seconds : 0.0, o.poleError, t.stable ? "yes" : "NO");
            if (previous > 0) {
                std::printf("   growth n^%.2f", std::log(ours / previous) / std::log(double(n) / previousN));
            }
            std::printf("\n");
            std::fflush(stdout);
            previous = ours;
            previousN = n;
        }
    }
    if (std::getenv("ZEB_BENCH_KEEP") == nullptr) fs::remove_all(dir);
    return failures == 0 ? 0 : 1;
}
