# int() and float() read any buffer as the bytes it holds, as CPython does: a memoryview and an
# array too, not only bytes and bytearray. A released or strided view is no simple buffer.
import array


def attempt(f, v):
    try:
        print(repr(f(v)))
    except Exception as e:
        text = str(e)
        print(type(e).__name__, "<memory>" if "memory at" in text else text)


gone = memoryview(b"5")
gone.release()
values = [memoryview(b"12"), memoryview(b"1_0"), memoryview(bytearray(b" -7 ")),
          memoryview(b"1.5e1"), memoryview(b"x"), memoryview(b"\xff"), memoryview(b"123")[1:],
          memoryview(b"1234")[::2], gone, array.array("b", [49, 50]), array.array("h", [49]),
          array.array("B", [])]
for v in values:
    for f in (int, float, lambda x: int(x, 0), complex):
        attempt(f, v)
