/*
 * Checks how a zebfig command line becomes a figure request and how a run reports a line it
 * refuses. The first three tests call parseFigureRequest directly, which returns an empty result
 * and fills the caller's error string when it refuses. The last test goes through runZebfig with
 * string streams for output and errors, so that the exit status and the printed text can be
 * compared.
 */
#include "apps/zebfig/zebfig.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fig/formats.h"
#include "platform/quiet_console.h"

namespace zeb {
namespace {

using Args = std::vector<std::string>;

TEST(ZebfigRequest, ReadsOptionsOutputsAndTheSharedOptionString) {
    std::string error;
    const auto r = parseFigureRequest(
        {"-ec", "--blocks", "fraction", "loop.zem", "-o", "a.pdf", "-ob.TIKZ", "--numbers",
         "--width=84", "-#2000"},
        error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->model, "loop.zem");
    // The second output has its name attached to -o, and its upper-case extension is accepted and
    // kept as typed.
    EXPECT_EQ(r->outputs, (Args{"a.pdf", "b.TIKZ"}));
    EXPECT_EQ(r->figure.blocks, BlockTexts::Fraction);
    EXPECT_TRUE(r->figure.numbers);
    EXPECT_EQ(r->width, 84.0);
    EXPECT_FALSE(r->scale);
    // Only -ec and -#2000 end up here, in command line order and joined by one space; file names
    // and the figure's own options leave no trace.
    EXPECT_EQ(r->optionString, "-ec -#2000");
}

TEST(ZebfigRequest, WrongCommandLinesAreRefused) {
    // Each message is a fragment that the error must contain, so a case fails when the line is
    // refused for another reason. Among the widths, 0.01 lies below the 10 mm limit, 6m above the
    // 5 m limit, and mm is a unit without a number.
    const std::pair<Args, std::string> cases[] = {
        {{"loop.zem"}, "no output given"},
        {{"-o", "a.pdf"}, "no model file given"},
        {{"loop.zem", "-o", "a.doc"}, "cannot tell the format of a.doc"},
        {{"loop.zem", "-o", "noextension"}, "cannot tell the format"},
        {{"loop.zem", "-o"}, "-o needs an output file name"},
        {{"loop.zem", "-o", "a.pdf", "--blocks", "fractions"}, "--blocks takes"},
        {{"loop.zem", "-o", "a.pdf", "--scale", "0"}, "--scale takes a positive number"},
        {{"loop.zem", "-o", "a.pdf", "--width", "8furlongs"}, "--width takes a length"},
        {{"loop.zem", "-o", "a.pdf", "--width", "0.01"}, "--width takes a length from 10 mm to 5 m"},
        {{"loop.zem", "-o", "a.pdf", "--width", "6m"}, "--width takes a length"},
        {{"loop.zem", "-o", "a.pdf", "--width", "mm"}, "--width takes a length"},
        {{"loop.zem", "-o", "a.pdf", "--width", "-84mm"}, "--width takes a length"},
        {{"loop.zem", "-o", "a.pdf", "--scale", "1", "--width", "80"}, "exclude each other"},
        {{"a.zem", "b.zem", "-o", "a.pdf"}, "one model at a time"},
    };
    for (const auto& [args, message] : cases) {
        // A fresh string for each case, so that a message left by an earlier one cannot satisfy
        // the search.
        std::string error;
        EXPECT_FALSE(parseFigureRequest(args, error));
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(ZebfigRequest, WidthsTakeUnitsAndNames) {
    // A bare number is in millimetres. A pt is 1/72.27 inch, so 252pt gives about 88.57 mm, while
    // a bp is 1/72 inch, so 72bp gives exactly 25.4 mm. The values 10 and 5000mm show that both
    // ends of the range are allowed.
    const std::pair<std::string, double> cases[] = {
        {"84", 84},          {"84mm", 84},       {"8.4cm", 84},   {"3.5in", 88.9},
        {"252pt", 252 * 25.4 / 72.27}, {"72bp", 25.4}, {"column", 88}, {"page", 180},
        {"10", 10},          {"5000mm", 5000},
    };
    for (const auto& [text, mm] : cases) {
        std::string error;
        const std::optional<FigureRequest> r = parseFigureRequest({"loop.zem", "-o", "a.pdf", "--width=" + text}, error);
        ASSERT_TRUE(r) << text << ": " << error;
        ASSERT_TRUE(r->width) << text;
        EXPECT_NEAR(*r->width, mm, 1e-9) << text;
    }
}

TEST(ZebfigRun, HelpNamesEveryFormatAndWrongLinesEndWithStatus2) {
    QuietConsole console;
    std::ostringstream out, err;
    EXPECT_EQ(runZebfig({"--help"}, out, err, console), 0);
    for (const FigureFormat& f : figureFormats()) {
        // The dot and the space pin the whole extension, so that a short one is not found as the
        // beginning of a longer one.
        EXPECT_NE(out.str().find("." + f.extension + " "), std::string::npos) << f.extension;
    }
    EXPECT_NE(out.str().find("--blocks MODE"), std::string::npos);
    std::ostringstream out2, err2;
    // The unknown option alone causes this refusal, since model and output are both given. The
    // next line is refused for its missing output.
    EXPECT_EQ(runZebfig({"--frobnicate", "x.zem", "-o", "x.pdf"}, out2, err2, console), 2);
    EXPECT_EQ(runZebfig({"x.zem"}, out2, err2, console), 2);
    EXPECT_NE(err2.str().find("usage: zebfig"), std::string::npos);
}

}  // namespace
}  // namespace zeb
