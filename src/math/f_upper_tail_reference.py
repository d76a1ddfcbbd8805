# Reference values of P(F(m, n) >= f) for f_upper_tail_test.cpp, at 60 significant digits with
# mpmath. P(F(m, n) >= f) = I_x(n/2, m/2), the regularized incomplete beta function at
# x = n / (n + f m). mpmath's own betainc (a hypergeometric series) gives it where that series
# converges; elsewhere (half a degree of freedom beside tens of thousands) the continued
# fraction of I_x is summed on the side where it converges, at 60 digits. The two agree to 40
# digits wherever both run (all m, n <= 1000 of the table).
#
# Run: python3 src/math/f_upper_tail_reference.py > table.txt, and paste the rows into the
# table of f_upper_tail_test.cpp; the last lines are the t-test cases. Values below 1e-300 are written as 0 (beyond a 64-bit real).
import mpmath as mp

mp.mp.dps = 60

DEGREES = [1, 2, 3, 5, 10, 29, 101, 1000, 9999, 10002, 20001, 31998, 100001, 1000000]
# Each f times each m above is exact in a 32-bit real, as the program's exact sums take it.
F_VALUES = ["2**-20", "2**-10", "1/8", "1/2", "1", "3/2", "3", "10", "128", "8192"]


def fraction(a, b, x):
    tiny = mp.mpf(10) ** -500
    c = mp.mpf(1)
    d = 1 - (a + b) * x / (a + 1)
    d = 1 / (d if abs(d) > tiny else tiny)
    h = d
    k = 0
    while True:
        k += 1
        for term in (k * (b - k) * x / ((a + 2 * k - 1) * (a + 2 * k)),
                     -(a + k) * (a + b + k) * x / ((a + 2 * k) * (a + 2 * k + 1))):
            d = 1 + term * d
            d = 1 / (d if abs(d) > tiny else tiny)
            c = 1 + term / c
            c = c if abs(c) > tiny else tiny
            h *= d * c
        if abs(d * c - 1) < mp.mpf(10) ** -55:
            return h


def lower(a, b, x, y):
    return mp.exp(a * mp.log(x) + b * mp.log(y) - mp.log(a) - mp.log(mp.beta(a, b))) * fraction(a, b, x)


def by_fraction(a, b, x, y):
    if x < (a + 1) / (a + b + 2):
        return lower(a, b, x, y)
    return 1 - lower(b, a, y, x)


def tail(f, m, n):
    m = mp.mpf(m)
    n = mp.mpf(n)
    x = n / (n + f * m)
    y = f * m / (n + f * m)
    value = by_fraction(n / 2, m / 2, x, y)
    if max(m, n) <= 1000:
        check = mp.betainc(n / 2, m / 2, 0, x, regularized=True)
        assert abs(check - value) <= mp.mpf(10) ** -40 * abs(check), (f, m, n)
    return value


def c_number(v):
    return "0.0" if v < mp.mpf(10) ** -300 else mp.nstr(v, 17, min_fixed=-4, max_fixed=1)


# One row of the table per (m, n), wrapped at 100 columns.
for m in DEGREES:
    for n in DEGREES:
        values = [c_number(tail(mp.mpf(eval(f)), m, n)) for f in F_VALUES]
        line = "    {%d, %d, {" % (m, n)
        for i, v in enumerate(values):
            item = v + ("}}," if i + 1 == len(values) else ",")
            if len(line) + 1 + len(item) > 100:
                print(line)
                line = "     " + item
            else:
                line += ("" if line.endswith("{") else " ") + item
        print(line)

# Two-tailed t probabilities: t rounded to a 32-bit real as the t-test holds it, squared.
import struct
for t, df in [(-0.16631, 31998), (0.0495, 20001), (2.0, 31998), (4.5, 1000000)]:
    t32 = struct.unpack("f", struct.pack("f", t))[0]
    print("t = %s, df = %d: %s" % (t, df, mp.nstr(tail(mp.mpf(t32) ** 2, 1, df), 20)))
