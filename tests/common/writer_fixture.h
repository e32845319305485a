// Small models built in memory for the writer tests, an output file that
// keeps the text, and a console that records what is printed.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "base/error.h"
#include "core/contacts.h"
#include "core/model.h"
#include "platform/console.h"
#include "platform/files.h"
#include "tests/common/model_rows.h"

namespace zeb::testing {

class RecordingConsole : public Console {
public:
    std::string out;
    std::deque<std::string> answers;
    int col = 1;
    void print(std::string_view text) override {
        out += text;
        col += static_cast<int>(text.size());
    }
    void newline() override {
        out += "\n";
        col = 1;
    }
    void zone() override {
        const int next = ((col - 1) / 14 + 1) * 14 + 1;
        print(std::string(static_cast<size_t>(next - col), ' '));
    }
    void locate(int, int) override {}
    int column() const override { return col; }
    void clearScreen() override {}
    std::string input(std::string_view prompt) override {
        print(prompt);
        newline();
        if (answers.empty()) throw EndOfInput();
        std::string a = answers.front();
        answers.pop_front();
        return a;
    }
    std::string waitKey(bool) override { return "\r"; }
    void discardKeys(int) override {}
    void wait(double) override {}
    void tone(int, double) override {}
    double timer() override { return 0; }

};

class StringOutput : public OutputFile {
public:
    std::string text;
    void write(std::string_view t) override { text += t; }
    void close() override {}
    // The lines without their CR LF.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        size_t start = 0;
        for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            result.push_back(text.substr(start, end - start));
        }
        return result;
    }
};

inline int addElement(Model& model, int n, int kind, int x, int y, int w, int h, int d = East) {
    testkit::putElement(model, n, kind, x, y, w, h, d);
    return n;
}

inline void addWire(Model& model, int k, int from, int frompin, int to, int topin) {
    testkit::putLink(model, k, from, frompin, to, topin);
}

// The contacts derived and the wires resolved, as every writer expects them.
inline void derive(Model& model) {
    deriveContacts(model);
    resolveAllWires(model);
}

// The model of the worked examples: input 1 at (-40, 0), an East block K/(s+1)
// at (0, 0) of half-size 8 x 5, output 1 at (40, 0), two wires.
inline void exampleModel(Model& model) {
    addElement(model, 1, KindInput, -40, 0, 2, 1);
    addElement(model, 2, KindBlock, 0, 0, 8, 5);
    model.item(2).itemnum = "K";
    model.item(2).itemden = "s+1";
    addElement(model, 3, KindOutput, 40, 0, 2, 1);
    addWire(model, 1, 1, 1, 2, 2);
    addWire(model, 2, 2, 1, 3, 1);
    derive(model);
}

}  // namespace zeb::testing
