// The save: its messages, its pause, the file and the console device.
#include "present/save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/modelfile.h"
#include "platform/console.h"
#include "tests/common/files.h"
#include "tests/core/model_texts.h"
#include "tests/core/recording_console.h"

namespace zeb {
namespace {

using test::RecordingConsole;
using test::workedExample;
using test::written;

// Saves the worked example with saveModel, first to a real file and then under the console's name.
// The file must hold exactly what written gives for the same model, and the model takes the path
// as its loadname. A file save pauses for 1 and needs no key, while the console save waits for one
// key.
TEST(ModelSave, MessagesFileAndLoadname) {
    const std::filesystem::path dir = testkit::freshFolder("zeb-modelfile");
    const std::string name = (dir / "loop.zem").string();
    Model m = workedExample();
    m.contact(4).owner = 3;
    RecordingConsole con;
    saveModel(m, name, con);
    EXPECT_EQ(m.loadname, name);
    EXPECT_EQ(con.text, "Saving to " + name + "\n<cls>Saving  3  elements   +    2  links,   using    4    contacts\n");
    EXPECT_EQ(con.waits, std::vector<double>{1});
    EXPECT_EQ(con.keysWaited, 0);
    // Binary mode keeps the line ends as stored, so the comparison is byte for byte.
    std::ifstream f(name, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_EQ(s.str(), written(m));
    std::filesystem::remove_all(dir);
}

TEST(ModelSave, ConsoleNameShowsTheModelAndWaitsForAKey) {
    Model m = workedExample();
    RecordingConsole con;
    // The extension does not turn this into a file name: the model's rows go to the console.
    saveModel(m, "con.zem", con);
    EXPECT_NE(con.text.find("El   2      0      0  8  5 1 4  G(s)   - ZEB  1"), std::string::npos) << con.text;
    EXPECT_NE(con.text.find("Hit any key"), std::string::npos);
    EXPECT_EQ(con.keysWaited, 1);
}

}  // namespace
}  // namespace zeb
