# printf-style % formatting of str and bytes.
def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)


show(lambda: "%s %r %a %d %i %u" % ("é", "é", "é", 3.99, -3.99, True))
show(lambda: "%5s|%-5s|%05s|% s|%.2s" % ("ab", "ab", "ab", "ab", "abcdef"))
show(lambda: "%x %X %#x %#X %o %#o %#08o %#010x" % (255, 255, 255, 255, 8, 8, 8, 255))
show(lambda: "%+d % d %05d %-6d| %.3d %+.3d" % (5, 5, -3, 7, -5, 7))
show(lambda: "%f %.2e %g %G %#.0f %010.2f %+.1f" % (1, 1.5, 1e-5, 1e100, 2, -1.5, 2.25))
show(lambda: "%c%c%c|%3c|%.0c" % (65, "B", 0x1F600, 67, 68))
show(lambda: "%(a)s %(b)05.1f %(a)r" % {"a": "x", "b": 2.25})
show(lambda: "%(a(b))s" % {"a(b)": 1})
show(lambda: "%*d|%-*d|%.*f|%.*f" % (5, 3, -5, 3, 2, 3.14159, -1, 1.5))
show(lambda: "%d %s" % (1e20, {"a": 1}))
show(lambda: "%s" % {"a": 1})
show(lambda: "%s" % [1, 2])
show(lambda: "100%% %s" % ())
show(lambda: "hello" % [1])
show(lambda: "%s %s" % (1,))
show(lambda: "%s" % (1, 2))
show(lambda: "%d" % "5")
show(lambda: "%x" % 255.5)
show(lambda: "%f" % "1")
show(lambda: "%c" % "AB")
show(lambda: "%c" % -1)
show(lambda: "%z %s" % (1,))
show(lambda: "%(a)s" % (1,))
show(lambda: "%(x" % {})
show(lambda: "%5" % 1)
show(lambda: "%*d" % ("5", 3))
show(lambda: "%d" % float("inf"))
show(lambda: b"%s|%b|%5s|%-4b|" % (b"ab", bytearray(b"cd"), b"e", b"f"))
show(lambda: b"%r %a %d %x %c %c %5.1f" % (b"ab", "\xe9", 5, 255, 65, b"B", 2.25))
show(lambda: b"%(k)s" % {b"k": b"v"})
show(lambda: bytearray(b"%s-%s") % (b"x", b"y"))
show(lambda: b"caf\xe9 %s" % (b"\xff",))
show(lambda: b"%s" % "abc")
show(lambda: b"%b" % 1)
show(lambda: b"%c" % 256)
show(lambda: b"%(k)s" % {"k": 1})
show(lambda: b"x" % "abc")
show(lambda: b"%z" % 1)


class Seven:
    def __index__(self):
        return 7

    def __str__(self):
        return "seven"

    def __float__(self):
        return 7.5

    def __bytes__(self):
        return b"VII"


class Nothing:
    pass


show(lambda: "%s|%5s|%x|%d|%c|%.1f" % (Seven(), Seven(), Seven(), Seven(), Seven(), Seven()))
show(lambda: b"%s|%b|%c" % (Seven(), Seven(), Seven()))
show(lambda: "%d" % Nothing())
show(lambda: "%f" % Nothing())
show(lambda: b"%s" % Nothing())
