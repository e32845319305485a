// The three converters on one large generated model, and Graphviz's neato
// drawing the same positioned diagram as the tool a user might pick instead.
//
// The model uses the largest table size. It repeats a group of every element
// kind (input, summer, block, junction, output, corner, label, circle) wired
// as a feedback loop, one wire per element that has pins, as many groups as
// the contact table holds. Each program is run as a user runs it, answers
// piped in, several times; the best time per run is reported, and the ratio
// of each converter's time to neato's.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/model.h"

namespace fs = std::filesystem;

namespace {

constexpr int Modsize = zeb::Model::MaxModsize;
constexpr int Runs = 3;

struct Node {
    int kind, x, y, w, h, d;
    std::string txt, num, den;
};
struct Wire {
    int from, frompin, to, topin;
};

// Pins per group: In 1, Sum 4, block 2, Jun 1, Out 1, Cor 1 = 10; labels and
// circles have none. Contact rows beyond Modsize - 5 are a reserve.
constexpr int PinsPerGroup = 10;
constexpr int Groups = (Modsize - 5) / PinsPerGroup;

void generate(std::vector<Node>& nodes, std::vector<Wire>& wires) {
    const int perRow = 40;
    for (int g = 0; g < Groups; ++g) {
        const int ox = -15000 + (g % perRow) * 750;
        const int oy = 15000 - (g / perRow) * 350;
        const int base = static_cast<int>(nodes.size());  // element numbers start at base + 1
        nodes.push_back({zeb::KindInput, ox, oy, 2, 2, 1, "", "", ""});
        nodes.push_back({zeb::KindSummer, ox + 60, oy, 4, 4, 1, "", "", ""});
        nodes.push_back({zeb::KindBlock, ox + 160, oy, 16, 8, 1, "G(s)", "1", "s^2+2s+1"});
        nodes.push_back({zeb::KindJunction, ox + 260, oy, 1, 1, 0, "", "", ""});
        nodes.push_back({zeb::KindOutput, ox + 360, oy, 2, 2, 1, "", "", ""});
        nodes.push_back({zeb::KindCorner, ox + 260, oy - 120, 0, 0, 0, "", "", ""});
        nodes.push_back({zeb::KindLabel, ox + 160, oy + 60, 0, 0, 0, "Loop", "", ""});
        nodes.push_back({zeb::KindCircle, ox + 500, oy, 0, 20, 0, "", "", ""});
        const int in = base + 1, sum = base + 2, block = base + 3, jun = base + 4,
                  out = base + 5, cor = base + 6;
        wires.push_back({in, 1, sum, 3});
        wires.push_back({sum, 1, block, 2});
        wires.push_back({block, 1, jun, 1});
        wires.push_back({jun, 1, out, 1});
        wires.push_back({jun, 1, cor, 1});
        wires.push_back({-cor, 1, sum, 4});
    }
}

void writeModel(const fs::path& path, const std::vector<Node>& nodes,
                const std::vector<Wire>& wires) {
    std::ofstream f(path, std::ios::binary);
    f << "ZEBEDIT Model File. File version\r\n1.0\r\n";
    int zeb = 0;
    char line[128];
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        std::snprintf(line, sizeof line, "El%4d %6d %6d %2d %2d %1d %1d  %s",
                      static_cast<int>(i + 1), n.x, n.y, n.w, n.h, n.d, n.kind,
                      zeb::kindName(n.kind));
        f << line;
        if (n.kind == zeb::KindBlock) f << " - ZEB " << std::to_string(++zeb % 1000);
        f << "\r\n";
        if (!n.txt.empty()) f << " t " << n.txt << "\r\n";
        if (!n.num.empty()) f << " n " << n.num << "\r\n";
        if (!n.den.empty()) f << " d " << n.den << "\r\n";
    }
    f << "\r\nWIRES: Element,Pin => Element,pin. Outputs=pin 1. Inputs=any pin.\r\n";
    for (const Wire& w : wires) {
        f << w.from << "," << w.frompin << "," << w.to << "," << w.topin << "\r\n";
    }
}

const char* dotShape(int kind) {
    switch (kind) {
    case zeb::KindBlock: return "box";
    case zeb::KindSummer:
    case zeb::KindCircle: return "circle";
    case zeb::KindJunction: return "point";
    case zeb::KindLabel: return "plaintext";
    default: return "point";
    }
}

// The same nodes at the same positions (points, as neato -n2 takes them) and
// the same wires as edges.
void writeDot(const fs::path& path, const std::vector<Node>& nodes,
              const std::vector<Wire>& wires) {
    std::ofstream f(path, std::ios::binary);
    f << "digraph zeb {\n  node [fixedsize=true, width=0.2, height=0.2, label=\"\"];\n";
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        f << "  n" << i + 1 << " [pos=\"" << n.x << "," << n.y << "\", shape=" << dotShape(n.kind);
        if (n.kind == zeb::KindBlock) f << ", width=0.44, height=0.22, label=\"" << n.txt << "\"";
        if (n.kind == zeb::KindLabel) f << ", label=\"" << n.txt << "\"";
        f << "];\n";
    }
    for (const Wire& w : wires) {
        f << "  n" << std::abs(w.from) << " -> n" << w.to;
        if (w.from < 0) f << " [taillabel=\"-\"]";
        f << ";\n";
    }
    f << "}\n";
}

// Best wall time in seconds of `Runs` runs of a shell command; negative when it failed.
double timeCommand(const std::string& command) {
    double best = -1;
    for (int r = 0; r < Runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        const int raw = std::system(command.c_str());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!WIFEXITED(raw) || WEXITSTATUS(raw) != 0) return -1;
        best = best < 0 ? seconds : std::min(best, seconds);
    }
    return best;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

}  // namespace

int main() {
    const fs::path dir =
        fs::temp_directory_path() / ("bench_converters_" + std::to_string(getpid()));
    fs::create_directories(dir);

    std::vector<Node> nodes;
    std::vector<Wire> wires;
    generate(nodes, wires);
    writeModel(dir / "big.zem", nodes, wires);
    writeDot(dir / "big.dot", nodes, wires);
    std::printf("model: modsize %d, %zu elements (%d groups of all 8 kinds), %zu wires\n", Modsize,
                nodes.size(), Groups, wires.size());

    // Every question of the LaTeX and PostScript dialogs answered with its default.
    std::ofstream(dir / "dialog.txt") << "big\n" << std::string(12, '\n');
    std::ofstream(dir / "plot.txt") << "big\n\n";

    const fs::path bin = ZEB_BIN_DIR;
    const std::string cd = "cd " + quoted(dir) + " && ZEB_HEADLESS=1 ";
    const std::string options = " -cg -#" + std::to_string(Modsize);
    struct Tool {
        const char* name;
        std::string command;
        double seconds = -1;
    };
    std::vector<Tool> tools = {
        {"zeblat", cd + quoted(bin / "zeblat") + options + " < dialog.txt > zeblat.log 2>&1"},
        {"zebpage", cd + quoted(bin / "zebpage") + options + " < dialog.txt > zebpage.log 2>&1"},
        {"zebplot", cd + quoted(bin / "zebplot") + options + " < plot.txt > zebplot.log 2>&1"},
        {"neato -n2 -Tps", cd + "neato -n2 -Tps big.dot -o big_neato.ps > neato.log 2>&1"},
    };

    int status = 0;
    for (Tool& t : tools) {
        t.seconds = timeCommand(t.command);
        if (t.seconds < 0) {
            std::printf("%-16s FAILED (see %s)\n", t.name, dir.c_str());
            status = 1;
        } else {
            std::printf("%-16s %8.3f s per run (best of %d)\n", t.name, t.seconds, Runs);
        }
    }
    const double neato = tools.back().seconds;
    if (neato > 0) {
        for (size_t i = 0; i + 1 < tools.size(); ++i) {
            if (tools[i].seconds < 0) continue;
            std::printf("%-16s %8.2f x neato's time\n", tools[i].name, tools[i].seconds / neato);
        }
    }
    if (status == 0 && std::getenv("ZEB_BENCH_KEEP") == nullptr) fs::remove_all(dir);
    return status;
}
