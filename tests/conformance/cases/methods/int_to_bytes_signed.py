# int.to_bytes in two's complement at the edges of each length, and its refusals.
for value in (0, 1, -1, 127, -128, 128, -129, 255, -256, 32767, -32768, 2**63 - 1, -2**63, -2**70):
    for length in (0, 1, 2, 3, 9, 10):
        for order in ("big", "little"):
            try:
                print(value, length, order, value.to_bytes(length, order, signed=True))
            except OverflowError as e:
                print(value, length, order, "OverflowError", e)
for value, length in ((-1, 1), (256, 1), (255, 1), (0, 0), (1, 0)):
    try:
        print(value.to_bytes(length, "big"))
    except OverflowError as e:
        print("OverflowError", e)
