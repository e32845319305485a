// A load shown on the console: the messages in the order the reader found
// them, the sketch question before the rows are read, the beep and pause of a
// Join that lay too far away, and the messages found before an error.
#include "present/load.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "core/model.h"
#include "platform/console.h"
#include "tests/core/model_rows.h"
#include "tests/core/model_texts.h"
#include "tests/core/recording_console.h"

namespace zeb {
namespace {

using test::modelFile;
using test::putElement;
using test::RecordingConsole;
using test::StringInput;

// Runs loadModel on small model files held in strings, with a console that records its output and
// answers from a prepared list. Each test compares the recorded text exactly, so wording, spacing
// and order are all fixed by it. The model, the returned report and the input's closed flag then
// show how far the load got, also when it ended in an exception.
const std::string kSketchNotice = "File tagged as a SKETCH. ( line 2<0 )    Changing to SKETCH MODE.\n\nRETURN to continue.\n";

TEST(LoadShown, SketchQuestionComesBeforeTheRowsAndTheirMessages) {
    Model m(50);
    RecordingConsole con;
    // One empty answer stands for the RETURN the notice asks for; without it the load would throw
    // EndOfInput.
    con.answers = {""};
    StringInput in(modelFile({"El   1      0      0  2  2 1 1  In ", "El   2      0      0  2  2 1 9  Odd"}, {}, "-1.0"));
    const LoadReport r = loadModel(m, in, LoadMode::Load, con);
    EXPECT_TRUE(r.sketch);
    EXPECT_TRUE(m.sketch);
    EXPECT_EQ(con.text, kSketchNotice + "El 2 on line 8 has unknown type 9 and is not loaded\n");
    EXPECT_TRUE(in.closed);
}

TEST(LoadShown, InputEndingAtTheSketchQuestionLeavesTheRowsUnread) {
    Model m(50);
    RecordingConsole con;  // no answers: the input has ended
    StringInput in(modelFile({"El   1      0      0  2  2 1 1  In "}, {}, "-1.0"));
    EXPECT_THROW(loadModel(m, in, LoadMode::Load, con), EndOfInput);
    EXPECT_EQ(con.text, kSketchNotice);  // asked once
    // Still 0 although the file holds a valid element, so the question must be settled before the
    // model is touched.
    EXPECT_EQ(m.highestElement(), 0);
    EXPECT_TRUE(in.closed);
}

TEST(LoadShown, JoinTooFarAwayBeepsShowsTheShiftAndPauses) {
    Model m(50);
    putElement(m, 1, KindInput, 0, -20);
    RecordingConsole con;
    // The joined file's element 1 arrives as element 2, since number 1 is taken. Its y of 5000
    // less the shift of 200 gives the 4800 checked below.
    StringInput in(modelFile({"El   1      0   5000  2  2 1 1  In "}, {}));
    const LoadReport r = loadModel(m, in, LoadMode::Join, con);
    EXPECT_EQ(con.text, "shifty%<zone> 5070 \n");
    EXPECT_EQ(con.tones, std::vector<int>{2000});
    EXPECT_EQ(con.waits, std::vector<double>{5});
    EXPECT_EQ(r.joinShift, 200);
    EXPECT_EQ(m.item(2).itemy, 4800);
}

TEST(LoadShown, MessagesFoundBeforeAnErrorAreShownBeforeItPropagates) {
    Model m(50);
    RecordingConsole con;
    StringInput in(modelFile({"El   1      0      0  2  2 1 9  Odd", "El   2      0      0  2  2 1 1  In "},
                             {"1,1,40000,1"}));
    EXPECT_THROW(loadModel(m, in, LoadMode::Load, con), ZebError);
    EXPECT_EQ(con.text,
              "El 1 on line 7 has unknown type 9 and is not loaded\n"
              "Number out of range in a wire line on line 11 of the model file\n");
    EXPECT_TRUE(in.closed);
}

TEST(LoadShown, ARejectedHeaderSaysWhyAndReadsNoRows) {
    Model m(50);
    RecordingConsole con;
    StringInput in("not a model\r\nEl   1      0      0  2  2 1 1  In \r\n");
    const LoadReport r = loadModel(m, in, LoadMode::Load, con);
    EXPECT_TRUE(r.rejected);
    EXPECT_EQ(con.text, "ERROR in file. Top line should be\nZEBEDIT Model File. File version\n");
    EXPECT_EQ(m.highestElement(), 0);
    EXPECT_TRUE(in.closed);
}

}  // namespace
}  // namespace zeb
