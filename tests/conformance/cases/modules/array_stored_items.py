# Items stored in arrays are checked and held as the type code holds them, however they arrive:
# single-precision floats, bytes initialisers read as machine values, item and slice assignment.
import array

a = array.array("f", [0.1])
a.append(0.2)
a[0] = 0.3
a.extend([0.4])
a.insert(0, 0.5)
a += array.array("f", [0.6])
print(a, a.tolist(), a.pop(), sum(a))
print(array.array("f", [1e39, -3.4028235e38, 3.40282356e38, float("-inf")]))
print(array.array("d", [0.1]), array.array("f", b"\x00\x00\x80?"), array.array("h", bytearray(b"\x01\x00")))
b = array.array("i", [1, 2, 3])
for f in [lambda: b.__setitem__(0, "x"), lambda: b.__setitem__(0, 2**40),
          lambda: b.__setitem__(slice(0, 1), [5]),
          lambda: b.__setitem__(slice(0, 1), array.array("d", [5])),
          lambda: b.__setitem__(slice(0, 2), array.array("i", [7])),
          lambda: b.__setitem__(1, True), lambda: array.array("h", b"\x01")]:
    try:
        f()
        print(b)
    except Exception as e:
        print(type(e).__name__, e)
