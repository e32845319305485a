// The converters' console: the terminal, that is standard input and output.
//
// Answers are whole lines read from standard input, so a user can type them
// or a script can pipe them in; at the end of input, input() and waitKey()
// throw EndOfInput. Terminal-only effects (clearing the screen, the bell,
// sleeping in waits, discarding type-ahead, single-key reads) happen only at
// an interactive terminal, so piped runs are fast and never lose an answer.
// When standard input is not a terminal the typed line is not echoed by
// anyone, so input() ends the prompt's line itself.
#pragma once

#include <cstdio>
#include <string>

#include "platform/console.h"

namespace zeb {

class StdioConsole : public Console {
public:
    // The streams default to the process's standard input and output.
    explicit StdioConsole(std::FILE* in = stdin, std::FILE* out = stdout);

    void print(std::string_view text) override;
    void newline() override;
    void zone() override;
    // Rows cannot be addressed in a scrolling terminal: the column is reached
    // by blanks, or on a new line when it lies to the left.
    void locate(int row, int col) override;
    int column() const override { return col_; }
    void clearScreen() override;
    std::string input(std::string_view prompt) override;
    std::string waitKey(bool leave) override;
    void discardKeys(int n) override;
    void wait(double seconds) override;
    void tone(int hz, double ticks) override;
    double timer() override;

    bool interactive() const override { return inTty_; }
    bool inputIsTerminal() const { return inTty_; }
    bool outputIsTerminal() const { return outTty_; }

    // Output that is not a terminal need not reach its file line by line: the
    // converters let stdio keep it (it is flushed before every question,
    // wait and clear, and at exit), which spares a system call per line of a
    // long list of messages, and in blocks of 64 KB rather than stdio's 4 KB
    // (a plot's progress dots and reports run to tens of kilobytes). Only for
    // programs that write nothing to standard error after their dialog has
    // started, so that a joined log keeps its order; called before anything
    // is printed.
    void bufferLinesWhenPiped();

private:
    std::string readKeyAtTerminal();
    // One line of standard input without its line end; false at end of input.
    bool readLine(std::string& line);

    std::FILE* in_;
    std::FILE* out_;
    bool inTty_, outTty_;
    bool flushEachLine_ = true;
    int col_ = 1;
    static constexpr int kColumns = 80;
    std::string pendingKey_;   // a key left in the buffer by waitKey(true)
};

}  // namespace zeb
