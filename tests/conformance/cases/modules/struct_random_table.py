# struct.pack and unpack of a fixed pseudo-random table of formats, byte orders and values.
import struct
seed = 3
def rnd(n):
    global seed
    seed = (seed * 1103515245 + 12345) % 2**31
    return seed % n
codes = "xcbB?hHiIlLqQnNefdsp"
for i in range(250):
    order = "@=<>!"[rnd(5)]
    fmt = order
    values = []
    for _ in range(1 + rnd(4)):
        c = codes[rnd(len(codes))]
        if c in "nN" and order != "@":
            c = "i"
        n = rnd(4) if c in "sp" or rnd(3) == 0 else ""
        fmt += f"{n}{c}"
        count = 1 if c in "sp" else (1 if n == "" else n)
        for _ in range(count):
            if c == "x": break
            if c == "c": values.append(bytes([rnd(256)]))
            elif c in "sp": values.append(bytes(rnd(256) for _ in range(rnd(5))))
            elif c == "?": values.append(rnd(3) - 1)
            elif c in "efd": values.append((rnd(2000) - 1000) / 7)
            elif c in "bhilqn": values.append(rnd(200) - 100)
            else: values.append(rnd(200))
    try:
        packed = struct.pack(fmt, *values)
        print(fmt, struct.calcsize(fmt), packed.hex(), struct.unpack(fmt, packed))
    except Exception as e:
        print(fmt, type(e).__name__, e)
