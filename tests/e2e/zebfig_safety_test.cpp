// ZEBFIG and the TeX runs its figures go through: a model's Set texts reach
// TeX only when every command in them is on the allow-list, so that no text
// reads or writes a file or runs a command, neither in ZEBFIG's own pdflatex
// nor in a paper that \inputs the TikZ picture; and pdflatex runs under a
// time limit, in a process group that goes with ZEBFIG, in a private folder
// that is always removed.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "tests/common/markup_samples.h"
#include "zebfig_run.h"

namespace zeb::e2e {
namespace {

using testkit::readFile;
using testkit::runShell;
using testkit::shellQuoted;
using testkit::writeFile;

// A model of labels, one a Set text and Txt pair, in a column.
std::string labelsModel(const std::vector<std::pair<std::string, std::string>>& labels) {
    // Elements are numbered from 1 in the order of the labels, so labels[i] becomes element i + 1.
    // The tests count on this when they look for an element's number in a message.
    std::string text = "ZEBEDIT Model File. File version\n1.0\n";
    for (size_t i = 0; i < labels.size(); ++i) {
        std::ostringstream line;
        // Eight labels to a row, 40 units apart, each further row 12 units lower: i = 9 gives "El
        // 10 40 -12". The cast to int comes before the minus sign, since negating the unsigned i /
        // 8 would wrap to a huge number.
        line << "El " << (i + 1) << " " << int(i % 8) * 40 << " " << -int(i / 8) * 12 << "  0  0 0 6  Lab \n";
        text += line.str();
        // An empty string leaves its line out. The texts go in as they are, so a line break inside
        // one would start a new line of the model.
        if (!labels[i].first.empty()) text += " s " + labels[i].first + "\n";
        if (!labels[i].second.empty()) text += " t " + labels[i].second + "\n";
    }
    return text + "\nWIRES: Element,Pin => Element,pin. Outputs=pin 1. Inputs=any pin.\n";
}

// Signal 0 delivers nothing and only asks whether the process exists. The test for pid > 0 matters
// because kill takes 0 as the caller's own process group and -1 as every process it may signal.
bool processAlive(pid_t pid) { return pid > 0 && ::kill(pid, 0) == 0; }

// Waits up to two seconds for a process to go.
bool processGone(pid_t pid) {
    // 200 rounds of 10 ms. The process is no direct child of the test, so waitpid cannot wait for
    // it and it has to be polled.
    for (int i = 0; i < 200 && processAlive(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !processAlive(pid);
}

class ZebfigSafety : public ::testing::Test {
protected:
    fs::path dir, run;
    void SetUp() override {
        dir = figScratch(::testing::UnitTest::GetInstance()->current_test_info()->name());
        run = dir / "run";
        fs::create_directories(run / "tmp");
        fs::copy_file(exampleModel("loop.zem"), run / "loop.zem");
    }
    void TearDown() override { fs::remove_all(dir); }
    testkit::ShellRun zebfig(const std::string& args, const std::string& environment = "") {
        // The environment is shell text put before the command, a row of NAME=value words, so
        // values must come already quoted. SetUp makes tmp empty, so whatever is found there after
        // the run was left by it.
        const testkit::ShellRun r =
            runZebfig(run, args, "TMPDIR=" + shellQuoted((run / "tmp").string()) + " " + environment);
        EXPECT_TRUE(fs::is_empty(run / "tmp")) << "a temporary folder was left behind";
        return r;
    }
    // A pdflatex that starts a sleeping child, tells its number and waits.
    std::string slowPdflatex() {
        fs::create_directories(dir / "bin");
        const fs::path script = dir / "bin" / "pdflatex";
        // The sleep is a second process below the script. Stopping the script alone would leave it
        // running for up to 60 seconds, which is what the tests look for through the number in
        // child.pid.
        writeFile(script, "#!/bin/sh\nsleep 60 &\necho $! > " + shellQuoted((dir / "child.pid").string()) +
                              "\nwait\n");
        fs::permissions(script, fs::perms::owner_all);
        // The script's folder comes first, so it is found before an installed pdflatex, and the
        // old path stays behind it for sh and sleep. "$PATH" is left for the shell to expand.
        return "PATH=" + shellQuoted((dir / "bin").string()) + ":\"$PATH\" ";
    }
    pid_t childPid() {
        std::istringstream in(readFile(dir / "child.pid"));
        // Stays 0 when the file holds no number yet, which the callers' ASSERT_GT(child, 0) turns
        // into a failure.
        pid_t pid = 0;
        in >> pid;
        return pid;
    }
};

// Each label pairs a Set text with the Txt "FELLBACK", which is drawn only when the Set text is
// refused. The word's absence from the PDF's text and from the TikZ source therefore shows that
// every sample was accepted.
TEST_F(ZebfigSafety, EveryAllowedCommandIsTypesetByPdflatexAndInAPaper) {
    if (!testkit::haveTool("pdflatex") || !testkit::haveTool("pdftotext")) GTEST_SKIP() << "no pdflatex";
    std::vector<std::pair<std::string, std::string>> labels;
    // "x" first, so that no sample begins with a label code.
    for (const MarkupCommand& c : allowedMarkupCommands()) labels.push_back({"x" + testkit::markupSample(c), "FELLBACK"});
    writeFile(run / "all.zem", labelsModel(labels));
    // The number of labels grows with the list of allowed commands, so -# asks for tables with
    // room for them.
    const testkit::ShellRun r = zebfig("-#2000 all.zem -o all.pdf -o all.tikz -o all.svg");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("Set text"), std::string::npos) << r.output;
    const testkit::ShellRun text = runShell(run, "pdftotext all.pdf -");
    ASSERT_EQ(text.status, 0) << text.output;
    EXPECT_EQ(text.output.find("FELLBACK"), std::string::npos);
    EXPECT_EQ(readFile(run / "all.tikz").find("FELLBACK"), std::string::npos);
    // The picture in a paper that loads nothing but TikZ.
    writeFile(run / "paper.tex",
              "\\documentclass{article}\n\\usepackage{tikz}\n\\begin{document}\n\\input{all.tikz}\n\\end{document}\n");
    const testkit::ShellRun paper = runShell(run, "pdflatex -interaction=nonstopmode -halt-on-error paper.tex");
    // TeX's error lines begin with "!", so a failure prints the output from the first one on, or
    // all of it when there is none.
    EXPECT_EQ(paper.status, 0) << paper.output.substr(paper.output.find('!') == std::string::npos ? 0 : paper.output.find('!'));
}

TEST_F(ZebfigSafety, AttacksReadWriteAndRunNothing) {
    if (!testkit::haveTool("pdflatex") || !testkit::haveTool("pdftotext")) GTEST_SKIP() << "no pdflatex";
    const std::string secretWord = "ZEBSECRETWORD";
    writeFile(dir / "secret.tex", secretWord + "\n");
    const std::string victimText = "the user's own text\n";
    writeFile(run / "victim.tex", victimText);
    const std::vector<std::string> attacks = testkit::markupAttacks((dir / "secret.tex").string());
    std::vector<std::pair<std::string, std::string>> labels;
    // The fallback carries the element's number, so attacks[0] belongs to element 1 and falls back
    // to "safe1".
    for (size_t i = 0; i < attacks.size(); ++i) labels.push_back({"x" + attacks[i], "safe" + std::to_string(i + 1)});
    writeFile(run / "attacks.zem", labelsModel(labels));

    const testkit::ShellRun r = zebfig("attacks.zem -o attacks.pdf -o attacks.tikz -o attacks.svg");
    ASSERT_EQ(r.status, 0) << r.output;
    for (size_t i = 0; i < attacks.size(); ++i) {
        // One line for each element whose text fell back.
        const std::string named = "zebfig: element " + std::to_string(i + 1) + " (label)";
        // The " (label)" after the number keeps element 1 from being matched by the line of
        // element 10.
        EXPECT_NE(r.output.find(named), std::string::npos) << attacks[i] << "\n" << r.output;
    }
    const testkit::ShellRun text = runShell(run, "pdftotext attacks.pdf -");
    // Shows that text was really extracted; without it the searches for the absent word would also
    // pass on empty output.
    EXPECT_NE(text.output.find("safe1"), std::string::npos) << text.output;
    std::string hex;
    for (const char c : secretWord) {
        static const char digits[] = "0123456789ABCDEF";
        // The word is also sought as hexadecimal digits, high half of each byte first: "ZEB"
        // becomes "5A4542".
        hex += digits[(c >> 4) & 15];
        hex += digits[c & 15];
    }
    for (const std::string& file : {std::string("attacks.pdf"), std::string("attacks.tikz"), std::string("attacks.svg")}) {
        const std::string bytes = readFile(run / file);
        EXPECT_EQ(bytes.find(secretWord), std::string::npos) << file;
        EXPECT_EQ(bytes.find(hex), std::string::npos) << file;
    }
    // The extracted text is searched as well as the bytes, because a PDF's page contents are
    // usually compressed.
    EXPECT_EQ(text.output.find(secretWord), std::string::npos);
    EXPECT_EQ(text.output.find(hex), std::string::npos);

    // The paper: even with shell escape on, TeX reads and writes nothing
    // outside its folder but its own files (what -recorder lists).
    writeFile(run / "paper.tex",
              "\\documentclass{article}\n\\usepackage{tikz}\n\\begin{document}\n\\input{attacks.tikz}\n\\end{document}\n");
    const testkit::ShellRun paper =
        runShell(run, "pdflatex -shell-escape -recorder -interaction=nonstopmode -halt-on-error paper.tex");
    EXPECT_EQ(paper.status, 0) << paper.output;
    EXPECT_EQ(readFile(run / "victim.tex"), victimText);
    EXPECT_FALSE(fs::exists(run / "pwned"));
    EXPECT_FALSE(fs::exists(run / "tmp" / "pwned"));
    std::istringstream recorded(readFile(run / "paper.fls"));
    std::string line;
    int inputs = 0;
    while (std::getline(recorded, line)) {
        const bool input = line.rfind("INPUT ", 0) == 0, output = line.rfind("OUTPUT ", 0) == 0;
        if (!input && !output) continue;
        const std::string file = line.substr(line.find(' ') + 1);
        // These two checks come before relative names are skipped, so they hold for files in the
        // paper's folder too.
        EXPECT_EQ(file.find("secret"), std::string::npos) << line;
        EXPECT_EQ(file.find("victim"), std::string::npos) << line;
        if (file.rfind("/", 0) != 0) continue;  // in the paper's folder
        if (output) ADD_FAILURE() << "written outside the paper's folder: " << line;
        // The slash added to run keeps a neighbouring folder whose name merely begins the same
        // from matching.
        const bool system = file.rfind("/usr/", 0) == 0 || file.rfind("/etc/texmf", 0) == 0 ||
                            file.rfind("/var/lib/texmf", 0) == 0 || file.rfind(run.string() + "/", 0) == 0;
        EXPECT_TRUE(system) << "read outside the paper's folder and TeX's own: " << line;
        ++inputs;
    }
    // Counts the absolute names seen. TeX's own class and package files give some, so zero means
    // the loop had nothing to check.
    EXPECT_GT(inputs, 0) << "no -recorder list";
    const testkit::ShellRun paperText = runShell(run, "pdftotext paper.pdf -");
    EXPECT_EQ(paperText.output.find(secretWord), std::string::npos);
    EXPECT_NE(paperText.output.find("safe1"), std::string::npos);
}

TEST_F(ZebfigSafety, TheTimeLimitEndsPdflatexAndItsChildren) {
    const std::string path = slowPdflatex();
    const auto start = std::chrono::steady_clock::now();
    const testkit::ShellRun r = zebfig("--tex-timeout 1 loop.zem -o loop.pdf -o loop.svg", path);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("zebfig: loop.pdf not written: pdflatex ran longer than 1 s and was stopped"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("--tex-timeout"), std::string::npos) << r.output;
    // Well above the limit of 1 s, to allow for a slow machine, yet below the child's 60 s, so
    // ZEBFIG cannot have waited the sleep out.
    EXPECT_LT(seconds, 30);
    EXPECT_TRUE(fs::exists(run / "loop.svg"));  // the other outputs are still written
    EXPECT_FALSE(fs::exists(run / "loop.pdf"));
    const pid_t child = childPid();
    ASSERT_GT(child, 0);
    EXPECT_TRUE(processGone(child)) << "pdflatex's child still runs";
}

TEST_F(ZebfigSafety, ASignalEndsZebfigAndPdflatexTogether) {
    const std::string path = slowPdflatex();
    const std::pair<const char*, int> signals[] = {{"INT", SIGINT}, {"TERM", SIGTERM}, {"HUP", SIGHUP}};
    for (const auto& [name, number] : signals) {
        // A number left from the previous signal would end the shell's waiting loop at once, and
        // the signal could arrive before pdflatex had started.
        fs::remove(dir / "child.pid");
        // A background job of a shell ignores SIGINT unless told otherwise.
        const std::string command = "env --default-signal=" + std::string(name) + " TMPDIR=" +
                                    shellQuoted((run / "tmp").string()) + " " + path + zebfigCommand("loop.zem -o loop.pdf") +
                                    " & z=$!; n=0; while [ ! -s " + shellQuoted((dir / "child.pid").string()) +
                                    " ] && [ $n -lt 500 ]; do sleep 0.02; n=$((n+1)); done; kill -" + name +
                                    " $z; wait $z; echo status=$?";
        // The shell waits up to 500 times 0.02 s, about 10 s, for child.pid to have content, and
        // only then sends the signal. env replaces itself with ZEBFIG, so $z is ZEBFIG's own
        // number.
        const testkit::ShellRun r = runShell(run, command);
        // A shell reports a process ended by a signal as 128 plus its number: 130 for INT, 143 for
        // TERM, 129 for HUP.
        EXPECT_NE(r.output.find("status=" + std::to_string(128 + number)), std::string::npos) << name << ": " << r.output;
        const pid_t child = childPid();
        ASSERT_GT(child, 0) << name;
        EXPECT_TRUE(processGone(child)) << name << ": pdflatex's child still runs";
        // Repeated here because this run does not go through the fixture's zebfig().
        EXPECT_TRUE(fs::is_empty(run / "tmp")) << name << ": a temporary folder was left behind";
        EXPECT_FALSE(fs::exists(run / "loop.pdf")) << name;
    }
}

// The folder holds no m.zem, and a missing model would give status 1; status 2 shows that the
// option is refused first.
TEST(ZebfigTexTimeout, TakesPositiveSeconds) {
    const fs::path dir = figScratch("timeout-flag");
    for (const char* bad : {"0", "-1", "x", ""}) {
        const testkit::ShellRun r = runZebfig(dir, std::string("--tex-timeout=") + bad + " m.zem -o m.pdf");
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.output.find("--tex-timeout takes a positive number of seconds"), std::string::npos) << r.output;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zeb::e2e
