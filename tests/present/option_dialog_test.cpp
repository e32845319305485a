// The option string read through the console: a given tail, the question
// when it is empty, and the settings screen.
#include "present/option_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "core/model.h"
#include "platform/console.h"
#include "tests/core/recording_console.h"

namespace zeb {
namespace {

using test::RecordingConsole;

// Checks readOptions by the text it prints and the Options it returns. A tail with content is
// parsed at once; an empty one prints this dialog and takes one answer, which is parsed in its
// place. If that answer is empty too, the defaults are shown and a second answer is awaited. The
// whole dialog is compared, so a changed blank or line end fails the tests.
const std::string EmptyLineDialog =
    "<cls> Command line was empty. Enter now, and in future on command line\n"
    " -cg  For color graphics or Hercules monochrome\n"
    " -hc  For Hercules color\n"
    " -em  For EGA/VGA monochrome\n"
    " -ec  For EGA color\n"
    "\n"
    "Command line ==>\n";

TEST(ReadOptions, GivenTailAsksNothing) {
    RecordingConsole con;
    const Options o = readOptions("-ec -#300", con);
    EXPECT_EQ(con.text, "");
    EXPECT_EQ(o.modsize, 300);
    EXPECT_EQ(o.display.graphicsMode, 9);
}

TEST(ReadOptions, EmptyCommandLineAsksForTheOptions) {
    RecordingConsole con;
    con.answers = {"-hc -#400"};
    const Options o = readOptions("", con);
    EXPECT_EQ(con.text, EmptyLineDialog);
    EXPECT_TRUE(o.emptyCommandLine);
    // The answer is kept with one blank added at each end.
    EXPECT_EQ(o.optionString, " -hc -#400 ");
    EXPECT_EQ(o.display.graphicsMode, 3);
    EXPECT_EQ(o.modsize, 400);
}

TEST(ReadOptions, EmptyAnswerShowsTheSettingsScreen) {
    RecordingConsole con;
    // The first answer leaves the options empty, the second serves the Press Enter prompt. Its
    // content has no effect: modsize stays 200 and the graphics mode 2.
    con.answers = {"", "ignored"};
    const Options o = readOptions("", con);
    EXPECT_EQ(con.text, EmptyLineDialog +
                            "Alpha mode<zone>Backcolor<zone>Forecolor\n 0 <zone> 0 <zone> 7 \n\n"
                            "Graphics mode<zone>Backcolor<zone>Forecolor\n 2 <zone> 0 <zone> 7 \n\n"
                            "Modsize<zone>Latex<zone>Text\n 200 <zone>t<zone> 1 \n\n"
                            "Press Enter\n");
    EXPECT_EQ(o.modsize, 200);
    EXPECT_EQ(o.display.graphicsMode, 2);
    EXPECT_TRUE(con.answers.empty());
}

TEST(ReadOptions, EndOfInputAtTheQuestion) {
    RecordingConsole con;
    EXPECT_THROW(readOptions("   ", con), EndOfInput);  // blanks only count as empty
}

TEST(ReadOptions, SaysWhichValuesWereCapped) {
    RecordingConsole con;
    // Both values are cut to their own limit, 40000 to 32000 for the modsize and to 32767 for -X,
    // with one message each in the order typed.
    const Options o = readOptions("-#40000 -X40000", con);
    EXPECT_EQ(o.modsize, Model::MaxModsize);
    EXPECT_EQ(con.text,
              "Modsize above 32000 does not fit the tables. Using 32000 \n"
              "-X value 40000 does not fit the tables. Using 32767 \n");
}

}  // namespace
}  // namespace zeb
