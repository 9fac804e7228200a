# string.Template as a class: subclasses change the delimiter, the identifier patterns, the
# flags or the whole pattern; errors and mappings as CPython gives them.
import re
import string
from string import Template


def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)


class Percent(Template):
    delimiter = "%"


class Dotted(Template):
    idpattern = r"[_a-z][_a-z0-9]*(?:\.[_a-z][_a-z0-9]*)*"


class Braced(Template):
    braceidpattern = r"[a-z ]+"


class Strict(Template):
    flags = 0


class Regex(Template):
    delimiter = "@"
    pattern = r"@(?:(?P<escaped>@)|(?P<named>[a-z]+)|\[(?P<braced>[a-z]+)\]|(?P<invalid>))"


class Broken(Template):
    pattern = r"\$(?P<other>x)"


class Deeper(Percent):
    delimiter = "^"


show(lambda: Percent("%a costs %% %{b}, $c").substitute(a=1, b=2))
show(lambda: Percent("%a and %").substitute(a=1))
show(lambda: Percent("%a %z").safe_substitute(a=1))
show(lambda: Dotted("$user.name: ${x.y}").substitute({"user.name": "Ann", "x.y": 3}))
show(lambda: Braced("${two words} $one ${one}").safe_substitute({"two words": 2, "one": 1}))
show(lambda: Strict("$lower $Upper").safe_substitute(lower=1, Upper=2))
show(lambda: Template("$lower $Upper").substitute(lower=1, Upper=2))
show(lambda: Regex("@a @@ @[b] @ @A").safe_substitute(a=1, b=2))
show(lambda: Regex("@a @b @a").get_identifiers())
show(lambda: Broken("$x").substitute(x=1))
show(lambda: Broken("$x").is_valid())
show(lambda: Deeper("^a %a").substitute(a=1))
show(lambda: (Percent.pattern.flags == Template.pattern.flags, type(Percent.pattern) is re.Pattern))
show(lambda: (Template.delimiter, Template.idpattern, Template.braceidpattern, Template.flags))
show(lambda: Template.pattern.pattern == Deeper.pattern.pattern.replace("\\^", "\\$"))
show(lambda: (type(Template), isinstance(Percent("x"), Template), Percent("x").template))
show(lambda: repr(Template("x")).startswith("<string.Template object at 0x"))

# Mappings, keywords and placement of errors.
show(lambda: Template("$who owes $amount, ${what}s $$").substitute(who="Ann", amount=5, what="cake"))
show(lambda: Template("$a $b").substitute({"a": 1, "b": 2}, b=3))
show(lambda: Template("$a").substitute({1: "x"}))
show(lambda: Template("$a").substitute({}, {}))
show(lambda: Template("$a").safe_substitute({}, {}))
show(lambda: Template("$a").substitute(mapping={"a": 1}))
show(lambda: Template("$mapping").substitute(mapping=1))
show(lambda: Template("x\nab\r\n  $!").substitute())
show(lambda: Template("é\u2028é$").substitute())
show(lambda: Template("cost: $").safe_substitute())
show(lambda: Template("$a $b $c").substitute(a=1.5, b=None, c=[1]))
show(lambda: Template(1).substitute())
show(lambda: Template().substitute())
show(lambda: string.Template("$x").template)
