// The model file: writer layout, round trip, Join, the failure table and
// damaged files.
#include "core/modelfile.h"

#include <gtest/gtest.h>

#include "tests/common/files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/error.h"
#include "core/model.h"
#include "platform/files.h"
#include "tests/core/model_rows.h"
#include "tests/core/model_texts.h"

namespace zeb {
namespace {

using test::crlf;
using test::Header;
using test::modelFile;
using test::putElement;
using test::StringInput;
using test::StringOutput;
using test::wire;
using test::workedExample;
using test::WireHeader;
using test::written;

// What a load said, as text: each line ended by "\n"; a sketch's notice as
// "<sketch>" and its line, a Join's shift as "<shift N>".
struct Said {
    std::string text;
    // Appends to the text instead of replacing it, so messages keep the order in which the load
    // gave them. A Join's shift is shown from its number alone, so 5070 becomes "<shift 5070>" and
    // a test can compare all of it as one string.
    void take(const LoadReport& report) {
        for (const LoadMessage& message : report.messages) {
            switch (message.kind) {
            case LoadMessage::Kind::Line: text += message.text + "\n"; break;
            case LoadMessage::Kind::Sketch: text += "<sketch>" + message.text + "\n"; break;
            case LoadMessage::Kind::JoinShift: text += "<shift " + std::to_string(message.shift) + ">\n"; break;
            }
        }
    }
};

// The load's report, its messages also taken when the load throws.
LoadReport loadFrom(Model& m, InputFile& in, Said& said, LoadMode mode = LoadMode::Load) {
    // readModel fills the report by reference. The messages gathered before an exception are
    // therefore still at hand in the handler, which a returned report could not offer.
    LoadReport report;
    try {
        readModel(m, in, mode, report);
    } catch (...) {
        said.take(report);
        // Passed on so that a test can still check for the ZebError; the handler only saves the
        // messages.
        throw;
    }
    said.take(report);
    return report;
}

// Loads from a string and checks that the reader has closed its input. A load that throws leaves
// before that check, so the damaged-file test holds its own StringInput to look at the flag
// afterwards.
LoadReport load(Model& m, const std::string& content, Said& said, LoadMode mode = LoadMode::Load) {
    StringInput in(content);
    LoadReport r = loadFrom(m, in, said, mode);
    EXPECT_TRUE(in.closed);
    return r;
}

// ---------------------------------------------------------------- writer

TEST(ModelWriter, WorkedExampleByteForByte) {
    // The block's texts follow its element line in the order s, t, n, d, and an input or output
    // has no text lines. Every line goes through crlf, so the comparison covers the line ends as
    // well.
    const std::string expected = modelFile(
        {"El   1    -48      0  2  2 1 1  In ", "El   2      0      0  8  5 1 4  G(s)   - ZEB  1", " s G(s)", " t G",
         " n 1", " d 1 2", "El   3     48      0  2  2 1 2  Out"},
        {"1,1,2,2", "2,1,3,1"});
    EXPECT_EQ(written(workedExample()), expected);
}

// A value too wide for its column is written in full behind a percent sign, with an extra blank
// after it. The half-size columns hold two characters, so 99 and -9 fit while 100 and -10 become
// %100 and %-10. The direction has one character, so 12 becomes %12.
TEST(ModelWriter, ElementLineLayout) {
    struct Case {
        int number;
        Kind kind;
        int x, y, w, h, d;
        const char* line;
    } cases[] = {
        {7, KindSummer, 32767, -32768, 4, 4, 4, "El   7  32767 -32768  4  4 4 5  Sum"},
        {12, KindLabel, 5, 5, 99, -9, 0, "El  12      5      5 99 -9 0 6  Lab "},
        {13, KindJunction, 0, 0, 100, -10, 0, "El  13      0      0 %100  %-10  0 7  Jun"},  // overflow forms
        {14, KindCircle, 1, 2, 0, 12, 0, "El  14      1      2  0 12 0 8  Cir"},
        {15, KindCorner, 1, 2, 0, 0, 12, "El  15      1      2  0  0 %12  3  Cor"},
    };
    Model m(50);
    for (const auto& c : cases) putElement(m, c.number, c.kind, c.x, c.y, c.w, c.h, c.d);
    const std::string text = written(m);
    // The line break on both sides makes the match cover a whole line, so stray characters before
    // or after the expected text fail too.
    for (const auto& c : cases) EXPECT_NE(text.find(std::string("\r\n") + c.line + "\r\n"), std::string::npos) << c.line;
}

// The number after ZEB counts the blocks in row order. Element 5 is turned into an input, so
// element 8 is block 7, element 43 is block 42 and element 1234 is block 1233, of which 233 is
// left. Shorter numbers keep a leading blank within the three characters.
TEST(ModelWriter, BlockRunningNumberKeepsItsLastThreeCharacters) {
    Model m(1300);
    for (int i = 1; i <= 1234; ++i) putElement(m, i, KindBlock, 0, 0, 8, 5, 1);
    putElement(m, 5, KindInput, 0, 0, 2, 2, 1);  // not counted: block numbers run over blocks only
    const std::string text = written(m);
    const struct {
        int element;
        const char* tail;
    } cases[] = {{8, " - ZEB  7\r\n"}, {43, " - ZEB  42\r\n"}, {124, " - ZEB 123\r\n"}, {1234, " - ZEB 233\r\n"}};
    for (const auto& c : cases) {
        // Pads the number to the four columns of an element line, so 43 is looked up as "El  43 ".
        // The closing blank keeps the number from matching the start of a longer one.
        std::string head = "El" + std::string(c.element < 1000 ? (c.element < 100 ? (c.element < 10 ? "   " : "  ") : " ") : "") +
                           std::to_string(c.element) + " ";
        size_t at = text.find(head);
        // Has to stop the test here. With npos as the start the next search finds nothing, and
        // npos + 8 wraps round to 7, so unrelated text from the file's head would be compared.
        ASSERT_NE(at, std::string::npos) << head;
        // The searched piece is 8 characters long, so the comparison starts at the blank before
        // the dash. The tail includes the line end, so the whole number 1233 would not pass for
        // 233.
        EXPECT_EQ(text.substr(text.find("  G(s)  ", at) + 8, std::string(c.tail).size()), c.tail) << c.element;
    }
}

TEST(ModelWriter, SketchVersionAndLabelTextsOnly) {
    Model m(50);
    m.sketch = true;
    putElement(m, 1, KindLabel, 0, 0, 3, 1, 0);
    m.item(1).itemtxt = "x";
    m.item(1).itemnum = "not written for labels";
    putElement(m, 2, KindInput, 0, 0, 2, 2, 1);
    m.item(2).itemtxt = "not written for inputs";
    const std::string text = written(m);
    // The 8 characters after the header are its line end, "-1.0" and the next line end.
    EXPECT_EQ(text.substr(0, Header.size() + 8), Header + "\r\n-1.0\r\n");
    // Element 2 must follow the label's t line directly, which leaves no place for an n line in
    // between.
    EXPECT_NE(text.find("Lab \r\n t x\r\nEl   2"), std::string::npos);
    EXPECT_EQ(text.find("not written"), std::string::npos);
}

// The carriage return and the line feed each become one blank, hence two blanks between a and b.
// Written as they are, they would put b on a line of its own, cut off from its text.
TEST(ModelWriter, LineBreaksInsideATextCannotSplitItsLine) {
    Model m(50);
    putElement(m, 1, KindLabel, 0, 0, 3, 1, 0);
    m.item(1).itemtxt = "a\r\nb";
    EXPECT_NE(written(m).find(" t a  b\r\n"), std::string::npos);
}

// ---------------------------------------------------------------- round trip

TEST(ModelFileRoundTrip, SaveLoadSaveIsByteIdentical) {
    // The model holds each of the eight kinds, free rows between them and an element in row 80,
    // the last one the capacity allows.
    Model m(80);
    putElement(m, 2, KindInput, -60, 10, 2, 2, 1);
    putElement(m, 3, KindSummer, -30, 10, 4, 4, 1);
    putElement(m, 7, KindBlock, 0, 10, 8, 5, 1);  // holes at 1, 4..6
    m.item(7).itemset = "  \\frac{1}{s}  ";   // leading and trailing blanks belong to the text
    m.item(7).itemtxt = " G ";
    m.item(7).itemnum = "1";
    m.item(7).itemden = "1 0 ";
    putElement(m, 9, KindLabel, 0, 30, 5, 1, 0);
    m.item(9).itemtxt = "   ";
    putElement(m, 10, KindCorner, 30, -20, 0, 0, 0);
    putElement(m, 11, KindJunction, 30, 10, 0, 0, 0);
    putElement(m, 12, KindOutput, 60, 10, 2, 2, 1);
    putElement(m, 80, KindCircle, 0, -40, 0, 12, 0);
    wire(m, 1, 2, 1, 3, 2);
    wire(m, 3, 3, 1, 7, 2);  // holes in the link table are closed up on reading
    wire(m, 4, 7, 1, 11, 1);
    wire(m, 5, 11, 1, 12, 1);
    wire(m, 6, 11, 1, 10, 1);
    wire(m, 9, -10, 1, 3, 3);  // inverted feedback
    const std::string first = written(m);

    // Elements keep their numbers in a plain load, so this model needs the same 80 rows although
    // only eight are in use.
    Model back(80);
    Said con;
    LoadReport r = load(back, first, con);
    EXPECT_TRUE(r.complete) << con.text;
    EXPECT_EQ(con.text, "");
    // The texts agree although the wires now lie in other rows: a hole in the link table leaves no
    // trace in the file.
    EXPECT_EQ(written(back), first);

    for (int i = 1; i <= 80; ++i) {
        const Element &a = m.item(i), &b = back.item(i);
        EXPECT_EQ(b.itemt, a.itemt) << i;
        // For a free row only the kind is compared, because the file has no line that could bring
        // its other fields back.
        if (a.itemt == 0) continue;
        EXPECT_EQ(b.itemx, a.itemx);
        EXPECT_EQ(b.itemy, a.itemy);
        EXPECT_EQ(b.itemw, a.itemw);
        EXPECT_EQ(b.itemh, a.itemh);
        EXPECT_EQ(b.itemd, a.itemd);
        EXPECT_EQ(b.itemtxt, a.itemtxt);
        EXPECT_EQ(b.itemset, a.itemset);
        EXPECT_EQ(b.itemnum, a.itemnum);
        EXPECT_EQ(b.itemden, a.itemden);
    }
    // The wires in rows 1, 3, 4, 5, 6 and 9 come back in the same order as rows 1 to 6, so the
    // inverted one moves from row 9 to row 6 and keeps its sign.
    const int dense[][4] = {{2, 1, 3, 2}, {3, 1, 7, 2}, {7, 1, 11, 1}, {11, 1, 12, 1}, {11, 1, 10, 1}, {-10, 1, 3, 3}};
    EXPECT_EQ(back.highestLink(), 6);
    for (int k = 1; k <= 6; ++k) {
        const Link& l = back.link(k);
        EXPECT_EQ((std::vector<int>{l.linkfrom, l.linkfrompin, l.linkto, l.linktopin}),
                  (std::vector<int>(dense[k - 1], dense[k - 1] + 4)))
            << "link " << k;
    }
}

TEST(ModelFileRoundTrip, ValuesInOverflowFormSurvive) {
    // Element numbers from 10000 on and half-sizes from 100 on do not fit
    // their columns; they must come back all the same.
    Model m(12000);
    // Neither half-size fits two characters. The minus sign of -15 stands behind the percent sign
    // and has to survive with the number.
    putElement(m, 3, KindBlock, 0, 0, 120, -15, 2);
    putElement(m, 10000, KindCircle, 5, 5, 0, 250, 0);
    putElement(m, 11999, KindInput, -5, 5, 2, 2, 1);
    wire(m, 1, 11999, 1, 3, 2);
    const std::string text = written(m);
    // The percent sign comes directly after "El", so a reader that waited for a blank there would
    // miss the element number.
    EXPECT_NE(text.find("\r\nEl%10000       5      5  0 %250  0 8  Cir\r\n"), std::string::npos) << text;
    Model back(12000);
    Said con;
    EXPECT_TRUE(load(back, text, con).complete) << con.text;
    EXPECT_EQ(back.item(3).itemw, 120);
    EXPECT_EQ(back.item(3).itemh, -15);
    EXPECT_EQ(back.item(10000).itemh, 250);
    EXPECT_EQ(back.item(11999).itemt, KindInput);
    EXPECT_EQ(back.link(1).linkfrom, 11999);
    EXPECT_EQ(written(back), text);
}

// The second model starts as a block diagram, so the mode can only come from the file. The load
// must set it in the report and in the model and give one Sketch message. Writing the model again
// then yields the negative version once more.
TEST(ModelFileRoundTrip, SketchFileSwitchesToSketchMode) {
    Model m(50);
    m.sketch = true;
    putElement(m, 1, KindCircle, 0, 0, 0, 12, 0);
    Model back(50);
    Said con;
    const LoadReport r = load(back, written(m), con);
    EXPECT_TRUE(r.complete);
    EXPECT_TRUE(r.sketch);
    EXPECT_TRUE(back.sketch);
    EXPECT_EQ(con.text, "<sketch>File tagged as a SKETCH. ( line 2<0 )    Changing to SKETCH MODE.\n");
    EXPECT_EQ(written(back), written(m));
}

TEST(ModelReader, AcceptsTheLooserFormsOfTheFormat) {
    // No comment lines, extra "%" lines, several blanks between fields, "l" for
    // Set, a field in overflow form, wires separated by blanks and rounded.
    const std::string file = crlf({Header, "1", "%", "% more", "El 1   -48    0   2 2  1  1  In",
                                   "El   2      0      0 %100  5 1 4  G(s)   - ZEB  1", " l set via l", " n 1",
                                   "", WireHeader, "1 1 2 2", "2.4, 1.0 , 2, 1.6", ""});
    Model m(50);
    Said con;
    EXPECT_TRUE(load(m, file, con).complete) << con.text;
    EXPECT_EQ(m.item(1).itemx, -48);
    EXPECT_EQ(m.item(1).itemt, KindInput);
    EXPECT_EQ(m.item(2).itemw, 100);  // overflow form: the number after the "%"
    EXPECT_EQ(m.item(2).itemset, "set via l");
    EXPECT_EQ(m.item(2).itemnum, "1");
    // The empty line after the wires is neither counted as a wire nor held against the load, which
    // is still complete.
    EXPECT_EQ(m.highestLink(), 2);
    // Wire fields are rounded to the nearest whole number, 2.4 to 2 and the pin 1.6 to 2. The
    // element fields differ: the next test expects 12 for a coordinate of 12.7.
    EXPECT_EQ(m.link(2).linkfrom, 2);
    EXPECT_EQ(m.link(2).linktopin, 2);
}

// Element lines in the editor's own columns are read on a fast path; any
// other layout, and every near miss of the columns, must give the values the
// blank-separated fields give.
TEST(ModelReader, ElementLinesReadAlikeInAnyLayout) {
    // The kind comes from the number, not from the name at the end of the line. In the row with
    // the lone sign, x reads as 0 and each later value moves one field on: y is 5, w is 7 and the
    // kind is 1, although the line says Out.
    const struct {
        const char* line;
        int number, x, y, w, h, d, t;
    } cases[] = {
        {"El   1 -14400  14000  2  2 1 1  In ", 1, -14400, 14000, 2, 2, 1, 1},
        {"El   1      5     -3  0 10 0 8", 1, 5, -3, 0, 10, 0, 8},  // the line ends after the kind
        {"El   1 -32768  32767 -9 -1 1 1  In", 1, -32768, 32767, -9, -1, 1, 1},
        {"El1469  11680  13600 16  8 1 4  G(s)   - ZEB  1", 1469, 11680, 13600, 16, 8, 1, 4},
        {"El%10000  -1540  13810  6  1 0 6  Lab ", 10000, -1540, 13810, 6, 1, 0, 6},
        {"El%11999      5      5  0 %250  0 8  Cir", 11999, 5, 5, 0, 250, 0, 8},
        {"El   1     12.7      7  2  2 1 1  In", 1, 12, 7, 2, 2, 1, 1},  // a point: floored
        {"El   1      5      7  2  2 1  3  Cor", 1, 5, 7, 2, 2, 1, 3},   // the kind a column late
        {"El   1     5      7   2  2 1 1  In", 1, 5, 7, 2, 2, 1, 1},     // a blank ends a column
        {"El   1    - 5      7  2  2 1 1  Out", 1, 0, 5, 7, 2, 2, 1},    // a sign alone reads as 0
        {"El 1 5 7 2 2 1 2 Out", 1, 5, 7, 2, 2, 1, 2},
        {"El   1      5      7  2  2 1 2", 1, 5, 7, 2, 2, 1, 2},
    };
    for (const auto& c : cases) {
        // The element numbers in the table go up to 11999, so a small model would refuse some of
        // the lines for lack of room.
        Model m(12000);
        Said con;
        load(m, modelFile({c.line}, {}), con);
        const Element& e = m.item(c.number);
        // The model was empty, so its highest row is the row this one line filled. A misread
        // element number shows up here, and the values below would then come from a free row.
        EXPECT_EQ(m.highestElement(), c.number) << c.line << "\n" << con.text;
        // Comparing the six fields as one vector makes a failure print them side by side, which
        // shows at once whether they slipped by a field.
        EXPECT_EQ((std::vector<int>{e.itemx, e.itemy, e.itemw, e.itemh, e.itemd, e.itemt}),
                  (std::vector<int>{c.x, c.y, c.w, c.h, c.d, c.t}))
            << c.line;
    }
}

// Wires in the editor's compact form ("12,1,13,2") are read on a fast path;
// the forms around it keep their meaning.
TEST(ModelReader, WireLinesCompactAndNot) {
    // Element 1 is an input with one pin and element 2 a summer with four, so the target pins 3
    // and 4 exist. Refused lines therefore fail by their form or by the empty source pin, not by a
    // target pin that is too high.
    const struct {
        const char* line;
        bool loaded;
        int from, fromPin, to, toPin;
    } cases[] = {
        {"1,1,2,3", true, 1, 1, 2, 3},
        {"-1,1,2,4", true, -1, 1, 2, 4},
        {"1, 1 ,2,3", true, 1, 1, 2, 3},
        {"1 1 2 3", true, 1, 1, 2, 3},
        {"1.4,1,2,2.6", true, 1, 1, 2, 3},
        {"1,1,2,3,", false, 0, 0, 0, 0},
        {"1,1,2", false, 0, 0, 0, 0},
        {"1,1,2,3,4", false, 0, 0, 0, 0},
        {"1,,2,3", false, 0, 0, 0, 0},  // an empty field reads as pin 0
        {"1,1,2,3x", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Model m(50);
        Said con;
        const LoadReport r = load(
            m, modelFile({"El   1      0      0  2  2 1 1  In ", "El   2     20      0  4  4 1 5  Sum"}, {c.line}), con);
        // A refused wire makes the load incomplete but does not end it with an exception.
        EXPECT_EQ(r.complete, c.loaded) << c.line << "\n" << con.text;
        EXPECT_EQ(m.highestLink(), c.loaded ? 1 : 0) << c.line;
        const Link& l = m.link(1);
        if (c.loaded) {
            EXPECT_EQ((std::vector<int>{l.linkfrom, l.linkfrompin, l.linkto, l.linktopin}),
                      (std::vector<int>{c.from, c.fromPin, c.to, c.toPin}))
                << c.line;
        }
    }
    Model m(50);
    Said con;
    // 40000 is above 32767, the largest value of a 16-bit field. It raises an error, whereas a
    // wire that is merely malformed is left out and the load goes on.
    EXPECT_THROW(load(m, modelFile({"El   1      0      0  2  2 1 1  In "}, {"1,1,40000,1"}), con), ZebError);
}

TEST(ModelReader, AttributeLinesOutOfOrderEndTheElementRecords) {
    // An element's texts must come in the order s, t, n, d. Once " t G" is read, an s line can no
    // longer belong to element 1, and element 2 behind it is not taken up either.
    const std::string file = modelFile({"El   1      0      0  8  5 1 4  G(s)   - ZEB  1", " t G", " s late",
                                        "El   2     20      0  2  2 1 2  Out"},
                                       {"1,1,2,1"});
    Model m(50);
    Said con;
    load(m, file, con);
    EXPECT_EQ(m.item(1).itemtxt, "G");
    EXPECT_EQ(m.item(1).itemset, "");
    EXPECT_EQ(m.item(2).itemt, KindFree);
    // Element 2 is still free, so the wire 1,1,2,1 has no valid end and may not stay in the table.
    EXPECT_EQ(m.highestLink(), 0);
}

// Twelve junctions and two wires, the lowest y -20 (defined with the Join tests).
Model oldModel();

TEST(ModelReader, EmptyModel) {
    Model m(50);
    Said con;
    // A model without elements still writes the header and the WIRES line, so the file counts as
    // whole and not as cut short.
    EXPECT_TRUE(load(m, written(Model(50)), con).complete);
    EXPECT_EQ(m.highestElement(), 0);
    EXPECT_EQ(m.highestLink(), 0);
    EXPECT_EQ(con.text, "");

    Model j = oldModel();
    const std::string before = written(j);
    Said jcon;
    EXPECT_TRUE(load(j, written(Model(50)), jcon, LoadMode::Join).complete);
    EXPECT_EQ(jcon.text, "");  // nothing to move, so no shift message
    EXPECT_EQ(written(j), before);
}

// ---------------------------------------------------------------- Join

Model oldModel() {
    Model m(50);
    // The junctions lie at y 99 down to 88, so the input that replaces row 6 alone decides where a
    // joined part lands. The twelve rows in use make file element 1 go to row 13 in a Join.
    for (int i = 1; i <= 12; ++i) putElement(m, i, KindJunction, i * 10, 100 - i, 0, 0, 0);
    putElement(m, 6, KindInput, -100, -20, 2, 2, 1);  // the lowest old y
    wire(m, 1, 1, 1, 2, 1);
    wire(m, 2, 2, 1, 3, 1);
    return m;
}

TEST(ModelJoin, ShiftsNumbersAndMovesTheNewPartBelow) {
    Model m = oldModel();
    const std::string file = modelFile(
        {"El   1    -48     30  2  2 1 1  In ", "El   2      0     40  8  5 1 4  G(s)   - ZEB  1", " t G",
         "El   3     48     30  2  2 1 2  Out", "El   4      0      0  4  4 3 5  Sum", "El   5     48      0  0  0 0 3  Cor"},
        {"1,1,4,2", "4,1,2,2", "2,1,3,1", "-5,1,4,3", "5,1,9,1"});
    Said con;
    LoadReport r = load(m, file, con, LoadMode::Join);
    // The wire to the free row is left out without making the load incomplete. That differs from
    // an unreadable wire or one that names a pin its element lacks.
    EXPECT_TRUE(r.complete) << con.text;
    EXPECT_EQ(r.offset, 12);
    // This is a number as the file gives it, before the offset is added; the element itself is in
    // row 17.
    EXPECT_EQ(r.lastElementRead, 5);
    EXPECT_EQ(m.highestElement(), 17);
    EXPECT_EQ(m.item(14).itemtxt, "G");
    EXPECT_EQ(m.item(13).itemx, -48);
    // Highest new y (40) lands 50 below the lowest old one (-20).
    int high = -30000;
    // The search starts at -30000, which is below every y of the joined part, so the first element
    // already replaces it.
    for (int i = 13; i <= 17; ++i) high = std::max(high, static_cast<int>(m.item(i).itemy));
    EXPECT_EQ(high, -70);
    // One shift applies to the whole joined part: 40 - (-20) + 50 = 110. File element 4 goes from
    // 0 to -110 and so keeps its distance of 40 from the highest element.
    EXPECT_EQ(m.item(16).itemy, -70 - 40);
    EXPECT_EQ(m.item(6).itemy, -20);  // old elements stay where they were
    // Wires appended after the old ones, renumbered, the sign kept; the wire to
    // the file's element 9 (a free row) is dropped.
    const int expected[][4] = {{1, 1, 2, 1}, {2, 1, 3, 1}, {13, 1, 16, 2}, {16, 1, 14, 2}, {14, 1, 15, 1}, {-17, 1, 16, 3}};
    // Four of the file's five wires follow the two old ones. The offset is added to the size of a
    // source number and the sign put back, so -5 becomes -17; adding 12 to -5 directly would name
    // element 7. A wrong count stops the test before the rows are compared.
    ASSERT_EQ(m.highestLink(), 6);
    for (int k = 1; k <= 6; ++k) {
        const Link& l = m.link(k);
        EXPECT_EQ((std::vector<int>{l.linkfrom, l.linkfrompin, l.linkto, l.linktopin}),
                  (std::vector<int>(expected[k - 1], expected[k - 1] + 4)))
            << "link " << k;
    }
}

TEST(ModelJoin, ElementLinesInAnyOrderAreAllMovedBelow) {
    // A file edited by hand: element 5 comes before element 2. Both belong
    // to the joined part and must be moved, not only those up to the number
    // read last.
    Model m = oldModel();
    const std::string file =
        modelFile({"El   5      0     10  2  2 1 2  Out", "El   2    -40     10  2  2 1 1  In "}, {"2,1,5,1"});
    Said con;
    LoadReport r = load(m, file, con, LoadMode::Join);
    EXPECT_TRUE(r.complete) << con.text;
    // The value is the highest element number in the file and not the one on the last element
    // line, which is 2 here.
    EXPECT_EQ(r.lastElementRead, 5);
    // Both new elements have y 10, so the shift is 10 - (-20) + 50 = 80 and both land at -70.
    // Moving only the rows up to the last number read would leave row 17 at 10.
    EXPECT_EQ(m.item(17).itemy, -20 - 50);  // 50 below the lowest old y (-20)
    EXPECT_EQ(m.item(14).itemy, -20 - 50);
    EXPECT_EQ(m.highestLink(), 3);
}

// Here the computed shift is too large to be used, and the joined part moves down by 200 instead.
// It then lies above the old elements and not below them, with the distance of 1000 between its
// own two elements kept.
TEST(ModelJoin, ShiftBeyondThousandUses200) {
    Model m = oldModel();
    const std::string file = modelFile({"El   1      0   5000  2  2 1 1  In ", "El   2      0   4000  2  2 1 2  Out"}, {});
    Said con;
    const LoadReport r = load(m, file, con, LoadMode::Join);
    EXPECT_EQ(con.text, "<shift 5070>\n");  // 5000 - (-20) + 50
    // The message carries the computed shift of 5070, while this field holds the one that was
    // applied: 5000 - 200 gives 4800.
    EXPECT_EQ(r.joinShift, 200);
    EXPECT_EQ(m.item(13).itemy, 4800);
    EXPECT_EQ(m.item(14).itemy, 3800);
}

TEST(ModelJoin, IntoAnEmptyModelIsALoad) {
    Model m(50);
    Said con;
    LoadReport r = load(m, written(workedExample()), con, LoadMode::Join);
    // With no row in use the offset is 0, so the elements keep the numbers they have in the file.
    EXPECT_EQ(r.offset, 0);
    EXPECT_EQ(written(m), written(workedExample()));  // no shift either
}

// ---------------------------------------------------------------- failures

struct FailureCase {
    const char* name;
    std::string file;
    std::string loadMessage;
    std::string joinMessage;  // into oldModel() (12 elements, 2 links)
    // These four are the highest rows in use afterwards, not counts of rows.
    int elementsAfterLoad, linksAfterLoad;
    int elementsAfterJoin, linksAfterJoin;
};

TEST(ModelReaderFailures, MessageAndWhatSurvives) {
    std::vector<std::string> manyWires;
    // Sixty wires are more than the link table of a 50-row model takes, whether it starts empty or
    // with the two old wires. The same wire may be repeated; each copy takes a row.
    for (int i = 0; i < 60; ++i) manyWires.push_back("1,1,2,1");
    const std::string topLine = "ERROR in file. Top line should be\nZEBEDIT Model File. File version\n";
    const std::string version = "Version on file line 2 should be 1 or -1\n";
    const std::string links = "LINK memory exceeded. See help file for COMMAND LINE OPTIONS\n";
    const FailureCase cases[] = {
        {"wrong first line", crlf({"ZEBEDIT Model File", "1.0"}), topLine, topLine, 0, 0, 12, 2},
        {"version 2", modelFile({"El   1      0      0  2  2 1 1  In "}, {}, "2.0"), version, version, 0, 0, 12, 2},
        {"version 0.4", modelFile({}, {}, "0.4"), version, version, 0, 0, 12, 2},
        {"no room", modelFile({"El   1      0      0  2  2 1 1  In ", "El  51      0      0  2  2 1 2  Out"}, {"1,1,51,1"}),
         "Terminating LOAD. No space to load El  51  into El  51 \n",
         "Terminating LOAD. No space to load El  51  into El  63 \n", 0, 0, 12, 2},
        // Link rows are filled up to modsize - 1.
        {"links exhausted", modelFile({"El   1      0      0  2  2 1 1  In ", "El   2      0      0  2  2 1 2  Out"}, manyWires),
         links, links, 2, 49, 14, 49},
    };
    // Each file is loaded into an empty model and then joined to the old one. For lack of room the
    // Join names row 63, since 51 + 12 = 63. When the links run out, what was read before stays:
    // 14 elements, and 47 new wires behind the two old ones.
    for (const auto& c : cases) {
        Model m(50);
        Said con;
        EXPECT_FALSE(load(m, c.file, con).complete) << c.name;
        EXPECT_EQ(con.text, c.loadMessage) << c.name;
        EXPECT_EQ(m.highestElement(), c.elementsAfterLoad) << c.name;
        EXPECT_EQ(m.highestLink(), c.linksAfterLoad) << c.name;

        Model j = oldModel();
        const std::string before = written(j);
        Said jcon;
        EXPECT_FALSE(load(j, c.file, jcon, LoadMode::Join).complete) << c.name;
        EXPECT_EQ(jcon.text, c.joinMessage) << c.name;
        EXPECT_EQ(j.highestElement(), c.elementsAfterJoin) << c.name;
        EXPECT_EQ(j.highestLink(), c.linksAfterJoin) << c.name;
        // A highest row of 12 means that nothing of the file was kept, so the old model must be
        // the same byte for byte. After the links run out the two new elements stay, and there is
        // no equality to check.
        if (c.elementsAfterJoin == 12) {
            EXPECT_EQ(written(j), before) << c.name;  // old model untouched
        }
    }
}

// Every damaged file gives a message, and leaves tables that are safe to use:
// no unknown kind, every wire between rows in use at pins the elements have.
void expectConsistent(const Model& m, const std::string& name) {
    // The model is const here, so a row beyond those it holds reads as free and the check does not
    // make the tables grow.
    for (int i = 1; i <= m.modsize(); ++i) {
        int t = m.item(i).itemt;
        EXPECT_TRUE(t >= KindFree && t <= KindCircle) << name << " element " << i;
    }
    for (int k = 1; k <= m.modsize(); ++k) {
        const Link& l = m.link(k);
        // A source of 0 marks the row as free whatever its other fields hold. An inverted wire has
        // a negative source, hence the absolute value below.
        if (l.linkfrom == 0) continue;
        int from = std::abs(l.linkfrom);
        // Has to be an ASSERT: the element look-ups below throw for a row outside the tables. It
        // leaves only this helper, so the calling test goes on with its next check.
        ASSERT_TRUE(from <= m.modsize() && l.linkto >= 1 && l.linkto <= m.modsize()) << name << " link " << k;
        EXPECT_NE(m.item(from).itemt, KindFree) << name;
        EXPECT_NE(m.item(l.linkto).itemt, KindFree) << name;
        EXPECT_GE(l.linkfrompin, 1) << name;
        // The limit depends on the element's kind. Labels and circles have no pins, so a wire that
        // ends at one of them fails here.
        EXPECT_LE(l.linkfrompin, pinCount(m.item(from).itemt)) << name;
        EXPECT_GE(l.linktopin, 1) << name;
        EXPECT_LE(l.linktopin, pinCount(m.item(l.linkto).itemt)) << name;
    }
}

// Binary mode hands line ends and odd bytes to the reader unchanged. A file that cannot be opened
// is reported by name here; the empty string returned for it would otherwise look like a damaged
// model.
std::string fixture(const std::string& name) {
    std::ifstream f(std::string(ZEB_TEST_DATA) + "/core/fixtures/" + name, std::ios::binary);
    EXPECT_TRUE(f.good()) << name;
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(ModelReaderDamagedFiles, ClearMessageSafeTables) {
    const struct {
        const char* file;
        const char* message;  // part of what the console shows
        bool overflow;        // ends in the overflow error
        int elements;         // highest element afterwards
        int links;
    } cases[] = {
        {"empty.zem", "ERROR in file. Top line should be", false, 0, 0},
        {"bad_header.zem", "ERROR in file. Top line should be", false, 0, 0},
        {"header_only.zem", "File ends before the WIRES line (line 2): no wires loaded", false, 0, 0},
        {"bad_version.zem", "Version on file line 2 should be 1 or -1", false, 0, 0},
        {"negative_element.zem", "Terminating LOAD. Element number -5 on line 4 is below 1", false, 0, 0},
        {"zero_element.zem", "Terminating LOAD. Element number 0 on line 3 is below 1", false, 0, 0},
        {"value_beyond_16_bits.zem", "Number out of range in an element line on line 3 of the model file", true, 0, 0},
        {"infinite_value.zem", "Number out of range in an element line on line 3", true, 0, 0},
        {"wire_value_beyond_16_bits.zem", "Number out of range in a wire line on line 7", true, 0, 0},
        {"eof_in_element.zem", "File ends before the WIRES line (line 5): no wires loaded", false, 2, 0},
        {"missing_wire_header.zem", "", false, 2, 1},
        {"wire_bad_ends.zem", "Wires not loaded: 3 naming a pin the element lacks (first on line 9)", false, 2, 1},
        {"unknown_kind.zem", "El 2 on line 4 has unknown type 9 and is not loaded", false, 3, 1},
        {"wire_unreadable.zem", "Wires not loaded: 4 unreadable (first on line 7)", false, 2, 1},
        {"binary_bytes.zem", "Wires not loaded: 1 unreadable (first on line 8)", false, 2, 1},
        {"no_blank_after_fields.zem", "File ends before the WIRES line", false, 1, 0},
    };
    for (const auto& c : cases) {
        Model m(50);
        Said con;
        // Held here and not inside load(), so that the closed flag can also be checked after an
        // exception.
        StringInput in(fixture(c.file));
        bool threw = false;
        try {
            LoadReport r = loadFrom(m, in, con, LoadMode::Load);
            // Reached only when nothing was thrown. A file with an expected message must be
            // incomplete, and the one file without a message must load completely.
            EXPECT_EQ(r.complete, std::string(c.message).empty()) << c.file;
        } catch (const ZebError& e) {
            threw = true;
            EXPECT_EQ(e.number(), err::Overflow) << c.file;
        }
        EXPECT_TRUE(in.closed) << c.file;
        EXPECT_EQ(threw, c.overflow) << c.file;
        // An empty message needs its own check, because searching for an empty string succeeds in
        // any text.
        if (*c.message) {
            EXPECT_NE(con.text.find(c.message), std::string::npos) << c.file << " shows: " << con.text;
        } else {
            EXPECT_EQ(con.text, "") << c.file;
        }
        EXPECT_EQ(m.highestElement(), c.elements) << c.file;
        EXPECT_EQ(m.highestLink(), c.links) << c.file;
        expectConsistent(m, c.file);

        // Joined into a model, the same file never harms the old part.
        Model j = oldModel();
        const std::string before = written(j);
        Said jcon;
        StringInput jin(fixture(c.file));
        try {
            // The plain load above has already checked whether an error is thrown. After the Join
            // only the state of the model counts, so the error is dropped and the checks below run
            // either way.
            loadFrom(j, jin, jcon, LoadMode::Join);
        } catch (const ZebError&) {
        }
        expectConsistent(j, c.file);
        // A Join moves its own part down by changing y, so a wrong range of rows would show as a
        // changed y among the first twelve.
        for (int i = 1; i <= 12; ++i) EXPECT_EQ(j.item(i).itemy, oldModel().item(i).itemy) << c.file;
        // A file that leaves no element behind in the plain load must leave no trace in a Join
        // either, so the whole text is compared.
        if (c.elements == 0) {
            EXPECT_EQ(written(j), before) << c.file;
        }
    }
}

TEST(ModelReaderDamagedFiles, VeryLongLines) {
    // StringInput sets no bound on a line's length, so these lines reach the parsing whole.
    // Element 2 with its 100000 digits comes before the wires, so the error is raised there.
    const std::string longText(200000, 'x');
    const std::string file = modelFile({"El   1      0      0  8  5 1 4" + std::string(100000, ' ') + "junk",
                                        " t " + longText, "El   2 " + std::string(100000, '7')},
                                       {std::string(100000, '1') + ",1,1,1"});
    Model m(50);
    Said con;
    bool threw = false;
    try {
        load(m, file, con);
    } catch (const ZebError& e) {
        threw = true;
        EXPECT_EQ(e.number(), err::Overflow);
    }
    EXPECT_TRUE(threw);  // the 100000-digit element number does not fit 16 bits
    EXPECT_NE(con.text.find("line 9"), std::string::npos) << con.text;

    Model ok(50);
    Said okCon;
    // Without the oversized number the same long text loads, and it must come back uncut.
    EXPECT_TRUE(load(ok, modelFile({"El   1      0      0  8  5 1 4", " t " + longText}, {}), okCon).complete);
    EXPECT_EQ(ok.item(1).itemtxt, longText);
}

// A load that stops before the end of the file is rejected (a converter draws
// nothing from it); one that only drops a wire or an element is not.
TEST(ModelReaderFailures, StoppedLoadsAreRejected) {
    std::vector<std::string> manyWires(60, "1,1,2,1");
    const std::vector<std::string> inOut = {"El   1      0      0  2  2 1 1  In ", "El   2      0      0  2  2 1 2  Out"};
    // The rejected flag says that the load stopped early, not that the tables are empty. The file
    // with too many links is rejected, although its two elements and 49 wires stay in the model,
    // as the test of the messages shows.
    const struct {
        const char* name;
        std::string file;
        bool rejected;
    } cases[] = {
        {"not a model file", "hello\r\n", true},
        {"wrong first line", crlf({"ZEBEDIT Model File", "1.0"}), true},
        {"version 2", modelFile({}, {}, "2.0"), true},
        {"element beyond the tables", modelFile({"El  51      0      0  2  2 1 2  Out"}, {}), true},
        {"element number 0", modelFile({"El   0      0      0  2  2 1 2  Out"}, {}), true},
        {"links beyond the tables", modelFile(inOut, manyWires), true},
        {"a whole model", modelFile(inOut, {"1,1,2,1"}), false},
        {"a wire to a pin the element lacks", modelFile(inOut, {"1,1,2,7"}), false},
        {"an element of unknown kind", modelFile({"El   1      0      0  2  2 1 9  In "}, {}), false},
    };
    for (const auto& c : cases) {
        Model m(50);
        Said con;
        EXPECT_EQ(load(m, c.file, con).rejected, c.rejected) << c.name << ": " << con.text;
    }
}

// Model lines are short: a longer one (or a "file" such as /dev/zero that
// never ends its first line) stops the load with a message naming the line,
// and frees what this load stored, as other damaged files do.
TEST(ModelReaderDamagedFiles, LineBeyondTheBoundStopsTheLoad) {
    namespace fs = std::filesystem;
    const fs::path dir = testkit::freshFolder("zeb_longline");
    // Kept in a variable of its own because the table below stores only the pointer from c_str(),
    // which is valid as long as this string lives.
    const std::string path = (dir / "long.zem").string();
    std::ofstream(path, std::ios::binary)
        << modelFile({"El   1      0      0  2  2 1 1  In ", " t " + std::string(MaxLineLength + 10, 'x'),
                      "El   2      0      0  2  2 1 2  Out"},
                     {"1,1,2,1"});
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {path.c_str(), "Terminating LOAD. Model file line 8 is longer than 65536 characters\n"},
        {"/dev/zero", "Terminating LOAD. Model file line 1 is longer than 65536 characters\n"},
    };
    for (const auto& c : cases) {
        Model m(50);
        Said con;
        // The bound belongs to the input that openInput gives, since a StringInput passes longer
        // lines. It has to act while a line is still being read: /dev/zero has no line end, so a
        // check on finished lines would not be reached.
        auto in = openInput(c.file);
        const LoadReport r = loadFrom(m, *in, con, LoadMode::Load);
        EXPECT_TRUE(r.rejected) << c.file;
        EXPECT_FALSE(r.complete) << c.file;
        EXPECT_EQ(con.text, c.message) << c.file;
        EXPECT_EQ(m.highestElement(), 0) << c.file;

        Model j = oldModel();
        const std::string before = written(j);
        Said jcon;
        auto jin = openInput(c.file);
        EXPECT_TRUE(loadFrom(j, *jin, jcon, LoadMode::Join).rejected) << c.file;
        EXPECT_EQ(written(j), before) << c.file;
    }
    // The checks above are EXPECTs, which do not leave the test, so the folder is removed after a
    // mismatch too.
    fs::remove_all(dir);
}

// ---------------------------------------------------------------- names

TEST(ModelFileNames, Completion) {
    // Without a dot behind the last slash, both functions add ".zem"; the dot in "dir.d/loop" does
    // not count. For saving, the name is cut three characters after the first dot of its last
    // part, so "abc.defgh" becomes "abc.def" and "a.b.c.d" becomes "a.b.c". An empty answer gives
    // a different default for loading and for saving.
    const struct {
        const char* answer;
        const char* load;
        const char* save;
    } cases[] = {
        {"", "zebedit.zem", "con.zem"},
        {"abc", "abc.zem", "abc.zem"},
        {"abc.defgh", "abc.defgh", "abc.def"},
        {"abc.", "abc.", "abc."},
        {"a.b.c.d", "a.b.c.d", "a.b.c"},
        {"../models/loop", "../models/loop.zem", "../models/loop.zem"},
        {"../models/loop.zemx", "../models/loop.zemx", "../models/loop.zem"},
        {"dir.d/loop", "dir.d/loop.zem", "dir.d/loop.zem"},
        // A backslash is an ordinary character of a name here, not a folder separator.
        {"..\\a", "..\\a", "..\\a"},
        {"x.y\\demo", "x.y\\demo", "x.y\\d"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(completeModelName(c.answer), c.load) << c.answer;
        EXPECT_EQ(completeSaveName(c.answer), c.save) << c.answer;
    }
}

}  // namespace
}  // namespace zeb
