// The picture layout questions of the LaTeX and PostScript converters.
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "conversion.h"
#include "converter/layout.h"
#include "core/model.h"
#include "fuzz_targets.h"
#include "platform/quiet_console.h"

namespace zeb::fuzz {
namespace {

// A diagram of every element kind, wider than it is high, with texts.
constexpr std::string_view kModel =
    "ZEBEDIT Model File. File version\r\n"
    "1.0\r\n"
    "% Add comment lines (with leading %) here.\r\n"
    "% Element data are:\r\n"
    "% El no     X      Y  W  H D T  ( Width/2, Height/2, Dir, Type   )\r\n"
    "%                               ( Dir = 1,2,3,4 => East, N, W, S )\r\n"
    "El   1   -100      0  2  1 1 1  In \r\n"
    "El   2    -70      0  4  4 1 5  Sum\r\n"
    "El   3    -30      0 10  6 1 4  G(s)   - ZEB  1\r\n"
    " s \\>\\S$G_1(s)$\r\n"
    " t G1\r\n"
    " n K(s^2+1)\r\n"
    " d s^2+2s\r\n"
    "El   4      0      0  0  0 0 7  Jun\r\n"
    "El   5     30      0  8  5 1 4  G(s)   - ZEB  2\r\n"
    " s !(Plant) (c) putbox\r\n"
    " n 5\r\n"
    " d 1\r\n"
    "El   6     80      0  2  1 1 2  Out\r\n"
    "El   7      0    -40  0  0 0 3  Cor\r\n"
    "El   8    -70    -40  0  0 0 3  Cor\r\n"
    "El   9    -30     30  0  0 0 6  Lab \r\n"
    " s \\<\\LTitle\\\\second line\r\n"
    "El  10     60     40  0  0 0 6  Lab \r\n"
    " s !Q\r\n"
    "El  11     60    -50  0 10 0 8  Cir\r\n"
    "El  12    -80    -60  0  0 0 6  Lab \r\n"
    " s \\tplain\r\n"
    "El  13     30     50  8  5 1 4  G(s)   - ZEB  3\r\n"
    " s H\r\n"
    " n 1\r\n"
    " d s\r\n"
    "El  14   -100     60  2  2 1 1  In \r\n"
    "El  15   -100    -60  0  0 0 6  Lab \r\n"
    " s \\>right\r\n"
    "\r\n"
    "WIRES: Element,Pin => Element,pin. Outputs=pin 1. Inputs=any pin.\r\n"
    "1,1,2,3\r\n"
    "2,1,3,2\r\n"
    "3,1,4,1\r\n"
    "4,1,5,2\r\n"
    "5,1,6,1\r\n"
    "-4,1,7,1\r\n"
    "7,1,8,1\r\n"
    "-8,1,2,4\r\n"
    "14,1,13,2\r\n"
    "13,1,6,1\r\n"
    "\r\n";

// Answers each question with the next line of the fuzzer's bytes; when they
// run out the input has ended, as for a converter whose answers were piped.
class AnswerConsole final : public QuietConsole {
public:
    explicit AnswerConsole(std::string_view bytes) {
        size_t at = 0;
        while (at < bytes.size()) {
            const size_t end = bytes.find('\n', at);
            const size_t stop = end == std::string_view::npos ? bytes.size() : end;
            answers_.emplace_back(bytes.substr(at, stop - at));
            at = stop + 1;
        }
    }
    std::string input(std::string_view) override {
        if (next_ >= answers_.size()) throw EndOfInput();
        return answers_[next_++];
    }

private:
    std::vector<std::string> answers_;
    size_t next_ = 0;
};

}  // namespace

int layoutTarget(const uint8_t* data, size_t size) {
    Model model(Model::MinModsize);
    const LoadReport loaded = readBytes(model, kModel, LoadMode::Load);
    preview(model);
    PictureLayout layout;
    resetLayout(layout);
    AnswerConsole console(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        runLayout(model, layout, console);
    } catch (const EndOfInput&) {
        return 0;  // the converter ends without writing
    } catch (const ZebError&) {
        return 0;  // the trap reports it and asks for the model again
    }
    // What is left after clipping is shown again, then written.
    preview(model);
    writeEverything(model, loaded.lastElementRead, layout, true);
    return 0;
}

}  // namespace zeb::fuzz
