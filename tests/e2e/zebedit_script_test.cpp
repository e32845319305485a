// zebedit as a program, headless with key scripts: the feedback loop drawn
// entirely by keys and saved, compared byte for byte with the expected file;
// a model named on the command line; screenshots; the end of a script; a
// script with a mistake.
#include <gtest/gtest.h>

#include "tests/e2e/zebedit_run.h"

namespace zebedit_test {
namespace {

TEST(ZebeditScript, DrawsTheFeedbackLoopByKeys) {
    const fs::path dir = freshDir("loop");
    const RunResult r = runZebedit(dir, {"--script", sourceFile("examples/loop.keys").string(), "-cg"});
    EXPECT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(fs::exists(dir / "loop.zem")) << r.output;
    EXPECT_EQ(readFile(dir / "loop.zem"), readFile(fixture("zebedit_loop.zem")));
    // The bundled example is the same drawing.
    EXPECT_EQ(readFile(dir / "loop.zem"), readFile(sourceFile("examples/loop.zem")));
    EXPECT_NE(r.output.find("the key script has ended; the model was saved as loop.zem\n"), std::string::npos)
        << r.output;
}

// The line at the end of a script says what became of the model; without a
// script there is no such line.
TEST(ZebeditScript, TheEndOfAScriptSaysWhetherTheModelWasSaved) {
    struct Case {
        const char* name;
        std::string keys;
        const char* said;
    };
    const std::string away = "key Down\nkey Down\nkey Down\nkey Down\nkey Down\nkey Down\n";
    const Case cases[] = {
        {"saved", "type I\ntype S\nline a\n", "the key script has ended; the model was saved as a.zem\n"},
        {"changed after the save", "type I\ntype S\nline a\n" + away + "type o\n",
         "the key script has ended; the model was not saved since the last change\n"},
        {"never saved", "type I\n", "the key script has ended; the model was not saved since the last change\n"},
        {"undone back to the save", "type I\ntype S\nline a\n" + away + "type o\nkey CtrlZ\n",
         "the key script has ended; the model was saved as a.zem\n"},
        {"only looked at", "type g\n", "the key script has ended; the model was not changed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = freshDir(std::string("end-") + c.name);
        writeFile(dir / "k.keys", c.keys);
        const RunResult r = runZebedit(dir, {"--script", "k.keys", "-cg"});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    }
}

TEST(ZebeditScript, LoadsTheModelNamedOnTheCommandLine) {
    const fs::path dir = freshDir("named");
    fs::copy_file(sourceFile("examples/loop.zem"), dir / "loop.zem");
    // Save under a new name: the dialog is pre-filled with the loaded name.
    writeFile(dir / "save.keys", "type S\nkey End\nkey Backspace\nkey Backspace\nkey Backspace\n"
                                 "key Backspace\ntype 2\nkey Enter\n");
    const RunResult r = runZebedit(dir, {"--script", "save.keys", "loop", "-ec", "-#100"});
    EXPECT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(fs::exists(dir / "loop2.zem")) << r.output;
    EXPECT_EQ(readFile(dir / "loop2.zem"), readFile(dir / "loop.zem"));
}

TEST(ZebeditScript, NewModelNameStartsEmptyAndSavesThere) {
    const fs::path dir = freshDir("new");
    writeFile(dir / "k.keys", "type I\ntype S\nkey Enter\n");
    const RunResult r = runZebedit(dir, {"--script", "k.keys", "fresh.zem", "-cg"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(readFile(dir / "fresh.zem").find("El   1      0      0  0  0 1 1  In "), std::string::npos);
}

TEST(ZebeditScript, ScreenshotsInTheScriptAndAtTheEnd) {
    const fs::path dir = freshDir("shots");
    writeFile(dir / "k.keys", "type b\nscreenshot mid.png\nkey Right\n");
    const RunResult r = runZebedit(dir, {"--script", "k.keys", "--screenshot", "end.png", "-ec"});
    EXPECT_EQ(r.status, 0) << r.output;
    for (const char* name : {"mid.png", "end.png"}) {
        const std::string png = readFile(dir / name);
        ASSERT_GT(png.size(), 8u) << name;
        EXPECT_EQ(png.substr(1, 3), "PNG") << name;
    }
}

// A double click at a prompt leaves its second press pending: the run still
// ends with the script, and the screenshot is written.
TEST(ZebeditScript, AScriptEndingInADoubleClickAtAPromptEnds) {
    const fs::path dir = freshDir("dclick");
    writeFile(dir / "k", "type M\ndclick left\n");
    const RunResult r = runZebedit(dir, {"--script", "k", "--screenshot", "end.png", "-ec"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("the key script has ended"), std::string::npos) << r.output;
    EXPECT_EQ(readFile(dir / "end.png").substr(1, 3), "PNG");
}

TEST(ZebeditScript, QuitNeedsQTwice) {
    const fs::path dir = freshDir("quit");
    writeFile(dir / "k.keys", "type I\ntype Q\ntype Q\n");
    const RunResult r = runZebedit(dir, {"--script", "k.keys", "-cg"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output.find("key script has ended"), std::string::npos) << r.output;
}

TEST(ZebeditScript, ScriptMistakesAreNamed) {
    const fs::path dir = freshDir("bad");
    writeFile(dir / "k.keys", "type I\nkey NoSuchKey\n");
    const RunResult r = runZebedit(dir, {"--script", "k.keys", "-cg"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("k.keys"), std::string::npos) << r.output;
    const RunResult missing = runZebedit(dir, {"--script", "none.keys", "-cg"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("cannot read the key script none.keys"), std::string::npos);
}

}  // namespace
}  // namespace zebedit_test

namespace zebedit_test {
namespace {

TEST(ZebeditScript, WithoutADisplayItSaysHowToRunHeadless) {
    const fs::path dir = freshDir("nodisplay");
    RunResult r;
    fs::copy_file(sourceFile("examples/loop.zem"), dir / "loop.zem");
    const pid_t pid = spawnIn({zebedit(), "--screenshot", "shot.png", "loop.zem", "-cg"}, dir,
                              (dir / "out.txt").string(), {"ZEB_HEADLESS=1", "DISPLAY", "WAYLAND_DISPLAY"});
    ASSERT_GT(pid, 0);
    r.status = waitFor(pid, 30);
    r.output = readFile(dir / "out.txt");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("--headless --script"), std::string::npos) << r.output;
    // There was no key script to end.
    EXPECT_EQ(r.output.find("key script has ended"), std::string::npos) << r.output;
    // It still draws the model it was given.
    EXPECT_GT(fs::file_size(dir / "shot.png"), 100u);
}

}  // namespace
}  // namespace zebedit_test

namespace zebedit_test {
namespace {

TEST(ZebeditScript, AMissingScreenFontIsAPlainMessage) {
    const fs::path dir = freshDir("nofont");
    fs::create_directories(dir / "fonts");  // a font folder without the fonts
    writeFile(dir / "k.keys", "type I\ntype S\nkey Enter\n");
    const pid_t pid = spawnIn({zebedit(), "--script", "k.keys", "-cg"}, dir, (dir / "out.txt").string(),
                              {"ZEB_HEADLESS=1", "ZEB_FONT_DIR=" + (dir / "fonts").string()});
    ASSERT_GT(pid, 0);
    const int status = waitFor(pid, 30);
    const std::string out = readFile(dir / "out.txt");
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("zebedit: cannot open the screen font " + (dir / "fonts").string()),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("console-setup-linux"), std::string::npos) << out;
    EXPECT_EQ(out.find("internal error"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(dir / "zebedit.zem"));  // stopped before any key was read
}

}  // namespace
}  // namespace zebedit_test

namespace zebedit_test {
namespace {

// The model name belongs to the command line: with it alone the line is not
// empty, so zebedit does not ask for options and starts on the drawing.
TEST(ZebeditScript, AModelNameAloneIsNotAnEmptyCommandLine) {
    const fs::path dir = freshDir("nameonly");
    fs::copy_file(sourceFile("examples/loop.zem"), dir / "loop.zem");
    writeFile(dir / "k.keys", "type S\nkey End\nkey Backspace\nkey Backspace\nkey Backspace\n"
                              "key Backspace\ntype 2\nkey Enter\n");
    const RunResult r = runZebedit(dir, {"--script", "k.keys", "loop.zem"});
    EXPECT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(fs::exists(dir / "loop2.zem")) << r.output;
    EXPECT_EQ(readFile(dir / "loop2.zem"), readFile(dir / "loop.zem"));
}

// A signal saves the drawing on the way out; when "zebsalve.zem" cannot be
// written (a folder of that name) it goes to a second name, and standard
// error says which.
TEST(ZebeditScript, ASignalSavesToASecondNameWhenZebsalveCannotBeWritten) {
    const fs::path dir = freshDir("signal-second-name");
    fs::create_directory(dir / "zebsalve.zem");
    // "!" runs a shell whose parent is the editor: the signal arrives while
    // the editor waits for the key after the command.
    writeFile(dir / "k.keys", "type I\ntype !\nline kill -TERM $PPID\ntype x\n");
    const RunResult r = runZebedit(dir, {"--script", "k.keys", "-cg"});
    EXPECT_EQ(r.status, 128 + SIGTERM) << r.output;
    const size_t at = r.output.find("zebedit: ended by a signal; the model was saved to zebsalve-");
    ASSERT_NE(at, std::string::npos) << r.output;
    const size_t nameStart = r.output.find("zebsalve-", at);
    const std::string name = r.output.substr(nameStart, r.output.find('\n', nameStart) - nameStart);
    EXPECT_NE(readFile(dir / name).find("El   1      0      0  0  0 1 1  In "), std::string::npos) << name;
}

// An older rescue is never replaced: two editors in one folder signalled
// together (a logout) each keep their own model, in two files, and each says
// which; a rescue that was there before stays as it was.
TEST(ZebeditScript, EditorsSignalledTogetherKeepEveryModelAndTheOlderRescue) {
    const fs::path dir = freshDir("signal-together");
    const std::string older = "an older rescue\r\n";
    writeFile(dir / "zebsalve.zem", older);
    // Each editor's shell says it is ready, waits for the word, then signals it.
    const std::string signal = "line touch ready-$PPID; while [ ! -e go ]; do sleep 0.01; done; kill -HUP $PPID\n";
    writeFile(dir / "input.keys", "type I\ntype !\n" + signal + "type x\n");
    writeFile(dir / "block.keys", "type b\ntype !\n" + signal + "type x\n");
    const pid_t a = spawnIn({zebedit(), "--script", "input.keys", "-cg"}, dir, (dir / "a.out").string(), {"ZEB_HEADLESS=1"});
    const pid_t b = spawnIn({zebedit(), "--script", "block.keys", "-cg"}, dir, (dir / "b.out").string(), {"ZEB_HEADLESS=1"});
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_TRUE(waitForFile(dir / ("ready-" + std::to_string(a)), 30));
    EXPECT_TRUE(waitForFile(dir / ("ready-" + std::to_string(b)), 30));
    writeFile(dir / "go", "");
    EXPECT_EQ(waitFor(a, 60), 128 + SIGHUP);
    EXPECT_EQ(waitFor(b, 60), 128 + SIGHUP);

    const auto savedTo = [&](const char* out) {
        const std::string said = readFile(dir / out);
        const std::string lead = "zebedit: ended by a signal; the model was saved to ";
        const size_t at = said.find(lead);
        if (at == std::string::npos) return said;
        const size_t start = at + lead.size();
        return said.substr(start, said.find('\n', start) - start);
    };
    const std::string fromA = savedTo("a.out"), fromB = savedTo("b.out");
    EXPECT_EQ(fromA, "zebsalve-" + std::to_string(a) + ".zem");
    EXPECT_EQ(fromB, "zebsalve-" + std::to_string(b) + ".zem");
    EXPECT_NE(readFile(dir / fromA).find("El   1      0      0  0  0 1 1  In "), std::string::npos) << fromA;
    EXPECT_NE(readFile(dir / fromB).find("4  G(s)"), std::string::npos) << fromB;
    EXPECT_EQ(readFile(dir / "zebsalve.zem"), older);
}

}  // namespace
}  // namespace zebedit_test
