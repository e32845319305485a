// The lines of a writer's output file, laid out in place.
//
// A writer's lines are most of its work, and joining strings for them made a
// string for every number and every join. A line is instead built in one
// buffer, kept from line to line, from pieces (texts and number forms, the
// characters the form functions give) and written with its CR LF at once.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "picture/numforms.h"

namespace zeb {

class OutputFile;

// A piece of a line: a text, or a number in one of its forms. A piece only
// refers to its text, so it lives no longer than the line's statement.
class LinePiece {
public:
    LinePiece(std::string_view text) : text_(text) {}
    LinePiece(const char* text) : text_(text) {}
    LinePiece(const std::string& text) : text_(text) {}
    LinePiece(NumberText number) : number_(number), isNumber_(true) {}

    void appendTo(std::string& out) const {
        if (isNumber_) {
            appendNumber(out, number_);
        } else {
            out.append(text_);
        }
    }

private:
    std::string_view text_;
    NumberText number_{0, NumberCut::S};
    bool isNumber_ = false;
};

class LineOutput {
public:
    explicit LineOutput(OutputFile& out) : out_(out) {}

    // Writes one line made of the pieces.
    void line(std::initializer_list<LinePiece> pieces) {
        append(pieces);
        end();
    }

    // Builds a line piece by piece; end() writes it.
    void append(std::initializer_list<LinePiece> pieces) {
        for (const LinePiece& p : pieces) p.appendTo(text_);
    }
    void appendBlanks(size_t count) { text_.append(count, ' '); }
    // Characters of the line built so far.
    size_t size() const { return text_.size(); }
    // Writes the line built so far and its CR LF, and starts the next one.
    void end();

private:
    OutputFile& out_;
    std::string text_;
};

}  // namespace zeb
