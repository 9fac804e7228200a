# float.fromhex reads an instance of a str subclass as its text and refuses any other kind.
class S(str):
    pass


for text in [S("0x1p3"), S(" -0x1.8p1 "), S("zz"), S("0x1p99999"), b"0x1p3", 3, None]:
    try:
        print(repr(float.fromhex(text)))
    except (TypeError, ValueError, OverflowError) as e:
        print(type(e).__name__, e)
