// Certified roots (see the header).
//
// Sections:
//   Decimals         balls and rationals to correctly rounded decimals
//   Isolation        disjoint enclosures of the roots of one square-free factor
//   Factors          the split r, -r / rest, known factors, multiplicities
#include "analysis/certified_roots.h"

#include <acb_poly.h>
#include <flint/fmpz_poly_factor.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace zeb {

// --- Decimals ----------------------------------------------------------------------

namespace {

// The readable digits of an exact binary number, rounded to nearest.
ReadableDecimal decimalOf(const arf_struct* x) {
    ReadableDecimal d;
    if (arf_is_zero(x)) return d;
    mpfr_t m;
    mpfr_init2(m, std::max<mpfr_prec_t>(64, static_cast<mpfr_prec_t>(arf_bits(x)) + 2));
    arf_get_mpfr(m, x, MPFR_RNDN);
    mpfr_exp_t e = 0;
    char* text = mpfr_get_str(nullptr, &e, 10, ReadableDigits, m, MPFR_RNDN);
    std::string s(text);
    mpfr_free_str(text);
    mpfr_clear(m);
    if (!s.empty() && s[0] == '-') {
        d.negative = true;
        s.erase(0, 1);
    }
    d.digits = s;
    d.exponent = static_cast<long>(e) - 1;
    return d;
}

bool sameDecimal(const ReadableDecimal& a, const ReadableDecimal& b) {
    return a.negative == b.negative && a.digits == b.digits && a.exponent == b.exponent;
}

ReadableDecimal midpointDecimal(const arb_struct* x) { return decimalOf(arb_midref(x)); }

ReadableDecimal negated(ReadableDecimal d) {
    if (!d.digits.empty()) d.negative = !d.negative;
    return d;
}

}  // namespace

bool roundedDecimal(const arb_struct* x, ReadableDecimal& out) {
    if (arb_is_zero(x)) {
        out = ReadableDecimal{};
        return true;
    }
    if (arb_contains_zero(x)) return false;
    const slong prec = std::max<slong>(64, arf_bits(arb_midref(x)) + 8);
    arf_t low, high;
    arf_init(low);
    arf_init(high);
    arb_get_lbound_arf(low, x, prec);
    arb_get_ubound_arf(high, x, prec);
    const ReadableDecimal a = decimalOf(low);
    const ReadableDecimal b = decimalOf(high);
    arf_clear(low);
    arf_clear(high);
    if (!sameDecimal(a, b)) return false;
    out = a;
    return true;
}

ReadableDecimal rationalDecimal(const fmpq* q) {
    RealBall x;
    for (slong prec = 128; prec <= 16384; prec *= 2) {
        arb_set_fmpq(x.get(), q, prec);
        ReadableDecimal d;
        if (roundedDecimal(x.get(), d)) return d;
    }
    return midpointDecimal(x.get());  // only an exact tie between two decimals gets here
}

double rationalValue(const fmpq* q) {
    RealBall x;
    arb_set_fmpq(x.get(), q, 128);
    return arf_get_d(arb_midref(x.get()), ARF_RND_NEAR);
}

void sortRoots(std::vector<CertifiedRoot>& r) {
    // By real part, a real root before a pair, the member with im > 0 first.
    std::stable_sort(r.begin(), r.end(), [](const CertifiedRoot& a, const CertifiedRoot& b) {
        const double ra = a.reValue(), rb = b.reValue();
        if (ra != rb) return ra < rb;
        if (a.isReal() != b.isReal()) return a.isReal();
        const double ia = a.imValue(), ib = b.imValue();
        if ((ia > 0) != (ib > 0)) return ia > 0;
        return std::abs(ia) < std::abs(ib);
    });
}

// --- Isolation ---------------------------------------------------------------------

namespace {

// One square-free factor being solved: its polynomial and the enclosures of
// the last attempt (the next one starts from their midpoints).
struct Isolation {
    const fmpz_poly_struct* poly;
    std::vector<ComplexBall> last;
};

// Starting points for a factor of high degree: the approximations whose
// Newton step for the factor is shortest, one per root, made distinct.
std::vector<ComplexBall> startingPoints(const fmpz_poly_struct* f, const std::vector<std::complex<double>>& approx,
                                        slong prec) {
    const slong d = fmpz_poly_degree(f);
    if (d <= 8 || static_cast<slong>(approx.size()) < d) return {};
    acb_poly_t p;
    acb_poly_init(p);
    acb_poly_set_fmpz_poly(p, f, prec);
    std::vector<std::pair<double, size_t>> steps;
    ComplexBall z, v, dv;
    for (size_t k = 0; k < approx.size(); ++k) {
        acb_set_d_d(z.get(), approx[k].real(), approx[k].imag());
        acb_poly_evaluate2(v.get(), dv.get(), p, z.get(), prec);
        acb_div(v.get(), v.get(), dv.get(), prec);
        double step = 1e300;
        if (acb_is_finite(v.get())) {
            mag_t m;
            mag_init(m);
            acb_get_mag(m, v.get());
            step = mag_get_d(m);
            mag_clear(m);
        }
        steps.emplace_back(step, k);
    }
    acb_poly_clear(p);
    std::stable_sort(steps.begin(), steps.end());
    std::vector<ComplexBall> start(static_cast<size_t>(d));
    for (slong k = 0; k < d; ++k) {
        std::complex<double> g = approx[steps[static_cast<size_t>(k)].second];
        // Equal starting points never separate in the iteration.
        g *= 1.0 + 1e-9 * static_cast<double>(k + 1);
        g += std::complex<double>(0.0, 1e-12 * static_cast<double>(k + 1));
        acb_set_d_d(start[static_cast<size_t>(k)].get(), g.real(), g.imag());
    }
    return start;
}

// Encloses every root of the square-free factor in its own ball at working
// precision `prec`; a root whose ball meets the real axis and can be widened
// into a ball symmetric about it that meets no other is real (the factor has
// real coefficients), and gets an imaginary part of exactly 0. False when
// the roots are not separated yet, or a real part that must have a sign
// (`signedReal`) still contains 0.
bool isolate(Isolation& iso, slong prec, const std::vector<std::complex<double>>& approx, bool signedReal) {
    const slong d = fmpz_poly_degree(iso.poly);
    acb_poly_t p;
    acb_poly_init(p);
    acb_poly_set_fmpz_poly(p, iso.poly, prec);
    std::vector<ComplexBall> start = iso.last;
    if (start.empty()) start = startingPoints(iso.poly, approx, prec);
    acb_ptr initial = nullptr;
    acb_ptr found = _acb_vec_init(d);
    if (!start.empty()) {
        initial = _acb_vec_init(d);
        for (slong k = 0; k < d; ++k) acb_get_mid(initial + k, start[static_cast<size_t>(k)].get());
    }
    // From good starting points a few steps converge (quadratically); a
    // failure raises the precision and starts again from where these ended.
    const slong isolated = acb_poly_find_roots(found, p, initial, initial != nullptr ? 6 : 0, prec);
    acb_poly_clear(p);
    if (initial != nullptr) _acb_vec_clear(initial, d);
    iso.last.assign(static_cast<size_t>(d), ComplexBall{});
    for (slong k = 0; k < d; ++k) acb_set(iso.last[static_cast<size_t>(k)].get(), found + k);
    _acb_vec_clear(found, d);
    if (isolated < d) return false;

    ComplexBall widened;
    for (slong k = 0; k < d; ++k) {
        acb_struct* r = iso.last[static_cast<size_t>(k)].get();
        if (arb_contains_zero(acb_imagref(r))) {
            acb_set(widened.get(), r);
            arb_t reach;
            arb_init(reach);
            arb_get_abs_ubound_arf(arb_midref(reach), acb_imagref(r), prec);
            arb_zero(acb_imagref(widened.get()));
            arb_add_error(acb_imagref(widened.get()), reach);
            arb_clear(reach);
            for (slong j = 0; j < d; ++j) {
                if (j != k && acb_overlaps(widened.get(), iso.last[static_cast<size_t>(j)].get())) return false;
            }
            arb_zero(acb_imagref(r));
        }
        if (signedReal && arb_contains_zero(acb_realref(r))) return false;
    }
    return true;
}

// The readable parts of a root ball (a part exactly 0 stays 0); false when
// one of them does not round to one decimal yet and `strict`.
bool rootDecimals(const acb_struct* r, slong prec, bool strict, CertifiedRoot& out) {
    // Past the last precision only a tie between two decimals is settled by
    // the midpoint; a sign is never guessed.
    auto part = [&](const arb_struct* x, ReadableDecimal& d) {
        if (roundedDecimal(x, d)) return true;
        if (arb_contains_zero(x)) return false;
        d = midpointDecimal(x);
        return !strict;
    };
    bool ok = part(acb_realref(r), out.re) && part(acb_imagref(r), out.im);
    if (!ok) return false;
    if (arb_is_zero(acb_imagref(r))) {
        out.pairLinear = negated(out.re);
        out.pairConstant = ReadableDecimal{};
        return true;
    }
    RealBall b, c, t;
    arb_mul_si(b.get(), acb_realref(r), -2, prec);
    arb_sqr(c.get(), acb_realref(r), prec);
    arb_sqr(t.get(), acb_imagref(r), prec);
    arb_add(c.get(), c.get(), t.get(), prec);
    return part(b.get(), out.pairLinear) && part(c.get(), out.pairConstant);
}

}  // namespace

// --- Factors -----------------------------------------------------------------------

namespace {

void normalise(fmpz_poly_struct* f) {
    fmpz_poly_primitive_part(f, f);
    if (fmpz_sgn(fmpz_poly_lead(f)) < 0) fmpz_poly_neg(f, f);
}

// f(-s)
void reflected(fmpz_poly_struct* out, const fmpz_poly_struct* f) {
    fmpz_poly_set(out, f);
    for (slong k = 1; k <= fmpz_poly_degree(f); k += 2) {
        fmpz* c = out->coeffs + k;
        fmpz_neg(c, c);
    }
}

}  // namespace

const std::vector<std::complex<double>>& RootFinder::approximations() {
    if (!approximate_) approximate_ = approximateRoots_ ? approximateRoots_() : std::vector<std::complex<double>>{};
    return *approximate_;
}

void RootFinder::addKnownFactors(const fmpz_poly_struct* p) {
    if (fmpz_poly_degree(p) < 1) return;
    fmpz_poly_factor_t fac;
    fmpz_poly_factor_init(fac);
    fmpz_poly_factor_squarefree(fac, p);
    for (slong i = 0; i < fac->num; ++i) known(fac->p + i);
    fmpz_poly_factor_clear(fac);
}

RootFinder::Factor& RootFinder::known(const fmpz_poly_struct* f) {
    IntPoly g;
    fmpz_poly_set(g.get(), f);
    normalise(g.get());
    for (Factor& k : factors_) {
        if (fmpz_poly_equal(k.poly.get(), g.get())) return k;
    }
    factors_.push_back(Factor{std::move(g), false, {}});
    return factors_.back();
}

std::vector<CertifiedRoot> RootFinder::roots(const fmpz_poly_struct* p) {
    std::vector<CertifiedRoot> out;
    if (fmpz_poly_degree(p) < 1) return out;
    fmpz_poly_factor_t fac;
    fmpz_poly_factor_init(fac);
    fmpz_poly_factor_squarefree(fac, p);
    IntPoly rest, quotient;
    auto take = [&](Factor& f, int multiplicity) {
        solve(f);
        for (CertifiedRoot r : f.roots) {
            r.multiplicity = multiplicity;
            out.push_back(r);
        }
    };
    for (slong i = 0; i < fac->num; ++i) {
        const int multiplicity = static_cast<int>(fac->exp[i]);
        fmpz_poly_set(rest.get(), fac->p + i);
        normalise(rest.get());
        // Known factors first; the list may grow while it is walked (take()
        // only solves), so it is indexed.
        for (size_t k = 0; k < factors_.size() && fmpz_poly_degree(rest.get()) >= 1; ++k) {
            if (fmpz_poly_degree(factors_[k].poly.get()) > fmpz_poly_degree(rest.get())) continue;
            if (!fmpz_poly_divides(quotient.get(), rest.get(), factors_[k].poly.get())) continue;
            take(factors_[k], multiplicity);
            fmpz_poly_swap(rest.get(), quotient.get());
        }
        if (fmpz_poly_degree(rest.get()) >= 1) take(known(rest.get()), multiplicity);
    }
    fmpz_poly_factor_clear(fac);
    sortRoots(out);
    return out;
}

void RootFinder::solve(Factor& f) {
    if (f.solved) return;
    f.solved = true;
    const fmpz_poly_struct* poly = f.poly.get();
    if (fmpz_poly_degree(poly) == 1) {
        // c1 s + c0: the root -c0/c1, exactly.
        Rational r;
        fmpq_set_fmpz_frac(r.get(), poly->coeffs, poly->coeffs + 1);
        CertifiedRoot root;
        root.pairLinear = rationalDecimal(r.get());
        root.re = negated(root.pairLinear);
        f.roots.push_back(root);
        return;
    }
    // f = e * rest, e = gcd(f(s), f(-s)) holding the roots whose negatives are
    // roots too (those on the imaginary axis among them): e = s^k h(s^2).
    IntPoly minus, e, rest, h;
    reflected(minus.get(), poly);
    fmpz_poly_gcd(e.get(), poly, minus.get());
    fmpz_poly_div(rest.get(), poly, e.get());
    const bool rootAtZero = fmpz_poly_degree(e.get()) >= 1 && fmpz_is_zero(e.get()->coeffs);
    if (rootAtZero) fmpz_poly_shift_right(e.get(), e.get(), 1);
    for (slong k = 0; k <= fmpz_poly_degree(e.get()); k += 2) fmpz_poly_set_coeff_fmpz(h.get(), k / 2, e.get()->coeffs + k);
    if (rootAtZero) f.roots.push_back(CertifiedRoot{});

    Isolation hIso{h.get(), {}}, restIso{rest.get(), {}};
    auto bitsOf = [](const fmpz_poly_struct* q) { return std::labs(fmpz_poly_max_bits(q)); };
    // The coefficients' size is a fair first guess of the precision that the
    // roots of an expanded product need.
    const slong first = std::max<slong>(64, std::max(bitsOf(h.get()), bitsOf(rest.get())) / 12);
    const slong last = std::max<slong>(first * 64, 8192);
    const std::vector<std::complex<double>> none;
    for (slong prec = first;; prec *= 2) {
        const bool strict = prec < last;
        std::vector<CertifiedRoot> found;
        bool ok = true;
        if (fmpz_poly_degree(h.get()) >= 1) {
            ok = isolate(hIso, prec, none, false);
            for (size_t k = 0; ok && k < hIso.last.size(); ++k) {
                const acb_struct* t = hIso.last[k].get();
                ComplexBall s;
                if (arb_is_zero(acb_imagref(t))) {
                    // t real and not 0: two real roots or a pair on the imaginary axis.
                    if (arb_contains_zero(acb_realref(t))) {
                        ok = false;
                        break;
                    }
                    RealBall a;
                    arb_abs(a.get(), acb_realref(t));
                    arb_sqrt(a.get(), a.get(), prec);
                    if (arb_is_positive(acb_realref(t))) {
                        arb_set(acb_realref(s.get()), a.get());
                    } else {
                        arb_set(acb_imagref(s.get()), a.get());
                    }
                } else {
                    acb_sqrt(s.get(), t, prec);
                }
                for (int sign : {1, -1}) {
                    ComplexBall r;
                    acb_mul_si(r.get(), s.get(), sign, prec);
                    CertifiedRoot root;
                    ok = ok && rootDecimals(r.get(), prec, strict, root);
                    found.push_back(root);
                }
            }
        }
        if (ok && fmpz_poly_degree(rest.get()) >= 1) {
            ok = isolate(restIso, prec, fmpz_poly_degree(rest.get()) > 8 ? approximations() : none, true);
            for (size_t k = 0; ok && k < restIso.last.size(); ++k) {
                CertifiedRoot root;
                ok = rootDecimals(restIso.last[k].get(), prec, strict, root);
                found.push_back(root);
            }
        }
        if (ok) {
            for (const CertifiedRoot& r : found) f.roots.push_back(r);
            return;
        }
        if (prec > (slong{1} << 22)) throw std::runtime_error("the roots of a factor could not be separated");
    }
}

}  // namespace zeb
