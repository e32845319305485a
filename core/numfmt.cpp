// Number formatting.
//
// Implementation notes. Every form starts from the free format. Integers below
// 10^16 are written from an int64 directly. Every other value is rounded once
// to 16 significant digits, correctly (round half to even on the exact binary
// value), by std::to_chars in scientific form; the digits and the decimal
// exponent are then laid out in fixed or exponent form. Pictures work on the
// decimal digits of the free format, never on the binary value, so that a
// picture and a free-format text of the same number always agree.
#include "core/numfmt.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/error.h"

namespace zeb {

namespace {

// Location number reported when a value that is not a finite number reaches
// the formatter.
constexpr int NonFiniteLocation = 1701;

constexpr int SignificantDigits = 16;

// Appends the decimal digits of n (n >= 0).
void appendDigits(std::string& out, uint64_t n) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, res.ptr);
}

// A value as decimal digits: value = 0.d1 d2 ... dn x 10^pointPos, digits
// without leading zeros ("" for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    int pointPos = 0;  // digits before the decimal point (may be <= 0 or > n)
};

// The 16 correctly rounded significant digits of a finite, non-zero |v| and
// the exponent of d1.d2...d16.
void roundedDigits(double v, char digits[SignificantDigits], int& exponent) {
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v),
                             std::chars_format::scientific, SignificantDigits - 1);
    // Layout: d '.' 15 digits 'e' sign exponent
    digits[0] = buf[0];
    std::memcpy(digits + 1, buf + 2, SignificantDigits - 1);
    const char* e = buf + 2 + (SignificantDigits - 1);  // at 'e'
    int x = 0;
    std::from_chars(e + 2, res.ptr, x);
    exponent = (e[1] == '-') ? -x : x;
}

bool isSmallInteger(double v) {
    return std::fabs(v) < 1e16 && v == std::trunc(v);
}

void checkFinite(double v) {
    if (!std::isfinite(v))
        throw ZebError(err::Overflow, NonFiniteLocation,
                       "Overflow: a number that is not finite cannot be written");
}

// Free-format digits without sign position and trailing blank.
void appendFreeDigits(std::string& out, double v) {
    if (v == 0) {
        out += '0';
        return;
    }
    if (isSmallInteger(v)) {
        appendDigits(out, static_cast<uint64_t>(std::fabs(v)));
        return;
    }
    char d[SignificantDigits];
    int x = 0;
    roundedDigits(v, d, x);
    int last = SignificantDigits - 1;  // last digit kept after stripping zeros
    if (x >= -1 && x <= SignificantDigits - 1) {
        // Fixed form: x + 1 digits before the point.
        int before = x + 1;
        while (last >= before && d[last] == '0') --last;
        out.append(d, static_cast<size_t>(before));
        if (last >= before) {
            out += '.';
            out.append(d + before, static_cast<size_t>(last - before + 1));
        }
        return;
    }
    while (last >= 1 && d[last] == '0') --last;
    out += d[0];
    if (last >= 1) {
        out += '.';
        out.append(d + 1, static_cast<size_t>(last));
    }
    out += 'E';
    out += x < 0 ? '-' : '+';
    int ax = std::abs(x);
    out += static_cast<char>('0' + ax / 100);
    out += static_cast<char>('0' + ax / 10 % 10);
    out += static_cast<char>('0' + ax % 10);
}

// The free format's value as exact decimal digits.
Decimal decimalOf(double v) {
    Decimal dec;
    dec.negative = std::signbit(v) && v != 0;
    if (v == 0) return dec;
    if (isSmallInteger(v)) {
        appendDigits(dec.digits, static_cast<uint64_t>(std::fabs(v)));
        dec.pointPos = static_cast<int>(dec.digits.size());
        return dec;
    }
    char d[SignificantDigits];
    int x = 0;
    roundedDigits(v, d, x);
    int last = SignificantDigits - 1;
    while (last > 0 && d[last] == '0') --last;
    dec.digits.assign(d, static_cast<size_t>(last + 1));
    dec.pointPos = x + 1;
    return dec;
}

}  // namespace

std::string freeFormat(double v) {
    checkFinite(v);
    if (isSmallInteger(v)) {
        // Coordinates and counts, most numbers a writer puts out: laid out
        // in a buffer and made a string once.
        char buf[IntegerFormRoom + 1];
        char* end = putStringInteger(buf, static_cast<long long>(v));
        *end++ = ' ';
        return std::string(buf, end);
    }
    // No reserve: most numbers fit the string's own small buffer, and a
    // reserve beyond it would allocate for every one.
    std::string out;
    out += (v < 0) ? '-' : ' ';
    appendFreeDigits(out, v);
    out += ' ';
    return out;
}

std::string printForm(double v) { return freeFormat(v); }

std::string stringForm(double v) {
    std::string s = freeFormat(v);
    s.pop_back();
    return s;
}

std::string compactForm(double v) {
    checkFinite(v);
    std::string out;
    if (v < 0) out += '-';
    appendFreeDigits(out, v);
    return out;
}

void appendStringForm(std::string& out, double v) {
    checkFinite(v);
    out += (v < 0) ? '-' : ' ';
    appendFreeDigits(out, v);
}

void appendCompactForm(std::string& out, double v) {
    checkFinite(v);
    if (v < 0) out += '-';
    appendFreeDigits(out, v);
}

std::string compactList(std::initializer_list<double> values) {
    std::string out;
    bool first = true;
    for (double v : values) {
        if (!first) out += ',';
        first = false;
        checkFinite(v);
        if (v < 0) out += '-';
        appendFreeDigits(out, v);
    }
    return out;
}

std::string pictureForm(std::string_view picture, double v) {
    std::string out;
    appendPictureForm(out, picture, v);
    return out;
}

void appendPictureForm(std::string& out, std::string_view picture, double v) {
    checkFinite(v);
    size_t point = picture.find('.');
    int n = static_cast<int>(point == std::string_view::npos ? picture.size() : point);
    int k = point == std::string_view::npos ? 0 : static_cast<int>(picture.size() - point - 1);

    // Integers (every model column) need no rounding: lay them out directly.
    if (isSmallInteger(v)) {
        char buf[24];
        char* p = buf;
        if (v < 0) *p++ = '-';
        p = std::to_chars(p, buf + sizeof buf, static_cast<uint64_t>(std::fabs(v))).ptr;
        const int width = static_cast<int>(p - buf);
        if (width > n) {
            out += '%';
            out.append(buf, p);
            out += ' ';
            return;
        }
        // Blanks, the digits right-aligned in the integer places, then the
        // point and zero decimals: laid out in place in one step.
        const size_t start = out.size();
        const size_t decimals = point == std::string_view::npos ? 0 : static_cast<size_t>(k) + 1;
        out.resize(start + static_cast<size_t>(n) + decimals, ' ');
        char* at = out.data() + start;
        std::memcpy(at + (n - width), buf, static_cast<size_t>(width));
        if (decimals > 0) {
            at[n] = '.';
            std::memset(at + n + 1, '0', static_cast<size_t>(k));
        }
        return;
    }

    Decimal dec = decimalOf(v);

    // Keep the digits down to the k-th decimal; pad with zeros to reach it.
    // kept = integer digits followed by k decimals, as one digit string.
    int keepCount = dec.pointPos + k;  // number of significant digits kept
    std::string kept;
    bool roundUp = false;
    if (keepCount <= 0) {
        // Everything is dropped; the first dropped digit is the first digit
        // only when the value starts right after the last kept position.
        roundUp = keepCount == 0 && !dec.digits.empty() && dec.digits[0] >= '5';
    } else {
        if (static_cast<int>(dec.digits.size()) > keepCount) {
            kept.assign(dec.digits, 0, static_cast<size_t>(keepCount));
            roundUp = dec.digits[static_cast<size_t>(keepCount)] >= '5';
        } else {
            kept = dec.digits;
            kept.append(static_cast<size_t>(keepCount) - dec.digits.size(), '0');
        }
    }
    // Integer digits before the point of `kept`, after rounding.
    int intDigits = std::max(dec.pointPos, 0);
    if (keepCount <= 0) {
        kept.assign(static_cast<size_t>(k), '0');
        intDigits = 0;
    } else if (dec.pointPos < 0) {
        // Value below 10^-1 with k decimals: leading zero decimals in front.
        kept.insert(0, static_cast<size_t>(-dec.pointPos), '0');
    }
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++kept[static_cast<size_t>(i)];
        } else {
            kept.insert(kept.begin(), '1');
            ++intDigits;
        }
    }

    std::string intPart = kept.substr(0, static_cast<size_t>(intDigits));
    std::string fracPart = kept.substr(static_cast<size_t>(intDigits));
    if (intPart.empty() && n > 0) intPart = "0";
    if (dec.negative) intPart.insert(intPart.begin(), '-');

    if (static_cast<int>(intPart.size()) > n) {
        out += '%';
        out += freeFormat(v).substr(v < 0 ? 0 : 1);
        return;
    }
    out.append(static_cast<size_t>(n) - intPart.size(), ' ');
    out += intPart;
    if (point != std::string_view::npos) {
        out += '.';
        out += fracPart;
    }
}

int nextPrintZone(int col, int width) {
    int next = ((col - 1) / PrintZoneWidth + 1) * PrintZoneWidth + 1;
    if (col < 1) next = 1;
    if (next > width - PrintZoneWidth) return 0;
    return next;
}

// --- Readable form ------------------------------------------------------------

ReadableDecimal readableDecimal(double v) {
    ReadableDecimal d;
    if (v == 0.0 || !std::isfinite(v)) return d;
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific,
                             ReadableDigits - 1);
    const std::string text(buf, res.ptr);
    const size_t e = text.find('e');
    d.negative = v < 0;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.') d.digits += text[i];
    }
    d.exponent = std::strtol(text.c_str() + e + 1, nullptr, 10);
    return d;
}

std::string readableForm(const ReadableDecimal& v) {
    std::string digits = v.digits;
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) return "0";
    std::string out = v.negative ? "-" : "";
    const long x = v.exponent;
    const long n = static_cast<long>(digits.size());
    if (x >= -4 && x < ReadableDigits) {
        if (x < 0) {
            out += "0." + std::string(static_cast<size_t>(-x - 1), '0') + digits;
        } else if (n <= x + 1) {
            out += digits + std::string(static_cast<size_t>(x + 1 - n), '0');
        } else {
            out += digits.substr(0, static_cast<size_t>(x + 1)) + "." + digits.substr(static_cast<size_t>(x + 1));
        }
        return out;
    }
    out += digits.substr(0, 1);
    if (n > 1) out += "." + digits.substr(1);
    const long magnitude = x < 0 ? -x : x;
    out += std::string(x < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
    return out;
}

double readableValue(const ReadableDecimal& v) {
    if (v.digits.empty()) return 0.0;
    const std::string text = std::string(v.negative ? "-" : "") + v.digits.substr(0, 1) + "." + v.digits.substr(1) +
                             "e" + std::to_string(v.exponent);
    return std::strtod(text.c_str(), nullptr);
}

std::string readableForm(double v) { return readableForm(readableDecimal(v)); }

}  // namespace zeb
