// Number formatting: the one way numbers become text anywhere in the system.
//
// Free format: sign position (blank or "-"), up to 16 significant digits, one
// trailing blank. Integers below 10^16 keep all their digits; other values are
// rounded to 16 significant digits, in fixed form down to 0.1 and in exponent
// form ("5E-002") below. Singles are widened exactly before formatting, so pass
// a float as float: 12.3f gives " 12.30000019073486 ".
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/integer_forms.h"

namespace zeb {

std::string freeFormat(double v);
inline std::string freeFormat(float v) { return freeFormat(static_cast<double>(v)); }

// Print form: the free format unchanged.
std::string printForm(double v);
inline std::string printForm(float v) { return printForm(static_cast<double>(v)); }

// String form: the free format without its trailing blank.
std::string stringForm(double v);
inline std::string stringForm(float v) { return stringForm(static_cast<double>(v)); }

// Compact list form: no leading or trailing blank; items joined by commas.
std::string compactForm(double v);
std::string compactList(std::initializer_list<double> values);

// Picture form for pictures of '#' with at most one '.', e.g. "####", "###.###".
// Overflow gives "%" + the free format without its leading blank.
std::string pictureForm(std::string_view picture, double v);
inline std::string pictureForm(std::string_view picture, float v) {
    return pictureForm(picture, static_cast<double>(v));
}

// The same forms appended to `out`, for writers that build long texts.
void appendStringForm(std::string& out, double v);
void appendCompactForm(std::string& out, double v);
void appendPictureForm(std::string& out, std::string_view picture, double v);

// Readable form, for results a control engineer reads (the transfer
// functions): 12 significant digits without trailing zeros, "0.5", "-2",
// "1e-06", "1.5e+12" (fixed from 1e-4 up to below 1e12, else an exponent of
// at least two digits). The decimal digits may come from an exact or
// certified computation whose value lies outside the range of doubles.
struct ReadableDecimal {
    bool negative = false;
    std::string digits;  // significant digits, the first one not 0; "" for zero
    long exponent = 0;   // value = d1.d2d3... x 10^exponent
};
inline constexpr int ReadableDigits = 12;
std::string readableForm(const ReadableDecimal& v);
std::string readableForm(double v);
// The decimal of a finite double rounded to ReadableDigits digits, and the
// double nearest to a decimal (infinite or 0 beyond the range of doubles).
ReadableDecimal readableDecimal(double v);
double readableValue(const ReadableDecimal& v);

// Print zones: 14 columns wide, starting at columns 1, 15, 29, ...
inline constexpr int PrintZoneWidth = 14;
// Column (1-based) where a comma item continues printing from column `col`
// on a screen `width` columns wide; 0 means a new line is started instead.
int nextPrintZone(int col, int width = 80);

}  // namespace zeb
