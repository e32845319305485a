#include "picture/numforms.h"

#include <cmath>
#include <cstdlib>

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
        out.append(digits, putStringInteger(digits, static_cast<long long>(v)));
        return;
    }
    appendStringForm(out, v);
}

// The first `width` characters of the fixed string form. Exponent forms are
// rare (values below 0.1): they take the string-making path.
void appendCut(std::string& out, double v, size_t width) {
    const size_t start = out.size();
    appendStringText(out, v);
    if (out.find('E', start) != std::string::npos) {
        out.resize(start);
        out += fixedStringForm(v);
    }
    if (out.size() > start + width) out.resize(start + width);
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

}  // namespace zeb
