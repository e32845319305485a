// The key-script fuzzer of the editor: random key scripts (keys, lines,
// mouse motion, clicks, waits, saves) run headless through zebedit, each in a
// folder of its own with a time limit. A run fails when it crashes, trips a
// sanitizer or hangs, or when a model it saved does not load and save to the
// same bytes.
//
//   zebfuzz_keys --zebedit PROGRAM --model FILE --seconds N [--findings DIR] [--first-seed S]
//   zebfuzz_keys --zebedit PROGRAM --model FILE --replay FILE_OR_FOLDER...
//
// Generating, it runs scripts for N seconds (seeds S, S+1, ...; S from the
// clock unless given, and printed, so a run can be repeated) and copies
// each failing script into the findings folder; replaying, it runs the given
// scripts (the regression scripts). Exit status 1 when any run failed.
//
// The scripts never hold "!" (runs a program), "F" (changes the folder),
// "/" or "." (names outside the run's folder) or "prn" (the printer).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    std::string findings;
    std::vector<std::string> replay;
    int timeout = 30;  // seconds a run may take
    unsigned firstSeed = 0;  // 0: from the clock, so that each session explores anew
};

// --- scripts -----------------------------------------------------------------

const std::string kCommands = "iIbsScowdDeEgGhHjJkKlLmMnNoOPrRtTuwxyzZ-+*@aABC?0123456789 ";
const std::string kTextChars =
    "abcdeghijklmnoqrstuvwxyzGKQXY0123456789  _-^%#&$(){}[]<>~\\'\"+*=,;:";
const char* const kKeys[] = {"Enter", "Esc", "Backspace", "Tab", "Space", "Up", "Down", "Left",
                             "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del", "F1",
                             "F2", "F3", "F10", "CtrlC"};
const char* const kButtons[] = {"left", "right", "middle"};
const char* const kNumbers[] = {"", "0", "1", "-1", "12", "150", "-500", "99999", "3.5", "1e9"};

bool safeText(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find("prn") == std::string::npos;
}

std::string randomScript(unsigned seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::string script = "# seed " + std::to_string(seed) + "\n";
    const int items = 20 + pick(180);
    for (int k = 0; k < items; ++k) {
        const int roll = pick(100);
        if (roll < 35) {
            script += "type " + std::string(1, kCommands[static_cast<size_t>(pick(int(kCommands.size())))]) + "\n";
        } else if (roll < 50) {
            script += std::string("key ") + kKeys[pick(int(std::size(kKeys)))] + "\n";
        } else if (roll < 58) {
            std::string text;
            const int n = pick(12);
            for (int i = 0; i < n; ++i) text += kTextChars[static_cast<size_t>(pick(int(kTextChars.size())))];
            if (!safeText(text)) text = "x";
            script += "line " + text + "\n";
        } else if (roll < 63) {
            script += std::string("line ") + kNumbers[pick(int(std::size(kNumbers)))] + "\n";
        } else if (roll < 78) {
            script += "mouse " + std::to_string(pick(401) - 200) + " " + std::to_string(pick(401) - 200) + "\n";
        } else if (roll < 86) {
            script += std::string("click ") + kButtons[pick(3)] + "\n";
        } else if (roll < 90) {
            script += std::string("dclick ") + kButtons[pick(3)] + "\n";
        } else if (roll < 92) {
            script += "wait " + std::string(pick(2) ? "0.5" : "6") + "\n";
        } else if (roll < 97) {
            // A save under one of a few names, confirming an overwrite.
            script += "type S\nline fz" + std::to_string(pick(3)) + "\nkey Enter\n";
        } else {
            script += "type Q\ntype " + std::string(pick(2) ? "Q" : "x") + "\n";
        }
    }
    return script;
}

// --- one run -----------------------------------------------------------------

// Empty when the run went well, else what went wrong.
std::string runScript(const Config& cfg, const std::string& script, int n) {
    const fs::path dir = runFolder("zebfuzz-keys", n);
    const std::string model = readAll(cfg.model);
    writeAll(dir / "start.zem", model);
    writeAll(dir / "run.keys", script);
    // Odd runs start with the example loaded, even ones with an empty model.
    std::string problem = runZebedit(cfg.zebedit, dir, n % 2 ? "start -cg" : "-cg", cfg.timeout);
    if (problem.empty()) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".zem") continue;
            const std::string bytes = readAll(entry.path());
            if (bytes == model) continue;  // the example as given, not saved by the run
            const std::string why = roundTripProblem(bytes);
            if (!why.empty()) {
                problem = "saved " + entry.path().filename().string() + " " + why;
                break;
            }
        }
    }
    return removeFolderUnlessFailed(dir, std::move(problem));
}

int usage() {
    std::fprintf(stderr,
                 "usage: zebfuzz_keys --zebedit PROGRAM --model FILE "
                 "(--seconds N [--findings DIR] | --replay FILE_OR_FOLDER...) [--timeout S]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Config cfg;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--zebedit") cfg.zebedit = value();
        else if (a == "--model") cfg.model = value();
        else if (a == "--seconds") cfg.seconds = std::atof(value().c_str());
        else if (a == "--findings") cfg.findings = value();
        else if (a == "--timeout") cfg.timeout = std::atoi(value().c_str());
        else if (a == "--first-seed") cfg.firstSeed = static_cast<unsigned>(std::atol(value().c_str()));
        else if (a == "--replay") {
            while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) cfg.replay.push_back(argv[++i]);
        } else return usage();
    }
    if (cfg.zebedit.empty() || cfg.model.empty() || (cfg.replay.empty() && cfg.seconds <= 0)) return usage();
    // Each run works in a folder of its own.
    cfg.zebedit = fs::absolute(cfg.zebedit).string();
    cfg.model = fs::absolute(cfg.model).string();
    if (!fs::is_regular_file(cfg.zebedit) || !fs::is_regular_file(cfg.model)) {
        std::fprintf(stderr, "zebfuzz_keys: %s or %s is missing\n", cfg.zebedit.c_str(), cfg.model.c_str());
        return 2;
    }

    int failures = 0, runs = 0;
    auto report = [&](const std::string& name, const std::string& script, const std::string& problem) {
        ++failures;
        std::fprintf(stderr, "zebfuzz_keys: %s failed: %s\n", name.c_str(), problem.c_str());
        keepFinding(cfg.findings, name, script);
    };

    if (!cfg.replay.empty()) {
        const std::vector<fs::path> scripts = scriptsToReplay(cfg.replay);
        if (scripts.empty()) {
            std::fprintf(stderr, "zebfuzz_keys: no scripts to replay\n");
            return 1;
        }
        for (const fs::path& p : scripts) {
            const std::string script = readAll(p);
            const std::string problem = runScript(cfg, script, runs++);
            if (!problem.empty()) report(p.stem().string(), script, problem);
        }
    } else {
        const auto start = std::chrono::steady_clock::now();
        if (cfg.firstSeed == 0) {
            cfg.firstSeed = static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count() % 1000000007) + 1;
        }
        std::printf("zebfuzz_keys: seeds from %u\n", cfg.firstSeed);
        for (unsigned seed = cfg.firstSeed;; ++seed) {
            const double spent =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (spent >= cfg.seconds) break;
            const std::string script = randomScript(seed);
            const std::string problem = runScript(cfg, script, runs++);
            if (!problem.empty()) report("seed-" + std::to_string(seed), script, problem);
        }
    }
    std::printf("zebfuzz_keys: %d runs, %d failed\n", runs, failures);
    return failures == 0 ? 0 : 1;
}
