# string.Template substitution.
from string import Template


def show(f):
    try:
        print(repr(f()))
    except Exception as e:
        print(type(e).__name__, e)


show(lambda: Template("$who owes $amount, ${what}s $$").substitute(who="Ann", amount=5, what="cake"))
show(lambda: Template("$a $b").substitute({"a": 1, "b": 2}, b=3))
show(lambda: Template("$a and $missing").safe_substitute(a=[1]))
show(lambda: Template("${a b} $5 cost: $").safe_substitute(a=1))
show(lambda: Template("$nounification").substitute(noun="X"))
show(lambda: Template("line\n  $5").substitute())
show(lambda: Template("$é").substitute())
show(lambda: Template("$a").substitute({}, {}))
