#!/usr/bin/env python3
"""Print the rates inserts of data.sql: monthly repayment per 10,000 yuan.

Equal instalments (annuity): M = P * r * (1 + r)^n / ((1 + r)^n - 1),
P = 10000, r = annual rate / 12, n = months.

Rates are the People's Bank of China benchmark rates last set in 2015:
  commercial loans (from 2015-10-24): up to 1 year 4.35 %, 1 to 5 years 4.75 %,
  over 5 years 4.90 %;
  housing provident fund loans (from 2015-08-26): up to 5 years 2.75 %,
  over 5 years 3.25 %.
Commercial premises are priced at 1.1 times the benchmark and lent for at
most 10 years, personal housing for up to 30 years.

Usage: python3 sql/tools/genrates.py > /tmp/rates.sql, then paste the output
over the rates block of sql/data.sql.
"""
from decimal import Decimal, ROUND_HALF_EVEN, getcontext

getcontext().prec = 50

COMMERCIAL = [(1, Decimal("4.35")), (5, Decimal("4.75")), (None, Decimal("4.90"))]
PROVIDENT = [(5, Decimal("2.75")), (None, Decimal("3.25"))]
PREMISES_FACTOR = Decimal("1.1")

# TypId, caption, brackets, factor, longest term in years
TABLES = [
    (0, "commercial premises, bank mortgage", COMMERCIAL, PREMISES_FACTOR, 10),
    (1, "personal housing, bank mortgage", COMMERCIAL, Decimal(1), 30),
    (2, "commercial premises, provident fund", PROVIDENT, PREMISES_FACTOR, 10),
    (3, "personal housing, provident fund", PROVIDENT, Decimal(1), 30),
]


def rate_for(brackets, years):
    for limit, rate in brackets:
        if limit is None or years <= limit:
            return rate
    raise ValueError(years)


def monthly(principal, annual_percent, months):
    r = annual_percent / Decimal(1200)
    if r == 0:
        return principal / months
    g = (1 + r) ** months
    return principal * r * g / (g - 1)


def rows(brackets, factor, max_years):
    out = []
    for years in range(1, max_years + 1):
        rate = (rate_for(brackets, years) * factor).quantize(Decimal("0.0001"))
        months = years * 12
        ret = monthly(Decimal(10000), rate, months).quantize(
            Decimal("0.01"), rounding=ROUND_HALF_EVEN)
        out.append((rate, years, months, ret))
    return out


def column(values):
    # Every value is followed by a line break: the loader stores CR LF.
    return "'" + "".join(v + "\n" for v in values) + "'"


def main():
    for typ, caption, brackets, factor, max_years in TABLES:
        table = rows(brackets, factor, max_years)
        print(f"-- TypId {typ}: {caption}, 1 to {max_years} years")
        print("insert into rates(TypId, Rates, Years, Months, Returns) values ("
              f"{typ},")
        print(column([f"{r:.4f}" for r, _, _, _ in table]) + ",")
        print(column([str(y) for _, y, _, _ in table]) + ",")
        print(column([str(m) for _, _, m, _ in table]) + ",")
        print(column([f"{x:.2f}" for _, _, _, x in table]) + ");")
        print()


if __name__ == "__main__":
    main()
