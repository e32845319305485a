// The lines of a writer's output file, laid out in place.
//
// A writer's lines are most of its work, and joining strings for them made a
// string for every number and every join. A line is instead laid out in one
// buffer, kept from line to line, from pieces (texts and number forms, the
// characters the form functions give) and written with its CR LF at once.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "scene/numforms.h"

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

    // Characters the piece may take.
    size_t room() const { return isNumber_ ? NumberRoom : text_.size(); }
    // Lays the piece out at `at`; returns its end.
    char* put(char* at) const {
        if (isNumber_) return putNumber(at, number_);
        std::memcpy(at, text_.data(), text_.size());
        return at + text_.size();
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
    void append(std::initializer_list<LinePiece> pieces);
    void appendBlanks(size_t count);
    // Characters of the line built so far.
    size_t size() const { return length_; }
    // Writes the line built so far and its CR LF, and starts the next one.
    void end();

private:
    // Where `count` more characters go.
    char* room(size_t count);

    OutputFile& out_;
    std::vector<char> text_;  // the first length_ characters are the line
    size_t length_ = 0;
};

}  // namespace zeb
