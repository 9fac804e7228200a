# struct's functions on a fixed pseudo-random table of formats (valid and not), buffers, offsets
# and value counts: the same results and errors, in CPython's order of checks.
import struct
seed = 11
def rnd(n):
    global seed
    seed = (seed * 1103515245 + 12345) % 2**31
    return seed % n
alphabet = "xcbB?hHiIlLqQnNefdspP@=<>! 0123456789"
for i in range(250):
    fmt = "".join(alphabet[rnd(len(alphabet))] for _ in range(rnd(7)))
    buf = bytes(rnd(256) for _ in range(rnd(20)))
    r = []
    for f in (lambda: struct.calcsize(fmt), lambda: struct.unpack(fmt, buf), lambda: struct.unpack_from(fmt, buf, rnd(8) - 4),
              lambda: list(struct.iter_unpack(fmt, buf)), lambda: struct.pack(fmt, *[rnd(100)] * rnd(4)),
              lambda: struct.pack_into(fmt, bytearray(buf), rnd(10) - 5, *[b"x"] * rnd(3))):
        try: r.append(repr(f())[:60])
        except Exception as e: r.append(type(e).__name__ + ": " + str(e)[:60])
    print(repr(fmt), " | ".join(r))
