# A bytearray exported to a memoryview (or to itself, as `b += b` does while it grows) cannot
# change size; changes that keep the size, and growth by nothing, go through.
def iadd_self(b, m):
    b += b


def iadd_bytes(b, m):
    b += b"z"


def iadd_empty(b, m):
    b += b""


def imul_1(b, m):
    b *= 1


def imul_2(b, m):
    b *= 2


def imul_0(b, m):
    b *= 0


def growing_slice(b, m):
    b[0:1] = b"ab"


def same_size_slice(b, m):
    b[0:2] = b"ab"


def shrinking_slice(b, m):
    b[0:1] = b""


def extended_slice(b, m):
    b[::2] = b"a"


def del_item(b, m):
    del b[0]


def del_empty_slice(b, m):
    del b[0:0]


def run(change, start=b"xy", view=True):
    b = bytearray(start)
    m = memoryview(b) if view else None
    try:
        change(b, m)
        print(getattr(change, "__name__", "lambda"), b)
    except BufferError as e:
        print(getattr(change, "__name__", "lambda"), "BufferError", e)


run(iadd_self, view=False)
run(iadd_self, start=b"", view=False)
for change in [iadd_bytes, iadd_empty, imul_1, imul_2, imul_0, growing_slice, same_size_slice,
               shrinking_slice, extended_slice, del_item, del_empty_slice]:
    run(change)
run(lambda b, m: b.append(1))
run(lambda b, m: b.extend(b""))
run(lambda b, m: b.extend([]))
run(lambda b, m: b.extend(b"a"))
run(lambda b, m: b.extend(b), view=False)
run(lambda b, m: b.extend(memoryview(b)), view=False)
run(lambda b, m: b.insert(0, 1))
run(lambda b, m: b.pop())
run(lambda b, m: b.remove(120))
run(lambda b, m: b.clear())
run(lambda b, m: (m.release(), b.pop()))
run(lambda b, m: (memoryview(b)[:1], b.pop()), view=False)
