#!/usr/bin/env python3
"""Independent reference for URAN and NRAN: the Wichmann-Hill generator (AS 183) from the
start-up seeds 13579, 12345, 313, written from the published recurrence, with the three
quotients and their sum rounded to 32-bit reals, and the exact normal quantile of each value.
Prints one line per draw: the draw number, x, y, z, the uniform value and its normal quantile.
The table of the test WichmannHillFromTheStartUpSeeds
(src/transform/transformation_evaluator_test.cpp) holds this script's output."""
import struct
from statistics import NormalDist


def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def draws(count, x=13579, y=12345, z=313):
    for n in range(1, count + 1):
        x = (171 * x) % 30269
        y = (172 * y) % 30307
        z = (170 * z) % 30323
        total = f32(f32(f32(x / 30269) + f32(y / 30307)) + f32(z / 30323))
        u = f32(total % 1.0)
        yield n, x, y, z, u


for n, x, y, z, u in draws(6):
    print(f"{n} {x} {y} {z} {u!r} {NormalDist().inv_cdf(u)!r}")
