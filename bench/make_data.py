#!/usr/bin/env python3
"""Writes the benchmark table: 32000 cases, 10 numeric variables (X1-X10, about 2% missing),
integer grouping variables (G2 with two values, G5 with five) and string variables (REGION,
CODE). Fixed seed, so every run measures the same data."""
import random
import sys

random.seed(20261213)
regions = ["NORTH", "SOUTH", "EAST", "WEST", "CENTRAL"]
out = open(sys.argv[1], "w")
out.write("ID,G2,G5,REGION,CODE," + ",".join(f"X{i}" for i in range(1, 11)) + "\n")
for case in range(1, 32001):
    g2 = 1 + (case * 7919) % 2
    g5 = 1 + (case * 104729) % 5
    values = []
    for i in range(1, 11):
        if random.random() < 0.02:
            values.append("")
        else:
            values.append(f"{random.gauss(50 + 3 * g2 + i, 10 + i):.4f}")
    code = f"C{random.randrange(100000):05d}"
    out.write(f"{case},{g2},{g5},{random.choice(regions)},{code}," + ",".join(values) + "\n")
