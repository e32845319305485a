// Answers read from the console: whole lines, and numbers rounded to 16-bit
// integers. A numeric question asks again after a clear message when the
// answer is not a number or does not fit; an empty answer is 0.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace zeb {

class Console;

// The value of a numeric answer: empty (or blanks) is 0; anything that is not
// one whole number gives nothing.
std::optional<double> parseNumber(std::string_view answer);

// Asks until the answer is a number in 16-bit range; returns it rounded to the
// nearest integer (halves to even).
int16_t askNumber(Console& console, std::string_view prompt);
// The same for a number that must lie from `low` to `high` (within 16 bits).
int16_t askNumber(Console& console, std::string_view prompt, int16_t low, int16_t high);

// Reads a row of numbers asked one at a time (the new edges, the clip
// rectangle). A line that holds several numbers, separated by blanks or
// commas, answers the following fields too.
class NumberRow {
public:
    explicit NumberRow(Console& console) : console_(console) {}
    int16_t next(std::string_view prompt);
    // True when the next value is still to be typed (none is left over from
    // the last line).
    bool needsLine() const { return pending_.empty(); }

private:
    Console& console_;
    std::deque<int16_t> pending_;
};

}  // namespace zeb
