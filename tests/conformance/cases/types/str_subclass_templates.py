# A str subclass's template with nothing to replace is given back as it is, the instance itself,
# by %, format() and format_map(); any replacement, escape or empty template makes a str.
class S(str):
    pass


x = S("abc")
results = {
    "x % ()": lambda: x % (),
    "x % {}": lambda: x % {"a": 1},
    "x % [1]": lambda: x % [1],
    "x.__mod__(())": lambda: x.__mod__(()),
    "S('a%%b') % ()": lambda: S("a%%b") % (),
    "S('a%s') % 1": lambda: S("a%s") % 1,
    "S('') % ()": lambda: S("") % (),
    "x.format()": lambda: x.format(),
    "x.format(1, k=2)": lambda: x.format(1, k=2),
    "x.format_map({})": lambda: x.format_map({}),
    "S('a{0}').format('')": lambda: S("a{0}").format(""),
    "S('a{{').format()": lambda: S("a{{").format(),
    "S('').format()": lambda: S("").format(),
    "x.strip()": lambda: x.strip(),
    "x.replace('z', 'y')": lambda: x.replace("z", "y"),
}
for text, make in results.items():
    r = make()
    print(text, type(r).__name__, r, r is x)
try:
    x % 5
except TypeError as e:
    print(e)
