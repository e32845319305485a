// The undo tester of the editor: random command sequences run headless
// through zebedit, each with saves that must come back byte for byte.
//
//   zebfuzz_undo --zebedit PROGRAM --model FILE (--seconds N | --runs N) [--first-seed S]
//                [--findings DIR] [--timeout S]
//   zebfuzz_undo --zebedit PROGRAM --model FILE --replay FILE_OR_FOLDER...
//   zebfuzz_undo --script SEED      prints the script of a seed
//
// A script saves the model first ("first"), runs random commands (Ctrl-Z
// and Ctrl-Y among them), redoes what they left undone and saves ("last");
// then it undoes everything, saving after some of the undos ("u3" after
// three), saves ("undone"), redoes everything, saving after some of the
// redos, saves ("redone"), and undoes again as far as one of the earlier
// saves ("b3"). It fails when "undone" differs from "first", "redone" from
// "last" or "b3" from "u3", when any save does not load and save to the
// same bytes, or when the run crashes, trips a sanitizer or hangs.
//
// The seed chooses the start (the example model or an empty one), autocorner
// on or off, and the largest table size (-#32000) for every fourth seed. The
// checks follow from the names of the saves, so a kept script is replayed
// as it is.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/fuzz/keys/zebedit_runs.h"

namespace fs = std::filesystem;
using namespace zeb::fuzz;

namespace {

struct Config {
    std::string zebedit;
    std::string model;
    double seconds = 0;
    long runs = 0;
    std::string findings;
    std::vector<std::string> replay;
    int timeout = 60;
    unsigned firstSeed = 1;
    bool seedGiven = false;
};

// --- scripts -----------------------------------------------------------------

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    // One command with whatever it asks for; `keys` counts the keys that
    // can make an undo step.
    std::string command(int& keys) {
        static const char* const arrows[] = {"Up", "Down", "Left", "Right"};
        static const char* const far[] = {"PgUp", "PgDn", "Home", "End"};
        static const char* const single[] = {"i", "I", "o", "w", "+", "0", "c", ".", "-",
                                              "G", "d", "D", "E", "j", "z", "A", "g", "r", "R", "C", "e", "n"};
        std::string s;
        auto typed = [&](const std::string& text) { s += "type " + text + "\n"; ++keys; };
        auto key = [&](const std::string& name) { s += "key " + name + "\n"; ++keys; };
        auto arrowsOf = [&](int most) {
            const char* a = arrows[pick(4)];
            for (int n = 1 + pick(most); n > 0; --n) key(a);
        };
        const int roll = pick(100);
        if (roll < 30) {
            arrowsOf(6);
        } else if (roll < 35) {
            key(far[pick(4)]);
        } else if (roll < 66) {
            typed(single[pick(static_cast<int>(std::size(single)))]);
        } else if (roll < 68) {
            key(pick(2) ? "Enter" : "Esc");
        } else if (roll < 70) {
            // A summer or block asks which way its output points: the cursor
            // moves away from the centre on the grid (fine steps of one unit
            // in sketch mode), and on.
            typed(pick(2) ? "s" : "b");
            const char* way = arrows[pick(4)];
            for (int n = 0; n < 8; ++n) key(way);
        } else if (roll < 73) {
            typed("b");
            key("Enter");
            for (const char* text : {"1", "2", "3", "[1 1]"}) s += std::string("line ") + text + "\n";
        } else if (roll < 75) {
            typed("l");
            s += "type 12\n";
            key("Enter");
            key("Enter");
        } else if (roll < 78) {
            typed("m");
            arrowsOf(4);
            key("Enter");
        } else if (roll < 80) {
            typed("t");
            arrowsOf(6);
            key("Enter");
            arrowsOf(6);
            key("Enter");
            key("Esc");
        } else if (roll < 83) {
            typed("Y");
            arrowsOf(6);
            key("Enter");
            arrowsOf(8);
            key("Enter");
        } else if (roll < 84) {
            typed("a");
            for (const char* k : {"Down", "Down", "Enter"}) key(k);
            s += "type X\n";
            for (int n = 0; n < 4; ++n) key("Enter");
            key("Esc");
        } else if (roll < 85) {
            typed("K");
            typed("y");
        } else if (roll < 86) {
            typed("K");
            typed("y");
            typed("L");
            s += "line start\n";
        } else if (roll < 87) {
            typed("J");
            s += "line first\n";
        } else if (roll < 88) {
            // Square wires on or off (the moves then add and move corners),
            // or sketch mode.
            if (pick(2)) {
                key("F6");
            } else {
                key("F10");
                key("Enter");
            }
        } else if (roll < 94) {
            key("CtrlZ");
        } else {
            key("CtrlY");
        }
        return s;
    }

private:
    std::mt19937 rng_;
};

// Two presses of Esc leave whatever a command still waits for (a copy being
// placed, a field of attribute mode) and a wire being drawn.
const char* const leave = "key Esc\nkey Esc\n";

std::string save(const std::string& name) {
    // PgUp empties the name the dialog offers.
    return leave + std::string("type S\nkey PgUp\nline ") + name + "\n";
}

std::string repeated(const std::string& line, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += line;
    return s;
}

// The command-line arguments of a seed's run.
std::string argumentsOf(unsigned seed) {
    std::string args = seed % 2 ? "start -cg" : "-cg";
    if (seed % 4 == 3) args += " -#32000";
    return args;
}

std::string randomScript(unsigned seed) {
    Generator g(seed);
    const bool autocorner = (seed / 2) % 2 == 0;
    std::string s = "# seed " + std::to_string(seed) + ", zebedit " + argumentsOf(seed) +
                    (autocorner ? "" : ", autocorner off") + "\n";
    if (!autocorner) s += "type A\n";
    s += save("first");
    int keys = 0;
    const int commands = 5 + g.pick(40);
    for (int i = 0; i < commands; ++i) s += g.command(keys);
    // Every key makes at most one step (a move at most one corner).
    const int steps = keys + 1;
    s += leave + repeated("key CtrlY\n", steps);
    s += save("last");
    std::vector<int> marks;
    // Most sequences make far fewer steps than keys: the marks lean low.
    for (int n = 1 + g.pick(3); n > 0; --n) marks.push_back(1 + g.pick(1 + g.pick(keys / 2 + 1)));
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    for (int i = 1; i <= steps; ++i) {
        s += "key CtrlZ\n";
        if (std::find(marks.begin(), marks.end(), i) != marks.end()) s += save("u" + std::to_string(i));
    }
    s += save("undone");
    for (int i = 1; i <= steps; ++i) {
        s += "key CtrlY\n";
        if (g.pick(3 + i / 2) == 0) s += save("r" + std::to_string(i));
    }
    s += save("redone");
    const int back = marks[static_cast<size_t>(g.pick(static_cast<int>(marks.size())))];
    s += repeated("key CtrlZ\n", back);
    s += save("b" + std::to_string(back));
    return s;
}

// The arguments a kept script was run with, from its first line.
std::string argumentsOfScript(const std::string& script) {
    const std::string tag = ", zebedit ";
    const size_t at = script.find(tag);
    if (at == std::string::npos) return "-cg";
    const size_t end = script.find_first_of(",\n", at + tag.size());
    return script.substr(at + tag.size(), end - at - tag.size());
}

// --- one run -----------------------------------------------------------------

// Empty when every save came back as it must, else what did not.
std::string checkSaves(const fs::path& dir) {
    std::map<std::string, std::string> saved;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".zem" && entry.path().stem() != "start")
            saved[entry.path().stem().string()] = readAll(entry.path());
    for (const char* name : {"first", "last", "undone", "redone"})
        if (!saved.count(name)) return std::string("no save ") + name + ".zem";
    for (const auto& [name, bytes] : saved) {
        const std::string why = roundTripProblem(bytes);
        if (!why.empty()) return name + ".zem " + why;
    }
    if (saved["undone"] != saved["first"]) return "undoing everything did not give first.zem: see undone.zem";
    if (saved["redone"] != saved["last"]) return "redoing everything did not give last.zem: see redone.zem";
    for (const auto& [name, bytes] : saved) {
        if (name[0] != 'b') continue;
        const std::string earlier = "u" + name.substr(1);
        if (saved.count(earlier) && bytes != saved[earlier])
            return "undoing again did not give " + earlier + ".zem: see " + name + ".zem";
    }
    return "";
}

std::string runScript(const Config& cfg, const std::string& script, int n) {
    const fs::path dir = runFolder("zebfuzz-undo", n);
    writeAll(dir / "start.zem", readAll(cfg.model));
    writeAll(dir / "run.keys", script);
    std::string problem = runZebedit(cfg.zebedit, dir, argumentsOfScript(script), cfg.timeout);
    if (problem.empty()) problem = checkSaves(dir);
    return removeFolderUnlessFailed(dir, std::move(problem));
}

int usage() {
    std::fprintf(stderr,
                 "usage: zebfuzz_undo --zebedit PROGRAM --model FILE "
                 "(--seconds N | --runs N | --replay FILE_OR_FOLDER...) [--first-seed S] [--findings DIR] "
                 "[--timeout S]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Config cfg;
    if (argc == 3 && std::string(argv[1]) == "--script") {
        std::fputs(randomScript(static_cast<unsigned>(std::atol(argv[2]))).c_str(), stdout);
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--zebedit") cfg.zebedit = value();
        else if (a == "--model") cfg.model = value();
        else if (a == "--seconds") cfg.seconds = std::atof(value().c_str());
        else if (a == "--runs") cfg.runs = std::atol(value().c_str());
        else if (a == "--findings") cfg.findings = value();
        else if (a == "--timeout") cfg.timeout = std::atoi(value().c_str());
        else if (a == "--first-seed") {
            cfg.firstSeed = static_cast<unsigned>(std::atol(value().c_str()));
            cfg.seedGiven = true;
        } else if (a == "--replay") {
            while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) cfg.replay.push_back(argv[++i]);
        } else return usage();
    }
    if (cfg.zebedit.empty() || cfg.model.empty() || (cfg.replay.empty() && cfg.seconds <= 0 && cfg.runs <= 0))
        return usage();
    cfg.zebedit = fs::absolute(cfg.zebedit).string();
    cfg.model = fs::absolute(cfg.model).string();
    if (!fs::is_regular_file(cfg.zebedit) || !fs::is_regular_file(cfg.model)) {
        std::fprintf(stderr, "zebfuzz_undo: %s or %s is missing\n", cfg.zebedit.c_str(), cfg.model.c_str());
        return 2;
    }

    int failures = 0, runs = 0;
    auto run = [&](const std::string& name, const std::string& script) {
        const std::string problem = runScript(cfg, script, runs++);
        if (problem.empty()) return;
        ++failures;
        std::fprintf(stderr, "zebfuzz_undo: %s failed: %s\n", name.c_str(), problem.c_str());
        keepFinding(cfg.findings, name, script);
    };

    if (!cfg.replay.empty()) {
        const std::vector<fs::path> scripts = scriptsToReplay(cfg.replay);
        for (const fs::path& p : scripts) run(p.stem().string(), readAll(p));
    } else {
        if (!cfg.seedGiven && cfg.runs <= 0)
            cfg.firstSeed = static_cast<unsigned>(
                std::chrono::system_clock::now().time_since_epoch().count() % 1000000007) + 1;
        std::printf("zebfuzz_undo: seeds from %u\n", cfg.firstSeed);
        const auto start = std::chrono::steady_clock::now();
        for (unsigned seed = cfg.firstSeed;; ++seed) {
            if (cfg.runs > 0 && runs >= cfg.runs) break;
            const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (cfg.runs <= 0 && spent >= cfg.seconds) break;
            run("seed-" + std::to_string(seed), randomScript(seed));
        }
    }
    std::printf("zebfuzz_undo: %d runs, %d failed\n", runs, failures);
    return failures == 0 ? 0 : 1;
}
