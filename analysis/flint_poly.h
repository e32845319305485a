// Owners for the FLINT and Arb values the exact transfer functions compute
// with: each holds one initialised value and clears it, and gives the
// library's pointer with get(). Internal to the analysis library.
#pragma once

#include <flint/fmpq.h>
#include <flint/fmpq_poly.h>
#include <flint/fmpz_poly.h>
#include <flint/fmpz_poly_q.h>

#include <acb.h>
#include <arb.h>

#include <string>

namespace zeb {

template <typename T, void (*Init)(T*), void (*Clear)(T*), void (*Set)(T*, const T*), void (*Swap)(T*, T*)>
class FlintValue {
public:
    FlintValue() { Init(v_); }
    FlintValue(const FlintValue& o) {
        Init(v_);
        Set(v_, o.v_);
    }
    FlintValue(FlintValue&& o) noexcept {
        Init(v_);
        Swap(v_, o.v_);
    }
    FlintValue& operator=(FlintValue o) noexcept {
        Swap(v_, o.v_);
        return *this;
    }
    ~FlintValue() { Clear(v_); }
    T* get() { return v_; }
    const T* get() const { return v_; }

private:
    T v_[1];
};

namespace flintdetail {
inline void fmpzPolySet(fmpz_poly_struct* a, const fmpz_poly_struct* b) { fmpz_poly_set(a, b); }
inline void fmpqSet(fmpq* a, const fmpq* b) { fmpq_set(a, b); }
inline void fmpqInit(fmpq* a) { fmpq_init(a); }
inline void fmpqClear(fmpq* a) { fmpq_clear(a); }
inline void fmpqSwap(fmpq* a, fmpq* b) { fmpq_swap(a, b); }
inline void ratInit(fmpz_poly_q_struct* a) { fmpz_poly_q_init(a); }
inline void ratSet(fmpz_poly_q_struct* a, const fmpz_poly_q_struct* b) { fmpz_poly_q_set(a, b); }
inline void ratSwap(fmpz_poly_q_struct* a, fmpz_poly_q_struct* b) { fmpz_poly_q_swap(a, b); }
inline void acbInit(acb_struct* a) { acb_init(a); }
inline void acbClear(acb_struct* a) { acb_clear(a); }
inline void acbSet(acb_struct* a, const acb_struct* b) { acb_set(a, b); }
inline void acbSwap(acb_struct* a, acb_struct* b) { acb_swap(a, b); }
inline void arbInit(arb_struct* a) { arb_init(a); }
inline void arbClear(arb_struct* a) { arb_clear(a); }
inline void arbSet(arb_struct* a, const arb_struct* b) { arb_set(a, b); }
inline void arbSwap(arb_struct* a, arb_struct* b) { arb_swap(a, b); }
}  // namespace flintdetail

// A polynomial with integer coefficients.
using IntPoly = FlintValue<fmpz_poly_struct, fmpz_poly_init, fmpz_poly_clear, flintdetail::fmpzPolySet, fmpz_poly_swap>;
// An exact rational number.
using Rational = FlintValue<fmpq, flintdetail::fmpqInit, flintdetail::fmpqClear, flintdetail::fmpqSet, flintdetail::fmpqSwap>;
// A rational function in s, kept reduced (numerator and denominator coprime).
using RationalFunction = FlintValue<fmpz_poly_q_struct, flintdetail::ratInit, fmpz_poly_q_clear, flintdetail::ratSet,
                                    flintdetail::ratSwap>;
// Certified enclosures: a complex ball and a real ball.
using ComplexBall = FlintValue<acb_struct, flintdetail::acbInit, flintdetail::acbClear, flintdetail::acbSet, flintdetail::acbSwap>;
using RealBall = FlintValue<arb_struct, flintdetail::arbInit, flintdetail::arbClear, flintdetail::arbSet, flintdetail::arbSwap>;

// The text of an exact rational: "-3", "2/45".
inline std::string rationalText(const fmpq* q) {
    char* text = fmpq_get_str(nullptr, 10, q);
    std::string out(text);
    flint_free(text);
    return out;
}

}  // namespace zeb
