// The console of the model-core tests: records what is printed, keeps the
// text column the way a screen does, answers input() from a list and returns
// from every wait at once (recording it).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "core/numfmt.h"
#include "platform/console.h"

namespace zeb::test {

class RecordingConsole : public Console {
public:
    // Printed text: lines end with '\n', a print-zone advance shows as
    // "<zone>", a cleared screen as "<cls>", a prompt as its own line.
    std::string text;
    std::vector<std::string> answers;  // input() takes them in order, then ends the input
    std::vector<double> waits;
    std::vector<int> tones;
    int keysWaited = 0;
    int col = 1;

    void print(std::string_view t) override {
        text += t;
        col += static_cast<int>(t.size());
    }
    void newline() override {
        text += '\n';
        col = 1;
    }
    void zone() override {
        text += "<zone>";
        const int next = nextPrintZone(col);
        if (next == 0) newline();
        else col = next;
    }
    void locate(int, int c) override { col = c; }
    int column() const override { return col; }
    void clearScreen() override { text += "<cls>"; }
    std::string input(std::string_view prompt) override {
        print(prompt);
        newline();
        if (answers.empty()) throw EndOfInput();
        std::string a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    std::string waitKey(bool) override {
        ++keysWaited;
        return " ";
    }
    void discardKeys(int) override {}
    void wait(double s) override { waits.push_back(s); }
    void tone(int hz, double) override { tones.push_back(hz); }
    double timer() override { return 0; }
};

}  // namespace zeb::test
