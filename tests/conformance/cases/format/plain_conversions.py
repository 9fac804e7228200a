# The plainest conversions (%s of a str, %d and %i of an int, {} and f-strings of both) among
# the ones with flags, widths and other argument kinds, with their argument errors.
for args in [(-12, "ab"), (0, ""), (2**63 - 1, "é𝄞"), (True, "x"), (-2**63, "-")]:
    print("%d-%s|%i" % (args + (args[0],)), "%5d|%-4s|" % args, "%+d %r" % args, f"{args[0]}:{args[1]}",
          "{}/{}".format(*args), format(args[0]), format(args[1]), "%s" % (args[0],))
print("%d%%" % 5, "%s" % "only", "%(a)s %(b)d" % {"a": "x", "b": 3}, "%s" % [1, "a"])
for bad in [lambda: "%d %d" % (1,), lambda: "%d" % (1, 2), lambda: "%s" % (), lambda: "%d" % "x",
            lambda: "%i" % None]:
    try:
        bad()
    except TypeError as e:
        print(e)
