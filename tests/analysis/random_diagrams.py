# Random block diagrams against an independent exact computation.
#
#   random_diagrams.py write DIR FIRST COUNT   writes dN.zem and cases.json
#   random_diagrams.py check DIR               reads dN.json (the functions) or
#                                              dN.err (a refusal) and compares
#
# The diagrams have chains, parallel paths, junctions and corners, summers with
# signed inputs fed back from later blocks (loops, feed-through blocks among
# them, so algebraic loops solvable and singular), direct wires from inputs to
# outputs, up to three inputs and outputs (labelled in some), coefficients
# from 1e-12 to 1e12, repeated and near-equal roots and shared factors.
#
# The oracle does not follow how a diagram was drawn: it writes one linear
# equation per element (a block's output is G times its signed input, a
# summer's the signed sum, a junction's or corner's its input) and solves the
# system over Q(s) with sympy. The functions must agree exactly (reduced, den
# monic), the gain at s = 0 exactly, every pole, zero and hidden pole with its
# multiplicity, each part correctly rounded to 12 digits, and the verdict
# (Routh on the exact characteristic polynomial).
import random, sys, json, os
from fractions import Fraction
from decimal import Decimal, getcontext
getcontext().prec = 200

# Odd seeds draw larger diagrams of mostly static blocks (many algebraic loops).
BIG = False
DEGREES = [0, 1, 1, 1, 2, 2, 3]
MAXNODES = 12
KIN, KOUT, KCOR, KBLK, KSUM, KLAB, KJUN = 1, 2, 3, 4, 5, 6, 7

def dec(fr):
    # a Fraction with a terminating decimal expansion, as text
    d = Decimal(fr.numerator) / Decimal(fr.denominator)
    t = format(d.normalize(), 'f') if abs(d) < Decimal('1e15') and (d == 0 or abs(d) > Decimal('1e-15')) else format(d.normalize(), 'e')
    return t

ROOTS = ['1', '2', '0.5', '3', '0.1', '10', '1e-7', '1e6', '0.25', '5', '1.5', '0', '-1', '4', '1e-3', '100']
COEF = ['1', '2', '-1', '0.5', '3', '-2', '0.25', '1e-3', '10', '1.5', '0', '4', '-0.5', '7', '1e-7', '1e6', '1e-12', '1e12', '2.5e-4']

def polymul(a, b):
    r = [Fraction(0)] * (len(a) + len(b) - 1)
    for i, x in enumerate(a):
        for j, y in enumerate(b):
            r[i + j] += x * y
    return r

class Gen:
    def __init__(self, seed):
        self.r = random.Random(seed)
        self.els = []   # (kind, x, y, w, h, dir, attrs)
        self.wires = []
        self.x = 0
    def add(self, kind, x, y, w=2, h=2, d=1, attrs=None):
        self.els.append([kind, x, y, w, h, d, attrs or {}])
        return len(self.els)
    def wire(self, a, b, pin=1, neg=False):
        self.wires.append((-a if neg else a, 1, b, pin))
    def poly(self, degree, lead_nonzero=True):
        r = self.r
        mode = r.random()
        if mode < 0.5:
            cs = [Fraction(r.choice(COEF)) for _ in range(degree + 1)]
            if lead_nonzero and cs[0] == 0: cs[0] = Fraction(1)
        else:
            # product of (s + a) factors: repeated and near-equal roots
            cs = [Fraction(r.choice(['1', '2', '0.5', '-3', '1e-3', '1e3']))]
            base = Fraction(r.choice(ROOTS))
            for k in range(degree):
                a = base if r.random() < 0.5 else Fraction(r.choice(ROOTS))
                if r.random() < 0.1: a = a + Fraction(1, 10**9)
                cs = polymul(cs, [Fraction(1), a])
        return cs
    def text(self, cs):
        r = self.r
        ts = [dec(c) for c in cs]
        if len(ts) == 1 and r.random() < 0.5: return ts[0]
        f = r.random()
        if f < 0.6: return '[' + ' '.join(ts) + ']'
        if f < 0.8: return ' '.join(ts)
        return '[' + ', '.join(ts) + ']'
    def block(self, strict=None):
        r = self.r
        if strict is None: strict = r.random() < 0.5
        dd = r.choice(DEGREES)
        if strict and dd == 0: dd = 1
        den = self.poly(dd)
        nd = r.randint(0, dd - 1) if strict else r.randint(0, dd)
        num = self.poly(nd, lead_nonzero=r.random() < 0.9)
        if dd == 0 and BIG and r.random() < 0.5: num, den = [Fraction(r.choice(['1', '-1', '2', '0.5']))], [Fraction(1)]
        if r.random() < 0.1:  # a factor shared with the block's den or a neighbour
            f = [Fraction(1), Fraction(r.choice(ROOTS))]
            num = polymul(num, f); den = polymul(den, f)
            if len(num) > len(den): num = num[1:]
        self.y = getattr(self, 'y', 0)
        e = self.add(KBLK, self.r.randint(-500, 500), self.r.randint(-300, 300), 8, 5, 1,
                     {'s': 'G', 't': 'G', 'n': self.text(num), 'd': self.text(den)})
        return e, num, den

def build(seed):
    global BIG, DEGREES, MAXNODES
    BIG = seed % 2 == 1
    DEGREES = [0, 0, 0, 1, 1, 2] if BIG else [0, 1, 1, 1, 2, 2, 3]
    MAXNODES = 25 if BIG else 12
    g = Gen(seed)
    r = g.r
    nin = r.choice([1, 1, 1, 2, 2, 3])
    nout = r.choice([1, 1, 2, 2, 3])
    labelled = r.random() < 0.3
    ins = []
    for i in range(nin):
        e = g.add(KIN, -900, 800 - 100 * i, 0, 0, 1)
        ins.append(e)
        if labelled: g.add(KLAB, -900, 800 - 100 * i + 6, 4, 2, 0, {'s': 'r%d' % i, 't': 'r%d' % i})
    # producers: element numbers whose output can be used; 'dyn' marks those through a block
    producers = list(ins)
    model = {'blocks': {}, 'sums': {}, 'pass': {}, 'outs': {}, 'ins': ins}
    summer_free = {}
    nodes = r.randint(1, MAXNODES)
    for k in range(nodes):
        kind = r.random()
        if kind < 0.55:
            e, num, den = g.block()
            src = r.choice(producers)
            neg = r.random() < 0.2
            if r.random() < 0.2:
                c = g.add(KCOR, r.randint(-500, 500), r.randint(-300, 300), 0, 0, 0)
                g.wire(src, c, 1, r.random() < 0.1)  # sign on a corner wire means nothing
                model['pass'][c] = src
                src = c
            g.wire(src, e, 2, neg)
            model['blocks'][e] = (num, den, (src, -1 if neg else 1))
            producers.append(e)
        elif kind < 0.8:
            e = g.add(KSUM, r.randint(-500, 500), r.randint(-300, 300), 4, 4, 1)
            pins = [2, 3, 4]
            r.shuffle(pins)
            m = r.randint(1, 2)
            terms = []
            for p in pins[:m]:
                src = r.choice(producers)
                neg = r.random() < 0.4
                g.wire(src, e, p, neg)
                terms.append((src, -1 if neg else 1))
            model['sums'][e] = terms
            summer_free[e] = pins[m:]
            producers.append(e)
        else:
            e = g.add(KJUN, r.randint(-500, 500), r.randint(-300, 300), 0, 0, 0)
            src = r.choice(producers)
            g.wire(src, e, 1, r.random() < 0.1)
            model['pass'][e] = src
            producers.append(e)
    # feedback into summers that have a free pin, from a block or a junction after them
    for s in list(summer_free):
        if summer_free[s] and r.random() < 0.6:
            later = [p for p in producers if p > s and (p in model['blocks'] or p in model['pass'])]
            if later:
                src = r.choice(later)
                neg = r.random() < 0.6
                g.wire(src, s, summer_free[s][0], neg)
                model['sums'][s].append((src, -1 if neg else 1))
    outs = []
    for j in range(nout):
        e = g.add(KOUT, 900, 800 - 100 * j, 0, 0, 1)
        outs.append(e)
        if labelled: g.add(KLAB, 900, 800 - 100 * j + 6, 4, 2, 0, {'s': 'y%d' % j, 't': 'y%d' % j})
        src = r.choice(producers[-3:] + producers)
        neg = r.random() < 0.2
        g.wire(src, e, 1, neg)
        model['outs'][e] = (src, -1 if neg else 1)
    # make sure every input is used (the tools number only used inputs)
    used = set()
    for e, (n, d, (src, sg)) in model['blocks'].items(): used.add(src)
    for e, terms in model['sums'].items(): used.update(t[0] for t in terms)
    for e, src in model['pass'].items(): used.add(src)
    for e, (src, sg) in model['outs'].items(): used.add(src)
    return g, model, labelled

def write_zem(g, path):
    lines = ['ZEBEDIT Model File. File version', '1.0', '% random']
    names = {1: 'In', 2: 'Out', 3: 'Cor', 4: 'G(s)', 5: 'Sum', 6: 'Lab', 7: 'Jun'}
    nb = 0
    for i, (k, x, y, w, h, d, at) in enumerate(g.els, 1):
        extra = ''
        if k == KBLK:
            nb += 1
            extra = '   - ZEB %2d' % nb
        lines.append('El %3d %6d %6d %2d %2d %d %d  %s%s' % (i, x, y, w, h, d, k, names[k], extra))
        for key in 'stnd':
            if key in at: lines.append(' %s %s' % (key, at[key]))
    lines.append('')
    lines.append('WIRES: Element,Pin => Element,pin. Outputs=pin 1. Inputs=any pin.')
    for a, p, b, q in g.wires:
        lines.append('%d,%d,%d,%d' % (a, p, b, q))
    open(path, 'w', newline='').write('\r\n'.join(lines) + '\r\n')

import mpmath
from sympy import symbols, QQ, Poly, sqf_list, Rational
from sympy.polys.matrices import DomainMatrix
s = symbols('s')
K = QQ.frac_field(s)
R = QQ[s]

def P(cs):
    p = Poly([Rational(c) for c in cs], s, domain=QQ)
    return p

def routh_stable(p):
    c = [Fraction(int(x.p), int(x.q)) for x in Poly(p, s).all_coeffs()]
    if len(c) <= 1: return True
    if c[0] < 0: c = [-x for x in c]
    r0, r1 = c[0::2], c[1::2]
    while r1:
        if r1[0] <= 0: return False
        if r0[0] <= 0: return False
        nr = []
        for k in range(len(r0) - 1):
            b = r1[k + 1] if k + 1 < len(r1) else Fraction(0)
            nr.append(r0[k + 1] - r0[0] * b / r1[0])
        r0, r1 = r1, nr
    return r0[0] > 0

def roots(poly):
    # distinct roots with multiplicity, each to 50 digits
    out = []
    if poly.degree() <= 0: return out
    for f, m in sqf_list(poly.as_expr(), s)[1]:
        fp = Poly(f, s)
        if fp.degree() == 0: continue
        with mpmath.workdps(80):
            cs = [mpmath.mpf(int(x.p)) / int(x.q) for x in fp.all_coeffs()]
            rs = mpmath.polyroots(cs, maxsteps=4000, extraprec=4000)
            for z in rs:
                z = mpmath.mpc(z)
                out.append((z.real, z.imag, m))
    return out

def rounds_to(printed, true):
    if true == 0: return printed == 0
    with mpmath.workdps(80):
        full = Decimal(mpmath.nstr(true, 60, min_fixed=-10**6, max_fixed=10**6))
    from decimal import localcontext, ROUND_HALF_EVEN
    with localcontext() as ctx:
        ctx.prec = 12; ctx.rounding = ROUND_HALF_EVEN
        want = +full
    return printed == want

def same_roots(listed, poly, what):
    exp = roots(poly)
    got = [(r['re'], r['im'], r['multiplicity']) for r in listed]
    if len(got) != len(exp): return '%s: %d listed, %d expected' % (what, len(got), len(exp))
    used = [False] * len(exp)
    for gre, gim, gm in got:
        hit = None
        best = None
        for k, (ere, eim, em) in enumerate(exp):
            if used[k] or em != gm: continue
            dist = abs(mpmath.mpc(mpmath.mpf(str(gre)), mpmath.mpf(str(gim))) - mpmath.mpc(ere, eim))
            if dist <= 1e-9 * max(1e-300, abs(mpmath.mpc(ere, eim))) and (best is None or dist < best):
                hit = k; best = dist
        if hit is None: return '%s: %s %s (x%d) not expected; want %s' % (what, gre, gim, gm, [(mpmath.nstr(a, 12), mpmath.nstr(b, 12), c) for a, b, c in exp])
        used[hit] = True
        ere, eim, _ = exp[hit]
        if not rounds_to(gre, ere) or not rounds_to(gim, eim):
            return '%s: %s %s not the correctly rounded %s %s' % (what, gre, gim, mpmath.nstr(ere, 30), mpmath.nstr(eim, 30))
    return None

def check(seed, c, jtext, err, rc):
    blocks = {int(k): v for k, v in c['blocks'].items()}
    sums = {int(k): v for k, v in c['sums'].items()}
    pas = {int(k): v for k, v in c['pass'].items()}
    outs = {int(k): v for k, v in c['outs'].items()}
    ins = c['ins']
    live = set()
    def sources(e, seen=()):
        # real sources (inputs, blocks) of a summer or pass node; None on a loop without a block
        live.add(e)
        if e in ins or e in blocks: return {e}
        if e in seen: return None
        terms = [t[0] for t in sums[e]] if e in sums else [pas[e]]
        out = set()
        for t in terms:
            r = sources(t, seen + (e,))
            if r is None: return None
            out |= r
        return out
    used = set()
    for e, (num, den, (src, sg)) in blocks.items():
        r = sources(src)
        if r is None:
            return [] if rc != 0 and 'Summers feed each other' in err else ['summer loop: ' + err + ' rc %d' % rc]
        used |= r
    for e, (src, sg) in outs.items():
        r = sources(src)
        if r is None:
            return [] if rc != 0 and 'Summers feed each other' in err else ['summer loop: ' + err + ' rc %d' % rc]
        used |= r
    sums = {e: v for e, v in sums.items() if e in live}
    pas = {e: v for e, v in pas.items() if e in live}
    ins = [e for e in ins if e in used]
    unknowns = sorted(list(blocks) + list(sums) + list(pas))
    idx = {e: i for i, e in enumerate(unknowns)}
    n, m = len(unknowns), len(ins)
    A = [[K.zero] * n for _ in range(n)]
    B = [[K.zero] * m for _ in range(n)]
    G = {}
    for e in unknowns: A[idx[e]][idx[e]] = K.one
    def feed(row, src, gain):
        if src in idx: A[row][idx[src]] -= gain
        elif src in ins: B[row][ins.index(src)] += gain
    for e, (num, den, (src, sg)) in blocks.items():
        g = K.from_sympy(P(num).as_expr()) / K.from_sympy(P(den).as_expr())
        G[e] = g
        feed(idx[e], src, g * sg)
    for e, terms in sums.items():
        for src, sg in terms: feed(idx[e], src, K.one * sg)
    for e, src in pas.items(): feed(idx[e], src, K.one)
    M = DomainMatrix(A, (n, n), K) if n else None
    det = M.det() if n else K.one
    # loops of summers and wires alone, and loops singular at infinite frequency
    chi = Poly(1, s, domain=QQ)
    for e, (num, den, _) in blocks.items(): chi = chi * P(den)
    problems = []
    try:
        j = json.loads(jtext, parse_float=Decimal) if rc == 0 else None
    except Exception as ex:
        return ['bad json %s' % ex]
    if det == K.zero:
        if rc == 0: problems.append('singular system solved')
        return problems
    # value of det at infinity: degrees of numer/denom
    dn, dd = Poly(det.numer.as_expr(), s, domain=QQ), Poly(det.denom.as_expr(), s, domain=QQ)
    at_inf_zero = dn.degree() < dd.degree()
    nosum_loop = False
    if rc != 0:
        if at_inf_zero and ('lgebraic' in err or 'summer' in err or 'Summer' in err): return []
        return ['refused: ' + err.strip()]
    if at_inf_zero:
        problems.append('a loop singular at s=inf was solved')
    X = M.inv() if n else None
    # numbering: by y from the top, ties impossible here
    if not ins:
        return [] if rc != 0 and 'no inputs' in err else ['no inputs: rc %d %s' % (rc, err)]
    if c['labelled']:
        inum = {x['label']: x['number'] for x in j['inputs']}
        onum = {x['label']: x['number'] for x in j['outputs']}
        in_no = {e: inum.get('r%d' % c['ins'].index(e)) for e in ins}
        out_no = {e: onum.get('y%d' % k) for k, e in enumerate(sorted(outs))}
    else:
        in_no = {e: i + 1 for i, e in enumerate(ins)}
        out_no = {e: k + 1 for k, e in enumerate(sorted(outs))}
    if len(j['inputs']) != len(ins) or len(j['outputs']) != len(outs):
        problems.append('connectors %d/%d' % (len(j['inputs']), len(j['outputs'])))
    funcs = {(f['output'], f['input']): f for f in j['functions']}
    lcm = Poly(1, s, domain=QQ)
    for oe, (src, sg) in outs.items():
        for ii, ie in enumerate(ins):
            if src in idx:
                T = K.zero
                for k in range(n):
                    if B[k][ii] != K.zero: T += X[idx[src], k].element * B[k][ii]
                T = T * sg
            else:
                T = K.one * sg if src == ie else K.zero
            num = Poly(T.numer.as_expr(), s, domain=QQ); den = Poly(T.denom.as_expr(), s, domain=QQ)
            num = Poly(num.as_expr() / den.LC(), s, domain=QQ)
            den = den.monic()
            lcm = lcm.lcm(den)
            f = funcs.get((out_no[oe], in_no[ie]))
            name = 'y%s/u%s' % (out_no[oe], in_no[ie])
            if f is None: problems.append('no function ' + name); continue
            wn = [str(x) for x in num.all_coeffs()] if not num.is_zero else ['0']
            wd = [str(x) for x in den.all_coeffs()]
            if f['num'] != wn: problems.append('%s num %s, not %s' % (name, f['num'], wn))
            if f['den'] != wd: problems.append('%s den %s, not %s' % (name, f['den'], wd))
            g0 = 'inf' if den.eval(0) == 0 else str(num.eval(0) / den.eval(0))
            if f['gain'] != g0: problems.append('%s gain %s, not %s' % (name, f['gain'], g0))
            for what, lst, p in (('poles', f['poles'], den), ('zeros', f['zeros'], num)):
                if p.is_zero: continue
                w = same_roots(lst, p, name + ' ' + what)
                if w: problems.append(w)
    chiK = K.from_sympy(chi.as_expr()) * det
    if Poly(chiK.denom.as_expr(), s).degree() > 0: problems.append('chi not a polynomial')
    chi = Poly(chiK.numer.as_expr() / chiK.denom.as_expr(), s, domain=QQ)
    q, rem = divmod(chi.monic(), lcm)
    if not rem.is_zero: problems.append('lcm of dens does not divide chi')
    else:
        w = same_roots(j['hidden_poles'], q, 'hidden')
        if w: problems.append(w)
    if j['stable'] != routh_stable(chi.as_expr()): problems.append('stable %s' % j['stable'])
    return problems


if __name__ == '__main__':
    if sys.argv[1] == 'write':
        out, first, count = sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
        cases = {}
        for seed in range(first, first + count):
            g, model, labelled = build(seed)
            write_zem(g, '%s/d%d.zem' % (out, seed))
            ser = lambda cs: [str(c) for c in cs]
            cases[seed] = {
                'ins': model['ins'], 'outs': {str(k): v for k, v in model['outs'].items()},
                'blocks': {str(k): [ser(v[0]), ser(v[1]), v[2]] for k, v in model['blocks'].items()},
                'sums': {str(k): v for k, v in model['sums'].items()},
                'pass': {str(k): v for k, v in model['pass'].items()}, 'labelled': labelled}
        json.dump(cases, open('%s/cases.json' % out, 'w'))
    else:
        d = sys.argv[2]
        bad = good = 0
        for seed, c in json.load(open(os.path.join(d, 'cases.json'))).items():
            base = '%s/d%s' % (d, seed)
            if os.path.exists(base + '.err'):
                out, err, rc = '', open(base + '.err').read(), 1
            else:
                out, err, rc = open(base + '.json').read(), '', 0
            try:
                probs = check(seed, c, out, err, rc)
            except Exception as ex:
                probs = ['oracle exception %r' % ex]
            if probs:
                bad += 1
                print('MISMATCH d%s: %s' % (seed, ' | '.join(probs)[:1500]), flush=True)
            else:
                good += 1
        print('AGREED', good, 'DISAGREED', bad)
