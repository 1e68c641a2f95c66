#!/usr/bin/env python3
"""Writes the demonstrations' learning files into data/demos/.

Real series come from data/real/; the others are computed here, the random
ones from fixed seeds, so every run writes the same files. Run it only to
change the demonstration data; the build does not need Python.
"""
import csv
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.dirname(HERE)
OUT = os.path.join(DATA, "demos")


def number(v):
    """A number as the learning-file reader takes it: "." and no exponent."""
    text = f"{v:.4f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def write(name, comments, lines):
    with open(os.path.join(OUT, name), "w", newline="\r\n") as f:
        for c in comments:
            f.write("' " + c + "\n")
        for line in lines:
            f.write(line + "\n")


def column(name, field):
    with open(os.path.join(DATA, "real", name), newline="") as f:
        return [row[field] for row in csv.DictReader(f)]


def main():
    os.makedirs(OUT, exist_ok=True)

    write("xor.dat", ["Porte logique XOR : 2 entrées, 1 sortie par ligne"],
          ["0 0 0", "0 1 1", "1 0 1", "1 1 0"])

    # A simple portion of the sine, as the demonstration says only one can be
    # learnt: the rise from -pi/2 to pi/2, x then sin(x). (A whole arch asks
    # its five hidden neurons for a turn that they seldom find in time.)
    xs = [-math.pi / 2 + math.pi * i / 40 for i in range(41)]
    write("sin.dat", ["Sinus : x puis sin(x), x de -pi/2 à pi/2 (calculé)"],
          [number(x) + " " + number(math.sin(x)) for x in xs])

    def damped(n, step, decay):
        return [math.sin(step * t) * math.exp(-decay * t) for t in range(n)]

    write("sin2.dat", ["Sinus amorti : sin(t/2).exp(-t/150), une valeur par ligne (calculé)"],
          [number(v) for v in damped(130, 0.5, 1 / 150)])
    write("sin3.dat", ["Sinus amorti : sin(t/3).exp(-t/250), une valeur par ligne (calculé)"],
          [number(v) for v in damped(220, 1 / 3, 1 / 250)])

    # 3 x 5 pixel characters, one row of three pixels after another; 1 = ink.
    glyphs = {
        "A": ["010", "101", "111", "101", "101"],
        "B": ["110", "101", "110", "101", "110"],
        "C": ["011", "100", "100", "100", "011"],
        "D": ["110", "101", "101", "101", "110"],
        "A'": ["010", "101", "111", "101", "100"],
        "B'": ["110", "101", "110", "100", "110"],
        "C'": ["111", "100", "100", "100", "011"],
        "D'": ["110", "101", "101", "001", "110"],
        "E": ["111", "100", "110", "100", "111"],
    }
    order = ["A", "B", "C", "D", "A'", "B'", "C'", "D'", "E"]
    write("ocr.dat", ["Caractères de 3 x 5 pixels, ligne par ligne (1 = encre)",
                      "Les 4 premiers (A, B, C, D) sont appris ; suivent A, B, C, D",
                      "avec un pixel changé, puis un E jamais appris (calculé)"],
          [" ".join(" ".join(row) for row in glyphs[g]) for g in order])

    sun = column("sunspot_year_1700_1988.csv", "sunspots")
    write("soleil.dat", ["Nombres annuels de taches solaires (nombres de Wolf), 1700 à 1988",
                         "Données réelles : R datasets::sunspot.year"], sun)

    cac = column("cac40_close_1991_1998.csv", "close")
    write("CAC40.dat", ["Clôtures quotidiennes du CAC 40, jours ouvrés de mi-1991 à 1998",
                        "Données réelles : R datasets::EuStockMarkets, colonne CAC"], cac)

    # Each draw is the sum, modulo 10, of the two draws before it.
    draws = [3, 7]
    while len(draws) < 20:
        draws.append((draws[-1] + draws[-2]) % 10)
    write("miniloto.dat", ["Mini-loto : une boule de 0 à 9 par tirage,",
                           "somme modulo 10 des deux tirages précédents (calculé)"], [str(d) for d in draws])

    draws = [round(4.5 + 4.5 * math.sin(0.7 * t) * math.exp(-t / 30)) for t in range(30)]
    write("miniloto2.dat", ["Mini-loto : une boule de 0 à 9 par tirage,",
                            "4.5 + 4.5 sin(0.7 t) exp(-t/30) arrondi : un sinus amorti (calculé)"],
          [str(d) for d in draws])

    rng = random.Random(1999)
    write("lotornd.dat", ["Pile ou face : une boule 0 ou 1 par tirage, tirages aléatoires",
                          "générés (graine fixe 1999)"], [str(rng.randint(0, 1)) for _ in range(160)])

    def lottery(name, seed, what):
        rng = random.Random(seed)
        lines = []
        for _ in range(100):
            balls = rng.sample(range(1, 50), 7)
            lines.append(" ".join(str(b) for b in sorted(balls[:6]) + [balls[6]]))
        write(name, [what + " : tirages GÉNÉRÉS, pas des tirages réels :",
                     "6 numéros de 1 à 49 puis le numéro complémentaire,",
                     "tirés au hasard (graine fixe " + str(seed) + ")"], lines)

    lottery("loto.dat", 4901, "Loto")
    lottery("lotoch.dat", 4902, "Loto suisse")


if __name__ == "__main__":
    main()
