// The converters' terminal console with piped input and output.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/error.h"
#include "platform/stdio_console.h"

namespace zeb {
namespace {

// A console reading `input` and writing to a temporary file.
class Piped {
public:
    explicit Piped(const std::string& input) : text_(input) {
        in_ = text_.empty() ? std::fopen("/dev/null", "r") : fmemopen(text_.data(), text_.size(), "r");
        out_ = std::tmpfile();
        console = std::make_unique<StdioConsole>(in_, out_);
    }
    ~Piped() {
        console.reset();
        std::fclose(in_);
        std::fclose(out_);
    }
    std::string output() {
        std::fflush(out_);
        std::rewind(out_);
        std::string s;
        int c;
        while ((c = std::fgetc(out_)) != EOF) s += static_cast<char>(c);
        return s;
    }

    std::unique_ptr<StdioConsole> console;

private:
    std::string text_;
    std::FILE* in_;
    std::FILE* out_;
};

TEST(StdioConsole, InputReadsLinesAndEndsWithEndOfInput) {
    Piped p("model\r\n\nlast");
    StdioConsole& c = *p.console;
    EXPECT_FALSE(c.inputIsTerminal());
    EXPECT_EQ(c.input("Model name => "), "model");
    EXPECT_EQ(c.input("Size => "), "");
    EXPECT_EQ(c.input("More => "), "last") << "a last line without its line end counts";
    EXPECT_THROW(c.input("Again => "), EndOfInput);
    EXPECT_EQ(p.output(), "Model name => \nSize => \nMore => \nAgain => ");
    EXPECT_THROW(c.waitKey(false), EndOfInput);
}

TEST(StdioConsole, EmptyInputEndsAtOnce) {
    Piped p("");
    EXPECT_THROW(p.console->input("? "), EndOfInput);
}

TEST(StdioConsole, PipedKeysAreLinesAndTypeAheadIsNeverDiscarded) {
    Piped p("y\n\nQuit\nnext\n");
    StdioConsole& c = *p.console;
    c.discardKeys(100);
    EXPECT_EQ(c.waitKey(true), "y");
    EXPECT_EQ(c.waitKey(false), "y") << "a key left in the buffer is read again";
    EXPECT_EQ(c.waitKey(false), "\r") << "an empty line is Enter";
    c.discardKeys(20);
    EXPECT_EQ(c.waitKey(false), "Q");
    EXPECT_EQ(c.input("=> "), "next");
}

TEST(StdioConsole, ZonesAndColumnsAsOnTheScreen) {
    Piped p("");
    StdioConsole& c = *p.console;
    c.print("Modsize");
    c.zone();
    EXPECT_EQ(c.column(), 15);
    c.print("Latex");
    c.zone();
    c.print("Text");
    c.newline();
    c.print(std::string(60, '-'));
    c.zone();   // past the last full zone: a new line
    EXPECT_EQ(c.column(), 1);
    c.print("File not found");
    c.locate(3, 70);
    c.print(" 53  7 ");
    c.newline();
    c.print("abc");
    c.locate(1, 2);   // left of the text position: on a new line
    c.print("x");
    const std::string expected = "Modsize       Latex         Text\n" + std::string(60, '-') + "\n" +
                                 "File not found" + std::string(55, ' ') + " 53  7 \nabc\n x";
    EXPECT_EQ(p.output(), expected);
}

// The column a print leaves: counted on from where it was, or from the last
// line end or carriage return inside the text; one character as any text.
TEST(StdioConsole, ColumnAfterTextsWithLineEnds) {
    struct Case {
        const char* first;
        const char* text;
        int column;
    } cases[] = {
        {"", "abc", 4},          {"ab", "cd", 5},        {"ab", "c\nde", 3},     {"ab", "c\rde", 3},
        {"ab", "x\ny\rz", 2},    {"ab", "x\ry\nzz", 3},  {"ab", "\n", 1},        {"ab", "\r", 1},
        {"ab", ".", 4},          {"", "", 1},            {"abc", "", 4},         {"a", "line\r\n", 1},
    };
    for (const Case& k : cases) {
        Piped p("");
        StdioConsole& c = *p.console;
        c.print(k.first);
        c.print(k.text);
        EXPECT_EQ(c.column(), k.column) << "after \"" << k.first << "\" and \"" << k.text << "\"";
        EXPECT_EQ(p.output(), std::string(k.first) + k.text);
    }
}

TEST(StdioConsole, TerminalEffectsStayOutOfPipes) {
    Piped p("");
    StdioConsole& c = *p.console;
    c.print("a");
    c.clearScreen();
    c.tone(2000, 0.2);
    c.wait(30);   // would take half a minute at a terminal
    c.print("b");
    EXPECT_EQ(p.output(), "ab");
    EXPECT_GE(c.timer(), 0.0);
    EXPECT_LT(c.timer(), 86401.0);
}

}  // namespace
}  // namespace zeb
