// The text side of a program, as the shared model code sees it.
//
// The editor's console is the text rows of its screen; the converters' console
// is the terminal (standard input and output). Model loading, contact
// derivation, drawing and the error trap print their messages through it.
#pragma once

#include <string>
#include <string_view>

namespace zeb {

class Console {
public:
    virtual ~Console() = default;

    // Print at the current text position without ending the line.
    virtual void print(std::string_view text) = 0;
    // End the line.
    virtual void newline() = 0;
    // A comma item: advance to the next 14-column print zone (or a new line).
    virtual void zone() = 0;
    // Move the text position (1-based row and column).
    virtual void locate(int row, int col) = 0;
    // Current text column (1-based).
    virtual int column() const = 0;
    virtual void clearScreen() = 0;

    // Print the prompt and read one line (echoed). Throws EndOfInput when the
    // input has ended.
    virtual std::string input(std::string_view prompt) = 0;
    // Wait for a key; when `leave` is true the key stays in the type-ahead buffer.
    // Returns the key: one character, or "\0" followed by a scan code.
    virtual std::string waitKey(bool leave) = 0;
    // Throw away up to n keys typed ahead (interactive type-ahead only).
    virtual void discardKeys(int n) = 0;

    virtual void wait(double seconds) = 0;
    // Tone of `hz` for `ticks` clock ticks (18.2 ticks a second).
    virtual void tone(int hz, double ticks) = 0;
    // Seconds since midnight.
    virtual double timer() = 0;

    // True when a person types the answers; false when they are piped in, so
    // that a program can stop instead of asking a question the answers no
    // longer match.
    virtual bool interactive() const { return true; }

    void printLine(std::string_view text) { print(text); newline(); }
};

}  // namespace zeb
