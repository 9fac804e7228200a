# print writes each separator and each argument's str in turn: what a __str__ prints or the
# error it raises comes after the pieces before it, to the captured output and to a StringIO;
# sys.stdout's own methods write to the same output.
import io
import sys


class Loud:
    def __str__(self):
        print("[inside]", end="")
        return "loud"

    def __repr__(self):
        print("[repr]", end="")
        return "Loud()"


class Broken:
    def __str__(self):
        raise ValueError("no text")


print(1, Loud(), 2)
print("a", [Loud()], Loud(), sep="|")
try:
    print("x", "y", Broken(), "z", sep="-")
except ValueError as e:
    print("\ncaught:", e)

buf = io.StringIO()


class Tagged:
    def __str__(self):
        buf.write("<tag>")
        return "T"


print("a", Tagged(), "b", file=buf)
try:
    print("c", Broken(), file=buf)
except ValueError:
    pass
print(repr(buf.getvalue()))

print(sys.stdout.write("written\n"), sys.stdout.write("é😀"))
print(sys.stdout.writelines(["one\n", "two\n"]), sys.stdout.flush())
write = sys.stdout.write
write("through a bound method\n")
print(sys.stderr.write("dropped\n"), sys.stderr.flush())
for bad in (5, None):
    try:
        sys.stdout.write(bad)
    except TypeError as e:
        print(e)
try:
    sys.stdout.write()
except TypeError as e:
    print(e)
try:
    sys.stdout.writelines(["ok\n", 3])
except TypeError as e:
    print(e)
print(hasattr(sys.stdout, "write"), hasattr(sys.stderr, "flush"), sys.stdout.isatty(), sys.stderr.encoding)
