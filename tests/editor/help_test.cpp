// Help pages, help copy, attribute listing and memory report.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/numfmt.h"
#include "editor/help.h"
#include "harness.h"
#include "platform/files.h"

namespace zeb::test {
namespace {

// Collects what a listing writes.
class StringOutput : public OutputFile {
public:
    std::string text;
    // Pieces are appended as they come, so a test sees the same text however the writer divides
    // its lines among calls.
    void write(std::string_view t) override { text += t; }
    void close() override {}
};

// Empty lines are kept: "a\r\n\r\nb\r\n" gives "a", "" and "b". A tail without a line end fails
// the expectation below and is not among the returned lines.
std::vector<std::string> splitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    for (size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2) {
        lines.push_back(text.substr(from, at - from));
    }
    EXPECT_EQ(from, text.size()) << "text after the last line end";
    return lines;
}

// The help text split into its pages.
std::vector<std::vector<std::string>> helpPages() {
    // Starting with one empty page gives the lines before the first separator a place to go; six
    // "ff" lines then make seven pages. Neither "ff" nor "END" ends up in a page.
    std::vector<std::vector<std::string>> pages(1);
    for (const std::string& l : helpText()) {
        if (l == "END") break;
        if (l == "ff") {
            pages.emplace_back();
        } else {
            pages.back().push_back(l);
        }
    }
    return pages;
}

// --- the help text ----------------------------------------------------------------

TEST(HelpText, SevenPagesOf137LinesClosedByEnd) {
    const std::vector<std::string>& text = helpText();
    // A fatal check, as are the page count below and the emptiness checks in other tests, because
    // the code after it indexes or dereferences what was counted.
    ASSERT_EQ(text.size(), 144u);  // 137 text lines, 6 separators, "END"
    EXPECT_EQ(text.back(), "END");
    const auto pages = helpPages();
    ASSERT_EQ(pages.size(), 7u);
    // These add up to 137; with six separators and "END" that makes the 144 lines checked above.
    const size_t sizes[] = {22, 22, 22, 21, 14, 14, 22};
    for (size_t p = 0; p < 7; ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_EQ(pages[p].size(), sizes[p]);
        EXPECT_EQ(pages[p].front(), " ");
        for (const std::string& l : pages[p]) {
            EXPECT_LE(l.size(), 79u) << l;
            // A line holding a single blank is the usual form of an empty-looking line, and a
            // truly empty one is let through here because the text has one.
            EXPECT_TRUE(l.empty() || l.back() != ' ' || l == " ") << "trailing blank: [" << l << "]";
        }
    }
    EXPECT_EQ(pages[0][1], "                      ZEBEDIT  ON-LINE  HELP");
    EXPECT_EQ(pages[6].back(), " END OF HELP FILE");
}

// "h" shows the seven pages and then the page of the keys added since; the
// copy of "H" keeps the seven (see HelpCopy below).
TEST(HelpText, TheNewKeysPageFollowsTheSevenInTheirForm) {
    const std::vector<std::string>& paged = pagedHelpText();
    const std::vector<std::string>& seven = helpText();
    ASSERT_GT(paged.size(), seven.size());
    // The last line, "END", is left out of the comparison: in the paged text its place is taken by
    // the "ff" that opens the added page.
    EXPECT_TRUE(std::equal(seven.begin(), seven.end() - 1, paged.begin())) << "the seven pages keep their text";
    EXPECT_EQ(paged[seven.size() - 1], "ff");
    EXPECT_EQ(paged.back(), "END");
    const std::vector<std::string>& page = newKeysHelpPage();
    ASSERT_FALSE(page.empty());
    EXPECT_EQ(page.front(), " ");
    EXPECT_LE(page.size(), 22u) << "one screen";
    for (const std::string& l : page) {
        EXPECT_LE(l.size(), 79u) << l;
        EXPECT_FALSE(l.empty()) << "lines that look empty hold one blank";
        EXPECT_TRUE(l.back() != ' ' || l == " ") << "trailing blank: [" << l << "]";
    }
    for (const char* key : {" Ctrl-Z ", " Ctrl-Y ", " Y "}) {
        // Searching backwards from position 0 is a test for a prefix. The blank after each key
        // name keeps " Y " from matching a longer word that starts with Y.
        EXPECT_TRUE(std::any_of(page.begin(), page.end(), [&](const std::string& l) { return l.rfind(key, 0) == 0; }))
            << key;
    }
}

TEST(HelpText, OnlyTheLineAfterTheModelSizeOptionIsTrulyEmpty) {
    std::vector<std::string> before;
    const std::vector<std::string>& text = helpText();
    for (size_t i = 0; i < text.size(); ++i) {
        // Looking one line back needs the text to start with a line that is not empty; the page
        // test above checks that it starts with a single blank.
        if (text[i].empty()) before.push_back(text[i - 1]);
    }
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before[0], "     -#xxx for model size of xxx elements, links, and contacts");
}

// --- "h": paging --------------------------------------------------------------------

TEST(HelpPages, HTurnsThePagesAndLeavesAfterTheLast) {
    Harness h;
    h.type("h");
    // The first "h" opened page 1, so these seven presses lead to page 8, the added one, and the
    // ninth "h" leaves.
    for (int page = 2; page <= 8; ++page) h.key("h");
    h.type("h");  // on the last page (the new keys) "h" leaves like any other key
    h.run();
    EXPECT_TRUE(h.printed("                      ZEBEDIT  ON-LINE  HELP"));
    EXPECT_TRUE(h.printed(" o        OUTPUT connector from system."));
    EXPECT_TRUE(h.printed(" END OF HELP FILE"));
    EXPECT_TRUE(h.printed(" Ctrl-Z   UNDOES the last change to the model."));
    EXPECT_TRUE(h.printed(" V        Shows TRANSFER FUNCTIONS y/u, poles, zeros, gain, stability."));
    EXPECT_TRUE(h.printed("          On its screen S, I, B, N PLOT step, impulse, Bode, Nyquist"));
    EXPECT_TRUE(h.printed("Press  h or F1   for more help, else any key to exit help"));
    // Being back in graphics mode shows that the help was really left and not just waiting for
    // another key.
    EXPECT_FALSE(h.platform.display.isTextMode());
}

TEST(HelpPages, AnyOtherKeyLeavesAndF1TurnsThePageToo) {
    struct Case {
        std::vector<std::string> keys;
        bool pageTwoShown;
    };
    // F1 opens the help as well as turning its pages. Capital "H" counts as any other key while a
    // page is up, so the third case leaves from page 1.
    const Case cases[] = {
        {{"h", "x"}, false},
        {{"F1", "F1", "x"}, true},
        {{"h", "H"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys[0] + " " + c.keys[1]);
        Harness h;
        for (const std::string& k : c.keys) h.key(k);
        h.run();
        EXPECT_TRUE(h.printed("--KEYS--- Function"));
        // This line stands on the second page, so its presence in the transcript tells whether the
        // page was turned.
        EXPECT_EQ(h.printed(" e        Numbers ELEMENTS"), c.pageTwoShown);
        EXPECT_FALSE(h.platform.display.isTextMode());
    }
}

TEST(HelpPages, KeysTypedAheadDoNotTurnThePage) {
    Harness h;
    // The three keys arrive together: the first opens the help and the other two are already in
    // the buffer when page 1 appears. If they counted as answers, page 2 would be printed; the
    // queued "x" arrives later and leaves.
    h.typeahead("hhh");
    h.type("x");
    h.run();
    EXPECT_TRUE(h.printed("--KEYS--- Function"));
    EXPECT_FALSE(h.printed(" e        Numbers ELEMENTS"));
}

// --- "H": the help copy ----------------------------------------------------------------

TEST(HelpCopy, WritesEveryLineWithTheSeparatorsToAFile) {
    // The scratch folder becomes the current directory, so the bare name typed below puts the file
    // where it is read back.
    const std::string dir = scratchDir("help-copy");
    Harness h;
    h.type("H").type("help.txt\r");
    h.run();
    const std::vector<std::string> lines = splitCrLf(readFile(dir + "/help.txt"));
    // The copy keeps the "ff" lines but not the closing "END", hence the range that stops one
    // short.
    const std::vector<std::string> expected(helpText().begin(), helpText().end() - 1);
    EXPECT_EQ(lines, expected);
}

TEST(HelpCopy, ConShowsTheWholeTextAndAnEmptyNameIsAFileError) {
    {
        SCOPED_TRACE("con");
        Harness h;
        // The carriage return ends the file name, and the blank is the key pressed once the text
        // has been shown.
        h.type("H").type("con\r").type(" ");
        h.run();
        EXPECT_TRUE(h.printed(" e        Numbers ELEMENTS"));
        EXPECT_TRUE(h.printed(" END OF HELP FILE"));
        EXPECT_FALSE(h.platform.display.isTextMode());
    }
    {
        SCOPED_TRACE("empty");
        scratchDir("help-copy-empty");
        Harness h;
        h.type("H").type("\r").type(" ");
        h.run();
        EXPECT_TRUE(h.printed("Error.  Press any key."));
    }
}

// --- "P": the attribute listing ---------------------------------------------------------

// Blocks 3 and 7 with a label between them: only the blocks are listed, with
// their ZEB numbers, and a block without texts gets only its heading.
Model blocksAndLabel() {
    Model m;
    m.loadname = "plant.zem";
    // An input ahead of the first block shows that other kinds use up no ZEB number: element 3 is
    // still ZEB 1.
    m.item(1).itemt = KindInput;
    m.item(3).itemt = KindBlock;
    m.item(3).itemset = "G_1(s)";
    m.item(3).itemtxt = "G1";
    m.item(3).itemnum = "[1 2]";
    m.item(3).itemden = "[1 3 2]";
    m.item(5).itemt = KindLabel;
    m.item(5).itemtxt = "not listed";
    m.item(7).itemt = KindBlock;
    m.item(12).itemt = KindBlock;
    // With just a denominator set, the listing must leave out the Set, Txt and Num lines, not
    // print them empty.
    m.item(12).itemden = "[1 0]";
    return m;
}

TEST(AttributeListing, ListsBlocksWithTheirZebNumbers) {
    const Model m = blocksAndLabel();
    StringOutput out;
    // Date and time are handed in by the caller, so the heading can be compared word for word.
    EXPECT_TRUE(writeAttributeListing(m, out, "12-21-1990", "10:00:00"));
    const std::vector<std::string> expected = {
        "Attributes from : plant.zem  Date : 12-21-1990  Time : 10:00:00",
        "",
        "---------- Element    3,      ZEB  1",
        "Set  : G_1(s)",
        "Txt  : G1",
        "Num  : [1 2]",
        "Den  : [1 3 2]",
        "---------- Element    7,      ZEB  2",
        "---------- Element   12,      ZEB  3",
        "Den  : [1 0]",
    };
    EXPECT_EQ(splitCrLf(out.text), expected);
}

// The model's name stays on the heading line: a line break or an escape in it
// becomes a blank.
TEST(AttributeListing, ControlCharactersInTheModelsNameBecomeBlanks) {
    Model m = blocksAndLabel();
    // Each control character turns into one blank: the CR LF gives two after "plant", the escape
    // one before ".zem".
    m.loadname = "plant\r\n---------- Element    9,\x1b.zem";
    StringOutput out;
    writeAttributeListing(m, out, "12-21-1990", "10:00:00");
    const std::vector<std::string> lines = splitCrLf(out.text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Attributes from : plant  ---------- Element    9, .zem  Date : 12-21-1990  Time : 10:00:00");
    // The model has three blocks. The dashes inside the name must not begin a line of their own,
    // which would make a fourth.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("----"); }), 3);
}

TEST(AttributeListing, ElementNumbersFillFourColumnsAndKeepEveryDigit) {
    // The number is right-aligned in four columns, so 1 gets three blanks in front and 1000 none;
    // 10001 widens the line instead of losing a digit.
    const std::pair<int, const char*> cases[] = {
        {1, "---------- Element    1,      ZEB  1"},
        {999, "---------- Element  999,      ZEB  1"},
        {1000, "---------- Element 1000,      ZEB  1"},
        {10001, "---------- Element 10001,      ZEB  1"},
    };
    for (const auto& [element, heading] : cases) {
        // The tables must be large enough for index 10001 to exist.
        Model m(12000);
        m.item(element).itemt = KindBlock;
        StringOutput out;
        writeAttributeListing(m, out, "12-21-1990", "10:00:00");
        const std::vector<std::string> lines = splitCrLf(out.text);
        // The heading, an empty line and the block's own heading, as the block has no texts.
        ASSERT_EQ(lines.size(), 3u) << out.text;
        EXPECT_EQ(lines[2], heading);
    }
}

TEST(AttributeListing, AKeyPressedMeanwhileStopsTheListing) {
    Harness h;
    h.model.item(3).itemt = KindBlock;
    h.model.item(7).itemt = KindBlock;
    // The key goes straight into the keyboard buffer because the listing is called directly here;
    // input queued on the harness waits for run().
    h.platform.keyboard.push("x");
    StringOutput out;
    EXPECT_FALSE(writeAttributeListing(h.model, out, "12-21-1990", "10:00:00", &h.platform));
    // The stop comes between blocks: element 3 is already written when the key takes effect,
    // element 7 is not.
    EXPECT_EQ(out.text.find("Element    7"), std::string::npos) << out.text;
    EXPECT_NE(out.text.find("Element    3"), std::string::npos) << out.text;
    // The key that stopped the listing is used up, so it cannot act as a command afterwards.
    EXPECT_TRUE(h.platform.keyboard.empty());
}

TEST(AttributeListing, ToAFileSilentlyOrOnTheScreenUntilAKey) {
    const std::string dir = scratchDir("attribute-listing");
    {
        SCOPED_TRACE("file");
        Harness h;
        h.model = blocksAndLabel();
        h.type("P").type("attrs.lst\r");
        h.run();
        const std::string text = readFile(dir + "/attrs.lst");
        // The clock supplies the date here, so the comparison ends just before it.
        EXPECT_EQ(text.rfind("Attributes from : plant.zem  Date : ", 0), 0u) << text;
        // Line ends on both sides make this a match of the whole line.
        EXPECT_NE(text.find("\r\n---------- Element    7,      ZEB  2\r\n"), std::string::npos);
        EXPECT_FALSE(h.printed("Press any key"));
    }
    {
        SCOPED_TRACE("screen");
        Harness h;
        h.model = blocksAndLabel();
        // An empty name sends the listing to the screen, whereas for the help copy it is a file
        // error. The "r" answers the prompt at the end.
        h.type("P").type("\r").type("r");
        h.run();
        EXPECT_TRUE(h.printed("---------- Element    3,      ZEB  1"));
        EXPECT_TRUE(h.printed("Press any key"));
        // The folder made at the top is still the current directory, so a file created under the
        // console's name would show up in it.
        EXPECT_FALSE(fileExists(dir + "/con"));
        EXPECT_FALSE(h.platform.display.isTextMode());
    }
}

// --- "u": the memory report -------------------------------------------------------------

// Row 1 up to the coordinate display at column 69, trailing blanks removed.
std::string messageLine(const Harness& h) {
    const std::string r = h.row(1).substr(0, 68);
    // On a blank row the search gives npos, and adding 1 wraps it to 0, so the result is an empty
    // string.
    return r.substr(0, r.find_last_not_of(' ') + 1);
}

// Items in 14-column print zones, trailing blanks removed.
std::string zoned(std::vector<std::string> items) {
    std::string row;
    for (size_t i = 0; i < items.size(); ++i) {
        // Padding to 14 times the index puts item 1 at offset 14 and item 2 at offset 28. An item
        // that overruns its zone would be cut by the same call, so items must fit in 14
        // characters.
        row.resize(14 * i, ' ');
        row += items[i];
    }
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

TEST(MemoryReport, ColumnsAndTheStorageFullLines) {
    struct Case {
        int element, link, contact;
        bool full;
    };
    // One table near its end is enough to make the storage full. 194 + 5 is 199 and still below
    // 200, while 195 + 5 reaches it.
    const Case cases[] = {
        {194, 0, 0, false},
        {196, 0, 0, true},   // 196 + 5 is not less than 200
        {3, 195, 0, true},
        {3, 2, 195, true},
        {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.element) + " " + std::to_string(c.link) + " " +
                     std::to_string(c.contact));
        Harness h;
        // A single entry at the given index stands for that many used: the report gives the
        // highest index in use, not the number of filled entries. Zero leaves the table untouched,
        // since entries start at 1.
        if (c.element) h.model.item(c.element).itemt = KindLabel;
        if (c.link) h.model.link(c.link).linkfrom = 1;
        if (c.contact) h.model.contact(c.contact).owner = 1;
        EXPECT_EQ(storageFull(h.model), c.full);
        h.type("u");
        h.run();
        EXPECT_EQ(messageLine(h), zoned({"", "Elements", "Wires", "Contacts"}));
        EXPECT_EQ(h.row(2), zoned({"Available", " 200 ", " 200 ", " 200 "}));
        EXPECT_EQ(h.row(3), zoned({"Used", printForm(double(c.element)), printForm(double(c.link)),
                                   printForm(double(c.contact))}));
        // Comparing the match with the flag checks both directions: the advice must appear when
        // the storage is full and be absent otherwise.
        EXPECT_EQ(h.row(5) == "Storage full. Use `E', `R', or save model `S'and then restart ZEBEDIT",
                  c.full);
        EXPECT_EQ(h.row(6) == "with increased modsize. See command line options in help (Use `h')",
                  c.full);
    }
}

}  // namespace
}  // namespace zeb::test
