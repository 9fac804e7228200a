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
