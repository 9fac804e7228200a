# Fixed-point formatting of floats: exact binary ties, huge and tiny values, negative zero,
# and a seeded sweep through format(), %-formatting and f-strings.
import random

TIES = [0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 0.005, 0.015, 0.025, 9.995, 99.995, 1 / 3,
        -1e-7, 1e16, 1e22, 1.7976931348623157e308, 5e-324, 123456.789]
for v in TIES:
    print(format(v, ".0f"), format(v, ".2f"), "%.3f" % v, f"{v:.1F}", f"{v:12.4f}|{v:<9.1f}|")
print(format(-0.0, "z.2f"), format(-0.001, ".2f"), format(-0.001, "z.2f"), format(2.0, "#.0f"),
      format(2.5, "+.0f"), format(1e300, ".2f")[:20], len(format(1e300, ".2f")))
random.seed(7)
sweep = []
for _ in range(400):
    v = random.uniform(-1, 1) * 10 ** random.randint(-12, 24)
    sweep.append("|".join((format(v, ".2f"), "%.6f" % v, f"{v:.0f}", format(v, ",.3f"))))
joined = "".join(sweep)
print(len(sweep), sweep[:3], len(joined), sum(i * ord(c) for i, c in enumerate(joined)) % 1000003)
