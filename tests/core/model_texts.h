// Model files as text for the tests: an input and an output held in strings,
// files built from their element and wire lines, and the worked example.
#pragma once

#include <istream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/file_io.h"
#include "core/model.h"
#include "core/modelfile.h"
#include "tests/core/model_rows.h"

namespace zeb::test {

// A file's lines from a string; line ends (CR LF or LF) are cut off.
class StringInput : public InputFile {
public:
    explicit StringInput(std::string content) : in_(std::move(content)) {}
    bool readLine(std::string& line) override {
        if (!std::getline(in_, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    }
    bool atEnd() override { return in_.peek() == std::char_traits<char>::eof(); }
    void close() override { closed = true; }
    bool closed = false;

private:
    std::istringstream in_;
};

class StringOutput : public OutputFile {
public:
    std::string text;
    void write(std::string_view t) override { text += t; }
    void close() override {}
};

inline std::string written(const Model& m) {
    StringOutput out;
    writeModel(m, out);
    return out.text;
}

inline void wire(Model& m, int k, int from, int fp, int to, int tp) {
    m.link(k) = Link{static_cast<int16_t>(from), static_cast<int16_t>(fp), static_cast<int16_t>(to),
                     static_cast<int16_t>(tp), 0, 0};
}

inline Model workedExample() {
    Model m(50);
    putElement(m, 1, KindInput, -48, 0, 2, 2, 1);
    putElement(m, 2, KindBlock, 0, 0, 8, 5, 1);
    m.item(2).itemset = "G(s)";
    m.item(2).itemtxt = "G";
    m.item(2).itemnum = "1";
    m.item(2).itemden = "1 2";
    putElement(m, 3, KindOutput, 48, 0, 2, 2, 1);
    wire(m, 1, 1, 1, 2, 2);
    wire(m, 2, 2, 1, 3, 1);
    return m;
}

inline std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
}

inline const std::string Header = "ZEBEDIT Model File. File version";
inline const std::string WireHeader = "WIRES: Element,Pin => Element,pin. Outputs=pin 1. Inputs=any pin.";
inline const std::vector<std::string> Comments = {
    "% Add comment lines (with leading %) here.",
    "% Element data are:",
    "% El no     X      Y  W  H D T  ( Width/2, Height/2, Dir, Type   )",
    "%                               ( Dir = 1,2,3,4 => East, N, W, S )",
};

// A file with the given element and wire lines between the fixed parts.
inline std::string modelFile(const std::vector<std::string>& elementLines, const std::vector<std::string>& wireLines,
                      const std::string& version = "1.0") {
    std::vector<std::string> lines = {Header, version};
    lines.insert(lines.end(), Comments.begin(), Comments.end());
    lines.insert(lines.end(), elementLines.begin(), elementLines.end());
    lines.push_back("");
    lines.push_back(WireHeader);
    lines.insert(lines.end(), wireLines.begin(), wireLines.end());
    return crlf(lines);
}

}  // namespace zeb::test
