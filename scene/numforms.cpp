#include "scene/numforms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/numfmt.h"

namespace zeb {

std::string formS(double v) { return stringForm(v); }
std::string formN(double v) { return printForm(v); }

std::string formT(double v) {
    const std::string s = stringForm(v);
    return s.empty() ? s : s.substr(1);
}

std::string fixedStringForm(double v) {
    std::string s = stringForm(v);  // not const: returned without a copy
    const size_t e = s.find('E');
    if (e == std::string::npos || e + 1 >= s.size() || s[e + 1] != '-') return s;
    // s = sign, d1 [ "." d2...dn ], "E-", three exponent digits: the value is
    // d1.d2...dn x 10^-k, i.e. "." followed by k-1 zeros and the digits.
    const int k = std::atoi(s.c_str() + e + 2);
    std::string digits;
    for (size_t i = 1; i < e; ++i) {
        if (s[i] != '.') digits += s[i];
    }
    return s.substr(0, 1) + "." + std::string(static_cast<size_t>(k > 0 ? k - 1 : 0), '0') +
           digits;
}

std::string formF5(double v) { return fixedStringForm(v).substr(0, 5); }
std::string formF6(double v) { return fixedStringForm(v).substr(0, 6); }

namespace {

// The string form. Whole numbers, most of a writer's numbers, take the
// formatter's integer layout (the same text, without its general search).
void appendStringText(std::string& out, double v) {
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        char digits[IntegerFormRoom];
        const char* end = putStringInteger(digits, static_cast<long long>(v));
        out.append(digits, static_cast<size_t>(end - digits));
        return;
    }
    appendStringForm(out, v);
}

// The first `width` characters of the fixed string form.
void appendCut(std::string& out, double v, size_t width) {
    const std::string fixed = fixedStringForm(v);
    out.append(fixed, 0, std::min(width, fixed.size()));
}

}  // namespace

void appendNumber(std::string& out, NumberText n) {
    switch (n.cut) {
    case NumberCut::S: appendStringText(out, n.value); break;
    case NumberCut::F5: appendCut(out, n.value, 5); break;
    case NumberCut::F6: appendCut(out, n.value, 6); break;
    case NumberCut::N:
        appendStringText(out, n.value);
        out += ' ';
        break;
    case NumberCut::T: {
        const size_t start = out.size();
        appendStringText(out, n.value);
        out.erase(start, 1);
        break;
    }
    }
}

char* putNumber(char* at, NumberText n) {
    const double v = n.value;
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        // Whole numbers: the integer layout of the string form, which has
        // no exponent, so that every cut is its first characters.
        char* end = putStringInteger(at, static_cast<long long>(v));
        switch (n.cut) {
        case NumberCut::S: return end;
        case NumberCut::F5: return std::min(end, at + 5);
        case NumberCut::F6: return std::min(end, at + 6);
        case NumberCut::N:
            *end = ' ';
            return end + 1;
        case NumberCut::T:
            std::memmove(at, at + 1, static_cast<size_t>(end - at - 1));
            return end - 1;
        }
    }
    std::string text;
    appendNumber(text, n);
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}

}  // namespace zeb
