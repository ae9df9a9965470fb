#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reference figures of cash-flow series, computed apart from the calculator's own code.

Reads a JSON list of series on stdin: {"name", "rows": [[amount, count], ...] (row 0 the
initial flow), "rate", "finance", "reinvest" (annual percent, as decimal texts), "perYear"}.
Writes one JSON object, name -> the texts the dialog must show.

The present and future values are exact fractions at the rational rate; the rates are
mpmath numbers at 50 digits: every real root of the expanded polynomial (mpmath.polyroots)
for short series, findroot in the one bracket Descartes' rule leaves for long ones."""

import json
import sys
from decimal import Decimal, ROUND_HALF_UP
from fractions import Fraction

import mpmath

mpmath.mp.dps = 50

LOWEST = Fraction(-9999, 10000)
HIGHEST = Fraction(10000)


def fixed(value, decimals):
    """The value rounded half away from zero to the decimals, '.' as the mark, no '-0'."""
    if not isinstance(value, Fraction):
        value = Fraction(mpmath.nstr(value, 45, min_fixed=-mpmath.inf, max_fixed=mpmath.inf))
    q = Decimal(value.numerator) / Decimal(value.denominator)
    text = str(q.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP))
    if text.lstrip("-").strip("0.") == "":
        text = text.lstrip("-")
    return text


def expand(rows):
    flows = []
    for amount, count in rows:
        flows += [amount] * count
    return flows


def npv_exact(flows, rate):
    v = 1 / (1 + rate)
    return sum(cf * v**t for t, cf in enumerate(flows))


def nfv_exact(flows, rate):
    last = len(flows) - 1
    return sum(cf * (1 + rate) ** (last - t) for t, cf in enumerate(flows))


def sign_changes(flows):
    signs = [cf > 0 for cf in flows if cf != 0]
    return sum(1 for a, b in zip(signs, signs[1:]) if a != b)


def rates(rows, flows):
    mp_flows = [mpmath.mpf(cf.numerator) / cf.denominator for cf in flows]
    if len(flows) <= 80:
        # NPV (1 + i)^T is the polynomial sum CF_t w^(T - t) in w = 1 + i.
        coefficients = mp_flows
        while coefficients and coefficients[-1] == 0:
            coefficients = coefficients[:-1]
        roots = mpmath.polyroots(coefficients, maxsteps=400, extraprec=400)
        found = []
        for w in roots:
            if abs(mpmath.im(w)) < mpmath.mpf(10) ** -30:
                i = mpmath.re(w) - 1
                if LOWEST <= Fraction(mpmath.nstr(i, 40)) <= HIGHEST:
                    found.append(i)
        return sorted(found)
    assert sign_changes(flows) == 1, "a long series needs one sign change"

    def value(i):
        v = 1 / (1 + i)
        total = mpmath.mpf(0)
        power = mpmath.mpf(1)
        for amount, count in rows:
            a = mpmath.mpf(amount.numerator) / amount.denominator
            total += a * power * (1 - v**count) / (1 - v)
            power *= v**count
        return total

    lo = mpmath.mpf(LOWEST.numerator) / LOWEST.denominator
    hi = mpmath.mpf(10000)
    if value(lo) * value(hi) > 0:
        return []
    # Bisection narrows the bracket, then the secant-like solver polishes to 50 digits.
    s_lo = mpmath.sign(value(lo))
    for _ in range(70):
        mid = (lo + hi) / 2
        if mpmath.sign(value(mid)) == s_lo:
            lo = mid
        else:
            hi = mid
    return [mpmath.findroot(value, (lo, hi), solver="anderson", tol=mpmath.mpf(10) ** -40)]


def mirr(flows, finance, reinvest):
    last = len(flows) - 1
    f = mpmath.mpf(finance.numerator) / finance.denominator
    r = mpmath.mpf(reinvest.numerator) / reinvest.denominator
    future = mpmath.fsum(
        mpmath.mpf(cf.numerator) / cf.denominator * (1 + r) ** (last - t)
        for t, cf in enumerate(flows)
        if cf > 0
    )
    present = mpmath.fsum(
        mpmath.mpf(cf.numerator) / cf.denominator / (1 + f) ** t
        for t, cf in enumerate(flows)
        if cf < 0
    )
    return (future / -present) ** (mpmath.mpf(1) / last) - 1


def payback(flows, discount):
    """The last turn of the running total from below zero to zero or above, with the
    fraction of the period; 0 when it never falls below; None when it ends below."""
    total = 0
    fell = False
    turn = None
    for t, cf in enumerate(flows):
        d = discount(cf, t)
        after = total + d
        if total < 0 <= after:
            turn = (t - 1) + (-total) / d
        elif total >= 0 > after:
            fell = True
            turn = None
        total = after
    if total < 0:
        return None
    return turn if fell else Fraction(0)


def main():
    out = {}
    for series in json.load(sys.stdin):
        per_year = Fraction(series["perYear"])
        rows = [(Fraction(a), int(c)) for a, c in series["rows"]]
        flows = expand(rows)
        annual = Fraction(series["rate"])
        rate = annual / 100 / per_year
        finance = Fraction(series.get("finance") or series["rate"]) / 100 / per_year
        reinvest = Fraction(series.get("reinvest") or series["rate"]) / 100 / per_year
        found = rates(rows, flows)
        m = mirr(flows, finance, reinvest)
        mp_rate = mpmath.mpf(rate.numerator) / rate.denominator
        simple = payback(flows, lambda cf, t: cf)
        disc = payback(
            flows, lambda cf, t: mpmath.mpf(cf.numerator) / cf.denominator / (1 + mp_rate) ** t
        )
        out[series["name"]] = {
            "npv": fixed(npv_exact(flows, rate), 2),
            "nfv": fixed(nfv_exact(flows, rate), 2),
            "irr": [fixed(i * 100, 6) for i in found],
            "irrYear": [fixed(i * 100 * series["perYear"], 6) for i in found],
            "mirr": fixed(m * 100, 6),
            "mirrYear": fixed(m * 100 * series["perYear"], 6),
            "payback": "never" if simple is None else fixed(simple, 2),
            "disc": "never" if disc is None else fixed(disc, 2),
        }
    json.dump(out, sys.stdout, indent=1)


if __name__ == "__main__":
    main()
