// A root of a polynomial in s (a pole or a zero) as the exact transfer
// functions give it: each part correctly rounded to the readable digits.
#pragma once

#include "core/numfmt.h"

namespace zeb {

struct CertifiedRoot {
    ReadableDecimal re;  // digits "" when the part is exactly 0
    ReadableDecimal im;
    int multiplicity = 1;
    // For a root with im > 0: the factor s^2 + pairLinear s + pairConstant
    // that it makes with its conjugate; for a real root r: pairLinear is -r.
    ReadableDecimal pairLinear;
    ReadableDecimal pairConstant;

    double reValue() const { return readableValue(re); }
    double imValue() const { return readableValue(im); }
    bool isReal() const { return im.digits.empty(); }
};

}  // namespace zeb
