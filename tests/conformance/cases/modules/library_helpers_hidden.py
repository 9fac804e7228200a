# The helpers the library's own sources use are no attributes of the modules, and the classes
# those sources define keep their helpers out of the class; the modules still work through them.
import decimal
import functools
import random
import statistics
import struct

for module, name in [(random, "_mt_seed"), (random, "_mt_random"), (random, "_mt_getrandbits"),
                     (random, "_mt_getstate"), (random, "_mt_setstate"),
                     (decimal, "_context_args"), (statistics, "_exact_sums"),
                     (struct, "_struct_format"), (struct, "_unpack_from_arguments"),
                     (functools, "_apply_wrapper"), (functools, "_make_cache"),
                     (functools, "_sd_register"), (functools, "_sd_register_typed"),
                     (functools, "_sd_dispatch"),
                     (random.Random, "_range_int"), (decimal.Context, "SignalDict"),
                     (decimal.Context, "_run"), (decimal.Context, "_operand"),
                     (decimal.Context, "_rounded")]:
    print(name, hasattr(module, name))
try:
    from random import _mt_seed
except ImportError as e:
    print("ImportError", str(e).split(" (")[0])

r = random.Random(7)
print(r.random(), r.randrange(3, 100, 7), r.getrandbits(70))
r.setstate(r.getstate())
c = decimal.Context(prec=5, traps=[decimal.Overflow])
print(c.add(decimal.Decimal("1.234567"), 1), c.flags[decimal.Inexact], c.create_decimal("3.14159"))
print(statistics.mean([1, 2.5, 4]), statistics._mean_stdev([1.0, 2.0, 4.0]))
try:
    vars(statistics.NormalDist(1, 2))
except TypeError as e:
    print(e)
print(struct.Struct("<hi").pack(1, 2))


@functools.lru_cache(maxsize=4)
def double(x):
    return 2 * x


@functools.singledispatch
def kind(x):
    return "object"


@kind.register(int)
def _(x):
    return "int"


print(double(3), double.cache_info(), kind(1), kind("a"))
