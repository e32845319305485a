// The short number texts of the converters' outputs, all cut from the string
// form of the one formatter (core/numfmt.h):
//   S   the whole string form          40 -> " 40", -8 -> "-8"
//   F5  its first five characters      1.0714285 -> " 1.07"
//   F6  its first six characters       0.3478261 -> " .3478"
//   N   the print form                 10 -> " 10 "
//   T   the string form without its sign position   1 -> "1"
//
// The string form of a non-integer below 0.1 in magnitude is in exponent form
// (" 7.5E-002"), and cutting that would write 0.075 as " 7.50", a hundred
// times too large. F5 and F6 therefore cut such values from their fixed
// notation (" .07500000298023224" -> " .075"); every other value is cut from
// the string form as it stands.
//
// Pass single-precision values as float (converted exactly to double).
//
// A writer that lays out whole lines appends the forms to its line instead:
// numS(v) ... numT(v) name a form of a number, appendNumber() writes it at
// the end of a text and putNumber() into a character buffer, the same
// characters as the form* functions give.
#pragma once

#include <cstddef>
#include <string>

namespace zeb {

std::string formS(double v);
std::string formF5(double v);
std::string formF6(double v);
std::string formN(double v);
std::string formT(double v);

// The string form in fixed notation: exponent-form texts of values below 0.1
// are written out with their digits after the point; other texts unchanged.
std::string fixedStringForm(double v);

// A number and the form it is to be written in.
enum class NumberCut { S, F5, F6, N, T };
struct NumberText {
    double value;
    NumberCut cut;
};
inline NumberText numS(double v) { return {v, NumberCut::S}; }
inline NumberText numF5(double v) { return {v, NumberCut::F5}; }
inline NumberText numF6(double v) { return {v, NumberCut::F6}; }
inline NumberText numN(double v) { return {v, NumberCut::N}; }
inline NumberText numT(double v) { return {v, NumberCut::T}; }

// Appends the number in its form to `out`.
void appendNumber(std::string& out, NumberText n);

// The same text laid out at `at`, which has room for NumberRoom characters;
// returns its end.
inline constexpr size_t NumberRoom = 32;
char* putNumber(char* at, NumberText n);

}  // namespace zeb
