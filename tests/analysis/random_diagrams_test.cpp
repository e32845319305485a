// The exact transfer functions against an independent exact computation:
// random_diagrams.py draws diagrams of every kind a user draws (chains,
// parallel paths, junctions, corners, signed summers, loops with and without
// feed-through, direct wires, several inputs and outputs, tiny and huge
// coefficients, repeated and near-equal roots) and solves each one's element
// equations over Q(s) in sympy. Every function, gain, pole, zero, hidden pole
// and verdict, or the refusal of a singular diagram, must agree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "analysis/transfer_functions.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "platform/files.h"
#include "tests/common/files.h"
#include "tests/common/process.h"

namespace {

namespace fs = std::filesystem;

// The functions as zebtf --json writes them, or the refusal, beside the model.
void analyse(const fs::path& model) {
    zeb::Model m(400);
    std::unique_ptr<zeb::InputFile> in = zeb::openInput(model.string());
    ASSERT_TRUE(in) << model;
    ASSERT_TRUE(zeb::readModel(m, *in, zeb::LoadMode::Load).complete) << model;
    const zeb::DiagramTransfer t = zeb::diagramTransfer(m);
    fs::path out = model;
    if (t.refusal.empty()) {
        zeb::testkit::writeFile(out.replace_extension(".json"), zeb::transferJson(t));
    } else {
        zeb::testkit::writeFile(out.replace_extension(".err"), t.refusal + "\n");
    }
}

TEST(RandomDiagrams, AgreeWithTheExactSolutionOfTheirElementEquations) {
    const fs::path dir = zeb::testkit::freshFolder("random_diagrams_" + std::to_string(getpid()));
    const std::string script = zeb::testkit::shellQuoted(std::string(ZEB_TEST_DATA) + "/analysis/random_diagrams.py");
    constexpr int Diagrams = 80;
    const zeb::testkit::ShellRun written =
        zeb::testkit::runShell(dir, "python3 " + script + " write . 0 " + std::to_string(Diagrams));
    ASSERT_EQ(written.status, 0) << written.output;
    for (int k = 0; k < Diagrams; ++k) analyse(dir / ("d" + std::to_string(k) + ".zem"));
    const zeb::testkit::ShellRun checked = zeb::testkit::runShell(dir, "python3 " + script + " check .");
    EXPECT_NE(checked.output.find("AGREED " + std::to_string(Diagrams) + " DISAGREED 0"), std::string::npos)
        << checked.output;
}

}  // namespace
