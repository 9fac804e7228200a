# IntEnum members and objects with __index__ (or __float__) where the text modules take numbers.
import array, enum, struct, datetime as D, json
class C(enum.IntEnum):
    A = 3
class I:
    def __index__(self): return 5
class F:
    def __float__(self): return 2.5
for f in [lambda: array.array("i", [C.A, I()]), lambda: struct.pack("<i", C.A), lambda: struct.pack("<i", I()),
          lambda: struct.pack("<d", F()), lambda: D.date(2024, C.A, 1), lambda: D.timedelta(C.A), lambda: D.datetime(2024, 1, I()),
          lambda: json.dumps(C.A), lambda: array.array("b", [True]), lambda: array.array("f", [True, C.A])]:
    try: print(f())
    except Exception as e: print(type(e).__name__, e)
