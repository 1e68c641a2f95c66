#!/usr/bin/env python3
"""Writes the sample stocks' quote text files data/quotes/<code>.txt.

Seven lines per trading day (DateAMJ, Division, PremierCours, PlusBas,
PlusHaut, dernierCours, Volume), CR LF ends, newest day first, numbers in the
program's number text (".75", no trailing zeros). Two stocks come from the
real series in data/real/, three are generated from a fixed seed, so running
this again gives the same files. The build turns these files into the
delivered quote databases; this script is only needed to change them.
"""

import csv
import datetime
import pathlib
import random

HERE = pathlib.Path(__file__).resolve().parent.parent
FRANCS_PAR_EURO = 6.55957


def number_text(x):
    if x == int(x) and abs(x) < 1e15:
        return str(int(x))
    s = "%.15g" % x
    if "e" not in s and "." in s:
        s = s.rstrip("0").rstrip(".")
    if s.startswith("0."):
        s = s[1:]
    elif s.startswith("-0."):
        s = "-" + s[2:]
    return s


def weekdays(start, count):
    day = start
    out = []
    while len(out) < count:
        if day.weekday() < 5:
            out.append(day)
        day += datetime.timedelta(days=1)
    return out


def weekdays_between(start, end):
    out = []
    day = start
    while day <= end:
        if day.weekday() < 5:
            out.append(day)
        day += datetime.timedelta(days=1)
    return out


def write(code, rows):
    """rows: (date, division, open, low, high, close, volume), any order."""
    rows = sorted(rows, key=lambda r: r[0], reverse=True)
    lines = []
    for date, division, o, lo, hi, c, v in rows:
        lines += [date.strftime("%Y%m%d"), str(division), number_text(o), number_text(lo),
                  number_text(hi), number_text(c), str(int(v))]
    (HERE / "quotes" / (code + ".txt")).write_bytes(("\r\n".join(lines) + "\r\n").encode("ascii"))


def cac40_index():
    with open(HERE / "real" / "cac40_close_1991_1998.csv", newline="") as f:
        closes = [float(r["close"]) for r in csv.DictReader(f)]
    days = weekdays(datetime.date(1991, 7, 1), len(closes))
    # An index: the close only, volume 0.
    return [(d, 1, c, c, c, c, 0) for d, c in zip(days, closes)]


def msft_stock():
    with open(HERE / "real" / "msft_ohlcv_2000_2001.csv", newline="") as f:
        return [(datetime.date.fromisoformat(r["date"]), 1, float(r["open"]), float(r["low"]),
                 float(r["high"]), float(r["close"]), int(r["volume"])) for r in csv.DictReader(f)]


def walk(rng, days, start, volatility, volume):
    """Adjusted euro prices: (date, open, low, high, close, volume) per day."""
    out = []
    close = start
    for d in days:
        open_ = close * (1 + rng.gauss(0, volatility / 3))
        close = max(1.0, close * (1 + rng.gauss(0.0002, volatility)))
        high = max(open_, close) * (1 + abs(rng.gauss(0, volatility / 2)))
        low = min(open_, close) * (1 - abs(rng.gauss(0, volatility / 2)))
        out.append((d, open_, low, high, close, int(volume * (0.5 + rng.random()))))
    return out


def cents(x):
    return round(x + 1e-9, 2)


def francs_stock(rng):
    # Quotes in francs up to 31/12/1998, in euros from 04/01/1999.
    days = weekdays_between(datetime.date(1997, 1, 2), datetime.date(2000, 12, 29))
    rows = []
    for d, o, lo, hi, c, v in walk(rng, days, 28.0, 0.014, 30000):
        k = FRANCS_PAR_EURO if d < datetime.date(1999, 1, 1) else 1.0
        rows.append((d, 1, cents(o * k), cents(lo * k), cents(hi * k), cents(c * k), v))
    return rows


def split_stock(rng):
    # Division 2 on 01/03/2000, then 3 on 03/09/2001. The day that carries a
    # division still trades at the old level; the next day at the new one.
    days = weekdays_between(datetime.date(1999, 1, 4), datetime.date(2002, 12, 31))
    splits = {datetime.date(2000, 3, 1): 2, datetime.date(2001, 9, 3): 3}
    rows = []
    for d, o, lo, hi, c, v in walk(rng, days, 20.0, 0.016, 20000):
        factor = 1
        for day, division in splits.items():
            if d <= day:
                factor *= division
        rows.append((d, splits.get(d, 1), cents(o * factor), cents(lo * factor), cents(hi * factor),
                     cents(c * factor), max(1, v // factor)))
    return rows


def quiet_stock(rng):
    # A thinly traded stock: some days without trading (volume 0, prices those
    # of the last close), among them a run of five.
    days = weekdays_between(datetime.date(2000, 1, 3), datetime.date(2003, 12, 31))
    quiet_run = set(weekdays_between(datetime.date(2002, 8, 12), datetime.date(2002, 8, 16)))
    rows = []
    last_close = None
    for d, o, lo, hi, c, v in walk(rng, days, 12.0, 0.012, 4000):
        if last_close is not None and (d in quiet_run or rng.random() < 0.05):
            p = last_close
            rows.append((d, 1, p, p, p, p, 0))
            continue
        rows.append((d, 1, cents(o), cents(lo), cents(hi), cents(c), v))
        last_close = cents(c)
    return rows


def main():
    rng = random.Random(20021107)
    write("350000", cac40_index())
    write("13000", msft_stock())
    write("12007", francs_stock(rng))
    write("12040", split_stock(rng))
    write("12592", quiet_stock(rng))


if __name__ == "__main__":
    main()
