# textwrap.dedent and textwrap.indent.
import textwrap

samples = [
    "    a\n      b\n    c\n",
    "  x\n\ty\n",
    "\n    one\n   \n    two",
    "\t\tdeep\n\t\tdeeper\n",
    "no margin\n  here",
    "   \n  \t \n",
    "  a\n  b",
]
for s in samples:
    print(repr(textwrap.dedent(s)))
print(repr(textwrap.indent("a\n\nb\n  \nc", "> ")), repr(textwrap.indent("a\nb", "+", lambda line: line.startswith("b"))))
# indent takes lines as str.splitlines(True) gives them, and a line of Unicode white space only
# is left without the prefix.
for s in ["a\rb\r\nc\x0bd\x0ce\x1cf\x85g\u2028h\u2029i", "\xa0\n\u3000x\n\x1c\n", "a\r\r\nb"]:
    print(repr(textwrap.indent(s, "> ")))
print(repr(textwrap.indent("a\rb", "+", lambda line: line.startswith("b"))))
