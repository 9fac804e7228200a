# Quiet and signalling NaNs with their signs and payloads: texts, tuples, predicates, how
# operations propagate them (a signalling NaN first, then the first quiet one, the payload cut
# to the precision), comparisons and hashing that refuse them, and the total order.
import decimal, math
from decimal import Decimal as D


def show(label, f):
    try:
        print(label, repr(f()))
    except Exception as e:
        print(label, type(e).__name__, e)


ctx = decimal.getcontext()
for label, f in [
    ("texts", lambda: [D("NaN" + "1" * 40), D("NaN0012"), D("sNaN0"), D("-nan"), str(D("-sNaN12"))]),
    ("tuples", lambda: [D("NaN5").as_tuple(), D("-sNaN").as_tuple(), D((1, (1, 2), "n")), D((0, (0, 0), "N"))]),
    ("predicates", lambda: [(D(s).is_nan(), D(s).is_qnan(), D(s).is_snan(), D(s).is_signed()) for s in ("sNaN", "-NaN", "1")]),
    ("quiet", lambda: [D("NaN123") + D("NaN456"), D(1) + D("-NaN456"), D("NaN" + "1" * 40) + 1]),
    ("sNaN ==", lambda: D("sNaN") == 1),
    ("sNaN !=", lambda: D("sNaN") != D("sNaN")),
    ("NaN <", lambda: D("NaN") < 1),
    ("sNaN +", lambda: D("sNaN5") + 1),
    ("hash", lambda: hash(D("sNaN"))),
    ("float", lambda: float(D("sNaN"))),
    ("floor", lambda: math.floor(D("sNaN"))),
    ("round", lambda: round(D("NaN"))),
    ("ratio", lambda: D("NaN1").as_integer_ratio()),
    ("formats", lambda: [format(D(s), spec) for s in ["sNaN1", "-NaN12"] for spec in ["", ">8", ".2f", "%", "+"]]),
    ("percent", lambda: ["%f" % D("-NaN3"), "%s" % D("-NaN3"), "%r" % D("sNaN")]),
]:
    show(label, f)
ctx.traps[decimal.InvalidOperation] = False
for label, f in [
    ("signalling", lambda: [D("sNaN12") + 1, D(1) + D("-sNaN3"), D("NaN1") + D("sNaN2"), -D("NaN5"), abs(D("-NaN5")), +D("-sNaN5")]),
    ("copies", lambda: [D("NaN5").copy_negate(), D("sNaN5").copy_abs(), D("sNaN2").copy_sign(-1), D(2).copy_sign(D("-NaN"))]),
    ("compares", lambda: [D("sNaN") == 1, D("sNaN") < 1, D("sNaN").compare(1), D(1).compare(D("-NaN3"))]),
    ("functions", lambda: [D("NaN3").quantize(D(1)), D("sNaN3").sqrt(), D("-NaN3").exp(), D("NaN3").ln(), D("sNaN4").log10()]),
    ("integral", lambda: [D("NaN12").to_integral(), round(D("NaN12"), 2), D("sNaN1").to_integral(), D("sNaN2").next_plus()]),
    ("total order", lambda: [D("NaN12").compare_total(D("sNaN12")), D("-NaN12").compare_total(D("-NaN13")),
                             D("NaN12").compare_total(D("NaN2")), D("NaN").compare_total(D("Inf"))]),
    ("others", lambda: [D("sNaN5").normalize(), D("NaN").scaleb(2), D(1).scaleb(D("sNaN4")), D(4).remainder_near(D("NaN9"))]),
    ("arithmetic", lambda: [D(1).fma(D("NaN2"), D("sNaN3")), D("NaN7") ** 2, divmod(D("NaN4"), 2), D("sNaN4") % 2]),
    ("flag", lambda: ctx.flags[decimal.InvalidOperation]),
]:
    show(label, f)
ctx.prec = 3
show("cut payloads", lambda: [D("NaN12345") + 1, D("sNaN12345") + 1, D("NaN123") + 1])
ctx.clamp = 1
show("clamped payloads", lambda: [D("NaN123") + 1, D("NaN12") + 1])
ctx.prec, ctx.clamp, ctx.capitals = 28, 0, 0
show("small e", lambda: [D("1e10"), str(D("1.5e-20")), D("-1E+5"), format(D("1e10"), ""), format(D("1e10"), "E")])
