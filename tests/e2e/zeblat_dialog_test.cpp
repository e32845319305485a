// ZEBLAT and ZEBPAGE driven as programs: the worked examples byte for byte,
// the dialog's edge cases, the error trap and the end of the answers.
#include <gtest/gtest.h>

#include "zeblat_run.h"

namespace zeb::e2e {
namespace {

// Runs the two converters as separate processes on scratch copies of model files and compares
// screen text, exit status and written files with fixed expectations. In each test an answer list
// becomes the program's piped input, and the captured output and the files left in the folder are
// then searched. Answers are matched to questions purely by position, so one answer too many or
// too few shifts all that follow. A change in the order of a program's questions therefore has to
// be mirrored in Answers::lines() and in the hand-written lists here.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Matches a whole line, not a part of one. The CR LF put before the text lets its first line match
// too; a last line without its own CR LF is not found, nor is any line ended by LF alone.
bool hasLine(const std::string& text, const std::string& line) {
    return contains("\r\n" + text, "\r\n" + line + "\r\n");
}

TEST(ConverterPrograms, WorkedExamplesByteForByte) {
    for (const auto& [program, ext] : {std::pair{"zeblat", "tex"}, std::pair{"zebpage", "ps"}}) {
        SCOPED_TRACE(program);
        const fs::path dir = scratchDir(std::string("example-") + program);
        fs::copy_file(fixture("zeblat_example.zem"), dir / "example.zem");
        Answers a;
        a.model = "example";
        // With only the model set, lines() gives nine answers: the model, four empty ones, "y" for
        // NUM/DEN and three more empty ones.
        const ProgramRun run = runProgram(program, dir, a.lines());
        EXPECT_EQ(run.status, 0) << run.out;
        // program is a const char*, so one side is made a std::string to compare the characters
        // and not the pointers.
        const std::string expected =
            readFile(fixture(std::string(program == std::string("zeblat") ? "zeblat" : "zebpage") +
                             "_example." + ext));
        // Without this check an empty reference would equal an empty output and the comparison
        // would prove nothing.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(readFile(dir / (std::string("example.") + ext)), expected);
        EXPECT_TRUE(contains(run.out, program == std::string("zeblat") ? "Bye from ZEBLAT"
                                                                       : "Bye from ZEBPAGE"));
    }
}

// One run of a program with what it must and must not leave behind. An empty string in the last
// three fields switches that check off; outputFile is always checked.
struct DialogCase {
    const char* name;
    const char* program;
    Answers answers;
    const char* outputFile;        // where the output must appear (relative to the run folder)
    const char* expectLine;        // a line the output must hold ("" for none)
    const char* expectScreen;      // a text the screen must show ("" for none)
    const char* forbidScreen;      // a text the screen must not show ("" for none)
};

TEST(ConverterPrograms, DialogCases) {
    // Leaves numden at its "y" from Answers, so these cases do not send a ZEB answer unless they
    // clear it.
    auto answers = [](std::string model, std::string output) {
        Answers a;
        a.model = std::move(model);
        a.output = std::move(output);
        return a;
    };
    // Takes the answers by value, so a change stays in the one case that asks for it.
    auto with = [](Answers a, auto change) {
        change(a);
        return a;
    };
    // The naming cases belong together: with no output name, "../x.d/demo.zem" gives
    // "../x.d/demo.tex" beside the model, while a given "out" gives out.tex in the run folder. The
    // dot in "x.d" must not be taken for the start of an extension, and "result." keeps its bare
    // dot without gaining "ps".
    const DialogCase cases[] = {
        {"default name", "zeblat", answers("demo", ""), "demo.tex", "\\beginpicture",
         "TEX output filename defaulting to  ==> demo.tex", ""},
        {"default name ps", "zebpage", answers("demo", ""), "demo.ps", "defaultoptions              % Use defaults in zebdefns.ps",
         ".PS output filename defaulting to  ==> demo.ps", ""},
        {"folder with dots: default beside the model", "zeblat", answers("../x.d/demo.zem", ""),
         "../x.d/demo.tex", "\\beginpicture", "", ""},
        {"folder with dots: given name", "zeblat", answers("../x.d/demo.zem", "out"), "out.tex",
         "\\beginpicture", "", ""},
        {"name ending in a dot", "zebpage", answers("demo", "result."), "result.", "afterpicture", "", ""},
        {"Y is not y", "zeblat", with(answers("demo", ""), [](Answers& a) { a.override_ = "Y"; }),
         "demo.tex", "\\beginpicture", "", "WIDTH ==>"},
        {"y to NUM/DEN skips ZEB", "zeblat", answers("demo", ""), "demo.tex",
         "\\putbox{-8}{-5}{ 16}{ 10}{\\tiny $\\frac{\\mbox{K}}{\\mbox{s+1}}$}{c}", "NUM/DEN ==>", "ZEB ==>"},
        {"ZEB numbers", "zeblat",
         with(answers("demo", ""), [](Answers& a) { a.numden = ""; a.zeb = "y"; }), "demo.tex",
         "\\putbox{-8}{-5}{ 16}{ 10}{\\tiny \\normalsize  1}{c}", "ZEB ==>", ""},
        {"no superscripts", "zebpage",
         with(answers("demo", ""), [](Answers& a) { a.sup = "n"; }), "demo.ps", "afterpicture", "",
         ""},
        {"PT 14 in LaTeX", "zeblat", with(answers("demo", ""), [](Answers& a) { a.pt = "14"; }),
         "demo.tex", "\\documentstyle[zeblat,zeblocal]{report}", "", ""},
        {"PT 12 in LaTeX", "zeblat", with(answers("demo", ""), [](Answers& a) { a.pt = "12"; }),
         "demo.tex", "\\documentstyle[12pt,zeblat,zeblocal]{report}", "", ""},
        {"PT 14 in PostScript", "zebpage", with(answers("demo", ""), [](Answers& a) { a.pt = "14"; }),
         "demo.ps", " 14            defpointsize", "", ""},
        {"text size", "zeblat", with(answers("demo", ""), [](Answers& a) { a.size = "\\small"; }),
         "demo.tex", "\\small", "", "Invalid option"},
        {"text size kept defaults in PostScript", "zebpage",
         with(answers("demo", ""), [](Answers& a) { a.size = "\\small"; }), "demo.ps",
         "defaultoptions              % Use defaults in zebdefns.ps", "", "Invalid option"},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same folder name serves every case, so it has to come back empty: a leftover
        // demo.tex could satisfy the next case, and copy_file throws when its target exists.
        const fs::path root = scratchDir("dialog");
        // x.d stands beside run, not inside it, so that "../x.d/demo.zem" resolves from the folder
        // the program runs in.
        fs::create_directories(root / "x.d");
        fs::create_directories(root / "run");
        fs::copy_file(fixture("zeblat_example.zem"), root / "run" / "demo.zem");
        fs::copy_file(fixture("zeblat_example.zem"), root / "x.d" / "demo.zem");
        const ProgramRun run = runProgram(c.program, root / "run", c.answers.lines());
        EXPECT_EQ(run.status, 0) << run.out;
        const fs::path out = root / "run" / c.outputFile;
        // ASSERT leaves the whole test, so the cases after a missing file are not run.
        ASSERT_TRUE(fs::exists(out)) << run.out;
        if (*c.expectLine) {
            EXPECT_TRUE(hasLine(readFile(out), c.expectLine)) << readFile(out);
        }
        if (*c.expectScreen) {
            EXPECT_TRUE(contains(run.out, c.expectScreen)) << run.out;
        }
        // The guard is needed: find("") succeeds at position 0, so an empty text would count as
        // shown and fail the check.
        if (*c.forbidScreen) {
            EXPECT_FALSE(contains(run.out, c.forbidScreen)) << run.out;
        }
    }
}

TEST(ConverterPrograms, TextSizeAnswersAreExact) {
    const fs::path dir = scratchDir("sizes");
    fs::copy_file(fixture("zeblat_example.zem"), dir / "demo.zem");
    Answers a;
    a.model = "demo";
    std::vector<std::string> lines = a.lines();
    // lines() puts the size answer last, so this replaces it. "\Small" has the wrong case and
    // "small" lacks the backslash; each must be refused before "\small" is accepted, which makes
    // two messages.
    lines.back() = "\\Small";
    lines.push_back("small");
    lines.push_back("\\small");
    const ProgramRun run = runProgram("zebpage", dir, lines);
    EXPECT_EQ(run.status, 0) << run.out;
    size_t count = 0;
    // ++at moves past the start of the match just found; without it find would return the same
    // place for ever.
    for (size_t at = 0; (at = run.out.find("Invalid option, try again", at)) != std::string::npos; ++at) ++count;
    EXPECT_EQ(count, 2u);
    EXPECT_TRUE(fs::exists(dir / "demo.ps"));
}

TEST(ConverterPrograms, OverriddenLayoutMarginsAndClipping) {
    struct Case {
        const char* name;
        // The length depends on the answers: nine when all are Return, four more when "y" to new
        // edges asks for the edges, one more when "y" to clipping asks for the limits.
        std::vector<std::string> layout;
        std::vector<const char*> texLines;
        const char* clipped;
    };
    // In the frame case the edges -50 to 50 span 100 units, and the answer 100 makes that 1 mm a
    // unit. The two clip cases differ only in the right limit: 60 keeps the block drawn from x =
    // 52 and the wire that ends there, 59 drops both.
    const Case cases[] = {
        {"Return to everything", {"", "", "", "", "", "", "", "", ""},
         {"\\setlength{\\unitlength}{ 1.07mm}", "\\hspace*{\\fill}",
          "\\begin{picture}( 140, 66)(-60,-28)"},
         " Elements clipped =  0 "},
        {"frame, free space, new edges",
         {"100", "", "y", "20", "15", "y", "-50", "50", "-25", "25", "", "", ""},
         {"\\setlength{\\unitlength}{ 1mm}", "\\rule{0mm}{ 20mm} \\\\", "\\rule{ 15mm}{0mm}",
          "\\begin{picture}( 100, 50)(-50,-25)", "\\put(-50,-25){\\framebox( 100, 50){}}"},
         " Elements clipped =  0 "},
        {"clip on the line", {"", "", "", "", "", "", "y", "-100 60 -100 100", "", ""},
         {"\\slantline{-32}{ 0}{ .4719}{ .1685}{ 179}{ 52}{ 30}", "\\putvec{ 52}{ 30}{ 3}{ 1}{ 0}"}, " Elements clipped =  0 "},
        {"clip one unit beyond", {"", "", "", "", "", "", "y", "-100 59 -100 100", "", ""},
         {"\\put(0,-20){\\makebox(0,0){x}}"}, " Elements clipped =  1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = scratchDir("layout");
        fs::copy_file(fixture("zeblat_layout.zem"), dir / "lay.zem");
        Answers a;
        a.model = "lay";
        a.override_ = "y";
        // lines() inserts the layout answers whatever override_ holds, so the two must be set
        // together.
        a.layout = c.layout;
        const ProgramRun run = runProgram("zeblat", dir, a.lines());
        EXPECT_EQ(run.status, 0) << run.out;
        const std::string tex = readFile(dir / "lay.tex");
        for (const char* line : c.texLines) {
            if (std::string(c.name) == "clip one unit beyond") {
                // The block beyond the line and its wire are gone.
                EXPECT_FALSE(contains(tex, "\\putbox{ 52}")) << tex;
                EXPECT_FALSE(contains(tex, "\\slantline")) << tex;
                EXPECT_TRUE(contains(run.out, " Wires clipped    =  1 ")) << run.out;
            } else {
                EXPECT_TRUE(hasLine(tex, line)) << line << "\n" << tex;
            }
        }
        // The blanks around the number belong to the match: "=  1 " is not found in "=  12 ".
        EXPECT_TRUE(contains(run.out, c.clipped)) << run.out;
    }
}

TEST(ConverterPrograms, LayoutScreenShowsExtremesMarginsAndEdges) {
    const fs::path dir = scratchDir("layoutscreen");
    fs::copy_file(fixture("zeblat_layout.zem"), dir / "lay.zem");
    Answers a;
    a.model = "lay";
    a.override_ = "y";
    a.layout = {"", "", "", "", "", "", "", "", ""};
    const ProgramRun run = runProgram("zebpage", dir, a.lines());
    EXPECT_EQ(run.status, 0) << run.out;
    // Edges are extremes plus margins: -48 - 12 = -60 and 68 + 12 = 80 across, -20 - 8 = -28 and
    // 30 + 8 = 38 upwards. That makes a picture of 140 by 66 units, and 66 units at 1.07 mm are
    // 70.6, shown as 71.
    EXPECT_TRUE(contains(run.out, "  Extremes    -48            68           -20            30 "))
        << run.out;
    EXPECT_TRUE(contains(run.out, "+ Margins     -12            12           -8             8 "));
    EXPECT_TRUE(contains(run.out, "  Edges       -60            80           -28            38 "));
    EXPECT_TRUE(contains(run.out, "Picture height  -  mm =  71 "));
    EXPECT_TRUE(contains(run.out, "\\unitlength     -  mm =  1.07"));
    // Size first, then the lower left corner: the same four numbers ZEBLAT writes for this model
    // in its \begin{picture} line.
    EXPECT_TRUE(hasLine(readFile(dir / "lay.ps"), " 140  66 -60 -28             beginpicture"));
}

TEST(ConverterPrograms, MissingModelIsTrappedAndPipedAnswersStop) {
    const fs::path dir = scratchDir("trap");
    fs::copy_file(fixture("zeblat_example.zem"), dir / "demo.zem");
    Answers a;
    a.model = "demo";
    std::vector<std::string> lines = a.lines();
    // A full set of valid answers follows the bad name, so a program that asked again would write
    // demo.tex; its absence below shows that the run really stopped.
    lines.insert(lines.begin(), "nosuch");
    const ProgramRun run = runProgram("zeblat", dir, lines);
    const size_t at = run.out.find("File not found");
    ASSERT_NE(at, std::string::npos) << run.out;
    // The numbers stand at column 70 of the message's line.
    const size_t lineStart = run.out.rfind('\n', at) + 1;
    // Column 70 counted from 1 is offset 69. substr throws if the output ends before that offset.
    EXPECT_EQ(run.out.substr(lineStart + 69, 4), " 53 ") << run.out.substr(lineStart, 80);
    // Piped answers do not go on at the model question (a person at a
    // terminal is asked again): the run ends with status 1, nothing written.
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_TRUE(contains(run.out, "ZEBLAT stopped, no TEX file written.")) << run.out;
    EXPECT_FALSE(fs::exists(dir / "demo.tex"));
}

TEST(ConverterPrograms, EndOfAnswersStopsWithAMessage) {
    for (const char* program : {"zeblat", "zebpage"}) {
        SCOPED_TRACE(program);
        const fs::path dir = scratchDir("eof");
        fs::copy_file(fixture("zeblat_example.zem"), dir / "demo.zem");
        // Only the model and the output name are answered, so the input ends at the next question,
        // before anything is written.
        const ProgramRun run = runProgram(program, dir, {"demo", ""});
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(contains(run.out, "End of input")) << run.out;
        EXPECT_FALSE(fs::exists(dir / "demo.tex"));
        EXPECT_FALSE(fs::exists(dir / "demo.ps"));
    }
}

TEST(ConverterPrograms, EmptyModelName) {
    const fs::path dir = scratchDir("empty");
    // The single empty line is the model answer. ZEBLAT takes it as a wish to quit, with a nonzero
    // status but still its closing message.
    const ProgramRun lat = runProgram("zeblat", dir, {""});
    EXPECT_NE(lat.status, 0);
    EXPECT_TRUE(contains(lat.out, "Null file. Quitting.")) << lat.out;
    EXPECT_TRUE(contains(lat.out, "Bye from ZEBLAT"));
    // ZEBPAGE reads zebedit.zem instead.
    fs::copy_file(fixture("zeblat_example.zem"), dir / "zebedit.zem");
    // A default Answers has an empty model, so the first line sent is empty here too.
    Answers a;
    const ProgramRun page = runProgram("zebpage", dir, a.lines());
    EXPECT_EQ(page.status, 0) << page.out;
    EXPECT_TRUE(fs::exists(dir / "zebedit.ps"));
}

TEST(ConverterPrograms, ConsoleOutputHasNoProgressDots) {
    const fs::path dir = scratchDir("con");
    fs::copy_file(fixture("zeblat_example.zem"), dir / "demo.zem");
    Answers a;
    a.model = "demo";
    // The name con.tex sends the LaTeX text to the screen, so it is looked for in run.out and not
    // in a file.
    a.output = "con.tex";
    const ProgramRun run = runProgram("zeblat", dir, a.lines());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(contains(run.out, "\\putvec{ 8}{ 0}{ 1}{ 0}{ 32}")) << run.out;
    EXPECT_FALSE(contains(run.out, "\n.....")) << run.out;
}

TEST(ConverterPrograms, PreviewSavedAsPng) {
    const fs::path dir = scratchDir("png");
    fs::copy_file(fixture("zeblat_example.zem"), dir / "demo.zem");
    Answers a;
    a.model = "demo";
    // "-cg" repeats the default only to reach the environment argument after it. The assignment
    // stands before the command, so it holds for this run alone, and the relative name puts the
    // picture in dir.
    const ProgramRun run = runProgram("zebpage", dir, a.lines(), "-cg", "ZEB_PREVIEW_PNG=preview.png");
    EXPECT_EQ(run.status, 0) << run.out;
    const std::string png = readFile(dir / "preview.png");
    // A PNG file opens with an eight-byte signature, so a larger size means that something follows
    // it. Its first byte is not ASCII; the letters PNG are bytes 1 to 3.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

}  // namespace
}  // namespace zeb::e2e
