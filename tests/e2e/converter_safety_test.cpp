// The three converters never lose what the user made and never report a
// failure as success: an output named as the model (by any spelling) is
// refused, a model the reader rejects gives no file, piped answers after a
// trapped error end the run, and an output that cannot be written ends it
// with status 1.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>

#include "zeblat_run.h"

namespace zeb::e2e {
namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

struct Converter {
    const char* program;
    const char* extension;
    const char* kind;  // in "no ... file written"
    const char* name;  // in "... stopped"
};
const Converter kConverters[] = {
    {"zeblat", "tex", "TEX", "ZEBLAT"},
    {"zebpage", "ps", "PostScript", "ZEBPAGE"},
    {"zebplot", "hpg", "HPGL", "ZEBPLOT"},
};

// Every answer of a whole run with the given model and output names.
std::vector<std::string> answersFor(const Converter& c, const std::string& model, const std::string& output) {
    if (std::string(c.program) == "zebplot") return {model, output};
    Answers a;
    a.model = model;
    a.output = output;
    return a.lines();
}

ProgramRun convert(const Converter& c, const fs::path& dir, const std::vector<std::string>& answers) {
    return runProgram(c.program, dir, answers);
}

std::string stopped(const Converter& c) {
    return std::string(c.name) + " stopped, no " + c.kind + " file written.";
}

TEST(ConverterSafety, AnOutputThatIsTheModelIsRefusedByAnySpelling) {
    for (const Converter& c : kConverters) {
        for (const std::string output : {"m.zem", "./m.zem", "sub/../m.zem", "pic.out", "hard.out"}) {
            SCOPED_TRACE(std::string(c.program) + " " + output);
            const fs::path dir = scratchDir("same-file");
            fs::create_directories(dir / "sub");
            fs::copy_file(fixture("zeblat_example.zem"), dir / "m.zem");
            fs::create_symlink("m.zem", dir / "pic.out");
            fs::create_hard_link(dir / "m.zem", dir / "hard.out");
            const ProgramRun run = convert(c, dir, answersFor(c, "m", output));
            EXPECT_EQ(run.status, 1) << run.out;
            EXPECT_TRUE(contains(run.out, std::string(c.kind) + " file " + output + " is the model file: " +
                                              c.name + " stopped, no " + c.kind + " file written."))
                << run.out;
            EXPECT_EQ(readFile(dir / "m.zem"), readFile(fixture("zeblat_example.zem")));
            EXPECT_TRUE(fs::is_symlink(dir / "pic.out"));
        }
    }
}

// Not a model file, more elements than the tables hold, a line that never
// ends: the reader's message, then the run stops with status 1 and the old
// output stays.
TEST(ConverterSafety, ARejectedModelWritesNothingAndKeepsTheOldOutput) {
    const std::string header = "ZEBEDIT Model File. File version\r\n1.0\r\n";
    const struct {
        const char* name;
        std::string model;  // "" for a link to /dev/zero
        const char* message;
    } cases[] = {
        {"not a model file", "hello\r\n", "ERROR in file. Top line should be"},
        {"wrong version", "ZEBEDIT Model File. File version\r\n7\r\n", "Version on file line 2 should be 1 or -1"},
        {"more elements than the tables hold",
         header + "El 201      0      0  2  2 1 1  In \r\n\r\nWIRES: Element,Pin => Element,pin. Outputs=pin 1. Inputs=any pin.\r\n",
         "Terminating LOAD. No space to load El  201  into El  201 "},
        {"a link to /dev/zero", "", "Terminating LOAD. Model file line 1 is longer than 65536 characters"},
    };
    for (const Converter& c : kConverters) {
        for (const auto& k : cases) {
            SCOPED_TRACE(std::string(c.program) + ": " + k.name);
            const fs::path dir = scratchDir("rejected");
            if (k.model.empty()) {
                fs::create_symlink("/dev/zero", dir / "notm.zem");
            } else {
                writeFile(dir / "notm.zem", k.model);
            }
            const fs::path old = dir / (std::string("notm.") + c.extension);
            writeFile(old, "the old output\n");
            const ProgramRun run = convert(c, dir, answersFor(c, "notm", ""));
            EXPECT_EQ(run.status, 1) << run.out;
            EXPECT_TRUE(contains(run.out, k.message)) << run.out;
            EXPECT_TRUE(contains(run.out, stopped(c))) << run.out;
            EXPECT_FALSE(contains(run.out, "WRITTEN")) << run.out;
            EXPECT_EQ(readFile(old), "the old output\n");
        }
    }
}

// With piped answers, the answer after a trapped error was meant for another
// question: a missing model ends the run with status 1 instead of taking the
// next (empty) answer as the default model.
TEST(ConverterSafety, APipedMissingModelEndsTheRun) {
    for (const Converter& c : kConverters) {
        SCOPED_TRACE(c.program);
        const fs::path dir = scratchDir("piped-missing");
        fs::copy_file(fixture("zeblat_example.zem"), dir / "zebedit.zem");
        std::vector<std::string> answers = {"nosuch"};
        answers.resize(21, "");
        const ProgramRun run = convert(c, dir, answers);
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_TRUE(contains(run.out, "File not found")) << run.out;
        EXPECT_FALSE(fs::exists(dir / (std::string("zebedit.") + c.extension))) << run.out;
        EXPECT_FALSE(fs::exists(dir / (std::string("nosuch.") + c.extension))) << run.out;
    }
}

// A device that takes no text, as a full disk does: the super-user makes a
// node of /dev/full's numbers in `dir`, so that nothing outside the test
// folder could be touched; anyone else links to /dev/full.
fs::path fullDevice(const fs::path& dir) {
    const fs::path node = dir / "full.out";
    if (::mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) fs::create_symlink("/dev/full", node);
    return node;
}

TEST(ConverterSafety, AnOutputThatCannotBeWrittenEndsWithStatusOne) {
    for (const Converter& c : kConverters) {
        SCOPED_TRACE(c.program);
        const fs::path dir = scratchDir("full");
        fs::copy_file(fixture("zeblat_example.zem"), dir / "m.zem");
        fullDevice(dir);
        // Answers to spare: whatever follows the error, the status is 1.
        std::vector<std::string> answers = answersFor(c, "m", "full.out");
        answers.insert(answers.end(), {"m", "", "", "", ""});
        const ProgramRun run = convert(c, dir, answers);
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_TRUE(contains(run.out, "I/O problem")) << run.out;
        EXPECT_TRUE(contains(run.out, " 61 ")) << run.out;
        EXPECT_FALSE(contains(run.out, "WRITTEN")) << run.out;
    }
}

// An output that replaces a file keeps the file's other names (hard links)
// and, where the program may set them, its owner and group.
TEST(ConverterSafety, AReplacedOutputKeepsItsHardLinksAndOwner) {
    for (const Converter& c : kConverters) {
        SCOPED_TRACE(c.program);
        const fs::path dir = scratchDir("links");
        fs::copy_file(fixture("zeblat_example.zem"), dir / "m.zem");
        const std::string output = std::string("out.") + c.extension;
        writeFile(dir / output, "an older picture\n");
        fs::create_hard_link(dir / output, dir / "other.out");
        const bool root = ::geteuid() == 0;
        if (root) {
            ASSERT_EQ(::chown((dir / output).c_str(), 65534, 65534), 0);
        }
        const ProgramRun run = convert(c, dir, answersFor(c, "m", output));
        EXPECT_EQ(run.status, 0) << run.out;
        const std::string picture = readFile(dir / output);
        EXPECT_GT(picture.size(), 100u);
        EXPECT_EQ(readFile(dir / "other.out"), picture);
        struct stat st {};
        ASSERT_EQ(::stat((dir / output).c_str(), &st), 0);
        EXPECT_EQ(st.st_nlink, 2u);
        if (root) {
            EXPECT_EQ(st.st_uid, 65534u);
            EXPECT_EQ(st.st_gid, 65534u);
        }
    }
}

// A chain of `blocks` blocks from an input to an output, one wire between
// neighbours; `lastWire` replaces the line of the wire into the output.
std::string chainModel(int blocks, const std::string& lastWire = "") {
    const auto row = [](int n, int x, int y, int kind, const char* name) {
        char line[64];
        std::snprintf(line, sizeof line, "El%4d %6d %6d %2d %2d 1 %d  %s\r\n", n, x, y, kind == 4 ? 1 : 2,
                      kind == 4 ? 1 : 2, kind, name);
        return std::string(line);
    };
    std::string text = "ZEBEDIT Model File. File version\r\n1.0\r\n" + row(1, -150, 0, 1, "In ");
    for (int b = 0; b < blocks; ++b) text += row(b + 2, -140 + 2 * b, (b % 10) * 8, 4, "G(s)  ");
    text += row(blocks + 2, 150, 0, 2, "Out");
    text += "\r\nWIRES: Element,Pin => Element,pin. Outputs=pin 1. Inputs=any pin.\r\n";
    for (int e = 1; e <= blocks; ++e) text += std::to_string(e) + ",1," + std::to_string(e + 1) + ",2\r\n";
    text += lastWire.empty() ? std::to_string(blocks + 1) + ",1," + std::to_string(blocks + 2) + ",1\r\n"
                             : lastWire + "\r\n";
    return text;
}

// A picture that lacks wires is no success: the dialog and its messages stay
// as they are, the picture is written, and the last line counts the missing
// wires; the status is 1. The contacts overflow (more pins than the default
// tables hold), or a wire names a pin its element lacks.
TEST(ConverterSafety, APictureWithMissingWiresEndsWithStatusOne) {
    const struct {
        const char* name;
        std::string model;
        const char* counted;
    } models[] = {
        {"contacts overflow", chainModel(100), "4 of 101 wires not drawn: "},
        {"a pin the output lacks", chainModel(3, "4,1,5,3"), "1 of 4 wires not drawn: "},
        {"an element the model lacks", chainModel(3, "4,1,9,1"), "1 of 4 wires not drawn: "},
    };
    for (const Converter& c : kConverters) {
        for (const auto& m : models) {
            SCOPED_TRACE(std::string(c.program) + ": " + m.name);
            const fs::path dir = scratchDir("missing-wires");
            writeFile(dir / "m.zem", m.model);
            const std::string output = std::string("m.") + c.extension;
            const ProgramRun run = convert(c, dir, answersFor(c, "m", output));
            EXPECT_EQ(run.status, 1) << run.out;
            const std::string last = std::string(m.counted) + c.name + " wrote an incomplete " + c.kind + " file.\n";
            ASSERT_GE(run.out.size(), last.size());
            EXPECT_EQ(run.out.substr(run.out.size() - last.size()), last) << run.out;
            EXPECT_TRUE(contains(run.out, std::string("zebplot") == c.program ? "HPGL FILE WRITTEN." : "Bye from "))
                << run.out;
            EXPECT_GT(readFile(dir / output).size(), 100u);
        }
        // Every wire drawn: status 0 and no such line.
        const fs::path dir = scratchDir("all-wires");
        writeFile(dir / "m.zem", chainModel(3));
        const ProgramRun run = convert(c, dir, answersFor(c, "m", std::string("m.") + c.extension));
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_FALSE(contains(run.out, "not drawn")) << run.out;
    }
}

}  // namespace
}  // namespace zeb::e2e
